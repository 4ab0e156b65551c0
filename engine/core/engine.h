// The engine: one frame loop on one thread that drives every scene object and component.
//
// Frame order of Engine::frame(dt), fixed:
//   1. input events for this frame (systems' onInput), then the main-thread queue;
//   2. pending start() calls, repeated until none are pending (objects activated during a start()
//      start in the same frame, before any update());
//   3. fixed steps while the scaled-time accumulator allows: fixedUpdate(), then the systems'
//      onFixedStep (physics step, trigger callbacks);
//   4. update() on every enabled component of every active object, in creation order;
//   5. timed calls that are due, then routines that are due;
//   6. lateUpdate(), then the systems' onLateUpdate (tweens);
//   7. deferred destruction; a requested scene load; the systems' onEndFrame (store flushing);
//   8. the systems' onRender (window mode only).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/engine_system.h"
#include "engine/core/game_object.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"

namespace engine {

struct EngineConfig {
  float frameDelta = 1.0f / 60.0f;  // headless fixed frame delta
  std::uint64_t seed = 1;
  int screenWidth = 1280;
  int screenHeight = 720;
  float asyncLoadSeconds = 0.5f;  // unscaled time a background load takes to reach 0.9
  bool headless = true;
  int maxFixedStepsPerFrame = 8;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The running engine. Exactly one exists at a time.
  static Engine& current();
  static Engine* currentOrNull();

  void frame(float dt);
  void frame() { frame(config_.frameDelta); }
  void runFrames(int n);
  // Frames of the configured delta until `seconds` of unscaled time have passed (rounded).
  void runFor(double seconds);

  const EngineConfig& config() const { return config_; }
  EngineConfig& mutableConfig() { return config_; }
  TimeState& time() { return time_; }
  RandomGenerator& random() { return random_; }
  MainThreadQueue& mainThreadQueue() { return queue_; }
  bool inFrame() const { return inFrame_; }

  // Systems: owned by the engine, called in registration order per phase.
  template <class S>
  S& addSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    systemIndex_[std::type_index(typeid(S))] = system.get();
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class S>
  S* system() const {
    auto it = systemIndex_.find(std::type_index(typeid(S)));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(it->second);
  }
  const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }
  void notifyFocusLost();

  void requestQuit() { quitRequested_ = true; }
  // The automation's monkey relaunches instead of stopping.
  void clearQuitRequest() { quitRequested_ = false; }
  bool quitRequested() const { return quitRequested_; }

  // Every live object in creation order (roots and children; destroyed ones excluded).
  template <class F>
  void forEachObject(F&& f) const {
    for (const auto& o : objects_)
      if (o && !o->destroyRequested_) f(*o);
  }
  std::vector<GameObject*> roots() const;
  std::size_t objectCount() const;
  // Components in creation order, for finding by type.
  template <class F>
  void forEachComponent(F&& f) const {
    for (Component* c : components_)
      if (c && !c->destroyed_) f(*c);
  }

  // Internals used by GameObject, Component and the facades.
  GameObject& createObject(std::string name, GameObject* parent);
  void onComponentAttached(Component& c);
  void setObjectActive(GameObject& go, bool active);
  void setComponentEnabled(Component& c, bool on);
  void setTag(GameObject& go, std::string tag);
  void requestDestroy(GameObject& go);
  void requestDestroy(Component& c);
  void destroyObjectNow(GameObject& go);
  void destroyComponentNow(Component& c);
  GameObject& instantiate(const GameObject& original, const glm::vec3* position = nullptr,
                          const glm::quat* rotation = nullptr);
  void moveToPersistent(GameObject& go);
  GameObject* findByName(std::string_view nameOrPath) const;
  void findWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
  GameObject* firstWithTag(std::string_view tag) const;
  std::size_t countWithTag(std::string_view tag) const;

  // Timed calls and routines (Component forwards here).
  bool scheduleInvoke(Component& c, std::string_view method, float delay, float period);
  void cancelInvokes(const Component& c, std::string_view method);  // empty: all
  bool isInvoking(const Component& c, std::string_view method) const;
  void startRoutine(Component& c, Routine routine, std::string_view name);
  void stopRoutines(const Component& c, std::string_view name);  // empty: all
  int runningRoutines(const Component& c) const;
  std::size_t routineCount() const { return routines_.size(); }
  std::size_t invokeCount() const { return invokes_.size(); }

