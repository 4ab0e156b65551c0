#include "engine/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // float-accumulated time reaches 3.0 as 2.9999999
constexpr int kMaxStartRounds = 64;

}  // namespace

Engine::Engine(EngineConfig config) : config_(config), random_(config.seed) {
  assert(!gCurrent && "only one Engine may exist at a time");
  gCurrent = this;
  objects_.reserve(1024);
  components_.reserve(2048);
  ticking_.reserve(512);
  tickingLive_.reserve(512);
  routines_.reserve(64);
  resuming_.reserve(16);
  invokes_.reserve(64);
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Objects go first (their onDisable/onDestroy may still use systems such as the store), then
  // the systems shut down in reverse order.
  for (auto it = objects_.begin(); it != objects_.end(); ++it) {
    if (*it && !(*it)->parent_) destroyObjectNow(**it);
  }
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
  asyncLoads_.clear();
  for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) (*it)->onShutdown(*this);
  systems_.clear();
  gCurrent = nullptr;
}

Engine& Engine::current() {
  assert(gCurrent && "no Engine exists: create one before touching scene objects");
  return *gCurrent;
}

Engine* Engine::currentOrNull() {
  return gCurrent;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Frame loop

void Engine::frame(float dt) {
  assert(!inFrame_ && "Engine::frame called from inside a frame");
  inFrame_ = true;
  if (!(dt >= 0.0f)) dt = 0.0f;
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;

  // 1. input, then work posted from elsewhere
  for (auto& s : systems_) s->onInput(*this);
  queue_.drain();
  advanceAsyncLoads(dt);
  // 2.
  runStarts();
  // 3.
  runFixedSteps();
  // 4.
  runUpdates();
  // 5.
  runInvokes();
  runRoutines();
  // 6.
  runLateUpdates();
  for (auto& s : systems_) s->onLateUpdate(*this);
  // 7.
  flushDestroyed();
  performPendingLoad();
  compactLists();
  for (auto& s : systems_) s->onEndFrame(*this);
  inFrame_ = false;
  // 8.
  if (!config_.headless)
    for (auto& s : systems_) s->onRender(*this);
}

void Engine::runFrames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void Engine::runFor(double seconds) {
  const int frames = static_cast<int>(std::llround(seconds / config_.frameDelta));
  runFrames(frames);
}

void Engine::notifyFocusLost() {
  for (auto& s : systems_) s->onFocusLost(*this);
}

void Engine::runStarts() {
  for (int round = 0; !pendingStarts_.empty(); ++round) {
    if (round == kMaxStartRounds) {
      Log::error("ENGINE: [start] objects keep activating each other; the rest start next frame");
      return;
    }
    startScratch_.swap(pendingStarts_);
    for (std::size_t i = 0; i < startScratch_.size(); ++i) {
      Component* c = startScratch_[i].get();
      if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->start();
    }
    startScratch_.clear();
  }
}

void Engine::runFixedSteps() {
  TimeState& t = time_;
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  while (t.fixedAccumulator + kTimeEpsilon >= t.fixedDeltaTime) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    if (++steps > config_.maxFixedStepsPerFrame) {
      t.fixedAccumulator = 0.0;  // far behind: drop the rest rather than spiral
      break;
    }
    t.inFixedStep = true;
    const std::size_t n = ticking_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!tickingLive_[i]) continue;
      Component* c = ticking_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->fixedUpdate();
    }
    for (auto& s : systems_) s->onFixedStep(*this, t.fixedDeltaTime);
    t.inFixedStep = false;
  }
  if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;
}

void Engine::runUpdates() {
  // Components added during the pass wait for the next frame (they have not started yet).
  const std::size_t n = ticking_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!tickingLive_[i]) continue;
    Component* c = ticking_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->update();
  }
}

void Engine::runLateUpdates() {
  const std::size_t n = ticking_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!tickingLive_[i]) continue;
    Component* c = ticking_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->lateUpdate();
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Timed calls

bool Engine::scheduleInvoke(Component& c, std::string_view method, float delay, float period) {
  const MethodEntry* e = c.methodTable().find(method);
  if (!e || e->isRoutine || e->argType != ArgType::None) {
    Log::error("INVOKE: [" + std::string(c.typeName()) + "] has no method '" + std::string(method) +
               "' without arguments");
    return false;
  }
  InvokeEntry entry;
  entry.owner = Ref<Component>(&c);
  entry.method = e;
  entry.due = time_.time + std::max(0.0f, delay);
  entry.period = period;
  entry.scheduledFrame = time_.frameCount;
  invokes_.push_back(entry);
  return true;
}

