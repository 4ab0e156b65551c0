/*
 * Builds an enemy's visible figure from primitive meshes on a small tree of joints, and makes its
 * limb clips in code from hand-set poses. The builder creates the joints, hangs meshes on them,
 * adds an Animation with the clips to the model, and last attaches the pose component with the
 * list of small pieces. Clips find joints by path, so the names used while building and the path
 * table must agree. From then on the pose component compares the parent enemy's position and hit
 * points with the previous frame and cross-fades to the clip that fits. A file-level pointer
 * collects the small pieces during a build, so figures are built one at a time.
 */
#include "content/play/soldier_body.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/animation.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_health.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Primitive;
using P = engine::AnimationClip::Property;

enum class Headgear : std::uint8_t { Helmet, Cap, Beret, Hood };

// Filled by position in outfitOf: the five colours share one type, so swapping two of them, or
// reordering these fields, still compiles and silently recolours the figures.
struct Outfit {
  glm::vec4 jacket;
  glm::vec4 trousers;
  glm::vec4 vest;
  glm::vec4 headgear;
  glm::vec4 skin;
  Headgear hat;
  float build;  // breadth of the torso and limbs (1 = ordinary)
};

constexpr glm::vec4 kGunMetal{0.12f, 0.13f, 0.15f, 1.0f};
constexpr glm::vec4 kGunWood{0.36f, 0.22f, 0.12f, 1.0f};
constexpr glm::vec4 kBoots{0.1f, 0.09f, 0.08f, 1.0f};

Outfit outfitOf(SoldierOutfit o) {
  switch (o) {
    case SoldierOutfit::Fighter:  // red-brown jacket, black cap: the levels' ordinary gunmen
      return {{0.58f, 0.17f, 0.13f, 1},
              {0.25f, 0.22f, 0.2f, 1},
              {0.2f, 0.18f, 0.16f, 1},
              {0.08f, 0.08f, 0.09f, 1},
              {0.78f, 0.58f, 0.45f, 1},
              Headgear::Cap,
              1.0f};
    case SoldierOutfit::Soldier:  // olive uniform and helmet: the soldiers of kill missions
      return {{0.33f, 0.4f, 0.2f, 1},
              {0.28f, 0.33f, 0.18f, 1},
              {0.22f, 0.26f, 0.14f, 1},
              {0.26f, 0.31f, 0.17f, 1},
              {0.66f, 0.48f, 0.36f, 1},
              Headgear::Helmet,
              1.0f};
    case SoldierOutfit::Guard:  // sand-coloured fatigues, red beret
      return {{0.66f, 0.56f, 0.38f, 1},
              {0.5f, 0.42f, 0.3f, 1},
              {0.36f, 0.3f, 0.2f, 1},
              {0.62f, 0.12f, 0.1f, 1},
              {0.72f, 0.53f, 0.4f, 1},
              Headgear::Beret,
              1.0f};
    case SoldierOutfit::Heavy:  // broad, dark armour and helmet
      return {{0.2f, 0.2f, 0.22f, 1},
              {0.16f, 0.16f, 0.18f, 1},
              {0.08f, 0.09f, 0.1f, 1},
              {0.12f, 0.12f, 0.13f, 1},
              {0.6f, 0.44f, 0.34f, 1},
              Headgear::Helmet,
              1.3f};
    case SoldierOutfit::Marksman:  // grey-green, hooded
      return {{0.42f, 0.45f, 0.38f, 1},
              {0.36f, 0.38f, 0.32f, 1},
              {0.3f, 0.33f, 0.27f, 1},
              {0.38f, 0.41f, 0.34f, 1},
              {0.7f, 0.52f, 0.4f, 1},
              Headgear::Hood,
              0.95f};
    case SoldierOutfit::Officer:  // navy tunic, peaked cap
      return {{0.16f, 0.2f, 0.36f, 1},
              {0.12f, 0.14f, 0.24f, 1},
              {0.6f, 0.5f, 0.2f, 1},
              {0.12f, 0.14f, 0.26f, 1},
              {0.76f, 0.57f, 0.44f, 1},
              Headgear::Cap,
              1.05f};
  }
  // Reached only by a value outside the enumerators; the Fighter case returns directly, so this
  // call goes one level deep.
  return outfitOf(SoldierOutfit::Fighter);
}

