// The Bullet side of the physics system: building Bullet objects for components, the fixed step,
// trigger pairs, queries and the character controller's sweeps.
//
// [SECTION] Allocation counting
// [SECTION] Building and tearing down entries
// [SECTION] The fixed step
// [SECTION] Triggers
// [SECTION] Queries
// [SECTION] Character controller
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_entry.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/static_geometry.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// [SECTION] Allocation counting

namespace {

std::atomic<std::uint64_t> gBulletAllocations{0};

#if defined(__GLIBC__)
// Bullet gives back and takes again small blocks as play goes on: its broad phase moves a body's
// tree node between the trees of moving and resting things whenever the body starts or stops
// (an enemy that stops to shoot), freeing one node and allocating another. Small blocks are kept
// for reuse instead, all of one size, so a steady frame takes nothing from the heap. A freed
// block is known as one of them by its usable size (a block Bullet took before these hooks were
// installed is a plain malloc block too, so it may join them).
constexpr std::size_t kSmallBlock = 128;
constexpr std::size_t kSmallBlocksKept = 4096;
struct SmallBlocks {
  std::mutex lock;
  std::size_t usable = 0;  // malloc_usable_size of a kSmallBlock block
  std::size_t count = 0;
  void* blocks[kSmallBlocksKept] = {};
};
SmallBlocks& smallBlocks() {
  static SmallBlocks pool;
  return pool;
}
#endif

// Counts the blocks taken from the heap.
void* countingAlloc(size_t size) {
#if defined(__GLIBC__)
  if (size <= kSmallBlock) {
    SmallBlocks& pool = smallBlocks();
    std::lock_guard<std::mutex> hold(pool.lock);
    if (pool.count > 0) return pool.blocks[--pool.count];
    gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
    void* block = std::malloc(kSmallBlock);
    if (block && pool.usable == 0) pool.usable = malloc_usable_size(block);
    return block;
  }
#endif
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void countingFree(void* p) {
#if defined(__GLIBC__)
  if (p) {
    SmallBlocks& pool = smallBlocks();
    const std::size_t usable = malloc_usable_size(p);
    std::lock_guard<std::mutex> hold(pool.lock);
    if (usable == pool.usable && pool.count < kSmallBlocksKept) {
      pool.blocks[pool.count++] = p;
      return;
    }
  }
#endif
  std::free(p);
}

// Bullet allocates through its own hooks (malloc by default). Ours are malloc and free too, so
// blocks taken before they were installed are still freed correctly.
void installBulletAllocator() {
  static const bool installed = [] {
    btAlignedAllocSetCustom(countingAlloc, countingFree);
    return true;
  }();
  (void)installed;
}

PhysicsWorld* gCurrent = nullptr;

constexpr float kMinMass = 1e-4f;
constexpr float kMaxRayDistance = 1e5f;
constexpr float kDefaultBoxScale = 0.1f;  // a body without colliders: a box this fraction of scale
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;

glm::vec3 absScale(const GameObject& go) {
  return glm::abs(go.transform().lossyScale());
}

float maxComponent(glm::vec3 v) {
  return std::max(v.x, std::max(v.y, v.z));
}

// Bullet boxes keep their collision margin inside the half extents: a small box needs a small
// margin, or its inner core turns inside out.
std::unique_ptr<btCollisionShape> makeBox(glm::vec3 halfExtents) {
  halfExtents = glm::max(halfExtents, glm::vec3(1e-3f));
  auto box = std::make_unique<btBoxShape>(toBt(halfExtents));
  const float minHalf = std::min(halfExtents.x, std::min(halfExtents.y, halfExtents.z));
  box->setMargin(std::min(0.04f, minHalf * 0.2f));
  return box;
}

std::unique_ptr<btCollisionShape> makeCapsule(float radius, float height) {
  radius = std::max(radius, 1e-3f);
  return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
}

// The shape of one box, sphere or capsule collider at its object's scale (centre not applied).
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, glm::vec3 scale) {
  switch (c.shape()) {
    case ColliderShape::Box:
      return makeBox(static_cast<const BoxCollider&>(c).size * 0.5f * scale);
    case ColliderShape::Sphere:
      return std::make_unique<btSphereShape>(
          std::max(1e-3f, static_cast<const SphereCollider&>(c).radius * maxComponent(scale)));
    case ColliderShape::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return makeCapsule(cap.radius * std::max(scale.x, scale.z), cap.height * scale.y);
    }
    default:
      return nullptr;
  }
}

bool isBodyPart(const Collider& c) {
  const ColliderShape s = c.shape();
  return !c.isTrigger &&
         (s == ColliderShape::Box || s == ColliderShape::Sphere || s == ColliderShape::Capsule);
}

std::uint32_t layerBit(int layer) {
  return 1u << static_cast<std::uint32_t>(std::clamp(layer, 0, 31));
}

int depthOf(const GameObject& go) {
  int d = 0;
  for (const GameObject* p = go.parent(); p; p = p->parent()) ++d;
  return d;
}

// Bullet's damping multiplies velocity by (1 - b)^dt each step; the linear drag d of our bodies
// means 1 / (1 + d * dt) per step, so 1 - b = (1 + d * dt)^(-1 / dt).
float keptFraction(float drag, float step) {
  if (drag <= 0.0f || step <= 0.0f) return 1.0f;
  return std::pow(1.0f + drag * step, -1.0f / step);
}
// Below this kept fraction b is too close to 1 for a float: such drags are applied by hand.
constexpr float kMinKeptFraction = 1e-3f;

void applyDamping(PhysicsEntry& e, const Rigidbody& rb, float step) {
  const float linearKept = keptFraction(rb.drag, step);
  const float angularKept = keptFraction(rb.angularDrag, step);
  e.manualDrag = linearKept < kMinKeptFraction ? 1.0f / (1.0f + rb.drag * step) : 0.0f;
  e.manualAngularDrag =
      angularKept < kMinKeptFraction ? 1.0f / (1.0f + rb.angularDrag * step) : 0.0f;
  e.rigid()->setDamping(e.manualDrag > 0.0f ? 0.0f : 1.0f - linearKept,
                        e.manualAngularDrag > 0.0f ? 0.0f : 1.0f - angularKept);
  e.appliedDrag = rb.drag;
  e.appliedAngularDrag = rb.angularDrag;
  e.appliedStep = step;
}