void Engine::cancelInvokes(const Component& c, std::string_view method) {
  for (auto& e : invokes_) {
    if (e.owner.get() == &c && (method.empty() || e.method->name == method)) e.cancelled = true;
  }
}

bool Engine::isInvoking(const Component& c, std::string_view method) const {
  for (const auto& e : invokes_) {
    if (!e.cancelled && e.owner.get() == &c && (method.empty() || e.method->name == method))
      return true;
  }
  return false;
}

void Engine::runInvokes() {
  // Calls may schedule or cancel others: index loop, new entries wait for a later frame.
  const std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled) continue;
    Component* c = invokes_[i].owner.get();
    if (!c || c->destroyed_) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (invokes_[i].scheduledFrame >= time_.frameCount) continue;
    if (time_.time + kTimeEpsilon < invokes_[i].due) continue;
    const MethodEntry* m = invokes_[i].method;
    if (invokes_[i].period < 0.0f) {
      invokes_[i].cancelled = true;
    } else {
      // A zero period repeats every frame; a long stall fires once, then catches up in steps.
      invokes_[i].due += std::max(invokes_[i].period, 0.0f);
      if (invokes_[i].period <= 0.0f) invokes_[i].scheduledFrame = time_.frameCount;
    }
    m->call(*c, MethodArg{});
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Routines

void Engine::startRoutine(Component& c, Routine routine, std::string_view name) {
  Routine::Handle h = routine.release();
  if (!h) return;
  if (c.destroyed_ || !c.gameObject().activeInHierarchy()) {
    // Like a routine whose object is switched off: it never runs.
    h.destroy();
    return;
  }
  routines_.push_back({Ref<Component>(&c), h, std::string(name)});
  // The first step runs now. Resuming may start other routines and grow the vector, so work on
  // the entry by index.
  const std::size_t index = routines_.size() - 1;
  resumeRoutine(index);
  RoutineEntry& again = routines_[index];
  if (again.handle && again.handle.promise().state == RoutineState::Done) finishRoutine(again);
}

void Engine::resumeRoutine(std::size_t index) {
  Routine::Handle h = routines_[index].handle;
  // While a routine runs it may end itself (it hides its own object) or start others (the vector
  // may grow): its frame is freed only after it has suspended again.
  resuming_.push_back({h, false});
  h.resume();
  const bool stopped = resuming_.back().stopped;
  resuming_.pop_back();
  auto& p = h.promise();
  if (p.exception) {
    const std::string& name = routines_[index].name;
    try {
      std::rethrow_exception(p.exception);
    } catch (const std::exception& ex) {
      Log::error("ROUTINE: [" + name + "] ended by an exception: " + ex.what());
    } catch (...) {
      Log::error("ROUTINE: [" + name + "] ended by an exception");
    }
    p.exception = nullptr;
    p.state = RoutineState::Done;
  }
  if (stopped) h.destroy();  // its entry was already cleared by finishRoutine
}

void Engine::finishRoutine(RoutineEntry& e) {
  if (!e.handle) return;
  for (auto& r : resuming_) {
    if (r.handle == e.handle) {
      r.stopped = true;  // running right now: resumeRoutine frees it once it has suspended
      e.handle = {};
      return;
    }
  }
  e.handle.destroy();
  e.handle = {};
}

void Engine::stopRoutines(const Component& c, std::string_view name) {
  for (auto& e : routines_) {
    if (e.handle && e.owner.get() == &c && (name.empty() || e.name == name)) finishRoutine(e);
  }
}

int Engine::runningRoutines(const Component& c) const {
  int n = 0;
  for (const auto& e : routines_)
    if (e.handle && e.owner.get() == &c) ++n;
  return n;
}

void Engine::runRoutines() {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!routines_[i].handle) continue;
    Component* owner = routines_[i].owner.get();
    if (!owner || owner->destroyed_ || !owner->gameObject().activeInHierarchy()) {
      finishRoutine(routines_[i]);
      continue;
    }
    auto& p = routines_[i].handle.promise();
    if (p.suspendFrame >= time_.frameCount) continue;  // never in the frame the wait began
    bool due = false;
    if (p.state == RoutineState::WaitingFrame) due = true;
    if (p.state == RoutineState::WaitingSeconds) due = time_.time + kTimeEpsilon >= p.resumeAt;
    if (!due) continue;
    resumeRoutine(i);
    if (routines_[i].handle && routines_[i].handle.promise().state == RoutineState::Done)
      finishRoutine(routines_[i]);
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Objects and components

