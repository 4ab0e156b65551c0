// PlayerFollower: a character that walks up to the player and then stays. It follows while the
// target is within followRange but farther than 3 units; the first time the target comes within
// 3 it stops for good (isNear latches), playing Idle whenever the target is within 5. Works in
// physics steps through the character controller and the animation player on its object.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"

namespace game {

class PlayerFollower : public engine::Component {
  VM_COMPONENT(PlayerFollower)
 public:
  using Clip = std::shared_ptr<const engine::AnimationClip>;

  static constexpr float kStopDistance = 3.0f;  // nearer than this (or at it) ends the walk
  static constexpr float kIdleDistance = 5.0f;  // within this a waiting follower idles
  static constexpr float kTurnRate = 10.0f;     // share of the turn per second of physics time
  static constexpr float kWalkStep = 10.0f;     // local forward speed before maxForwardSpeed

  engine::Ref<engine::CharacterController> controller;  // found on the object when it starts
  glm::vec3 moveDirection{0.0f};                        // units per second
  float maxForwardSpeed = 6.0f;
  float gravity = 20.0f;
  Clip Idle, Walk;
  engine::Ref<engine::GameObject> targetPlayer;
  int followRange = 20;
  bool isNear = false;

  void start() override;
  void fixedUpdate() override;

 private:
  void playClip(const Clip& clip, engine::WrapMode mode);
};

}  // namespace game