PhysicsEntry* entryOf(const btCollisionObject* o) {
  return o ? static_cast<PhysicsEntry*>(o->getUserPointer()) : nullptr;
}

}  // namespace

std::uint64_t PhysicsWorld::bulletAllocations() {
  return gBulletAllocations.load(std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------
// The world's state

struct PhysicsWorld::Impl {
  // Declared in construction order: each part points at the ones before it.
  btGhostPairCallback ghostPairs;  // keeps the controllers' ghost pair caches up to date
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<std::unique_ptr<PhysicsEntry>> entries;
  std::vector<PhysicsEntry*> bodies;   // dynamic and kinematic, by hierarchy depth
  std::vector<PhysicsEntry*> statics;  // standalone, geometry and controllers: pushed when moved
  std::vector<Ref<GameObject>> dirty;  // objects whose physics components changed
  std::vector<Ref<GameObject>> dirtyScratch;
  std::vector<GameObject*> rebuildScratch;

  struct Pair {
    Ref<Collider> a;  // the lower object id of the two
    Ref<Collider> b;
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
  };
  struct TriggerEvent {
    Ref<Collider> a;
    Ref<Collider> b;
    bool enter;
  };
  std::vector<Pair> pairs;    // overlapping after the last step, sorted
  std::vector<Pair> current;  // being gathered
  std::vector<TriggerEvent> events;

  btManifoldArray manifolds;  // scratch for the controller's penetration recovery
  float step = 0.02f;         // the fixed delta of the last step (damping is computed for it)

  Impl() {
    // Only moved objects get new bounds; ours are pushed explicitly (updateSingleAabb).
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
    manifolds.reserve(16);
    world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    entries.reserve(256);
    bodies.reserve(256);
    statics.reserve(256);
    dirty.reserve(256);
    dirtyScratch.reserve(256);
    rebuildScratch.reserve(64);
    pairs.reserve(64);
    current.reserve(64);
    events.reserve(64);
  }

  // -- building ---------------------------------------------------------------------------------
  void markDirty(GameObject& go) { dirty.emplace_back(go); }
  void teardown(GameObject& go);
  void destroyEntry(PhysicsEntry* e);
  void build(GameObject& go);
  void buildBody(GameObject& go, Rigidbody& rb, const std::vector<Collider*>& parts);
  void buildStandalone(GameObject& go, Collider& c);
  void addToWorld(PhysicsEntry& e, int group, int mask);
  void purgePairs(const Collider& c);

  // -- stepping ---------------------------------------------------------------------------------
  void syncBodies(float dt);
  void pushStatics();
  void writeBack();
  void gatherTriggerPairs();
  void dispatchTriggerEvents();

  // The object's pose and the shape's world transform for it.
  static btTransform shapeTransform(const PhysicsEntry& e, glm::vec3 pos, glm::quat rot);
};

PhysicsWorld::PhysicsWorld() {
  installBulletAllocator();
  impl_ = std::make_unique<Impl>();
  gCurrent = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Normally empty by now (objects leave in onDisable before the systems shut down).
  if (impl_) {
    while (!impl_->entries.empty()) impl_->destroyEntry(impl_->entries.back().get());
  }
  if (gCurrent == this) gCurrent = nullptr;
}

PhysicsWorld* PhysicsWorld::current() {
  return gCurrent;
}

PhysicsWorld& installPhysics(Engine& engine) {
  if (PhysicsWorld* existing = engine.system<PhysicsWorld>()) return *existing;
  return engine.addSystem(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::onShutdown(Engine&) {
  while (!impl_->entries.empty()) impl_->destroyEntry(impl_->entries.back().get());
  impl_->dirty.clear();
  impl_->pairs.clear();
}

glm::vec3 PhysicsWorld::gravity() const {
  return toGlm(impl_->world.getGravity());
}
void PhysicsWorld::setGravity(glm::vec3 g) {
  impl_->world.setGravity(toBt(g));
  for (PhysicsEntry* e : impl_->bodies)
    if (!e->kinematic) e->rigid()->activate(true);
}

std::size_t PhysicsWorld::objectCount() const {
  return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Building and tearing down entries
//
// Any change to an object's physics components tears its Bullet side down at once (so a
// collider that leaves is gone before the next ray cast) and marks the object; the next step or
// query rebuilds it from the components that are then simulated. A body keeps its velocity
// across a rebuild.

void PhysicsWorld::componentEnabled(Component& c) {
  impl_->teardown(c.gameObject());
  impl_->markDirty(c.gameObject());
}

void PhysicsWorld::componentDisabled(Component& c) {
  // A collider that leaves ends its trigger pairs without an exit call: its object is switched
  // off or going away, and re-entering later is a new entry.
  if (auto* col = dynamic_cast<Collider*>(&c)) impl_->purgePairs(*col);
  impl_->teardown(c.gameObject());
  impl_->markDirty(c.gameObject());
}

void PhysicsWorld::componentChanged(Component& c) {
  impl_->teardown(c.gameObject());
  impl_->markDirty(c.gameObject());
}

void PhysicsWorld::flushPending() {
  Impl& m = *impl_;
  while (!m.dirty.empty()) {
    m.dirtyScratch.swap(m.dirty);
    for (const Ref<GameObject>& r : m.dirtyScratch)
      if (GameObject* go = r.get()) m.build(*go);
    m.dirtyScratch.clear();
  }
}

void PhysicsWorld::Impl::purgePairs(const Collider& c) {
  std::erase_if(pairs, [&](const Pair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsWorld::Impl::teardown(GameObject& go) {
  for (const auto& comp : go.components()) {
    if (auto* col = dynamic_cast<Collider*>(comp.get())) {
      if (col->entry_) destroyEntry(col->entry_);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(comp.get())) {
      if (rb->entry_) destroyEntry(rb->entry_);
    }
  }
}

void PhysicsWorld::Impl::destroyEntry(PhysicsEntry* e) {
  if (e->kind == EntryKind::Body) {
    btRigidBody* body = e->rigid();
    if (e->body) {
      if (!e->kinematic) {
        e->body->velocity_ = toGlm(body->getLinearVelocity());
        e->body->angularVelocity_ = toGlm(body->getAngularVelocity());
      }
      e->body->entry_ = nullptr;
    }
    for (Collider* c : e->parts) c->entry_ = nullptr;
    world.removeRigidBody(body);
    std::erase(bodies, e);
  } else {
    if (e->collider) e->collider->entry_ = nullptr;
    world.removeCollisionObject(e->object.get());
    std::erase(statics, e);
  }
  auto it = std::find_if(entries.begin(), entries.end(),
                         [e](const std::unique_ptr<PhysicsEntry>& p) { return p.get() == e; });
  if (it != entries.end()) entries.erase(it);  // frees the Bullet object and shapes
}

void PhysicsWorld::Impl::build(GameObject& go) {
  if (go.isDestroyed() || !go.activeInHierarchy()) return;
  // Built all at once or not at all: if anything simulated lacks its Bullet side, rebuild.
  bool needed = false;
  for (const auto& comp : go.components()) {
    if (auto* col = dynamic_cast<Collider*>(comp.get())) {
      needed = needed || (col->simulated_ && !col->entry_);
    } else if (auto* r = dynamic_cast<Rigidbody*>(comp.get())) {
      needed = needed || (r->simulated_ && !r->entry_);
    }
  }
  if (!needed) return;
  teardown(go);

  Rigidbody* rb = nullptr;
  for (const auto& comp : go.components()) {
    auto* r = dynamic_cast<Rigidbody*>(comp.get());
    if (r && r->simulated_) {
      rb = r;
      break;
    }
  }
  std::vector<Collider*> parts;
  for (const auto& comp : go.components()) {
    auto* col = dynamic_cast<Collider*>(comp.get());
    if (!col || !col->simulated_) continue;
    if (rb && isBodyPart(*col)) {
      parts.push_back(col);
    } else {
      buildStandalone(go, *col);
    }
  }
  if (rb) buildBody(go, *rb, parts);
}

void PhysicsWorld::Impl::addToWorld(PhysicsEntry& e, int group, int mask) {
  e.object->setUserPointer(&e);
  if (e.kind == EntryKind::Body) {
    world.addRigidBody(e.rigid(), group, mask);
  } else {
    world.addCollisionObject(e.object.get(), group, mask);
  }
}

btTransform PhysicsWorld::Impl::shapeTransform(const PhysicsEntry& e, glm::vec3 pos,
                                               glm::quat rot) {
  if (e.kind == EntryKind::Controller) {
    // Upright whatever the object's rotation; the centre offset turns with the object.
    return btTransform(btQuaternion::getIdentity(), toBt(pos + rot * toGlm(e.offset.getOrigin())));
  }
  return btTransform(toBt(rot), toBt(pos)) * e.offset;
}

void PhysicsWorld::Impl::buildStandalone(GameObject& go, Collider& c) {
  namespace g = physics_group;
  auto e = std::make_unique<PhysicsEntry>();
  e->owner = &go;
  e->collider = &c;
  e->trigger = c.isTrigger;
  e->layerBit = layerBit(c.layer);
  const glm::vec3 scale = absScale(go);
  int group = g::kStatic;
  int mask = g::kDynamic | g::kTrigger | g::kController | g::kQuery;
  switch (c.shape()) {
    case ColliderShape::StaticGeometry: {
      const auto& sg = static_cast<const StaticGeometry&>(c);
      if (sg.boxes().empty()) return;  // nothing to collide with yet
      e->kind = EntryKind::Geometry;
      e->trigger = false;
      auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(sg.boxes().size()));
      for (const StaticGeometry::Box& b : sg.boxes()) {
        e->children.push_back(makeBox(b.halfExtents * scale));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(b.center * scale)),
                                e->children.back().get());
      }
      e->shape = std::move(compound);
      group = g::kGeometry;
      mask = g::kDynamic | g::kController | g::kQuery;
      break;
    }
    case ColliderShape::Controller: {
      const auto& cc = static_cast<const CharacterController&>(c);
      e->kind = EntryKind::Controller;
      e->trigger = false;
      e->shape = makeCapsule(cc.radius, cc.height);
      group = g::kController;
      // Geometry and statics too: the controller's own pair cache finds what it was pushed into.
      mask = g::kSolid | g::kTrigger | g::kQuery;
      break;
    }
    default:
      e->shape = makeShape(c, scale);
      break;
  }
  if (e->kind != EntryKind::Controller) {
    e->offset = btTransform(btQuaternion::getIdentity(), toBt(c.center * scale));
  } else {
    e->offset = btTransform(btQuaternion::getIdentity(), toBt(c.center));
  }
  if (e->trigger) {
    group = g::kTrigger;
    mask = g::kStatic | g::kDynamic | g::kTrigger | g::kController | g::kQuery;
  }

  if (e->kind == EntryKind::Controller) {
    // A ghost keeps the pairs it overlaps with their collision algorithms, so recovering from
    // penetration each move re-uses them instead of building new ones (no allocation).
    e->object = std::make_unique<btPairCachingGhostObject>();
  } else {
    e->object = std::make_unique<btCollisionObject>();
  }
  e->object->setCollisionShape(e->shape.get());
  int flags = e->object->getCollisionFlags();
  if (e->kind == EntryKind::Controller) {
    // Kinematic: dynamic bodies treat it as an immovable obstacle that may push them.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    e->object->setActivationState(DISABLE_DEACTIVATION);
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  if (e->trigger) {
    flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  } else if (e->kind != EntryKind::Controller) {
    // Solid statics need no narrow phase of their own: moving things test against them. A
    // trigger stays awake so that it notices sleeping and static things too.
    e->object->setActivationState(ISLAND_SLEEPING);
  }
  e->object->setCollisionFlags(flags);

  const Transform& t = go.transform();
  e->lastPosition = t.position();
  e->lastRotation = t.rotation();
  e->object->setWorldTransform(shapeTransform(*e, e->lastPosition, e->lastRotation));
  addToWorld(*e, group, mask);
  c.entry_ = e.get();
  statics.push_back(e.get());
  entries.push_back(std::move(e));
}

void PhysicsWorld::Impl::buildBody(GameObject& go, Rigidbody& rb,
                                   const std::vector<Collider*>& parts) {
  namespace g = physics_group;
  auto e = std::make_unique<PhysicsEntry>();
  e->kind = EntryKind::Body;
  e->owner = &go;
  e->body = &rb;
  e->parts = parts;
  e->kinematic = rb.isKinematic;
  e->depth = depthOf(go);
  const glm::vec3 scale = absScale(go);

  if (parts.empty()) {
    // Pieces without colliders still fall and land, but answer no query and enter no trigger.
    e->shape = makeBox(glm::max(scale * (kDefaultBoxScale * 0.5f), glm::vec3(0.005f)));
    e->layerBit = 0;
  } else if (parts.size() == 1 && parts[0]->center == glm::vec3(0.0f)) {
    e->shape = makeShape(*parts[0], scale);
    e->layerBit = layerBit(parts[0]->layer);
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
    for (Collider* c : parts) {
      e->children.push_back(makeShape(*c, scale));
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), toBt(c->center * scale)),
                              e->children.back().get());
    }
    e->shape = std::move(compound);
    e->layerBit = layerBit(parts[0]->layer);
  }

  const float mass = e->kinematic ? 0.0f : std::max(rb.mass, kMinMass);
  btVector3 inertia(0.0f, 0.0f, 0.0f);
  if (mass > 0.0f) e->shape->calculateLocalInertia(mass, inertia);
  const Transform& t = go.transform();
  e->lastPosition = t.position();
  e->lastRotation = t.rotation();
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e->shape.get(), inertia);
  info.m_startWorldTransform = btTransform(toBt(e->lastRotation), toBt(e->lastPosition));
  e->object = std::make_unique<btRigidBody>(info);
  btRigidBody* body = e->rigid();

  int group = g::kDynamic;
  int mask = g::kSolid | g::kTrigger | g::kQuery;
  if (e->kinematic) {
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body->setActivationState(DISABLE_DEACTIVATION);
    group = g::kStatic;
    mask = g::kDynamic | g::kTrigger | g::kController | g::kQuery;
  }
  if (e->layerBit == 0) mask &= ~(g::kTrigger | g::kQuery);
  e->appliedGravity = rb.useGravity;
  if (!rb.useGravity) {
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
  }
  e->appliedMass = rb.mass;
  applyDamping(*e, rb, step);
  addToWorld(*e, group, mask);
  if (!e->kinematic) {
    body->setLinearVelocity(toBt(rb.velocity_));
    body->setAngularVelocity(toBt(rb.angularVelocity_));
    if (rb.pendingForce_ != glm::vec3(0.0f)) body->applyCentralForce(toBt(rb.pendingForce_));
  }
  rb.pendingForce_ = glm::vec3(0.0f);

  rb.entry_ = e.get();
  for (Collider* c : parts) c->entry_ = e.get();
  // Parents write back before their children, so a child's world pose is final.
  auto pos = std::upper_bound(bodies.begin(), bodies.end(), e->depth,
                              [](int d, const PhysicsEntry* o) { return d < o->depth; });
  bodies.insert(pos, e.get());
  entries.push_back(std::move(e));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] The fixed step

void PhysicsWorld::onFixedStep(Engine&, float fixedDelta) {
  Impl& m = *impl_;
  if (fixedDelta <= 0.0f) return;
  flushPending();
  m.syncBodies(fixedDelta);
  flushPending();  // bodies switched between kinematic and dynamic were torn down
  m.pushStatics();
  m.step = fixedDelta;
  // One Bullet step of exactly the fixed delta: maxSubSteps 0 makes Bullet take the delta as is.
  m.world.stepSimulation(fixedDelta, 0, fixedDelta);
  m.writeBack();
  m.gatherTriggerPairs();
  m.dispatchTriggerEvents();
}

void PhysicsWorld::Impl::syncBodies(float dt) {
  rebuildScratch.clear();
  for (PhysicsEntry* e : bodies) {
    Rigidbody& rb = *e->body;
    btRigidBody* body = e->rigid();
    if (rb.isKinematic != e->kinematic) {
      rebuildScratch.push_back(e->owner);
      continue;
    }
    const Transform& t = e->owner->transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    const bool moved = pos != e->lastPosition || rot != e->lastRotation;
    if (e->kinematic) {
      // Bullet derives a kinematic body's velocity from its last and new pose at the step, so
      // contacts push dynamic bodies along with it.
      if (moved) {
        body->setWorldTransform(btTransform(toBt(rot), toBt(pos)));
        e->lastPosition = pos;
        e->lastRotation = rot;
      }
      continue;
    }
    if (moved) {
      // A script moved the object: teleport the body there.
      const btTransform tr(toBt(rot), toBt(pos));
      body->setWorldTransform(tr);
      body->setInterpolationWorldTransform(tr);
      body->activate(true);
      e->lastPosition = pos;
      e->lastRotation = rot;
    }
    if (rb.mass != e->appliedMass) {
      const float mass = std::max(rb.mass, kMinMass);
      btVector3 inertia(0.0f, 0.0f, 0.0f);
      e->shape->calculateLocalInertia(mass, inertia);
      body->setMassProps(mass, inertia);
      body->updateInertiaTensor();
      e->appliedMass = rb.mass;
    }
    if (rb.drag != e->appliedDrag || rb.angularDrag != e->appliedAngularDrag ||
        dt != e->appliedStep) {
      applyDamping(*e, rb, dt);
    }
    if (rb.useGravity != e->appliedGravity) {
      if (rb.useGravity) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(world.getGravity());
      } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0.0f, 0.0f, 0.0f));
      }
      body->activate(true);
      e->appliedGravity = rb.useGravity;
    }
  }
  for (GameObject* go : rebuildScratch) {
    teardown(*go);
    markDirty(*go);
  }
  rebuildScratch.clear();
}