// The name becomes one step of a clip path such as "Torso/ArmL/ForearmL", so renaming a joint here
// without changing kJointPath cuts it off from its curves.
GameObject& part(GameObject& parent, std::string name, glm::vec3 at) {
  GameObject& o = GameObject::create(std::move(name), &parent);
  o.transform().setLocalPosition(at);
  return o;
}

// The figure's small pieces (hands, boots, vest, belt, the gun's furniture, a cap's peak): they
// cast no shadow and are left out at a distance, where they would cover a few pixels each.
std::vector<engine::Ref<engine::MeshRenderer>>* gDetail = nullptr;

// Adds one drawn piece to a joint and counts it in `parts`. The offset moves the mesh away from
// the joint's origin, so the piece swings around the joint and not around its own centre.
void mesh(GameObject& o, Primitive shape, glm::vec3 size, glm::vec3 offset, glm::vec4 colour,
          int& parts, bool detail = false) {
  // A second piece on one joint goes on a child of its own (one renderer an object).
  GameObject* target = &o;
  // The running count keeps the child names apart: the jacket is piece 0 and sits on "Torso"
  // itself, the vest becomes "TorsoPiece1" and the lowest torso box "TorsoPiece2". As children
  // they follow the joint's motion.
  if (o.getComponent<engine::MeshRenderer>())
    target = &GameObject::create(o.name() + "Piece" + std::to_string(parts), &o);
  auto& r = target->addComponent<engine::MeshRenderer>();
  r.mesh = shape;
  r.size = size;
  r.offset = offset;
  r.color = colour;
  if (detail) {
    r.castShadows = false;
    if (gDetail) gDetail->emplace_back(r);
  }
  ++parts;
}

// The joints the limb clips move, by path under the model, and their rest positions.
enum Joint : std::uint8_t {
  kTorso,
  kHead,
  kArmL,
  kForearmL,
  kArmR,
  kForearmR,
  kLegL,
  kShinL,
  kLegR,
  kShinR,
  kGun,
  kJoints
};
// Entries stand in the order of Joint, because clipOf indexes both with the same number. A missing
// entry would still compile and leave a null path at the end.
constexpr std::array<const char*, kJoints> kJointPath = {
    "Torso", "Torso/Head", "Torso/ArmL", "Torso/ArmL/ForearmL", "Torso/ArmR", "Torso/ArmR/ForearmR",
    "LegL",  "LegL/ShinL", "LegR",       "LegR/ShinR",          "Torso/Gun"};

// Two leg segments of 0.46 reach 0.92 down from here, which ends the leg 0.03 above the model's
// origin at the feet.
constexpr float kHip = 0.95f;
// Serves both as the torso's place when built and as the base of the position curves, so the clips
// and the figure cannot drift apart.
constexpr glm::vec3 kTorsoAt{0.0f, kHip, 0.0f};
constexpr glm::vec3 kGunLow{0.1f, 0.22f, 0.3f};   // held across the chest
constexpr glm::vec3 kGunUp{0.12f, 0.42f, 0.32f};  // shouldered

// A pose: Euler degrees of each joint, the torso's drop (crouch, bob) and where the gun sits.
struct Pose {
  // Joints a pose does not mention stay at zero, which is a straight limb, and that zero is keyed
  // into the clip like any other turn.
  std::array<glm::vec3, kJoints> turn{};
  // Lowers the torso and what hangs from it; the legs are children of the model and stay at hip
  // height.
  float drop = 0.0f;
  glm::vec3 gunAt = kGunLow;
};

// Gun held low across the chest, arms around it.
Pose ready() {
  // The base of the idle, walk, run, hit and death clips; a change here shifts the arms and gun in
  // all of them.
  Pose p;
  p.turn[kArmR] = {-25, 0, -8};
  p.turn[kForearmR] = {-70, 0, 0};
  p.turn[kArmL] = {-45, 0, 22};
  p.turn[kForearmL] = {-50, 0, 0};
  p.turn[kGun] = {12, 0, 0};
  return p;
}

// Gun at the shoulder, arms forward along it.
Pose aimed() {
  Pose p;
  p.turn[kArmR] = {-75, 0, -6};
  p.turn[kForearmR] = {-35, 0, 0};
  p.turn[kArmL] = {-82, 0, 26};
  p.turn[kForearmL] = {-10, 0, 0};
  p.turn[kHead] = {6, 0, 0};
  p.gunAt = kGunUp;
  return p;
}

