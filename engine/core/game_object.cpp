/*
 * Keeps the tree side of scene objects, meaning parent links, path lookup and the component list,
 * and leaves activation, tags, searching, copying and destruction to the ObjectWorld. Members use
 * the world the object was built with, while the static and free functions go through
 * Engine::current() and so need a running engine.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"

namespace engine {

GameObject::GameObject(ObjectWorld& world, std::string name)
    : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name, GameObject* parent) {
  return Engine::current().world().createObject(std::move(name), parent);
}

void GameObject::setTag(std::string tag) {
  world_->setTag(*this, std::move(tag));
}

void GameObject::setActiveSlow(bool active) {
  world_->setObjectActive(*this, active);
}

GameObject& GameObject::root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return *g;
}

// The root answers for its whole tree; a child's own scene_ is not consulted and may be out of
// date.
SceneId GameObject::scene() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->scene_;
}

// Does nothing when the parent is unchanged or lies inside this object's own subtree. A null
// parent makes the object a root.
void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // Pose and scene are read before the links change, because both depend on the old ancestors.
  const glm::vec3 pos = transform_.position();
  const glm::quat rot = transform_.rotation();
  const SceneId oldScene = scene();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
  } else {
    // As a root, the object now answers scene() from this field, so it takes over what its former
    // root gave.
    scene_ = oldScene;
  }
  if (worldPositionStays) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  const bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  // activeInHierarchy_ still reflects the old parent here. Moving a switched-on object under an
  // inactive parent gives false against true, so the world is called; passing activeSelf_ leaves
  // the object's own setting as it was.
  if (nowActive != activeInHierarchy_) world_->setObjectActive(*this, activeSelf_);
}

// Takes one name per slash: "a/b" finds child a, then b among its children. The first match among
// same-named siblings is final, with no second try through a later one, and an empty path returns
// this object.
GameObject* GameObject::child(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (GameObject* c : cur->children_) {
      // An object awaiting destruction can still be in the list; skipping it lets a replacement of
      // the same name be found.
      if (!c->destroyRequested_ && c->name_ == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  // Must come before the world is told, since gameObject() and transform() dereference owner_
  // unchecked.
  c.owner_ = this;
  components_.push_back(std::move(component));
  world_->onComponentAttached(c);
  return c;
}

void GameObject::sendMessage(std::string_view method) {
  // Index loop: a receiver may add components while the message is delivered.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    // hasMethod() is asked first because call() logs an error for a name the class does not list.
    if (c && !c->destroyed_ && c->hasMethod(method)) c->call(method);
  }
}

GameObject* GameObject::find(std::string_view nameOrPath) {
  return Engine::current().world().findByName(nameOrPath);
}
GameObject* GameObject::findWithTag(std::string_view tag) {
  return Engine::current().world().firstWithTag(tag);
}
void GameObject::findGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
  Engine::current().world().findWithTag(tag, out);
}
std::size_t GameObject::countWithTag(std::string_view tag) {
  return Engine::current().world().countWithTag(tag);
}

void destroy(GameObject& object) {
  Engine::current().world().requestDestroy(object);
}
void destroy(Component& component) {
  Engine::current().world().requestDestroy(component);
}
void destroyImmediate(GameObject& object) {
  Engine::current().world().destroyObjectNow(object);
}
void destroyImmediate(Component& component) {
  Engine::current().world().destroyComponentNow(component);
}
GameObject& instantiate(const GameObject& original) {
  return Engine::current().world().instantiate(original);
}
GameObject& instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation) {
  return Engine::current().world().instantiate(original, &position, &rotation);
}
void dontDestroyOnLoad(GameObject& object) {
  Engine::current().world().moveToPersistent(object);
}

}  // namespace engine
