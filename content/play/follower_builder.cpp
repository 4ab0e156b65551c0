#include "content/play/follower_builder.h"

#include <memory>
#include <string>

#include "content/play/shapes.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/physics/character_controller.h"
#include "game/play/player_follower.h"
#include "kits/shooter/walk_surface.h"

namespace content {

namespace {

using engine::GameObject;
using Clip = std::shared_ptr<const engine::AnimationClip>;

constexpr glm::vec4 kFollowerColour{0.25f, 0.55f, 0.80f, 1.0f};
constexpr float kFollowerHeight = 1.8f;

// A bob of the follower's body: `height` up and back over `period` seconds.
Clip bob(std::string name, float height, float period) {
  using P = engine::AnimationClip::Property;
  auto clip = std::make_shared<engine::AnimationClip>(std::move(name));
  // The curve names its target "Body", which must match the child made in buildFollower. The last
  // key equals the first, so repeating the clip causes no jump: Walk is 0.12 up at 0.25 s and back
  // down at 0.5 s.
  clip->addCurve("Body", P::Position,
                 {{0.0f, {0.0f, 0.0f, 0.0f}},
                  {period * 0.5f, {0.0f, height, 0.0f}},
                  {period, {0.0f, 0.0f, 0.0f}}});
  return clip;
}

}  // namespace

GameObject& buildFollower(const PlayContext& play, const LevelContext& level, const Placement& at) {
  GameObject& follower = place(*level.root, "Follower", at.position);
  auto& controller = follower.addComponent<engine::CharacterController>();
  controller.radius = 0.35f;
  controller.height = kFollowerHeight;
  controller.center = {0.0f, kFollowerHeight * 0.5f, 0.0f};
  controller.stepOffset = shooter::kMaxStepRise + 0.05f;  // up the stairs after the player
  // The animation moves the body, not the object the controller moves.
  GameObject& body = GameObject::create("Body", &follower);
  addMesh(body, engine::Primitive::Capsule, {0.7f, kFollowerHeight, 0.7f},
          {0.0f, kFollowerHeight * 0.5f, 0.0f}, kFollowerColour);
  auto& anim = follower.addComponent<engine::Animation>();
  anim.setPlayAutomatically(false);  // the follower chooses its clip when it starts
  auto& f = follower.addComponent<game::PlayerFollower>();
  f.Idle = bob("Idle", 0.03f, 2.0f);
  f.Walk = bob("Walk", 0.12f, 0.5f);
  anim.addClip(f.Idle);
  anim.addClip(f.Walk);
  f.targetPlayer = play.player;
  return follower;
}

}  // namespace content
