// The scene loader: scene builders by name, the build list, and the loads. A load asked for in a
// frame is carried out at the end of it (phase 7); a background load builds the scene out of
// sight, one build step a frame from the frame it was asked for, and reports the build's own
// progress: 0.9 x the steps done, never ahead of the pacing (asyncLoadSeconds of unscaled time
// to reach 0.9, so a loading screen is seen). It holds at 0.9 until its activation is allowed;
// the switch then happens at the end of that frame and the progress reads 1.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace engine {

class ObjectWorld;

class SceneLoader {
 public:
  // `sceneLoaded` runs right after a scene has replaced the previous one (the systems' hook).
  SceneLoader(ObjectWorld& world, std::function<void(const std::string&)> sceneLoaded);
  ~SceneLoader();
  SceneLoader(const SceneLoader&) = delete;
  SceneLoader& operator=(const SceneLoader&) = delete;

  void registerScene(std::string name, SceneBuilder builder);
  void registerScene(std::string name, SceneSteps steps);
  void registerSteppedScene(std::string name, SceneStepsMaker makeSteps);
  bool hasScene(std::string_view name) const;
  void setBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }

  // `inFrame`: whether the engine is inside a frame (a load then waits for its end).
  bool requestLoad(std::string_view name, bool inFrame);
  Ref<AsyncOperation> requestLoadAsync(std::string_view name);
  bool loadNow(std::string_view name, bool inFrame);

  // Phase 1: background loads take their next build step (pacing counts `unscaledDt`).
  void advanceAsyncLoads(float unscaledDt, float paceSeconds);
  // Phase 7: a background load allowed to activate takes over, else a requested load is done.
  void performPendingLoad();
  // Engine teardown: staged scenes and their handles go.
  void clear();

  const std::string& activeSceneName() const { return activeSceneName_; }
  std::uint64_t loadCount() const { return loadCount_; }
  SceneId sceneBeingBuilt() const;

 private:
  struct AsyncLoad {
    std::unique_ptr<AsyncOperation> op;
    SceneSteps steps;
    std::size_t done = 0;  // steps built
    SceneId staged = kNoScene;
  };
  SceneSteps stepsOf(std::string_view name) const;
  bool known(std::string_view name) const;
  // Runs one step of a scene into `target`, its objects unloaded until activation.
  void buildStep(const SceneBuilder& step, SceneId target);
  void activateScene(SceneId staged, const std::string& name);
  void dropStaged();

  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  ObjectWorld& world_;
  std::function<void(const std::string&)> sceneLoaded_;
  std::unordered_map<std::string, SceneStepsMaker, StringHash, std::equal_to<>> builders_;
  std::vector<std::string> buildList_;
  std::string activeSceneName_;
  SceneId activeScene_ = kNoScene;
  SceneId nextSceneId_ = 2;
  std::string pendingLoad_;
  std::vector<AsyncLoad> asyncLoads_;
  std::uint64_t loadCount_ = 0;
};

}  // namespace engine
