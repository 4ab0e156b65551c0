// A scene object: name, tag, active flag, parent and children, a Transform and its components.
// The object world owns every object; code outside the current call holds them by Ref<GameObject>.
// An object is active in the hierarchy when it and all its parents are active (cached, so the
// per-frame check costs nothing).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component_cast.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;
class ObjectWorld;

using SceneId = std::uint32_t;
inline constexpr SceneId kNoScene = 0;
inline constexpr SceneId kPersistentScene = 1;  // objects that survive scene loads

class GameObject final : public Object {
 public:
  // Creates an object in the scene being built, or the active scene. Active unless told otherwise.
  static GameObject& create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // The tag every object starts with.
  static constexpr std::string_view kUntagged = "Untagged";
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active) {
    if (activeSelf_ == active) return;
    if (components_.empty() && children_.empty()) {
      // A bare leaf has nobody to tell: only its flags change (the common flip of a marker).
      activeSelf_ = active;
      activeInHierarchy_ = active && (!parent_ || parent_->activeInHierarchy_);
      return;
    }
    setActiveSlow(active);
  }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  GameObject& root();
  // Re-parents; the world position and rotation stay unless worldPositionStays is false.
  void setParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<GameObject*>& children() const { return children_; }
  // A direct child by name, or a path of names ("panel/button").
  GameObject* child(std::string_view nameOrPath) const;
  // "root/child/grandchild".
  std::string path() const;
  SceneId scene() const;
  bool isDestroyed() const { return destroyRequested_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_)
      if (auto* t = componentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (GameObject* ch : children_)
      if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = componentCast<T>(c.get())) out.push_back(t);
    for (GameObject* ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Attaches a component made elsewhere (a copy); awake and onEnable follow as for addComponent.
  Component& attach(std::unique_ptr<Component> component);

  // Calls `method` on every component of this object that lists it; no receiver is fine.
  void sendMessage(std::string_view method);

  // Finding. Only active objects are found.
  static GameObject* find(std::string_view nameOrPath);
  static GameObject* findWithTag(std::string_view tag);
  // Fills `out` (cleared first; its capacity is reused, so a per-frame call allocates nothing).
  static void findGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
  static std::size_t countWithTag(std::string_view tag);

 private:
  friend class ObjectWorld;
  GameObject(ObjectWorld& world, std::string name);
  void setActiveSlow(bool active);

  ObjectWorld* world_;
  std::string name_;
  std::string tag_{kUntagged};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool loaded_ = false;  // false while its scene is still being built or staged
  bool destroyRequested_ = false;
  SceneId scene_ = kNoScene;  // meaningful on roots
  std::uint64_t order_ = 0;   // creation order
  std::size_t slot_ = 0;      // index in the engine's list of objects
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
};

// Destruction is deferred to the end of the frame (phase 7); destroyImmediate acts now and must
// not be called from inside the object's own hooks. Called from a routine that the object (or
// the component) runs, it is carried out at the end of the frame instead, with a warning.
void destroy(GameObject& object);
void destroy(Component& component);
void destroyImmediate(GameObject& object);
void destroyImmediate(Component& component);
// Copies an object with its hierarchy and components; references inside the copy are remapped.
GameObject& instantiate(const GameObject& original);
GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation);
// Moves the object's root into the persistent scene.
void dontDestroyOnLoad(GameObject& object);

// Every live component of type T on an active object, in creation order.
template <class T>
T* findObjectOfType(bool includeInactive = false);

}  // namespace engine