GameObject& Engine::createObject(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& go = *owned;
  go.order_ = nextOrder_++;
  go.scene_ = buildTarget_ != kNoScene ? buildTarget_ : activeScene_;
  go.loaded_ = buildTarget_ == kNoScene;
  go.slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  if (parent) {
    go.parent_ = parent;
    parent->children_.push_back(&go);
    go.activeInHierarchy_ = parent->activeInHierarchy_;
    go.loaded_ = parent->loaded_;
  }
  return go;
}

void Engine::onComponentAttached(Component& c) {
  c.slot_ = components_.size();
  components_.push_back(&c);
  if (c.hasFrameHooks()) {
    c.tickSlot_ = ticking_.size();
    ticking_.push_back(&c);
    tickingLive_.push_back(0);
  }
  GameObject& go = c.gameObject();
  if (go.loaded_ && go.activeInHierarchy_) activateComponent(c);
}

Engine::HookScope::~HookScope() {
  if (--e_.hookDepth_ == 0 && !e_.inFrame_ && !e_.shuttingDown_) e_.flushDestroyed();
}

void Engine::activateComponent(Component& c) {
  if (c.destroyed_) return;
  HookScope hooks(*this);
  if (!c.awoken_) {
    c.awoken_ = true;
    c.awake();
    if (c.destroyed_ || !c.gameObject().activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.enabledCalled_) {
    markEnabled(c, true);
    c.onEnable();
    if (!c.started_) queueStart(c);
  }
}

void Engine::deactivateComponent(Component& c) {
  HookScope hooks(*this);
  if (c.enabledCalled_) {
    markEnabled(c, false);
    c.onDisable();
  }
  stopRoutines(c, {});
}

void Engine::markEnabled(Component& c, bool on) {
  c.enabledCalled_ = on;
  if (c.tickSlot_ != Component::kNoTickSlot) tickingLive_[c.tickSlot_] = on ? 1 : 0;
}

void Engine::queueStart(Component& c) {
  pendingStarts_.push_back(Ref<Component>(&c));
}

void Engine::setComponentEnabled(Component& c, bool on) {
  HookScope hooks(*this);
  c.enabled_ = on;
  GameObject& go = c.gameObject();
  if (!go.loaded_ || !go.activeInHierarchy_ || !c.awoken_) return;
  if (on && !c.enabledCalled_) {
    markEnabled(c, true);
    c.onEnable();
    if (!c.started_) queueStart(c);
  } else if (!on && c.enabledCalled_) {
    markEnabled(c, false);
    c.onDisable();
  }
}

void Engine::setObjectActive(GameObject& go, bool active) {
  go.activeSelf_ = active;
  const bool parentActive = !go.parent_ || go.parent_->activeInHierarchy_;
  propagateActive(go, parentActive && active);
}

void Engine::propagateActive(GameObject& go, bool nowActive) {
  if (go.activeInHierarchy_ == nowActive) return;
  go.activeInHierarchy_ = nowActive;
  if (go.components_.empty() && go.children_.empty()) return;  // nobody to tell
  HookScope hooks(*this);  // hooks below must not free objects this walk still visits
  if (go.loaded_ && !go.destroyRequested_) {
    // Hooks may add components: index loops.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
      Component& c = *go.components_[i];
      if (nowActive != go.activeInHierarchy_) return;  // a hook switched the object again
      if (nowActive) {
        activateComponent(c);
      } else {
        deactivateComponent(c);
      }
    }
  }
  for (std::size_t i = 0; i < go.children_.size(); ++i) {
    GameObject* ch = go.children_[i];
    if (ch->activeSelf_) propagateActive(*ch, nowActive && go.activeInHierarchy_);
  }
}

void Engine::setTag(GameObject& go, std::string tag) {
  if (go.tag_ == tag) return;
  unindexTag(go);
  go.tag_ = std::move(tag);
  if (go.tag_ == GameObject::kUntagged) return;
  auto& list = tagIndex_[go.tag_];
  // Keep creation order within a tag.
  auto pos = std::upper_bound(list.begin(), list.end(), &go,
                              [](GameObject* a, GameObject* b) { return a->order_ < b->order_; });
  list.insert(pos, &go);
}