void PhysicsWorld::Impl::pushStatics() {
  for (PhysicsEntry* e : statics) {
    const Transform& t = e->owner->transform();
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (pos == e->lastPosition && rot == e->lastRotation) continue;
    e->lastPosition = pos;
    e->lastRotation = rot;
    e->object->setWorldTransform(shapeTransform(*e, pos, rot));
    world.updateSingleAabb(e->object.get());
  }
}

void PhysicsWorld::Impl::writeBack() {
  for (PhysicsEntry* e : bodies) {
    if (e->kinematic || !e->object->isActive()) continue;
    btRigidBody* body = e->rigid();
    if (e->manualDrag > 0.0f) body->setLinearVelocity(body->getLinearVelocity() * e->manualDrag);
    if (e->manualAngularDrag > 0.0f)
      body->setAngularVelocity(body->getAngularVelocity() * e->manualAngularDrag);
    const btTransform& tr = e->object->getWorldTransform();
    Transform& t = e->owner->transform();
    t.setPosition(toGlm(tr.getOrigin()));
    t.setRotation(toGlm(tr.getRotation()));
    // Read back rather than keep Bullet's values: a parent's transform may round them.
    e->lastPosition = t.position();
    e->lastRotation = t.rotation();
  }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Triggers
//
// Bullet keeps a contact manifold for every pair whose bounds overlap; triggers have no contact
// response but still get their manifolds. A pair overlaps when a manifold point is at or below
// zero distance. Comparing this step's sorted pairs with the last step's gives entries and
// exits, so a trigger fires once per entry however long the overlap lasts.

namespace {
bool lessId(ObjectId x, ObjectId y) {
  return x.index != y.index ? x.index < y.index : x.generation < y.generation;
}
}  // namespace

void PhysicsWorld::Impl::gatherTriggerPairs() {
  current.clear();
  const int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* mf = dispatcher.getManifoldByIndexInternal(i);
    PhysicsEntry* e0 = entryOf(mf->getBody0());
    PhysicsEntry* e1 = entryOf(mf->getBody1());
    if (!e0 || !e1 || (!e0->trigger && !e1->trigger)) continue;
    int touching = -1;
    for (int j = 0; j < mf->getNumContacts(); ++j) {
      if (mf->getContactPoint(j).getDistance() <= 0.0f) {
        touching = j;
        break;
      }
    }
    if (touching < 0) continue;
    const btManifoldPoint& pt = mf->getContactPoint(touching);
    Collider* c0 = e0->colliderAt(pt.m_index0);
    Collider* c1 = e1->colliderAt(pt.m_index1);
    // Colliders of one object (a falling pickup's body and its trigger) never enter each other.
    if (!c0 || !c1 || &c0->gameObject() == &c1->gameObject()) continue;
    if (lessId(c1->objectId(), c0->objectId())) std::swap(c0, c1);
    current.push_back(Pair{Ref<Collider>(c0), Ref<Collider>(c1)});
  }
  auto byId = [](const Pair& x, const Pair& y) {
    if (x.a.id() != y.a.id()) return lessId(x.a.id(), y.a.id());
    return lessId(x.b.id(), y.b.id());
  };
  std::sort(current.begin(), current.end(), byId);
  current.erase(std::unique(current.begin(), current.end()), current.end());

  // Merge the two sorted lists: new pairs enter, vanished pairs exit.
  events.clear();
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < pairs.size() || j < current.size()) {
    if (j == current.size() || (i < pairs.size() && byId(pairs[i], current[j]))) {
      const Pair& p = pairs[i++];
      Collider* a = p.a.get();
      Collider* b = p.b.get();
      if (a && b && a->simulated_ && b->simulated_) events.push_back({p.a, p.b, false});
    } else if (i == pairs.size() || byId(current[j], pairs[i])) {
      events.push_back({current[j].a, current[j].b, true});
      ++j;
    } else {
      ++i;
      ++j;
    }
  }
  pairs.swap(current);
}

