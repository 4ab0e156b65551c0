// The object world: every scene object and component, their activation, tags, finding, copying
// (instantiate) and destruction, and the per-frame passes over the components (start, fixed
// update, update, late update). It knows which scene new objects belong to (the loader tells it)
// and hands a freed component's timed calls and routines back to the scheduler.
//
// Rules it keeps:
// - Hooks see a consistent world: a destroy requested inside a hook is carried out after the
//   outermost hook has returned (at the end of the frame, or right after the load or call that is
//   running outside a frame). destroyImmediate from a routine of the object being destroyed is
//   turned into a deferred destroy, with a warning, so the routine never runs on a freed object.
// - A component is torn down in one place (teardown): onDisable if it was on, onDestroy if it
//   woke, then its routines and timed calls end and the per-frame lists forget it.
// - Objects of a scene that is still being built (or is staged, waiting for activation) get no
//   callbacks until the loader marks them loaded.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"

namespace engine {

class Component;
class Scheduler;

class ObjectWorld {
 public:
  explicit ObjectWorld(Scheduler& scheduler);
  ~ObjectWorld();
  ObjectWorld(const ObjectWorld&) = delete;
  ObjectWorld& operator=(const ObjectWorld&) = delete;

  // Creation and activation (GameObject and Component forward here).
  GameObject& createObject(std::string name, GameObject* parent);
  void onComponentAttached(Component& c);
  void setObjectActive(GameObject& go, bool active);
  void setComponentEnabled(Component& c, bool on);
  void setTag(GameObject& go, std::string tag);
  void moveToPersistent(GameObject& go);

  // Destruction: `requestDestroy` waits for the end of the frame; the `Now` forms act at once
  // (destroyImmediate), except from a routine of the object itself (see above).
  void requestDestroy(GameObject& go);
  void requestDestroy(Component& c);
  void destroyObjectNow(GameObject& go);
  void destroyComponentNow(Component& c);

  // A copy of `original` with its hierarchy; Refs inside it that point into the original point at
  // the copies (Object::CopyScope).
  GameObject& instantiate(const GameObject& original, const glm::vec3* position = nullptr,
                          const glm::quat* rotation = nullptr);

  // Finding: active, loaded objects only.
  GameObject* findByName(std::string_view nameOrPath) const;
  void findWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  GameObject* firstWithTag(std::string_view tag) const;
  std::size_t countWithTag(std::string_view tag) const;

  // Every live object in creation order (roots and children; destroyed ones excluded).
  template <class F>
  void forEachObject(F&& f) const {
    for (const auto& o : objects_)
      if (o && !o->destroyRequested_) f(*o);
  }
  // Components in creation order, for finding by type.
  template <class F>
  void forEachComponent(F&& f) const;
  std::vector<GameObject*> roots() const;
  std::size_t objectCount() const;

  // The frame's passes (Engine::frame calls them in its written order).
  void runStarts();
  void runFixedUpdates();
  void runUpdates();
  void runLateUpdates();
  // Phase 7: deferred destruction (repeated until quiet), then the lists drop freed entries.
  void flushDestroyed();
  void compactLists();

  // Scenes (the loader drives these). While a scene is built, new objects belong to it and wait
  // unloaded; otherwise they belong to the active scene and wake at once.
  void beginBuild(SceneId target) { buildTarget_ = target; }
  void endBuild(SceneId previous) { buildTarget_ = previous; }
  SceneId buildTarget() const { return buildTarget_; }
  void setActiveScene(SceneId scene) { activeScene_ = scene; }
  // Wakes every root of `scene` that is still unloaded (awake, onEnable, start queued).
  void markSceneLoaded(SceneId scene);
  void unloadScene(SceneId scene);

  // Frame state: outside a frame a destroy requested in a hook runs when the hook returns.
  void setInFrame(bool inFrame) { inFrame_ = inFrame; }
  // Engine teardown: every object goes (onDisable, onDestroy), nothing is deferred any more.
  void destroyAll();

  // Component hooks running right now. Outside a frame, a destroy requested inside a hook (an
  // awake() that removes its own object) waits until the outermost hook has returned.
  struct HookScope {
    explicit HookScope(ObjectWorld& w) : w_(w) { ++w_.hookDepth_; }
    ~HookScope();
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;
    ObjectWorld& w_;
  };

 private:
  void markLoaded(GameObject& go);
  void propagateActive(GameObject& go, bool nowActive);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  // The one teardown of a component: onDestroy, then its routines, timed calls and list slots.
  // The caller removes it from its object (which frees it).
  void teardown(Component& c);
  void queueStart(Component& c);
  void unindexTag(GameObject& go);
  template <class F>
  void forEachWithTag(std::string_view tag, F&& f) const;
  // Takes a component out of the per-frame lists (it is being freed).
  void forget(Component& c);
  // Records that onEnable ran (on) or onDisable ran (off) for `c`.
  void markEnabled(Component& c, bool on);
  // Whether freeing `go` (or `c`) now would free the owner of a routine that is running.
  bool holdsRunningRoutine(const GameObject& go) const;
  bool holdsRunningRoutine(const Component& c) const;

  Scheduler& scheduler_;
  bool inFrame_ = false;
  bool shuttingDown_ = false;
  int hookDepth_ = 0;
  bool flushingDestroyed_ = false;
  SceneId activeScene_ = kNoScene;
  SceneId buildTarget_ = kNoScene;  // while a builder runs

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null once freed
  std::vector<Component*> components_;                // creation order; null once freed
  std::vector<Component*> ticking_;  // those with a per-frame or physics-step hook, same order
  // Per entry of ticking_: 1 while the component is switched on (between onEnable and onDisable),
  // so the passes skip the hidden ones without touching them.
  std::vector<std::uint8_t> tickingLive_;
  std::uint64_t nextOrder_ = 1;
  bool listsNeedCompaction_ = false;

  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>> tagIndex_;

  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<Component>> startScratch_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> destroyComponentQueue_;
  std::vector<Ref<GameObject>> destroyScratch_;
  std::vector<Ref<Component>> destroyComponentScratch_;
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {
template <class F>
void ObjectWorld::forEachComponent(F&& f) const {
  for (Component* c : components_)
    if (c && !c->destroyed_) f(*c);
}
}  // namespace engine