void Engine::unindexTag(GameObject& go) {
  if (go.tag_ == GameObject::kUntagged) return;
  auto it = tagIndex_.find(go.tag_);
  if (it == tagIndex_.end()) return;
  auto& list = it->second;
  list.erase(std::remove(list.begin(), list.end(), &go), list.end());
}

// The objects of a tag in creation order, until `f` returns false. The default tag, which almost
// every object carries, is not indexed (keeping and unloading that list would cost more than the
// rare look-up of it): it is found by walking the objects.
template <class F>
void Engine::forEachWithTag(std::string_view tag, F&& f) const {
  auto visit = [&](GameObject* g) {
    if (!g || !g->activeInHierarchy_ || !g->loaded_ || g->destroyRequested_) return true;
    return f(g);
  };
  if (tag == GameObject::kUntagged) {
    for (const auto& o : objects_)
      if (o && o->tag_ == tag && !visit(o.get())) return;
    return;
  }
  auto it = tagIndex_.find(tag);
  if (it == tagIndex_.end()) return;
  for (GameObject* g : it->second)
    if (!visit(g)) return;
}

void Engine::findWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  forEachWithTag(tag, [&](GameObject* g) {
    out.push_back(g);
    return true;
  });
}

GameObject* Engine::firstWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachWithTag(tag, [&](GameObject* g) {
    found = g;
    return false;
  });
  return found;
}

std::size_t Engine::countWithTag(std::string_view tag) const {
  std::size_t n = 0;
  forEachWithTag(tag, [&](GameObject*) {
    ++n;
    return true;
  });
  return n;
}

GameObject* Engine::findByName(std::string_view nameOrPath) const {
  const auto slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || o->destroyRequested_ || !o->loaded_ || !o->activeInHierarchy_) continue;
    if (slash == std::string_view::npos) {
      if (o->name_ == nameOrPath) return o.get();
    } else if (!o->parent_ && o->name_ == first) {
      GameObject* g = o->child(nameOrPath.substr(slash + 1));
      if (g && g->activeInHierarchy_) return g;
    }
  }
  return nullptr;
}

std::vector<GameObject*> Engine::roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_ && !o->parent_ && o->loaded_) out.push_back(o.get());
  return out;
}

std::size_t Engine::objectCount() const {
  std::size_t n = 0;
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_) ++n;
  return n;
}

void Engine::moveToPersistent(GameObject& go) {
  GameObject& root = go.root();
  root.scene_ = kPersistentScene;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Destruction

// Always deferred, also between frames: the object stays usable until the end of the current
// frame, or until the load or hook that is running outside a frame has returned.
void Engine::requestDestroy(GameObject& go) {
  if (go.destroyRequested_) return;
  destroyQueue_.push_back(Ref<GameObject>(&go));
}

void Engine::requestDestroy(Component& c) {
  if (c.destroyed_) return;
  destroyComponentQueue_.push_back(Ref<Component>(&c));
}

void Engine::flushDestroyed() {
  if (flushingDestroyed_) return;  // a hook inside the flush asked again: the loop below sees it
  flushingDestroyed_ = true;
  // Destroying may queue more (an onDestroy that destroys another object): loop until quiet.
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    destroyComponentScratch_.swap(destroyComponentQueue_);
    for (auto& r : destroyComponentScratch_)
      if (Component* c = r.get()) destroyComponentNow(*c);
    destroyComponentScratch_.clear();
    destroyScratch_.swap(destroyQueue_);
    for (auto& r : destroyScratch_)
      if (GameObject* g = r.get()) destroyObjectNow(*g);
    destroyScratch_.clear();
  }
  flushingDestroyed_ = false;
}

void Engine::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  HookScope hooks(*this);
  GameObject& go = c.gameObject();
  if (go.loaded_ && go.activeInHierarchy_) deactivateComponent(c);
  c.destroyed_ = true;
  if (c.awoken_) c.onDestroy();
  stopRoutines(c, {});
  cancelInvokes(c, {});
  forget(c);
  auto& list = go.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);  // frees the component
}

