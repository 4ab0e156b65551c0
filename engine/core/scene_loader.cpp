/*
 * Keeps scene builders by name and carries out foreground and background loads of them. Both kinds
 * build into a fresh scene id through buildStep and end in activateScene, which swaps the new
 * scene for the active one. A foreground load leaves its name in pendingLoad_ and builds all its
 * steps at once in performPendingLoad; a background load sits in asyncLoads_ and takes at most one
 * step per advanceAsyncLoads call. Whichever load takes over discards the other background loads.
 */
#include "engine/core/scene_loader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object_world.h"

namespace engine {
namespace {
// elapsed_ sums float frame deltas and can land just short of the pace; this slack counts it as
// reached.
constexpr double kTimeEpsilon = 1e-6;
constexpr float kStagedProgress = 0.9f;  // built, waiting for its activation

void unknownScene(std::string_view name) {
  Log::error("SCENE: [" + std::string(name) + "] is not a scene of the build; load ignored");
}
}  // namespace

SceneLoader::SceneLoader(ObjectWorld& world, std::function<void(const std::string&)> sceneLoaded)
    : world_(world), sceneLoaded_(std::move(sceneLoaded)) {}

SceneLoader::~SceneLoader() = default;

void SceneLoader::clear() {
  asyncLoads_.clear();
  pendingLoad_.clear();
}

void SceneLoader::registerScene(std::string name, SceneBuilder builder) {
  registerScene(std::move(name), SceneSteps{std::move(builder)});
}

void SceneLoader::registerScene(std::string name, SceneSteps steps) {
  registerSteppedScene(std::move(name), [steps = std::move(steps)] { return steps; });
}

void SceneLoader::registerSteppedScene(std::string name, SceneStepsMaker makeSteps) {
  builders_[std::move(name)] = std::move(makeSteps);
}

bool SceneLoader::hasScene(std::string_view name) const {
  return builders_.find(name) != builders_.end();
}

// The name must be registered, as `it` is dereferenced unchecked; callers pass names that known()
// has accepted. A null maker or an empty builder yields no steps, and the scene still loads.
SceneSteps SceneLoader::stepsOf(std::string_view name) const {
  auto it = builders_.find(name);
  SceneSteps steps = it->second ? it->second() : SceneSteps{};
  std::erase_if(steps, [](const SceneBuilder& b) { return !b; });
  return steps;
}

bool SceneLoader::known(std::string_view name) const {
  if (hasScene(name)) return true;
  unknownScene(name);
  return false;
}

SceneId SceneLoader::sceneBeingBuilt() const {
  return world_.buildTarget();
}

bool SceneLoader::requestLoad(std::string_view name, bool inFrame) {
  if (!known(name)) return false;
  pendingLoad_ = std::string(name);
  if (!inFrame) performPendingLoad();
  return true;
}

Ref<AsyncOperation> SceneLoader::requestLoadAsync(std::string_view name) {
  if (!known(name)) return {};
  AsyncLoad load;
  load.op = std::make_unique<AsyncOperation>();
  load.op->scene_ = std::string(name);
  load.steps = stepsOf(name);
  // The operation lives on the heap, so its address holds when `load` moves into the vector and
  // when the vector grows.
  Ref<AsyncOperation> ref(load.op.get());
  asyncLoads_.push_back(std::move(load));
  return ref;
}

bool SceneLoader::loadNow(std::string_view name, bool inFrame) {
  if (inFrame) {
    Log::error("SCENE: [" + std::string(name) + "] loadNow inside a frame; use load()");
    return false;
  }
  if (!known(name)) return false;
  pendingLoad_ = std::string(name);
  performPendingLoad();
  return true;
}

void SceneLoader::buildStep(const SceneBuilder& step, SceneId target) {
  // A step may itself trigger a build, so the previous target is put back afterwards, also when
  // the step throws.
  const SceneId saved = world_.buildTarget();
  world_.beginBuild(target);
  try {
    step();
  } catch (...) {
    world_.endBuild(saved);
    throw;
  }
  world_.endBuild(saved);
}

void SceneLoader::advanceAsyncLoads(float unscaledDt, float paceSeconds) {
  // Index loop: a build step may ask for another background load.
  for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
    AsyncLoad& load = asyncLoads_[i];
    AsyncOperation& op = *load.op;
    if (op.built_) continue;
    op.elapsed_ += unscaledDt;
    // The scene is built out of sight: its objects get no callbacks until it is activated.
    if (load.staged == kNoScene) load.staged = nextSceneId_++;
    const std::size_t total = load.steps.size();
    if (load.done < total) {
      const SceneId staged = load.staged;
      // A copy of the step: the step may ask for another load, which moves the list of loads.
      const SceneBuilder step = load.steps[load.done++];
      buildStep(step, staged);
    }
    // Looked up again by index: the step may have grown asyncLoads_, which leaves `load` dangling.
    AsyncOperation& now = *asyncLoads_[i].op;
    const std::size_t done = asyncLoads_[i].done;
    // The floor keeps a zero pace out of the division below. It equals kTimeEpsilon, so with
    // paceSeconds 0 the load waits only for its steps.
    const double pace = std::max(1e-6, static_cast<double>(paceSeconds));
    const bool paced = now.elapsed_ + kTimeEpsilon >= pace;
    if (paced && done >= total) {
      now.built_ = true;
      now.progress_ = kStagedProgress;
      continue;
    }
    // The smaller share counts: with a pace of 2 s and four steps, 1 s elapsed and one step done
    // give 0.5 and 0.25, so progress is 0.9 x 0.25 = 0.225.
    const double timeShare = paced ? 1.0 : now.elapsed_ / pace;
    const double buildShare = total == 0 ? 1.0 : static_cast<double>(done) / total;
    // Below 0.9 until it is built: the loading screen reads 0.9 as "loaded".
    now.progress_ = std::min(static_cast<float>(kStagedProgress * std::min(timeShare, buildShare)),
                             std::nextafter(kStagedProgress, 0.0f));
  }
}

