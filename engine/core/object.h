// Base of everything a Ref<T> can point at (scene objects, components, async loads), and the
// handle table behind it: a slot index plus a generation, so a handle to a destroyed object reads
// as empty instead of dangling. Index 0 is never used, so a zero handle is null.
#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return index != 0; }
};

class Object {
 public:
  virtual ~Object();
  ObjectId objectId() const { return id_; }

  // The live object behind a handle, or nullptr once it has been destroyed. Inline: every Ref
  // read goes through it.
  static Object* resolve(ObjectId id) {
    if (id.index == 0 || id.index >= slotCount_) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
  }
  // Number of live objects (tests and leak checks).
  static std::size_t liveCount();

  // Copying a hierarchy (instantiate). While a CopyScope is open on this thread, every Ref copied
  // that points at an object of the original hierarchy comes out pointing at that object's copy,
  // so a component's Ref fields, its events' targets and the Refs in its containers follow the
  // copy without the class listing them. The copies' handles are reserved before any copy is
  // made, so a Ref to a part copied later maps as well as one to a part copied earlier.
  class CopyMap {
   public:
    virtual ~CopyMap() = default;
    // The copy's handle for an original's, or `id` itself for anything outside the hierarchy.
    virtual ObjectId map(ObjectId id) const = 0;
  };
  class CopyScope {
   public:
    explicit CopyScope(const CopyMap& map) : saved_(copying_) { copying_ = &map; }
    ~CopyScope() { copying_ = saved_; }
    CopyScope(const CopyScope&) = delete;
    CopyScope& operator=(const CopyScope&) = delete;

   private:
    const CopyMap* saved_;
  };
  static ObjectId copiedId(ObjectId id) { return copying_ ? copying_->map(id) : id; }
  // A handle for an object not made yet: it reads as empty until `constructAs` hands it to the
  // next Object constructed on this thread. An unused reservation is given back with `release`.
  static ObjectId reserveId();
  static void constructAs(ObjectId reserved) { constructAs_ = reserved; }
  static void releaseReserved(ObjectId reserved);

 protected:
  Object();
  // A copy is a new object with a handle of its own.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }

 private:
  friend struct ObjectRegistry;
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
  };
  // The registry's table (object.cpp owns it); mirrored here for the inline resolve.
  static inline const Slot* slots_ = nullptr;
  static inline std::uint32_t slotCount_ = 0;
  static inline thread_local const CopyMap* copying_ = nullptr;
  static inline thread_local ObjectId constructAs_{};

  ObjectId id_;
};

// A weak handle to an Object of type T. Reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : id_(p ? static_cast<const Object*>(p)->objectId() : ObjectId{}) {}
  Ref(T& p) : id_(static_cast<const Object&>(p).objectId()) {}
  // Copies follow a hierarchy being copied (Object::CopyScope); moves keep the handle as it is.
  Ref(const Ref& other) noexcept : id_(Object::copiedId(other.id_)) {}
  Ref& operator=(const Ref& other) noexcept {
    id_ = Object::copiedId(other.id_);
    return *this;
  }
  Ref(Ref&&) noexcept = default;
  Ref& operator=(Ref&&) noexcept = default;
  template <class U>
  requires std::is_base_of_v<T, U> Ref(const Ref<U>& other)
      : id_(other.get() ? Object::copiedId(other.id()) : ObjectId{}) {}

  T* get() const { return static_cast<T*>(Object::resolve(id_)); }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its target was destroyed (check it before use)");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  void reset() { id_ = {}; }
  ObjectId id() const { return id_; }
  bool operator==(const Ref& other) const { return id_ == other.id_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }

 private:
  ObjectId id_;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& r) const noexcept {
    return (static_cast<std::size_t>(r.id().generation) << 32) ^ r.id().index;
  }
};
