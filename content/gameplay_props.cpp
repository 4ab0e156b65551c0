/*
 * Adds the moving extras to level roots that already exist. One pass over the scene's levels reads
 * the placements in each level's file and hangs new objects under that level's root, or under its
 * vehicle body for the wheels. The builders here only create objects and set component fields; the
 * motion comes later from the components. Sizes given in cells follow the level file's cell, so
 * they scale with the map.
 */
#include "content/gameplay_props.h"

#include <memory>
#include <string>

#include "content/gameplay_scene.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/camera_rotator.h"
#include "game/play/key_press_paused.h"
#include "game/play/player_follower.h"
#include "game/play/ponit.h"
#include "game/play/wheel_mover.h"

namespace content {

namespace {

using engine::GameObject;
using Clip = std::shared_ptr<const engine::AnimationClip>;

constexpr glm::vec4 kFollowerColour{0.25f, 0.55f, 0.80f, 1.0f};
constexpr glm::vec4 kTyreColour{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 kPlinthColour{0.45f, 0.45f, 0.48f, 1.0f};
constexpr glm::vec4 kShowpieceColour{0.85f, 0.65f, 0.20f, 1.0f};
constexpr float kFollowerHeight = 1.8f;
constexpr float kPlinthHeight = 1.0f;
constexpr float kShowpieceTurn = 30.0f;  // degrees per second while nobody swipes

void addMesh(GameObject& object, engine::Primitive mesh, glm::vec3 size, glm::vec3 offset,
             glm::vec4 colour) {
  auto& r = object.addComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.offset = offset;
  r.color = colour;
}

// A bob of the follower's body: `height` up and back over `period` seconds.
Clip bob(std::string name, float height, float period) {
  using P = engine::AnimationClip::Property;
  auto clip = std::make_shared<engine::AnimationClip>(std::move(name));
  // The curve moves the child named "Body", so the name must match the one buildFollower creates.
  // First and last keys are equal, so a repeat has no jump: Walk is at 0 at 0 s, 0.12 at 0.25 s
  // and 0 again at 0.5 s.
  clip->addCurve("Body", P::Position,
                 {{0.0f, {0.0f, 0.0f, 0.0f}},
                  {period * 0.5f, {0.0f, height, 0.0f}},
                  {period, {0.0f, 0.0f, 0.0f}}});
  return clip;
}

void buildFollower(GameObject& parent, glm::vec3 position, GameObject* player) {
  GameObject& follower = GameObject::create("Follower", &parent);
  follower.transform().setPosition(position);
  auto& controller = follower.addComponent<engine::CharacterController>();
  controller.radius = 0.35f;
  controller.height = kFollowerHeight;
  // Raised by half the height, 0.9, because the object's origin is at its feet.
  controller.center = {0.0f, kFollowerHeight * 0.5f, 0.0f};
  // The animation moves the body, not the object the controller moves.
  GameObject& body = GameObject::create("Body", &follower);
  // The half height goes into the mesh offset, not the body's position: the bob's keys overwrite
  // that position and return it to zero.
  addMesh(body, engine::Primitive::Capsule, {0.7f, kFollowerHeight, 0.7f},
          {0.0f, kFollowerHeight * 0.5f, 0.0f}, kFollowerColour);
  auto& anim = follower.addComponent<engine::Animation>();
  anim.setPlayAutomatically(false);  // the follower chooses its clip when it starts
  auto& f = follower.addComponent<game::PlayerFollower>();
  f.Idle = bob("Idle", 0.03f, 2.0f);
  f.Walk = bob("Walk", 0.12f, 0.5f);
  anim.addClip(f.Idle);
  anim.addClip(f.Walk);
  f.targetPlayer = player;
}

// Four wheels at the corners of the car's body, each spinning about its axle (its own x axis).
void buildWheels(GameObject* body, float cell) {
  // A level without a vehicle has no body.
  if (!body) return;
  // Offsets scale with the cell: a cell of 2 puts the wheels at x = ±0.9 and z = ±1.1. Their
  // height, 0.35, is half the tyre's 0.7 diameter, so the tyres touch the level of the body's
  // origin.
  const float x = cell * 0.45f;
  const float z = cell * 0.55f;
  const glm::vec3 corners[] = {{-x, 0.35f, z}, {x, 0.35f, z}, {-x, 0.35f, -z}, {x, 0.35f, -z}};
  for (const glm::vec3& at : corners) {
    GameObject& wheel = GameObject::create("Wheel", body);
    wheel.transform().setLocalPosition(at);
    auto& spin = wheel.addComponent<game::WheelMover>();
    // The spin sits on the wheel and the fixed tilt on its child, so the tilt doesn't change the
    // axis of the spin.
    spin.X = true;
    // A cylinder stands along y; lying on its side its axis runs along the axle.
    GameObject& tyre = GameObject::create("Tyre", &wheel);
    tyre.transform().setLocalRotation(engine::Transform::fromEuler({0.0f, 0.0f, 90.0f}));
    addMesh(tyre, engine::Primitive::Cylinder, {0.7f, 0.25f, 0.7f}, glm::vec3(0.0f), kTyreColour);
  }
}

void buildDisplay(GameObject& parent, glm::vec3 position, float cell) {
  GameObject& display = GameObject::create("RotatingDisplay", &parent);
  display.transform().setPosition(position);
  // Collider and mesh share this size and centre, so what blocks is what is seen: a cell of 2
  // gives a 1 x 1 x 1 block centred at 0.5.
  const glm::vec3 plinth{cell * 0.5f, kPlinthHeight, cell * 0.5f};
  auto& box = display.addComponent<engine::BoxCollider>();
  box.size = plinth;
  box.center = {0.0f, plinth.y * 0.5f, 0.0f};
  addMesh(display, engine::Primitive::Box, plinth, box.center, kPlinthColour);
  GameObject& piece = GameObject::create("Showpiece", &display);
  // The centre is at 1.4 and the piece is 0.25 high, so it floats 0.275 above the plinth. Only
  // this child turns; the plinth and its collider stay still.
  piece.transform().setLocalPosition({0.0f, kPlinthHeight + 0.4f, 0.0f});
  addMesh(piece, engine::Primitive::Box, {0.25f, 0.25f, 0.9f}, glm::vec3(0.0f), kShowpieceColour);
  piece.addComponent<game::CameraRotator>().speedRotator = kShowpieceTurn;
}

}  // namespace

// Needs the player and the levels built first: followers take the player pointer as it is now, and
// each level's file pointer is read without a null check.
void buildSceneBehaviours(GamePlayScene& s) {
  GameObject::create("KeyPressPaused").addComponent<game::KeyPressPaused>();
  for (GamePlayLevel& level : s.levels) {
    const LevelFile& file = *level.file;
    for (const Placement& p : file.followers) buildFollower(*level.root, p.position, s.player);
    buildWheels(level.vehicleBody, file.cell);
    for (const Placement& p : file.rotatingDisplays)
      buildDisplay(*level.root, p.position, file.cell);
    if (level.spawn) level.spawn->addComponent<game::Ponit>();
  }
}

}  // namespace content
