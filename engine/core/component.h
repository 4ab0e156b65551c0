// A behaviour on a scene object. Every hook is optional; the frame order in engine.h says when
// each runs. Concrete classes put VM_COMPONENT(ClassName) at the top of their body, which gives
// them their type name, copying (for instantiate) and their by-name method table.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/method_table.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;  // engine/physics
class RefRemap;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  // Switching a component off stops its update(); onDisable/onEnable follow when it is active.
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;  // inline below

  virtual std::string_view typeName() const = 0;
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual const MethodTableBase& methodTable() const = 0;
  // After instantiate, for state a copy cannot see as a Ref (a raw pointer, a stored id): point
  // it at the copies. Ref fields, events and containers of Refs need nothing here: copying a
  // hierarchy points every Ref copied into it at the copies (Object::CopyScope).
  virtual void remapRefs(const RefRemap&) {}
  // Whether the class has an update, lateUpdate or fixedUpdate of its own: only those are walked
  // by the per-frame passes, so a scene full of hidden or passive parts (meshes, colliders,
  // whole hidden subtrees) costs those passes nothing. VM_COMPONENT answers it from the class.
  virtual bool hasFrameHooks() const { return true; }

  // Hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onDestroy() {}

  // By-name calls. `call` runs a listed method now (a routine method starts its routine) and
  // returns false, with an error line, for a name the class does not list or a wrong argument.
  bool call(std::string_view method, const MethodArg& arg = {});
  bool hasMethod(std::string_view method) const { return methodTable().find(method) != nullptr; }
  // Timed calls, in scaled time. Unknown names are errors (logged, nothing scheduled).
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float delay, float period);
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;

  // Routines: the first step runs now. A routine started by name can be stopped by that name.
  void startRoutine(Routine routine, std::string_view name = {});
  bool startRoutine(std::string_view method, const MethodArg& arg = {});
  void stopRoutine(std::string_view name);
  void stopAllRoutines();
  int runningRoutines() const;

  template <class T>
  T* getComponent() const;

 protected:
  Component() = default;
  // Copies are unattached and fresh: no owner, not awake, not started.
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class GameObject;
  friend class ObjectWorld;
  friend class Scheduler;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;          // onEnable ran and onDisable has not yet
  bool destroyed_ = false;              // destroy requested or done
  std::size_t slot_ = 0;                // index in the engine's list of components
  std::size_t tickSlot_ = kNoTickSlot;  // index in its list of components that tick
  static constexpr std::size_t kNoTickSlot = static_cast<std::size_t>(-1);
};

// Remaps references after instantiate: an original object or component of the copied hierarchy
// maps to its copy; anything outside the hierarchy stays as it is.
class RefRemap {
 public:
  virtual ~RefRemap() = default;
  virtual Object* map(Object* original) const = 0;
  template <class T>
  void remap(Ref<T>& ref) const {
    if (T* p = ref.get()) ref = Ref<T>(static_cast<T*>(map(p)));
  }
};

#define VM_COMPONENT(Class)                                       \
 public:                                                          \
  static constexpr std::string_view kTypeName = #Class;           \
  std::string_view typeName() const override {                    \
    return kTypeName;                                             \
  }                                                               \
  std::unique_ptr<::engine::Component> clone() const override {   \
    return std::make_unique<Class>(*this);                        \
  }                                                               \
  const ::engine::MethodTableBase& methodTable() const override { \
    return ::engine::methodTableFor<Class>();                     \
  }                                                               \
  bool hasFrameHooks() const override {                           \
    using Hook = void (::engine::Component::*)();                 \
    return !std::is_same_v<decltype(&Class::update), Hook> ||     \
           !std::is_same_v<decltype(&Class::lateUpdate), Hook> || \
           !std::is_same_v<decltype(&Class::fixedUpdate), Hook>;  \
  }                                                               \
                                                                  \
 private:

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && owner_ && owner_->activeInHierarchy() && awoken_ && !destroyed_;
}
template <class T>
T* Component::getComponent() const {
  return owner_ ? owner_->getComponent<T>() : nullptr;
}
}  // namespace engine