  // Scenes (SceneManager forwards here).
  void registerScene(std::string name, SceneBuilder builder);
  bool hasScene(std::string_view name) const;
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  bool requestLoad(std::string_view name);
  Ref<AsyncOperation> requestLoadAsync(std::string_view name);
  bool loadNow(std::string_view name);
  const std::string& activeSceneName() const { return activeSceneName_; }
  std::uint64_t loadCount() const { return loadCount_; }
  SceneId sceneBeingBuilt() const { return buildTarget_; }

  int screenWidth() const { return config_.screenWidth; }
  int screenHeight() const { return config_.screenHeight; }
  void setScreenSize(int w, int h) {
    config_.screenWidth = w;
    config_.screenHeight = h;
  }
  // The strips along the top and bottom of the screen that a banner ad takes while it shows:
  // screens lay out inside what they leave (RectTransform), so no control sits under the banner.
  int bannerTop() const { return bannerTop_; }
  int bannerBottom() const { return bannerBottom_; }
  void setBannerStrips(int top, int bottom) {
    bannerTop_ = top > 0 ? top : 0;
    bannerBottom_ = bottom > 0 ? bottom : 0;
  }

 private:
  int bannerTop_ = 0;
  int bannerBottom_ = 0;
  struct InvokeEntry {
    Ref<Component> owner;
    const MethodEntry* method = nullptr;
    double due = 0.0;
    float period = -1.0f;  // < 0: once
    std::uint64_t scheduledFrame = 0;
    bool cancelled = false;
  };
  struct RoutineEntry {
    Ref<Component> owner;
    Routine::Handle handle;
    std::string name;
  };

  void runStarts();
  void runFixedSteps();
  void runUpdates();
  void runLateUpdates();
  void runInvokes();
  void runRoutines();
  void resumeRoutine(std::size_t index);
  void finishRoutine(RoutineEntry& e);
  void flushDestroyed();
  void advanceAsyncLoads(float unscaledDt);
  void performPendingLoad();
  void buildScene(const std::string& name, SceneId target);
  void activateScene(SceneId staged, const std::string& name);
  void unloadScene(SceneId scene);
  void markLoaded(GameObject& go);
  void propagateActive(GameObject& go, bool nowActive);
  void activateComponent(Component& c);
  void deactivateComponent(Component& c);
  void queueStart(Component& c);
  void compactLists();
  void unindexTag(GameObject& go);
  template <class F>
  void forEachWithTag(std::string_view tag, F&& f) const;
  // Takes a component out of the engine's lists (it is being freed).
  void forget(Component& c);
  // Records that onEnable ran (on) or onDisable ran (off) for `c`.
  void markEnabled(Component& c, bool on);
  GameObject& copyHierarchy(const GameObject& original, GameObject* parent,
                            std::unordered_map<Object*, Object*>& map);

  EngineConfig config_;
  TimeState time_;
  RandomGenerator random_;
  MainThreadQueue queue_;
  bool inFrame_ = false;
  // Component hooks running right now. Outside a frame, a destroy requested inside a hook (an
  // awake() that removes its own object) waits until the outermost hook has returned.
  int hookDepth_ = 0;
  bool flushingDestroyed_ = false;
  struct HookScope {
    explicit HookScope(Engine& e) : e_(e) { ++e_.hookDepth_; }
    ~HookScope();
    Engine& e_;
  };
  bool quitRequested_ = false;
  bool shuttingDown_ = false;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;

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

  std::vector<InvokeEntry> invokes_;
  std::vector<RoutineEntry> routines_;
  struct Resuming {
    Routine::Handle handle;
    bool stopped = false;
  };
  std::vector<Resuming> resuming_;  // routines running right now, innermost last

  std::unordered_map<std::string, SceneBuilder, StringHash, std::equal_to<>> builders_;
  std::vector<std::string> buildList_;
  std::string activeSceneName_;
  SceneId activeScene_ = kNoScene;
  SceneId nextSceneId_ = 2;
  SceneId buildTarget_ = kNoScene;  // while a builder runs
  std::string pendingLoad_;
  struct AsyncLoad {
    std::unique_ptr<AsyncOperation> op;
    SceneId staged = kNoScene;
  };
  std::vector<AsyncLoad> asyncLoads_;
  std::uint64_t loadCount_ = 0;
};

// Screen size in pixels (the window's drawable size, or the headless configuration).
class Screen {
 public:
  static int width();
  static int height();
};

template <class T>
T* findObjectOfType(bool includeInactive) {
  T* found = nullptr;
  Engine::current().forEachComponent([&](Component& c) {
    if (found) return;
    if (!includeInactive && !c.gameObject().activeInHierarchy()) return;
    if (auto* t = dynamic_cast<T*>(&c)) found = t;
  });
  return found;
}

}  // namespace engine