namespace {
// Calls onTriggerEnter/Exit(other) on every enabled component of self's object. Hooks may
// switch or destroy things: everything is looked up again through handles after each call.
void notifyTrigger(Collider& self, const Ref<Collider>& other, bool enter) {
  Ref<GameObject> go(self.gameObject());
  for (std::size_t i = 0;; ++i) {
    GameObject* g = go.get();
    Collider* o = other.get();
    if (!g || !o || i >= g->components().size()) return;
    Component* c = g->components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (enter) {
      c->onTriggerEnter(*o);
    } else {
      c->onTriggerExit(*o);
    }
  }
}
}  // namespace

void PhysicsWorld::Impl::dispatchTriggerEvents() {
  // Hooks may add or remove colliders (which edits `pairs`, never `events`): index loop.
  for (std::size_t i = 0; i < events.size(); ++i) {
    const TriggerEvent ev = events[i];
    Collider* a = ev.a.get();
    Collider* b = ev.b.get();
    if (!a || !b || !a->simulated_ || !b->simulated_) continue;
    // The trigger's own object hears first.
    Ref<Collider> first = a->isTrigger ? ev.a : ev.b;
    Ref<Collider> second = a->isTrigger ? ev.b : ev.a;
    if (Collider* f = first.get()) notifyTrigger(*f, second, ev.enter);
    if (Collider* s = second.get()) notifyTrigger(*s, first, ev.enter);
  }
  events.clear();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Queries

namespace {

int queryMask(bool ignoreTriggers) {
  return physics_group::kSolid | (ignoreTriggers ? 0 : physics_group::kTrigger);
}

struct RayCallback final : btCollisionWorld::RayResultCallback {
  std::uint32_t layers = kAllLayers;
  btVector3 from{0.0f, 0.0f, 0.0f};
  btVector3 delta{0.0f, 0.0f, 0.0f};  // to - from
  btVector3 normal{0.0f, 0.0f, 0.0f};
  int part = -1;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!RayResultCallback::needsCollision(proxy)) return false;
    const PhysicsEntry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e || (e->layerBit & layers) == 0) return false;
    // Bullet tests every object whose bounds the whole ray crosses; skip those whose bounds
    // begin beyond the nearest hit so far (a shot along a row of crates tests only the first).
    if (entryFraction(proxy->m_aabbMin, proxy->m_aabbMax) >= m_closestHitFraction) return false;
    if (e->kind == EntryKind::Geometry) {
      // The callback is a local of raycast(), never const itself: Bullet only sees it so here.
      const_cast<RayCallback*>(this)->hitGeometry(*e);
      return false;
    }
    return true;
  }
  // The static geometry's boxes, by hand: a slab test per box its bounds tree lets through, in
  // place of Bullet's convex cast per box, which was most of a ray's cost. Same answer: the
  // nearest box the ray enters, skipping one it starts inside (as addSingleResult does).
  void hitGeometry(const PhysicsEntry& geometry) {
    const auto* compound = static_cast<const btCompoundShape*>(geometry.shape.get());
    const btTransform& world = geometry.object->getWorldTransform();
    const btVector3 localFrom = world.invXform(from);
    const btVector3 localDelta = world.getBasis().transpose() * delta;
    GeometryRay ray{*this, *compound, geometry, localFrom, localDelta};
    if (const btDbvt* tree = compound->getDynamicAabbTree(); tree && tree->m_root) {
      ray.walk(tree->m_root);
    } else {
      for (int i = 0; i < compound->getNumChildShapes(); ++i) ray.box(i);
    }
  }
  struct GeometryRay {
    RayCallback& cb;
    const btCompoundShape& compound;
    const PhysicsEntry& entry;
    btVector3 from, delta;  // in the compound's space

    void walk(const btDbvtNode* node) {
      if (!node || !(enters(node->volume.Mins(), node->volume.Maxs()) < cb.m_closestHitFraction))
        return;
      if (node->isleaf()) {
        box(node->dataAsInt);
        return;
      }
      walk(node->childs[0]);
      walk(node->childs[1]);
    }
    // Where the ray enters the bounds, as a fraction; 2 (beyond the ray) when it misses them.
    btScalar enters(const btVector3& lo, const btVector3& hi) const {
      btScalar enter = 0.0f, exit = 1.0f;
      for (int a = 0; a < 3; ++a) {
        const btScalar d = delta[a];
        if (std::abs(d) < 1e-12f) {
          if (from[a] < lo[a] || from[a] > hi[a]) return 2.0f;
          continue;
        }
        btScalar t0 = (lo[a] - from[a]) / d, t1 = (hi[a] - from[a]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
      }
      return enter <= exit ? enter : 2.0f;
    }
    void box(int index) {
      if (index < 0 || index >= compound.getNumChildShapes()) return;
      const btTransform& t = compound.getChildTransform(index);
      const auto* shape = static_cast<const btBoxShape*>(compound.getChildShape(index));
      const btVector3 h = shape->getHalfExtentsWithMargin();
      const btVector3 p = t.invXform(from);
      const btVector3 d = t.getBasis().transpose() * delta;
      constexpr btScalar kSkin = 1e-4f;
      if (std::abs(p.x()) < h.x() - kSkin && std::abs(p.y()) < h.y() - kSkin &&
          std::abs(p.z()) < h.z() - kSkin)
        return;  // starts inside: the ray goes on to what lies beyond
      btScalar enter = -1.0f, exit = 1.0f;
      int axis = -1;
      for (int a = 0; a < 3; ++a) {
        if (std::abs(d[a]) < 1e-12f) {
          if (std::abs(p[a]) > h[a]) return;
          continue;
        }
        btScalar t0 = (-h[a] - p[a]) / d[a], t1 = (h[a] - p[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
          enter = t0;
          axis = a;
        }
        exit = std::min(exit, t1);
      }
      enter = std::max(enter, btScalar(0.0f));
      if (axis < 0 || enter > exit || exit < 0.0f || !(enter < cb.m_closestHitFraction)) return;
      btVector3 n(0.0f, 0.0f, 0.0f);
      n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
      cb.m_closestHitFraction = enter;
      cb.m_collisionObject = entry.object.get();
      cb.normal = entry.object->getWorldTransform().getBasis() * (t.getBasis() * n);
      cb.part = index;
    }
  };
  // Where the ray enters the box, as a fraction of the ray (slab test).
  btScalar entryFraction(const btVector3& lo, const btVector3& hi) const {
    btScalar enter = 0.0f;
    for (int a = 0; a < 3; ++a) {
      const btScalar d = delta[a];
      if (std::abs(d) < 1e-12f) continue;  // parallel: the broad phase already checked it
      const btScalar t0 = (lo[a] - from[a]) / d;
      const btScalar t1 = (hi[a] - from[a]) / d;
      enter = std::max(enter, std::min(t0, t1));
    }
    return enter;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // Bullet casts rays against convex shapes as a convex cast, which reports a ray that starts
    // inside the shape as a hit at distance 0 at some angles. A ray leaves the body it starts
    // in, so such a hit is dropped and the cast goes on to what lies beyond.
    const int shapePart = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    if (startsInside(*r.m_collisionObject, shapePart)) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace
                 ? r.m_hitNormalLocal
                 : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    part = shapePart;
    return r.m_hitFraction;
  }
  // True when the ray's origin lies strictly inside the hit shape (for a compound, inside the
  // child that was hit). A ray starting on the surface still hits it.
  bool startsInside(const btCollisionObject& object, int shapePart) const {
    const btCollisionShape* shape = object.getCollisionShape();
    btTransform t = object.getWorldTransform();
    if (shape->isCompound()) {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      if (shapePart < 0 || shapePart >= compound->getNumChildShapes()) return false;
      t = t * compound->getChildTransform(shapePart);
      shape = compound->getChildShape(shapePart);
    }
    const btVector3 p = t.invXform(from);
    constexpr btScalar kSkin = 1e-4f;
    switch (shape->getShapeType()) {
      case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape*>(shape)->getRadius() - kSkin;
        return r > 0.0f && p.length2() < r * r;
      }
      case BOX_SHAPE_PROXYTYPE: {
        const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
        return std::abs(p.x()) < h.x() - kSkin && std::abs(p.y()) < h.y() - kSkin &&
               std::abs(p.z()) < h.z() - kSkin;
      }
      case CAPSULE_SHAPE_PROXYTYPE: {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        const int up = capsule->getUpAxis();
        const btScalar hh = capsule->getHalfHeight();
        btVector3 axisPoint(0.0f, 0.0f, 0.0f);
        axisPoint[up] = std::clamp(p[up], -hh, hh);
        const btScalar r = capsule->getRadius() - kSkin;
        return r > 0.0f && (p - axisPoint).length2() < r * r;
      }
      default:
        return false;
    }
  }
};

