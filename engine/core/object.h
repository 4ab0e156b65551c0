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
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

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