void Engine::destroyObjectNow(GameObject& go) {
  if (go.destroyRequested_) return;
  HookScope hooks(*this);  // onDestroy hooks that destroy more objects queue them
  // Switch the subtree off first (onDisable), then onDestroy from the leaves up.
  if (go.loaded_ && go.activeInHierarchy_) propagateActive(go, false);
  go.destroyRequested_ = true;
  while (!go.children_.empty()) destroyObjectNow(*go.children_.back());
  for (auto it = go.components_.rbegin(); it != go.components_.rend(); ++it) {
    Component& c = **it;
    if (c.destroyed_) continue;
    c.destroyed_ = true;
    if (c.awoken_) c.onDestroy();
    stopRoutines(c, {});
    cancelInvokes(c, {});
    forget(c);
  }
  go.components_.clear();
  unindexTag(go);
  if (go.parent_) {
    // Children go last first (see above), so the one leaving is usually at the back.
    auto& sib = go.parent_->children_;
    if (!sib.empty() && sib.back() == &go)
      sib.pop_back();
    else
      sib.erase(std::remove(sib.begin(), sib.end(), &go), sib.end());
    go.parent_ = nullptr;
  }
  objects_[go.slot_].reset();
  listsNeedCompaction_ = true;
}

void Engine::forget(Component& c) {
  components_[c.slot_] = nullptr;
  if (c.tickSlot_ != Component::kNoTickSlot) {
    ticking_[c.tickSlot_] = nullptr;
    tickingLive_[c.tickSlot_] = 0;
  }
  listsNeedCompaction_ = true;
}