// A step of the walk (`stride` degrees at the hip, `lean` forward), `phase` 0 or 1 for the leg
// in front.
Pose stride(Pose p, float swing, float knee, float lean, float drop, float side) {
  // `side` is 1 or -1 and picks the leading leg; a negative X turn brings a leg forward. With
  // swing 24, knee 35 and side 1, the left leg turns -24 and the right 24, the left shin bends 5
  // and the right 35. Side -1 mirrors this.
  p.turn[kLegL] = {-swing * side, 0, 0};
  p.turn[kLegR] = {swing * side, 0, 0};
  p.turn[kShinL] = {side > 0 ? 5.0f : knee, 0, 0};
  p.turn[kShinR] = {side > 0 ? knee : 5.0f, 0, 0};
  // The torso twists 4 degrees towards the side of the step. Arms, head and gun keep what the
  // given pose had.
  p.turn[kTorso] = {lean, side * 4.0f, 0};
  p.drop = drop;
  return p;
}

using Keys = std::vector<std::pair<float, Pose>>;

// Turns a list of timed poses into curves: a rotation for each joint, plus positions for the torso
// and the gun. Joints that never move are keyed too, so each clip states the whole figure and does
// not rely on the clip played before it.
std::shared_ptr<engine::AnimationClip> clipOf(const char* name, engine::WrapMode mode,
                                              const Keys& keys) {
  auto c = std::make_shared<engine::AnimationClip>(name, mode);
  for (int j = 0; j < kJoints; ++j) {
    std::vector<engine::AnimationClip::Key> k;
    for (const auto& [t, pose] : keys) k.push_back({t, pose.turn[j]});
    c->addCurve(kJointPath[j], P::Rotation, std::move(k));
  }
  std::vector<engine::AnimationClip::Key> torso, gun;
  for (const auto& [t, pose] : keys) {
    // Position keys are full local positions and not offsets: a drop of 0.25 puts the torso at
    // height 0.70.
    torso.push_back({t, kTorsoAt - glm::vec3(0.0f, pose.drop, 0.0f)});
    gun.push_back({t, pose.gunAt});
  }
  c->addCurve(kJointPath[kTorso], P::Position, std::move(torso));
  c->addCurve(kJointPath[kGun], P::Position, std::move(gun));
  return c;
}