// True when the sphere touches one of the static geometry's boxes. Done by hand: Bullet's
// compound algorithm allocates every time a query meets a compound, and the geometry is always
// met.
bool geometryTouchesSphere(const PhysicsEntry& geometry, const btVector3& center, btScalar radius) {
  const auto* compound = static_cast<const btCompoundShape*>(geometry.shape.get());
  const btTransform& world = geometry.object->getWorldTransform();
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
    const btVector3 p = (world * compound->getChildTransform(i)).invXform(center);
    const btVector3 h = box->getHalfExtentsWithMargin();
    const btVector3 closest(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                            std::clamp(p.z(), -h.z(), h.z()));
    if ((p - closest).length2() <= radius * radius) return true;
  }
  return false;
}

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* self = nullptr;
  std::uint32_t layers = kAllLayers;
  std::vector<Collider*>* out = nullptr;
  btVector3 center{0.0f, 0.0f, 0.0f};
  btScalar radius = 0.0f;

  void add(Collider* c) const {
    if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ContactResultCallback::needsCollision(proxy)) return false;
    const PhysicsEntry* e = entryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!e || (e->layerBit & layers) == 0) return false;
    if (e->kind == EntryKind::Geometry) {
      if (geometryTouchesSphere(*e, center, radius)) add(e->collider);
      return false;
    }
    return true;
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() > 0.0f) return 0.0f;
    const bool selfFirst = w0->getCollisionObject() == self;
    const PhysicsEntry* e =
        entryOf(selfFirst ? w1->getCollisionObject() : w0->getCollisionObject());
    // Children of a compound report themselves through the wrapper's index.
    add(e ? e->colliderAt(selfFirst ? index1 : index0) : nullptr);
    return 0.0f;
  }
};

}  // namespace

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                           RaycastHit& out, bool ignoreTriggers, std::uint32_t layerMask) {
  out = RaycastHit{};
  const float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return false;
  flushPending();
  const glm::vec3 dir = direction / len;
  const float dist = std::min(maxDistance, kMaxRayDistance);
  const btVector3 from = toBt(origin);
  const btVector3 to = toBt(origin + dir * dist);
  RayCallback cb;
  cb.from = from;
  cb.delta = to - from;
  cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  cb.m_collisionFilterGroup = physics_group::kQuery;
  cb.m_collisionFilterMask = queryMask(ignoreTriggers);
  cb.layers = layerMask;
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const PhysicsEntry* e = entryOf(cb.m_collisionObject);
  Collider* c = e ? e->colliderAt(cb.part) : nullptr;
  if (!c) return false;
  out.collider = c;
  out.gameObject = &c->gameObject();
  out.rigidbody = c->attachedRigidbody();
  out.distance = cb.m_closestHitFraction * dist;
  out.point = origin + dir * out.distance;
  out.normal = glm::normalize(toGlm(cb.normal));
  return true;
}