void Engine::compactLists() {
  if (!listsNeedCompaction_) return;
  listsNeedCompaction_ = false;
  std::size_t w = 0;
  for (std::size_t r = 0; r < objects_.size(); ++r) {
    if (objects_[r]) {
      objects_[r]->slot_ = w;
      if (w != r) objects_[w] = std::move(objects_[r]);
      ++w;
    }
  }
  objects_.resize(w);
  w = 0;
  for (std::size_t r = 0; r < components_.size(); ++r) {
    if (Component* c = components_[r]) {
      c->slot_ = w;
      components_[w++] = c;
    }
  }
  components_.resize(w);
  w = 0;
  for (std::size_t r = 0; r < ticking_.size(); ++r) {
    if (Component* c = ticking_[r]) {
      c->tickSlot_ = w;
      tickingLive_[w] = tickingLive_[r];
      ticking_[w++] = c;
    }
  }
  ticking_.resize(w);
  tickingLive_.resize(w);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Copying

namespace {
class MapRemap final : public RefRemap {
 public:
  explicit MapRemap(const std::unordered_map<Object*, Object*>& m) : map_(m) {}
  Object* map(Object* original) const override {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
  }

 private:
  const std::unordered_map<Object*, Object*>& map_;
};
}  // namespace

GameObject& Engine::copyHierarchy(const GameObject& original, GameObject* parent,
                                  std::unordered_map<Object*, Object*>& map) {
  GameObject& copy = createObject(original.name_, parent);
  map[const_cast<GameObject*>(&original)] = &copy;
  copy.activeSelf_ = original.activeSelf_;
  copy.activeInHierarchy_ = original.activeSelf_ && (!parent || parent->activeInHierarchy_);
  copy.loaded_ = false;
  copy.transform_.setLocalPosition(original.transform_.localPosition());
  copy.transform_.setLocalRotation(original.transform_.localRotation());
  copy.transform_.setLocalScale(original.transform_.localScale());
  if (original.tag_ != copy.tag_) setTag(copy, original.tag_);
  for (const auto& c : original.components_) {
    if (c->destroyed_) continue;
    std::unique_ptr<Component> clone = c->clone();
    map[c.get()] = clone.get();
    copy.attach(std::move(clone));
  }
  for (GameObject* ch : original.children_)
    if (!ch->destroyRequested_) copyHierarchy(*ch, &copy, map);
  return copy;
}

GameObject& Engine::instantiate(const GameObject& original, const glm::vec3* position,
                                const glm::quat* rotation) {
  std::unordered_map<Object*, Object*> map;
  GameObject& copy = copyHierarchy(original, nullptr, map);
  if (position) copy.transform_.setPosition(*position);
  if (rotation) copy.transform_.setRotation(*rotation);
  MapRemap remap(map);
  for (auto& [from, to] : map) {
    if (auto* c = dynamic_cast<Component*>(to)) c->remapRefs(remap);
  }
  // A copy made while a scene is being built wakes with that scene.
  if (buildTarget_ == kNoScene) markLoaded(copy);
  return copy;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Scenes

void Engine::registerScene(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

bool Engine::hasScene(std::string_view name) const {
  return builders_.find(name) != builders_.end();
}

bool Engine::requestLoad(std::string_view name) {
  if (!hasScene(name)) {
    Log::error("SCENE: [" + std::string(name) + "] is not a scene of the build; load ignored");
    return false;
  }
  pendingLoad_ = std::string(name);
  if (!inFrame_) performPendingLoad();
  return true;
}

Ref<AsyncOperation> Engine::requestLoadAsync(std::string_view name) {
  if (!hasScene(name)) {
    Log::error("SCENE: [" + std::string(name) + "] is not a scene of the build; load ignored");
    return {};
  }
  AsyncLoad load;
  load.op = std::make_unique<AsyncOperation>();
  load.op->scene_ = std::string(name);
  Ref<AsyncOperation> ref(load.op.get());
  asyncLoads_.push_back(std::move(load));
  return ref;
}

bool Engine::loadNow(std::string_view name) {
  if (inFrame_) {
    Log::error("SCENE: [" + std::string(name) + "] loadNow inside a frame; use load()");
    return false;
  }
  if (!hasScene(name)) {
    Log::error("SCENE: [" + std::string(name) + "] is not a scene of the build; load ignored");
    return false;
  }
  pendingLoad_ = std::string(name);
  performPendingLoad();
  return true;
}

void Engine::advanceAsyncLoads(float unscaledDt) {
  for (auto& load : asyncLoads_) {
    AsyncOperation& op = *load.op;
    if (op.built_) continue;
    op.elapsed_ += unscaledDt;
    const double total = std::max(1e-6, static_cast<double>(config_.asyncLoadSeconds));
    if (op.elapsed_ + kTimeEpsilon >= total) {
      // The scene is built out of sight: its objects get no callbacks until it is activated.
      load.staged = nextSceneId_++;
      buildScene(op.scene_, load.staged);
      op.built_ = true;
      op.progress_ = 0.9f;
    } else {
      op.progress_ = static_cast<float>(0.9 * op.elapsed_ / total);
    }
  }
}

void Engine::buildScene(const std::string& name, SceneId target) {
  auto it = builders_.find(name);
  const SceneId saved = buildTarget_;
  buildTarget_ = target;
  try {
    it->second();
  } catch (...) {
    buildTarget_ = saved;
    throw;
  }
  buildTarget_ = saved;
}

void Engine::markLoaded(GameObject& go) {
  HookScope hooks(*this);  // an awake() that destroys its object frees it after this walk
  go.loaded_ = true;
  if (go.activeInHierarchy_ && !go.destroyRequested_) {
    for (std::size_t i = 0; i < go.components_.size(); ++i) activateComponent(*go.components_[i]);
  }
  for (std::size_t i = 0; i < go.children_.size(); ++i) markLoaded(*go.children_[i]);
}

void Engine::unloadScene(SceneId scene) {
  HookScope hooks(*this);
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* g = objects_[i].get();
    if (g && !g->parent_ && g->scene_ == scene && !g->destroyRequested_) destroyObjectNow(*g);
  }
}

void Engine::activateScene(SceneId staged, const std::string& name) {
  HookScope hooks(*this);
  if (activeScene_ != kNoScene) unloadScene(activeScene_);
  activeScene_ = staged;
  activeSceneName_ = name;
  ++loadCount_;
  Log::info("SCENE: [" + name + "] loaded");
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* g = objects_[i].get();
    if (g && !g->parent_ && g->scene_ == staged && !g->loaded_) markLoaded(*g);
  }
  for (auto& s : systems_) s->onSceneLoaded(*this, name);
}

void Engine::performPendingLoad() {
  // A background load whose activation is allowed takes over first.
  for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
    AsyncLoad& load = asyncLoads_[i];
    if (load.op->built_ && load.op->allowSceneActivation && !load.op->done_) {
      // Other staged scenes are dropped: only one scene is ever held.
      for (auto& other : asyncLoads_)
        if (&other != &load && other.staged != kNoScene) unloadScene(other.staged);
      load.op->progress_ = 1.0f;
      load.op->done_ = true;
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
  pendingLoad_.clear();
  for (auto& other : asyncLoads_)
    if (other.staged != kNoScene) unloadScene(other.staged);
  asyncLoads_.clear();
  const SceneId id = nextSceneId_++;
  buildScene(name, id);
  activateScene(id, name);
}

}  // namespace engine