void SceneLoader::dropStaged() {
  for (auto& other : asyncLoads_)
    if (other.staged != kNoScene) world_.unloadScene(other.staged);
  asyncLoads_.clear();
}

// The old scene is unloaded before the new one is marked loaded. The sceneLoaded_ hook runs last,
// so it already sees the new name and load count.
void SceneLoader::activateScene(SceneId staged, const std::string& name) {
  ObjectWorld::HookScope hooks(world_);
  if (activeScene_ != kNoScene) world_.unloadScene(activeScene_);
  activeScene_ = staged;
  world_.setActiveScene(staged);
  activeSceneName_ = name;
  ++loadCount_;
  Log::info("SCENE: [" + name + "] loaded");
  world_.markSceneLoaded(staged);
  if (sceneLoaded_) sceneLoaded_(name);
}

void SceneLoader::performPendingLoad() {
  // A background load whose activation is allowed takes over first.
  for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
    AsyncLoad& load = asyncLoads_[i];
    if (load.op->built_ && load.op->allowSceneActivation && !load.op->done_) {
      // Other staged scenes are dropped: only one scene is ever held.
      for (auto& other : asyncLoads_)
        if (&other != &load && other.staged != kNoScene) world_.unloadScene(other.staged);
      load.op->progress_ = 1.0f;
      load.op->done_ = true;
      // Copied out because clearing asyncLoads_ frees the entry and the operation that hold them.
      const SceneId staged = load.staged;
      const std::string name = load.op->scene_;
      asyncLoads_.clear();
      pendingLoad_.clear();
      activateScene(staged, name);
      return;
    }
  }
  if (pendingLoad_.empty()) return;
  const std::string name = std::move(pendingLoad_);
  // A moved-from string has no guaranteed content, hence the explicit clear. It comes before the
  // steps run, so a request made by a step inside a frame is kept for the next call.
  pendingLoad_.clear();
  dropStaged();
  const SceneId id = nextSceneId_++;
  const SceneSteps steps = stepsOf(name);
  for (const SceneBuilder& step : steps) buildStep(step, id);
  activateScene(id, name);
}

}  // namespace engine