// The names given here are the ones SoldierPose::update chooses from, so both must change
// together. Looping clips end on the pose they start with, so there is no jump at the wrap.
void addClips(engine::Animation& a) {
  const Pose rest = ready();
  Pose breathe = rest;
  breathe.turn[kTorso] = {2, 0, 0};
  breathe.turn[kHead] = {-3, 4, 0};
  breathe.drop = 0.01f;
  a.addClip(clipOf("idle", engine::WrapMode::Loop, {{0.0f, rest}, {1.4f, breathe}, {2.8f, rest}}));

  // Four keys make two steps: left leg ahead, legs passing, right leg ahead, legs passing. With
  // swing 0 in the passing poses, `side` still decides which knee bends, and the 0.04 drop gives
  // the bob.
  const Pose a1 = stride(rest, 24, 35, 3, 0.0f, 1), a2 = stride(rest, 0, 12, 3, 0.04f, 1);
  const Pose a3 = stride(rest, 24, 35, 3, 0.0f, -1), a4 = stride(rest, 0, 12, 3, 0.04f, -1);
  a.addClip(clipOf("walk", engine::WrapMode::Loop,
                   {{0.0f, a1}, {0.2f, a2}, {0.4f, a3}, {0.6f, a4}, {0.8f, a1}}));

  const Pose r1 = stride(rest, 42, 75, 12, 0.02f, 1), r2 = stride(rest, 0, 30, 12, 0.08f, 1);
  const Pose r3 = stride(rest, 42, 75, 12, 0.02f, -1), r4 = stride(rest, 0, 30, 12, 0.08f, -1);
  a.addClip(clipOf("run", engine::WrapMode::Loop,
                   {{0.0f, r1}, {0.13f, r2}, {0.26f, r3}, {0.39f, r4}, {0.52f, r1}}));

  Pose aim = aimed();
  aim.turn[kLegL] = {-12, 0, 0};  // one foot forward, knees soft
  aim.turn[kShinL] = {14, 0, 0};
  aim.turn[kLegR] = {10, 0, 0};
  aim.turn[kShinR] = {8, 0, 0};
  aim.drop = 0.04f;
  Pose sway = aim;
  sway.turn[kTorso] = {3, 2, 0};
  a.addClip(clipOf("aim", engine::WrapMode::Loop, {{0.0f, aim}, {1.0f, sway}, {2.0f, aim}}));

  // Starts and ends on the aim pose, so a shot joins the aim clip without a jump. At 0.05 seconds
  // the gun is at height 0.44 and 0.25 ahead, against 0.42 and 0.32 when aimed.
  Pose kick = aim;  // the recoil: shoulders and gun thrown back and up
  kick.turn[kTorso] = {-6, 0, 0};
  kick.turn[kArmR] = {-82, 0, -6};
  kick.turn[kArmL] = {-88, 0, 26};
  kick.turn[kGun] = {-9, 0, 0};
  kick.gunAt = kGunUp + glm::vec3(0.0f, 0.02f, -0.07f);
  a.addClip(clipOf("shoot", engine::WrapMode::Once, {{0.0f, aim}, {0.05f, kick}, {0.25f, aim}}));

  // The clip lasts 0.35 seconds, the same as the default hitSeconds; a longer hitSeconds would
  // outlast the movement.
  Pose hit = rest;  // thrown back, head snapped, an arm off the gun
  hit.turn[kTorso] = {-16, 10, 4};
  hit.turn[kHead] = {-22, -8, 0};
  hit.turn[kArmL] = {-20, 0, 45};
  hit.turn[kForearmL] = {-20, 0, 0};
  hit.turn[kLegL] = {-10, 0, 0};
  hit.turn[kShinR] = {20, 0, 0};
  hit.drop = 0.06f;
  a.addClip(clipOf("hit", engine::WrapMode::Once, {{0.0f, rest}, {0.08f, hit}, {0.35f, rest}}));

  Pose slump = rest;  // knees give, arms fly out, head back: the kit's clip tips the whole body
  slump.turn[kTorso] = {-12, 0, 6};
  slump.turn[kHead] = {-30, 10, 0};
  slump.turn[kArmL] = {-30, 0, 60};
  slump.turn[kForearmL] = {-15, 0, 0};
  slump.turn[kArmR] = {-40, 0, -55};
  slump.turn[kForearmR] = {-20, 0, 0};
  slump.turn[kLegL] = {-35, 0, 0};
  slump.turn[kShinL] = {70, 0, 0};
  slump.turn[kLegR] = {-20, 0, 0};
  slump.turn[kShinR] = {45, 0, 0};
  slump.turn[kGun] = {50, 0, 30};
  slump.drop = 0.25f;
  // The halfway stage: arms, head and torso are already thrown as in the slump, but the body has
  // sunk 0.1 and not 0.25, so after 0.25 seconds what remains is mainly the sinking and the left
  // knee folding from 40 to 70 degrees.
  Pose buckle = slump;
  buckle.drop = 0.1f;
  buckle.turn[kShinL] = {40, 0, 0};
  a.addClip(clipOf("death", engine::WrapMode::ClampForever,
                   {{0.0f, rest}, {0.25f, buckle}, {0.7f, slump}}));
  // Comes after the addClip calls because it looks the clip up by name.
  a.setClip(a.getClip("idle"));
}

// Each hat gets an object of its own under the head, whose renderer already holds the skin. The
// cap's peak is the one piece here that goes away at a distance.
void buildHeadgear(GameObject& head, const Outfit& o, int& parts) {
  switch (o.hat) {
    case Headgear::Helmet:
      mesh(part(head, "Helmet", {0, 0.17f, -0.01f}), Primitive::Sphere, {0.3f, 0.2f, 0.32f}, {},
           o.headgear, parts);
      break;
    case Headgear::Cap: {
      GameObject& cap = part(head, "Cap", {0, 0.21f, 0});
      mesh(cap, Primitive::Cylinder, {0.25f, 0.08f, 0.25f}, {}, o.headgear, parts);
      mesh(cap, Primitive::Box, {0.2f, 0.02f, 0.1f}, {0, -0.03f, 0.15f}, o.headgear, parts, true);
      break;
    }
    case Headgear::Beret:
      mesh(part(head, "Beret", {0.03f, 0.2f, 0}), Primitive::Sphere, {0.27f, 0.09f, 0.26f}, {},
           o.headgear, parts);
      break;
    case Headgear::Hood:
      mesh(part(head, "Hood", {0, 0.12f, -0.03f}), Primitive::Sphere, {0.3f, 0.3f, 0.3f}, {},
           o.headgear, parts);
      break;
  }
}