void PhysicsWorld::overlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                                 bool ignoreTriggers, std::uint32_t layerMask) {
  out.clear();
  if (!(radius > 0.0f)) return;
  flushPending();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
  OverlapCallback cb;
  cb.self = &probe;
  cb.layers = layerMask;
  cb.out = &out;
  cb.center = toBt(center);
  cb.radius = radius;
  cb.m_collisionFilterGroup = physics_group::kQuery;
  cb.m_collisionFilterMask = queryMask(ignoreTriggers);
  impl_->world.contactTest(&probe, cb);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Character controller
//
// Collide and slide: move up by the step offset (walking only), sweep sideways and slide along
// what is hit for a few iterations, then sweep down to undo the step and apply any downward
// motion. Ground is any surface facing up that the down sweep meets within the skin width.

namespace {

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
  const btCollisionObject* self = nullptr;
  btVector3 direction{0.0f, 0.0f, 0.0f};
  btVector3 normal{0.0f, 0.0f, 0.0f};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (proxy->m_clientObject == self) return false;
    return ConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    if (r.m_hitCollisionObject == self) return 1.0f;
    const btVector3 n =
        normalInWorldSpace
            ? r.m_hitNormalLocal
            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A surface we are moving away from (or along) does not stop us.
    if (n.dot(direction) > -1e-4f) return 1.0f;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    normal = n;
    return r.m_hitFraction;
  }
};

}  // namespace

