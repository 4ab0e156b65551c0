// The engine: one frame loop on one thread that drives every scene object and component. It owns
// the frame's state (time, random numbers, the main-thread queue, the systems) and three parts,
// each with one job:
//   - ObjectWorld (object_world.h): the objects and components — creation, activation, tags,
//     finding, copying (instantiate) and destruction, and the per-frame passes over components.
//   - Scheduler (scheduler.h): timed calls (invoke) and routines, each owned by a component.
//   - SceneLoader (scene_loader.h): scene builders by name and the loads; a background load builds
//     a scene given as steps one step a frame, out of sight, and holds at 0.9 until activation.
// Engine::frame is the one place that calls them, in this fixed order:
//   1. input events for this frame (systems' onInput), then the main-thread queue, then the next
//      build step of each background load;
//   2. pending start() calls, repeated until none are pending (objects activated during a start()
//      start in the same frame, before any update());
//   3. fixed steps while the scaled-time accumulator allows: fixedUpdate(), then the systems'
//      onFixedStep (physics step, trigger callbacks);
//   4. update() on every enabled component of every active object, in creation order;
//   5. timed calls that are due, then routines that are due;
//   6. lateUpdate(), then the systems' onLateUpdate (tweens);
//   7. deferred destruction; a requested scene load; the systems' onEndFrame (store flushing);
//   8. the systems' onRender (window mode only).
// Rules: destruction is deferred to phase 7 (destroyImmediate from a routine of the object being
// destroyed is deferred too); copying a hierarchy points the Refs copied into it at the copies;
// ~Engine is the one teardown: objects (onDisable, onDestroy), then routines and staged loads,
// then the systems in reverse order.
#pragma once

#include <array>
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
#include "engine/core/object_world.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scene_loader.h"
#include "engine/core/scene_manager.h"
#include "engine/core/scheduler.h"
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

  // The parts.
  ObjectWorld& world() { return world_; }
  const ObjectWorld& world() const { return world_; }
  Scheduler& scheduler() { return scheduler_; }
  SceneLoader& scenes() { return scenes_; }
  const SceneLoader& scenes() const { return scenes_; }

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

  // The object world, for callers that walk it.
  template <class F>
  void forEachObject(F&& f) const {
    world_.forEachObject(std::forward<F>(f));
  }
  template <class F>
  void forEachComponent(F&& f) const {
    world_.forEachComponent(std::forward<F>(f));
  }
  std::vector<GameObject*> roots() const { return world_.roots(); }
  std::size_t objectCount() const { return world_.objectCount(); }
  std::size_t routineCount() const { return scheduler_.routineCount(); }
  std::size_t invokeCount() const { return scheduler_.invokeCount(); }

  // Scenes (SceneManager forwards here).
  void registerScene(std::string name, SceneBuilder builder) {
    scenes_.registerScene(std::move(name), std::move(builder));
  }
  void registerScene(std::string name, SceneSteps steps) {
    scenes_.registerScene(std::move(name), std::move(steps));
  }
  void registerSteppedScene(std::string name, SceneStepsMaker makeSteps) {
    scenes_.registerSteppedScene(std::move(name), std::move(makeSteps));
  }
  bool hasScene(std::string_view name) const { return scenes_.hasScene(name); }
  void setBuildList(std::vector<std::string> names) { scenes_.setBuildList(std::move(names)); }
  const std::vector<std::string>& buildList() const { return scenes_.buildList(); }
  bool requestLoad(std::string_view name) { return scenes_.requestLoad(name, inFrame_); }
  Ref<AsyncOperation> requestLoadAsync(std::string_view name) {
    return scenes_.requestLoadAsync(name);
  }
  bool loadNow(std::string_view name) { return scenes_.loadNow(name, inFrame_); }
  const std::string& activeSceneName() const { return scenes_.activeSceneName(); }
  std::uint64_t loadCount() const { return scenes_.loadCount(); }
  SceneId sceneBeingBuilt() const { return scenes_.sceneBeingBuilt(); }

  int screenWidth() const { return config_.screenWidth; }
  int screenHeight() const { return config_.screenHeight; }
  void setScreenSize(int w, int h) {
    config_.screenWidth = w;
    config_.screenHeight = h;
  }
  // The strips along the top and bottom of the screen that something over the screens takes while
  // it shows: a banner ad, the save-trouble notice. Screens lay out inside what they all leave
  // (RectTransform), so no control sits under either. Strips on one edge stack in the order of
  // ScreenStrip: the banner's at the very edge, the notice's next to it.
  enum class ScreenStrip : std::uint8_t { Banner, Notice, Count };
  int stripTop(ScreenStrip who) const { return strips_[index(who)].top; }
  int stripBottom(ScreenStrip who) const { return strips_[index(who)].bottom; }
  void setStrips(ScreenStrip who, int top, int bottom) {
    strips_[index(who)] = {top > 0 ? top : 0, bottom > 0 ? bottom : 0};
  }
  // What all the strips take from each edge.
  int stripsTop() const {
    int sum = 0;
    for (const Strip& s : strips_) sum += s.top;
    return sum;
  }
  int stripsBottom() const {
    int sum = 0;
    for (const Strip& s : strips_) sum += s.bottom;
    return sum;
  }
  int bannerTop() const { return stripTop(ScreenStrip::Banner); }
  int bannerBottom() const { return stripBottom(ScreenStrip::Banner); }
  void setBannerStrips(int top, int bottom) { setStrips(ScreenStrip::Banner, top, bottom); }

 private:
  struct Strip {
    int top = 0;
    int bottom = 0;
  };
  static constexpr std::size_t index(ScreenStrip who) { return static_cast<std::size_t>(who); }
  std::array<Strip, static_cast<std::size_t>(ScreenStrip::Count)> strips_{};
  void runFixedSteps();
  void setInFrame(bool on);

  EngineConfig config_;
  TimeState time_;
  RandomGenerator random_;
  MainThreadQueue queue_;
  bool inFrame_ = false;
  bool quitRequested_ = false;

  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemIndex_;

  // Declared in dependency order: the world hands freed components to the scheduler, the loader
  // builds into the world. Teardown (~Engine) empties them explicitly, in its own order.
  Scheduler scheduler_;
  ObjectWorld world_;
  SceneLoader scenes_;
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