// An upper and a lower limb hanging from `joint` (shoulder or hip), `length` each.
void limb(GameObject& upper, const char* lowerName, float length, float width, glm::vec4 top,
          glm::vec4 bottom, glm::vec4 end, int& parts) {
  // The capsule is centred half a length below the joint and is longer than the segment: an arm of
  // length 0.29 and width 0.12 gets a 0.35 capsule, so the pieces overlap where the limb bends.
  mesh(upper, Primitive::Capsule, {width, length + width * 0.5f, width}, {0, -length * 0.5f, 0},
       top, parts);
  // The elbow or knee sits at the far end of the upper segment, so turning the upper joint carries
  // the lower one along.
  GameObject& lower = part(upper, lowerName, {0, -length, 0});
  mesh(lower, Primitive::Capsule, {width * 0.9f, length + width * 0.4f, width * 0.9f},
       {0, -length * 0.5f, 0}, bottom, parts);
  // The hand or boot, pushed forward by 0.3 of the width so that a boot has a toe.
  mesh(lower, Primitive::Box, {width * 1.1f, width * 0.8f, width * 1.5f},
       {0, -length, width * 0.3f}, end, parts, true);
}

}  // namespace

// Returns pointers to joints owned by the model's tree, with the count of pieces: 21 for a figure
// with a helmet, beret or hood, 22 with a cap, whose peak is a separate piece.
SoldierBody buildSoldierBody(GameObject& model, SoldierOutfit outfitKind) {
  const Outfit o = outfitOf(outfitKind);
  const float b = o.build;
  int parts = 0;
  std::vector<engine::Ref<engine::MeshRenderer>> detail;
  // From here until it is cleared, mesh() adds each detail piece to this local list.
  gDetail = &detail;

  GameObject& torso = part(model, "Torso", kTorsoAt);
  mesh(torso, Primitive::Box, {0.42f * b, 0.56f, 0.24f * b}, {0, 0.3f, 0}, o.jacket, parts);
  mesh(torso, Primitive::Box, {0.45f * b, 0.34f, 0.28f * b}, {0, 0.36f, 0}, o.vest, parts, true);
  mesh(torso, Primitive::Box, {0.4f * b, 0.16f, 0.23f * b}, {0, -0.02f, 0}, o.trousers, parts,
       true);

  GameObject& head = part(torso, "Head", {0, 0.6f, 0});
  mesh(head, Primitive::Sphere, {0.23f, 0.27f, 0.24f}, {0, 0.12f, 0}, o.skin, parts);
  buildHeadgear(head, o, parts);

  // Build widens the shoulders, hips and limbs but not the heights or limb lengths: at 1.3 the
  // shoulder moves from 0.26 to 0.338 and the joints still fit the same clips.
  const float shoulder = 0.26f * b;
  GameObject& armL = part(torso, "ArmL", {-shoulder, 0.52f, 0});
  limb(armL, "ForearmL", 0.29f, 0.12f * b, o.jacket, o.jacket, o.skin, parts);
  GameObject& armR = part(torso, "ArmR", {shoulder, 0.52f, 0});
  limb(armR, "ForearmR", 0.29f, 0.12f * b, o.jacket, o.jacket, o.skin, parts);

  const float hip = 0.11f * b;
  GameObject& legL = part(model, "LegL", {-hip, kHip, 0});
  limb(legL, "ShinL", 0.46f, 0.16f * b, o.trousers, o.trousers, kBoots, parts);
  GameObject& legR = part(model, "LegR", {hip, kHip, 0});
  limb(legR, "ShinR", 0.46f, 0.16f * b, o.trousers, o.trousers, kBoots, parts);

  // The rifle: receiver, barrel, stock and magazine.
  GameObject& gun = part(torso, "Gun", kGunLow);
  // The gun hangs from the torso and not from a hand, so arms and gun are posed separately and
  // have to be adjusted together.
  mesh(gun, Primitive::Box, {0.07f, 0.1f, 0.42f}, {0, 0, 0.1f}, kGunMetal, parts);
  mesh(gun, Primitive::Box, {0.06f, 0.12f, 0.2f}, {0, -0.03f, -0.2f}, kGunWood, parts, true);
  mesh(gun, Primitive::Box, {0.05f, 0.14f, 0.06f}, {0, -0.1f, 0.12f}, kGunMetal, parts, true);
  // The barrel: a cylinder stands along Y, so its joint lays it along the gun.
  GameObject& barrel = part(gun, "Barrel", {0, 0.02f, 0.4f});
  // Centred 0.4 ahead and 0.2 long, the barrel ends at 0.5, the point the header gives as
  // kGunMuzzle; move one and the other must follow.
  barrel.transform().setLocalEulerAngles({90, 0, 0});
  mesh(barrel, Primitive::Cylinder, {0.03f, 0.2f, 0.03f}, {}, kGunMetal, parts, true);

  auto& limbs = model.addComponent<engine::Animation>();
  addClips(limbs);
  // Cleared before the list is moved away and goes out of scope, so the pointer never outlives
  // what it points to.
  gDetail = nullptr;
  model.addComponent<SoldierPose>().setDetail(std::move(detail));
  return {&torso, &gun, parts};
}

