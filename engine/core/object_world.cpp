/*
 * Owns the objects and keeps flat lists of their components in creation order, and carries
 * activation, lookup, copying and destruction through them. A component wakes only once its object
 * has both loaded_ and activeInHierarchy_ set; awake and onEnable then run at once, while start is
 * queued for runStarts. Objects and components store their own index into these lists, so a freed
 * entry is left null and nothing shifts until compactLists closes the gaps. Activation, loading
 * and destruction open a HookScope around the hooks they call, and outside a frame the outermost
 * scope flushes the deferred destroys as it closes.
 */
#include "engine/core/object_world.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scheduler.h"

namespace engine {
namespace {
// Rounds 0 to 63 may run in one runStarts call; if starts are still pending after that, they stay
// queued for the next call.
constexpr int kMaxStartRounds = 64;
}  // namespace

ObjectWorld::ObjectWorld(Scheduler& scheduler) : scheduler_(scheduler) {
  objects_.reserve(1024);
  components_.reserve(2048);
  ticking_.reserve(512);
  tickingLive_.reserve(512);
}

ObjectWorld::~ObjectWorld() {
  destroyAll();
}

void ObjectWorld::destroyAll() {
  // Set first, because it turns off both the running-routine check that would defer a destroy and
  // the flush at the end of a HookScope.
  shuttingDown_ = true;
  for (auto it = objects_.begin(); it != objects_.end(); ++it) {
    // Only roots are destroyed here; destroyObjectNow takes their children along and leaves null
    // slots, which the check on *it skips.
    if (*it && !(*it)->parent_) destroyObjectNow(**it);
  }
  objects_.clear();
  components_.clear();
  ticking_.clear();
  tickingLive_.clear();
  destroyQueue_.clear();
  destroyComponentQueue_.clear();
  pendingStarts_.clear();
}

ObjectWorld::HookScope::~HookScope() {
  // Inside a frame the queues are left for the frame's own flush. A nested scope only lowers the
  // depth, so walks further up the stack keep their objects.
  if (--w_.hookDepth_ == 0 && !w_.inFrame_ && !w_.shuttingDown_) w_.flushDestroyed();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Per-frame passes

void ObjectWorld::runStarts() {
  for (int round = 0; !pendingStarts_.empty(); ++round) {
    if (round == kMaxStartRounds) {
      Log::error("ENGINE: [start] objects keep activating each other; the rest start next frame");
      return;
    }
    // The swap empties pendingStarts_, so a start() that enables another component queues it for
    // the next round of this same call instead of growing the list being walked.
    startScratch_.swap(pendingStarts_);
    for (std::size_t i = 0; i < startScratch_.size(); ++i) {
      Component* c = startScratch_[i].get();
      // An entry can be stale: the component was freed, was queued twice, or has been switched off
      // since. One that is dropped while off is not lost, because enabling it again queues it as
      // long as started_ is false.
      if (!c || c->started_ || !c->isActiveAndEnabled()) continue;
      // Set before the call, so a start() that switches its own component off and on again does
      // not queue a second start.
      c->started_ = true;
      c->start();
    }
    startScratch_.clear();
  }
}

void ObjectWorld::runFixedUpdates() {
  // The count is taken once and the list is read by index, because a hook may attach components
  // and make the vector reallocate. Entries freed during the pass turn null in place, so the
  // indexes stay valid.
  const std::size_t n = ticking_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!tickingLive_[i]) continue;
    Component* c = ticking_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->fixedUpdate();
  }
}

void ObjectWorld::runUpdates() {
  // Components added during the pass wait for the next frame (they have not started yet).
  const std::size_t n = ticking_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Reads only the byte array, so switched-off components are passed over without loading their
    // memory.
    if (!tickingLive_[i]) continue;
    Component* c = ticking_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->update();
  }
}

void ObjectWorld::runLateUpdates() {
  const std::size_t n = ticking_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!tickingLive_[i]) continue;
    Component* c = ticking_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->lateUpdate();
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Objects and components