CollisionFlags PhysicsWorld::moveController(CharacterController& cc, glm::vec3 delta) {
  namespace g = physics_group;
  flushPending();
  PhysicsEntry* e = cc.entry_;
  if (!e) return kCollidedNone;
  Impl& m = *impl_;
  Transform& t = cc.transform();
  const glm::vec3 startPos = t.position();
  const glm::quat rot = t.rotation();
  const btTransform start = Impl::shapeTransform(*e, startPos, rot);
  const btVector3 objectToCapsule = start.getOrigin() - toBt(startPos);
  btVector3 pos = start.getOrigin();
  auto* shape = static_cast<const btConvexShape*>(e->shape.get());
  btCollisionObject* self = e->object.get();
  const float skin = std::max(cc.skinWidth, 1e-4f);
  const float minGroundY = std::cos(glm::radians(std::clamp(cc.slopeLimit, 0.0f, 90.0f)));

  // Sweeps the capsule from pos by `motion` and one skin width further; returns how far it may
  // move (stopping a skin width short of what it hits) and the normal of what it would touch
  // (zero when nothing).
  auto sweep = [&](const btVector3& motion, btVector3& hitNormal) -> float {
    hitNormal.setZero();
    const float len = motion.length();
    if (len < 1e-6f) return 0.0f;
    const btVector3 dir = motion / len;
    const float reach = len + skin;
    SweepCallback cb;
    cb.self = self;
    cb.direction = dir;
    cb.m_collisionFilterGroup = g::kQuery;
    cb.m_collisionFilterMask = g::kSolid;
    m.world.convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), pos),
                            btTransform(btQuaternion::getIdentity(), pos + dir * reach), cb, 0.0f);
    if (!cb.hasHit()) return len;
    hitNormal = cb.normal.fuzzyZero() ? -dir : cb.normal.normalized();
    return std::clamp(cb.m_closestHitFraction * reach - skin, 0.0f, len);
  };

  // Out of anything we were pushed into (a body resting against us, a spawn inside a wall):
  // refresh the contacts of the ghost's pairs at the current position and step out along the
  // deepest one, a few times.
  auto* ghost = static_cast<btPairCachingGhostObject*>(self);
  for (int i = 0; i < kRecoverIterations; ++i) {
    const btTransform here(btQuaternion::getIdentity(), pos);
    ghost->setWorldTransform(here);
    btVector3 aabbMin;
    btVector3 aabbMax;
    shape->getAabb(here, aabbMin, aabbMax);
    m.broadphase.setAabb(ghost->getBroadphaseHandle(), aabbMin, aabbMax, &m.dispatcher);
    btOverlappingPairCache* cache = ghost->getOverlappingPairCache();
    m.dispatcher.dispatchAllCollisionPairs(cache, m.world.getDispatchInfo(), &m.dispatcher);
    btScalar deepest = -1e-4f;
    btVector3 push(0.0f, 0.0f, 0.0f);
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (int p = 0; p < pairs.size(); ++p) {
      const btBroadphasePair& pair = pairs[p];
      const auto* other = static_cast<const btCollisionObject*>(
          pair.m_pProxy0->m_clientObject == ghost ? pair.m_pProxy1->m_clientObject
                                                  : pair.m_pProxy0->m_clientObject);
      const PhysicsEntry* oe = entryOf(other);
      // Triggers never push; dynamic bodies are pushed by us, not the other way round.
      if (!oe || oe->trigger || (oe->kind == EntryKind::Body && !oe->kinematic)) continue;
      if (!pair.m_algorithm) continue;
      // clear() would free the buffer (and the next pair or frame allocate it again).
      m.manifolds.resizeNoInitialize(0);
      pair.m_algorithm->getAllContactManifolds(m.manifolds);
      for (int k = 0; k < m.manifolds.size(); ++k) {
        const btPersistentManifold* mf = m.manifolds[k];
        // The normal points from the second body to the first.
        const btScalar sign = mf->getBody0() == ghost ? 1.0f : -1.0f;
        for (int c = 0; c < mf->getNumContacts(); ++c) {
          const btManifoldPoint& pt = mf->getContactPoint(c);
          if (pt.getDistance() < deepest) {
            deepest = pt.getDistance();
            push = pt.m_normalWorldOnB * (sign * -deepest);
          }
        }
      }
    }
    if (push.fuzzyZero()) break;
    pos += push;
  }

  const btVector3 horizontal(delta.x, 0.0f, delta.z);
  const float up = std::max(delta.y, 0.0f);
  const float down = std::max(-delta.y, 0.0f);
  const bool walking = horizontal.length2() > 1e-12f && delta.y <= 0.0f;
  const btVector3 origin = pos;

  // One attempt at the move with the given step lift. Returns false when the lift carried the
  // capsule onto an edge it then had to slide off (a step too high to climb).
  auto attempt = [&](float stepUp, CollisionFlags& flags) -> bool {
    pos = origin;
    flags = kCollidedNone;
    btVector3 n;

    // 1. Up: a jump, or lifting by the step offset so low steps are walked over.
    float climbed = 0.0f;
    if (up + stepUp > 0.0f) {
      climbed = sweep(btVector3(0.0f, up + stepUp, 0.0f), n);
      pos.setY(pos.y() + climbed);
      if (!n.fuzzyZero() && up > 0.0f) flags |= kCollidedAbove;
    }

    // 2. Sideways, sliding along what is hit.
    btVector3 remaining = horizontal;
    for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-10f; ++i) {
      const float len = remaining.length();
      const btVector3 dir = remaining / len;
      const float d = sweep(remaining, n);
      pos += dir * d;
      if (n.fuzzyZero()) break;
      btVector3 plane = n;
      if (n.y() >= minGroundY) {
        flags |= kCollidedBelow;  // a walkable slope: follow it up
      } else if (n.y() <= -minGroundY) {
        flags |= kCollidedAbove;
      } else {
        flags |= kCollidedSides;
        // A wall or a slope too steep to climb: slide along it horizontally only.
        plane.setY(0.0f);
        if (plane.fuzzyZero()) break;
        plane.normalize();
      }
      btVector3 rest = dir * (len - d);
      rest -= plane * rest.dot(plane);
      remaining = rest;
    }

    // 3. Down: undo the lift and fall by the downward part. Walkable ground stops the fall; a
    // steep surface deflects it, so the capsule slides off edges instead of hanging on them.
    bool slidOff = false;
    if (delta.y <= 0.0f) {
      remaining = btVector3(0.0f, -(climbed + down), 0.0f);
      for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-10f; ++i) {
        const float len = remaining.length();
        const btVector3 dir = remaining / len;
        const float d = sweep(remaining, n);
        pos += dir * d;
        if (n.fuzzyZero()) break;
        if (n.y() >= minGroundY) {
          flags |= kCollidedBelow;
          break;
        }
        if (n.y() <= 0.0f) break;
        // Lifted over a step and come down on its edge, higher than it started: the capsule's
        // round bottom meets the edge at a steep angle until its centre is over the step, which
        // at a walk's few centimetres a frame never happens on a high step. It stands on the
        // edge; the next moves carry it onto the step. (Walking off a ledge meets the edge lower
        // than it started and still slides off.) The edge is where the round bottom touches
        // it: no higher above the old footing than the lift, or it is a wall, not a step.
        const float edgeRise = pos.y() - origin.y() + cc.radius * (1.0f - n.y());
        if (climbed > 0.0f && pos.y() > origin.y() + skin && edgeRise <= climbed + skin) {
          flags |= kCollidedBelow;
          break;
        }
        flags |= kCollidedSides;
        slidOff = true;
        btVector3 rest = dir * (len - d);
        rest -= n * rest.dot(n);
        remaining = rest;
      }
      // Standing still on the floor is still standing on it: probe one skin width down.
      if (!(flags & kCollidedBelow)) {
        const float d = sweep(btVector3(0.0f, -skin, 0.0f), n);
        if (!n.fuzzyZero() && n.y() >= minGroundY) {
          pos.setY(pos.y() - d);
          flags |= kCollidedBelow;
        }
      }
    }
    return !(slidOff && stepUp > 0.0f);
  };

  CollisionFlags flags = kCollidedNone;
  const float stepUp = walking && cc.grounded_ ? std::max(cc.stepOffset, 0.0f) : 0.0f;
  if (!attempt(stepUp, flags)) attempt(0.0f, flags);

  const glm::vec3 endPos = toGlm(pos - objectToCapsule);
  t.setPosition(endPos);
  e->lastPosition = t.position();
  e->lastRotation = t.rotation();
  self->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
  m.world.updateSingleAabb(self);

  cc.grounded_ = (flags & kCollidedBelow) != 0;
  cc.flags_ = flags;
  const float dt = Time::deltaTime();
  cc.velocity_ = dt > 0.0f ? (endPos - startPos) / dt : glm::vec3(0.0f);
  return flags;
}

}  // namespace engine