// The limb clips are on this object, while health, behaviour and the enemy's own clips are looked
// up on its parent. Taking the position now keeps the first update from reading the distance from
// the world's origin as speed.
void SoldierPose::start() {
  limbs_ = getComponent<engine::Animation>();
  if (GameObject* enemy = gameObject().parent()) {
    body_ = enemy->getComponent<engine::Animation>();
    health_ = enemy->getComponent<shooter::EnemyHealth>();
    ai_ = enemy->getComponent<shooter::EnemyAI>();
    lastPosition_ = enemy->transform().position();
  }
  // Without this starting value, damage taken before the first update would go unnoticed.
  if (const shooter::EnemyHealth* h = health_.get()) lastHitPoints_ = h->hitPoints;
}

// Expects pieces that are currently enabled, since it marks them as shown; showDetailFrom acts
// only when that state changes.
void SoldierPose::setDetail(std::vector<engine::Ref<engine::MeshRenderer>> pieces) {
  detail_ = std::move(pieces);
  detailShown_ = true;
}

void SoldierPose::showDetailFrom(glm::vec3 eye) {
  const glm::vec3 d = transform().position() - eye;
  // Compares squares to avoid a root: with the default 16 the limit is 256, so a figure 15 units
  // away (225) keeps its pieces.
  const bool near = glm::dot(d, d) <= detailDistance * detailDistance;
  if (near == detailShown_) return;
  detailShown_ = near;
  for (auto& piece : detail_)
    if (engine::MeshRenderer* r = piece.get()) r->setEnabled(near);
}

void SoldierPose::update() {
  engine::Animation* limbs = limbs_.get();
  GameObject* enemy = gameObject().parent();
  if (!limbs || !enemy) return;
  if (const engine::Camera* eye = engine::Camera::main())
    showDetailFrom(eye->transform().position());
  const float dt = engine::Time::deltaTime();
  const double now = engine::Time::timeAsDouble();
  const glm::vec3 at = enemy->transform().position();
  // Height is left out, so falling or being lifted does not count as walking.
  const glm::vec2 moved{at.x - lastPosition_.x, at.z - lastPosition_.z};
  lastPosition_ = at;
  // A frame with no elapsed time counts as standing still, which avoids a division by zero. Moving
  // 0.064 units in 0.016 seconds gives 4, above the default runSpeed of 3.
  const float speed = dt > 0.0f ? glm::length(moved) / dt : 0.0f;

  const shooter::EnemyHealth* health = health_.get();
  // Must run before the stored value is refreshed below. A further hit extends the reaction: hits
  // at 10.0 and 10.2 seconds keep it until 10.55 with the default hitSeconds.
  if (health && health->hitPoints < lastHitPoints_) hitUntil_ = now + hitSeconds;
  if (health) lastHitPoints_ = health->hitPoints;
  const shooter::EnemyAI* ai = ai_.get();
  const engine::Animation* body = body_.get();

  // The tests run from most to least urgent and the first match wins: death hides everything else,
  // a hit hides a shot, and aiming shows only when the enemy is moving at 0.05 units a second or
  // less.
  const char* next = "idle";
  if (health && health->isDead())
    next = "death";
  else if (now < hitUntil_)
    next = "hit";
  else if (body && body->isPlaying("shoot"))
    next = "shoot";
  else if (speed > runSpeed)
    next = "run";
  else if (speed > 0.05f)
    next = "walk";
  else if (ai && (ai->state() == shooter::EnemyAI::State::Attack || ai->seesTarget()))
    next = "aim";
  // A pose held goes on where it is (a shot or a hit that ended holds its last pose until the
  // next change); a new one blends in from the pose on screen.
  if (next != pose_ || !limbs->playingClip())
    limbs->crossFade(next, next == std::string_view("shoot") ? 0.04f : fadeSeconds);
  // Points at one of the string literals above, which live as long as the program, so no copy is
  // needed.
  pose_ = next;
}

}  // namespace content