GameObject& ObjectWorld::createObject(std::string name, GameObject* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
  GameObject& go = *owned;
  go.order_ = nextOrder_++;
  go.scene_ = buildTarget_ != kNoScene ? buildTarget_ : activeScene_;
  // While a scene is being built the object starts unloaded and gets no callbacks until markLoaded
  // reaches it. A parent's own state overrides this below, so a child added to a loaded object is
  // loaded too.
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

void ObjectWorld::onComponentAttached(Component& c) {
  c.slot_ = components_.size();
  components_.push_back(&c);
  if (c.hasFrameHooks()) {
    c.tickSlot_ = ticking_.size();
    ticking_.push_back(&c);
    // Starts at 0 and becomes 1 in markEnabled; it must be pushed together with ticking_, since
    // tickSlot_ indexes both lists.
    tickingLive_.push_back(0);
  }
  GameObject& go = c.gameObject();
  // On an unloaded or inactive object the component just waits; markLoaded or propagateActive
  // activates it later.
  if (go.loaded_ && go.activeInHierarchy_) activateComponent(c);
}

void ObjectWorld::activateComponent(Component& c) {
  if (c.destroyed_) return;
  HookScope hooks(*this);
  if (!c.awoken_) {
    // Set before awake(), so that if the hook switches the object off and on again, awake() does
    // not run a second time.
    c.awoken_ = true;
    c.awake();
    // awake() may have destroyed the component or switched its object off, in which case onEnable
    // must not follow. enabled_ is also read only after this point, so an awake() that disables
    // its own component gets no onEnable.
    if (c.destroyed_ || !c.gameObject().activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.enabledCalled_) {
    // Recorded before the hook runs, so an onEnable() that disables the component again is seen as
    // enabled and gets its matching onDisable.
    markEnabled(c, true);
    c.onEnable();
    if (!c.started_) queueStart(c);
  }
}

void ObjectWorld::deactivateComponent(Component& c) {
  HookScope hooks(*this);
  if (c.enabledCalled_) {
    markEnabled(c, false);
    c.onDisable();
  }
  // Runs even if onDisable was called earlier, since setComponentEnabled does not make this call:
  // switching off only the component leaves its routines alone, while switching off the object
  // ends them.
  scheduler_.stop(c, {});
}

void ObjectWorld::markEnabled(Component& c, bool on) {
  c.enabledCalled_ = on;
  if (c.tickSlot_ != Component::kNoTickSlot) tickingLive_[c.tickSlot_] = on ? 1 : 0;
}

void ObjectWorld::queueStart(Component& c) {
  // Held as a Ref and not as a pointer, because the component may be freed before runStarts gets
  // to it.
  pendingStarts_.push_back(Ref<Component>(&c));
}

void ObjectWorld::setComponentEnabled(Component& c, bool on) {
  HookScope hooks(*this);
  c.enabled_ = on;
  GameObject& go = c.gameObject();
  // The wish is already stored in enabled_, so activateComponent applies it once the object is
  // loaded and active.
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

void ObjectWorld::setObjectActive(GameObject& go, bool active) {
  go.activeSelf_ = active;
  const bool parentActive = !go.parent_ || go.parent_->activeInHierarchy_;
  // With an inactive parent only activeSelf_ changes; the object turns active when the parent
  // does, through the child loop of propagateActive.
  propagateActive(go, parentActive && active);
}

void ObjectWorld::propagateActive(GameObject& go, bool nowActive) {
  if (go.activeInHierarchy_ == nowActive) return;
  go.activeInHierarchy_ = nowActive;
  if (go.components_.empty() && go.children_.empty()) return;  // nobody to tell
  HookScope hooks(*this);  // hooks below must not free objects this walk still visits
  // An unloaded object still gets its new flag and passes it on to its children, so markLoaded
  // later finds the right state; only the hooks are left out.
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
    // A child whose own activeSelf_ is false is already inactive in the hierarchy, and so is
    // everything below it, so a change further up does not concern it.
    if (ch->activeSelf_) propagateActive(*ch, nowActive && go.activeInHierarchy_);
  }
}

void ObjectWorld::moveToPersistent(GameObject& go) {
  GameObject& root = go.root();
  // Changing the root is enough: markSceneLoaded and unloadScene compare scene_ on roots only, and
  // the children follow their root.
  root.scene_ = kPersistentScene;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Tags and finding

void ObjectWorld::setTag(GameObject& go, std::string tag) {
  if (go.tag_ == tag) return;
  // Must come before tag_ changes, because the old tag is the key under which the object is found.
  unindexTag(go);
  go.tag_ = std::move(tag);
  if (go.tag_ == GameObject::kUntagged) return;
  auto& list = tagIndex_[go.tag_];
  // Keep creation order within a tag.
  auto pos = std::upper_bound(list.begin(), list.end(), &go,
                              [](GameObject* a, GameObject* b) { return a->order_ < b->order_; });
  // For example, with orders 3, 7 and 12 in the list, an object of order 9 goes in before 12 even
  // though it was tagged last.
  list.insert(pos, &go);
}

void ObjectWorld::unindexTag(GameObject& go) {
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
void ObjectWorld::forEachWithTag(std::string_view tag, F&& f) const {
  auto visit = [&](GameObject* g) {
    // Returning true here means "skip and go on"; only f can end the walk.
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
  // f must not retag or destroy objects, as that would change the list being walked; the callers
  // below only collect or count.
  for (GameObject* g : it->second)
    if (!visit(g)) return;
}

void ObjectWorld::findWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
  out.clear();
  forEachWithTag(tag, [&](GameObject* g) {
    out.push_back(g);
    return true;
  });
}

GameObject* ObjectWorld::firstWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachWithTag(tag, [&](GameObject* g) {
    found = g;
    return false;
  });
  return found;
}

std::size_t ObjectWorld::countWithTag(std::string_view tag) const {
  std::size_t n = 0;
  forEachWithTag(tag, [&](GameObject*) {
    ++n;
    return true;
  });
  return n;
}

GameObject* ObjectWorld::findByName(std::string_view nameOrPath) const {
  const auto slash = nameOrPath.find('/');
  // For "A/B/C" this is "A", which must be a root, and child() is given "B/C". Without a slash it
  // is the whole text, and an object at any depth can match.
  const std::string_view first = nameOrPath.substr(0, slash);
  for (const auto& o : objects_) {
    if (!o || o->destroyRequested_ || !o->loaded_ || !o->activeInHierarchy_) continue;
    if (slash == std::string_view::npos) {
      if (o->name_ == nameOrPath) return o.get();
    } else if (!o->parent_ && o->name_ == first) {
      GameObject* g = o->child(nameOrPath.substr(slash + 1));
      // If this root has no active match, the search goes on, so a later root of the same name can
      // still supply one.
      if (g && g->activeInHierarchy_) return g;
    }
  }
  return nullptr;
}

std::vector<GameObject*> ObjectWorld::roots() const {
  std::vector<GameObject*> out;
  // Inactive roots are included, unlike in the find functions above.
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_ && !o->parent_ && o->loaded_) out.push_back(o.get());
  return out;
}

std::size_t ObjectWorld::objectCount() const {
  std::size_t n = 0;
  for (const auto& o : objects_)
    if (o && !o->destroyRequested_) ++n;
  return n;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Destruction

// Always deferred, also between frames: the object stays usable until the end of the current
// frame, or until the load or hook that is running outside a frame has returned.
void ObjectWorld::requestDestroy(GameObject& go) {
  if (go.destroyRequested_) return;
  // destroyRequested_ is not set here, so finds still return the object, and it may be queued
  // twice. The second entry does no harm: by then its Ref is empty or destroyObjectNow returns
  // early.
  destroyQueue_.push_back(Ref<GameObject>(&go));
}

void ObjectWorld::requestDestroy(Component& c) {
  if (c.destroyed_) return;
  destroyComponentQueue_.push_back(Ref<Component>(&c));
}

void ObjectWorld::flushDestroyed() {
  // Outside a frame this happens regularly, because the HookScope inside each destroy calls back
  // here when it closes.
  if (flushingDestroyed_) return;  // a hook inside the flush asked again: the loop below sees it
  flushingDestroyed_ = true;
  // Destroying may queue more (an onDestroy that destroys another object): loop until quiet.
  // What holds a routine that is running right now (a flush outside a frame, inside that routine)
  // waits for the next flush.
  std::vector<Ref<GameObject>> heldObjects;
  std::vector<Ref<Component>> heldComponents;
  while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
    // Hooks add to the now empty queue while the scratch list is walked, and the outer loop picks
    // those entries up.
    destroyComponentScratch_.swap(destroyComponentQueue_);
    for (auto& r : destroyComponentScratch_) {
      if (Component* c = r.get()) {
        if (holdsRunningRoutine(*c))
          heldComponents.push_back(r);
        else
          destroyComponentNow(*c);
      }
    }
    destroyComponentScratch_.clear();
    destroyScratch_.swap(destroyQueue_);
    for (auto& r : destroyScratch_) {
      if (GameObject* g = r.get()) {
        // Tested before the call because destroyObjectNow would log a warning and queue the object
        // again, and this loop would then never run dry.
        if (holdsRunningRoutine(*g))
          heldObjects.push_back(r);
        else
          destroyObjectNow(*g);
      }
    }
    destroyScratch_.clear();
  }
  // Put back only after the loop has ended, for the same reason.
  destroyQueue_.insert(destroyQueue_.end(), heldObjects.begin(), heldObjects.end());
  destroyComponentQueue_.insert(destroyComponentQueue_.end(), heldComponents.begin(),
                                heldComponents.end());
  flushingDestroyed_ = false;
}

bool ObjectWorld::holdsRunningRoutine(const GameObject& go) const {
  return scheduler_.anyRunningOwner([&](const Component& c) {
    // Climbs from the routine owner's object to its root, so a routine on a grandchild also keeps
    // go from being freed.
    for (const GameObject* g = &c.gameObject(); g; g = g->parent_)
      if (g == &go) return true;
    return false;
  });
}

bool ObjectWorld::holdsRunningRoutine(const Component& c) const {
  return scheduler_.anyRunningOwner([&](const Component& owner) { return &owner == &c; });
}

void ObjectWorld::teardown(Component& c) {
  // Set before onDestroy(), so a hook that destroys the same component again returns at once and
  // forEachComponent no longer reports it.
  c.destroyed_ = true;
  if (c.awoken_) c.onDestroy();
  scheduler_.forget(c);
  forget(c);
}

void ObjectWorld::destroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  if (!shuttingDown_ && holdsRunningRoutine(c)) {
    Log::warning("ENGINE: [destroyImmediate] " + std::string(c.typeName()) + " on " +
                 c.gameObject().path() +
                 " is running a routine; destroyed at the end of the frame");
    requestDestroy(c);
    return;
  }
  HookScope hooks(*this);
  GameObject& go = c.gameObject();
  if (go.loaded_ && go.activeInHierarchy_) deactivateComponent(c);
  teardown(c);
  auto& list = go.components_;
  // Searched for only now, because the hooks above may have added or removed components and so
  // moved the entries.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);  // frees the component
}

void ObjectWorld::destroyObjectNow(GameObject& go) {
  if (go.destroyRequested_) return;
  if (!shuttingDown_ && holdsRunningRoutine(go)) {
    Log::warning("ENGINE: [destroyImmediate] " + go.path() +
                 " is running a routine; destroyed at the end of the frame");
    requestDestroy(go);
    return;
  }
  HookScope hooks(*this);  // onDestroy hooks that destroy more objects queue them
  // Switch the subtree off first (onDisable), then onDestroy from the leaves up.
  if (go.loaded_ && go.activeInHierarchy_) propagateActive(go, false);
  go.destroyRequested_ = true;
  while (!go.children_.empty()) destroyObjectNow(*go.children_.back());
  for (auto it = go.components_.rbegin(); it != go.components_.rend(); ++it)
    if (!(*it)->destroyed_) teardown(**it);
  // The components are freed together after the last onDestroy(), so one hook can still reach the
  // others on the object.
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
  // This frees go, so nothing may touch it afterwards. The slot stays as null because loops over
  // objects_ may be running further up the stack.
  objects_[go.slot_].reset();
  listsNeedCompaction_ = true;
}

void ObjectWorld::forget(Component& c) {
  // Cleared and not erased: erasing would shift the slots stored in other components and upset a
  // pass in progress.
  components_[c.slot_] = nullptr;
  if (c.tickSlot_ != Component::kNoTickSlot) {
    ticking_[c.tickSlot_] = nullptr;
    tickingLive_[c.tickSlot_] = 0;
  }
  listsNeedCompaction_ = true;
}

// Slides the live entries down in order and rewrites their stored slots. From [A, null, C], C
// moves to index 1, gets slot_ 1 and the size becomes 2. It must not run during a pass or a walk
// by index, as entries would move under it.
void ObjectWorld::compactLists() {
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
      // The flag moves with its component, or the passes would read another component's on/off
      // state.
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

// Originals to copies, by handle, for Object::CopyScope.
class CopyIds final : public Object::CopyMap {
 public:
  void add(ObjectId from, ObjectId to) { map_.emplace(key(from), to); }
  ObjectId map(ObjectId id) const override {
    auto it = map_.find(key(id));
    // A handle from outside the copied hierarchy comes back unchanged, so the copy refers to the
    // same outside object as the original.
    return it == map_.end() ? id : it->second;
  }

 private:
  static std::uint64_t key(ObjectId id) {
    // Generation 2 with index 5 gives 0x200000005; the generation keeps two handles apart that
    // share an index.
    return (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
  }
  std::unordered_map<std::uint64_t, ObjectId> map_;
};

// Everything a copy is made of, planned before any component is copied.
struct CopyPlan {
  CopyIds ids;
  std::vector<std::pair<const GameObject*, GameObject*>> objects;  // original, copy; walk order
  std::vector<ObjectId> componentIds;  // reserved for the component copies, same order
  std::size_t used = 0;
  ~CopyPlan() {
    // Gives back the handles that no copy took. If five were reserved and the third clone()
    // throws, used is already 3 and the entries at 3 and 4 are released.
    for (std::size_t i = used; i < componentIds.size(); ++i)
      Object::releaseReserved(componentIds[i]);
  }
};

}  // namespace

GameObject& ObjectWorld::instantiate(const GameObject& original, const glm::vec3* position,
                                     const glm::quat* rotation) {
  // First the copy's objects, each with the handles of its components reserved right after it
  // (the order in which copying them one by one would hand them out); then the components.
  CopyPlan plan;
  // The lambda receives itself as self so it can recurse. Since all handles are known before the
  // first clone(), a component can refer to one that is copied after it.
  auto planCopy = [&](auto& self, const GameObject& from, GameObject* parent) -> GameObject& {
    GameObject& to = createObject(from.name_, parent);
    plan.ids.add(from.objectId(), to.objectId());
    plan.objects.emplace_back(&from, &to);
    for (const auto& c : from.components_) {
      if (c->destroyed_) continue;
      const ObjectId id = Object::reserveId();
      plan.ids.add(c->objectId(), id);
      plan.componentIds.push_back(id);
    }
    for (GameObject* ch : from.children_)
      if (!ch->destroyRequested_) self(self, *ch, &to);
    return to;
  };
  // The copy is a root even when the original has a parent.
  GameObject& copy = planCopy(planCopy, original, nullptr);
  for (auto& [from, to] : plan.objects) {
    to->activeSelf_ = from->activeSelf_;
    // Parents come before children in the plan, so the parent's flag is already final. The root
    // copy depends on its own activeSelf_ alone, even if the original sits under an inactive
    // parent.
    to->activeInHierarchy_ = from->activeSelf_ && (!to->parent_ || to->parent_->activeInHierarchy_);
    // Keeps the components asleep while they are attached, so no awake() runs on a half-finished
    // copy.
    to->loaded_ = false;
    to->transform_.setLocalPosition(from->transform_.localPosition());
    to->transform_.setLocalRotation(from->transform_.localRotation());
    to->transform_.setLocalScale(from->transform_.localScale());
    if (from->tag_ != to->tag_) setTag(*to, from->tag_);
  }
  for (auto& [from, to] : plan.objects) {
    for (const auto& c : from->components_) {
      // Must skip the same components as the planning step, or used would pair the remaining ones
      // with the wrong handles.
      if (c->destroyed_) continue;
      std::unique_ptr<Component> clone;
      {
        Object::CopyScope scope(plan.ids);
        Object::constructAs(plan.componentIds[plan.used++]);
        clone = c->clone();
      }
      to->attach(std::move(clone));
    }
  }
  // Set before markLoaded, so awake() already sees the final placement. Without a position or
  // rotation the copy keeps the original's local values.
  if (position) copy.transform_.setPosition(*position);
  if (rotation) copy.transform_.setRotation(*rotation);
  // A copy made while a scene is being built wakes with that scene.
  if (buildTarget_ == kNoScene) markLoaded(copy);
  return copy;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Scenes

void ObjectWorld::markLoaded(GameObject& go) {
  HookScope hooks(*this);  // an awake() that destroys its object frees it after this walk
  // Set before the hooks, so a component that awake() adds is activated as it is attached; the
  // loop then reaches it and finds nothing left to do. Children are marked only afterwards, so
  // finds made in a parent's awake() do not return them yet.
  go.loaded_ = true;
  if (go.activeInHierarchy_ && !go.destroyRequested_) {
    for (std::size_t i = 0; i < go.components_.size(); ++i) activateComponent(*go.components_[i]);
  }
  for (std::size_t i = 0; i < go.children_.size(); ++i) markLoaded(*go.children_[i]);
}

void ObjectWorld::markSceneLoaded(SceneId scene) {
  HookScope hooks(*this);
  // Walks by index and reads the size again each time, because hooks may create objects and make
  // the vector reallocate.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* g = objects_[i].get();
    if (g && !g->parent_ && g->scene_ == scene && !g->loaded_) markLoaded(*g);
  }
}

void ObjectWorld::unloadScene(SceneId scene) {
  HookScope hooks(*this);
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* g = objects_[i].get();
    // Roots moved to the persistent scene no longer match and stay, together with their children.
    if (g && !g->parent_ && g->scene_ == scene && !g->destroyRequested_) destroyObjectNow(*g);
  }
}

}  // namespace engine
