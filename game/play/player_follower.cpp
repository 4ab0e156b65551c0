#include "game/play/player_follower.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/character_controller.h"

namespace game {

namespace {

// The rotation that looks along `direction` (horizontal, not zero) with world up as up.
glm::quat lookRotation(glm::vec3 direction) {
  const glm::vec3 f = glm::normalize(direction);
  const glm::vec3 up{0.0f, 1.0f, 0.0f};
  const glm::vec3 r = glm::normalize(glm::cross(up, f));
  const glm::vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace

void PlayerFollower::start() {
  controller = getComponent<engine::CharacterController>();
  playClip(Idle, engine::WrapMode::Loop);
}

void PlayerFollower::playClip(const Clip& clip, engine::WrapMode mode) {
  auto* anim = getComponent<engine::Animation>();
  if (!anim || !clip) return;
  anim->setClip(clip);
  anim->setWrapMode(mode);
  anim->play();
}

void PlayerFollower::fixedUpdate() {
  const engine::GameObject* target = targetPlayer.get();
  if (!target) return;
  engine::Transform& self = transform();
  const float d = glm::distance(target->transform().position(), self.position());
  // Per physics step, as the follower's own trace; at debug level so it stays out of the
  // console.
  engine::Log::debug("Distance: " + std::to_string(d));

  if (d <= static_cast<float>(followRange) && d > kStopDistance && !isNear) {
    const float dt = engine::Time::deltaTime();
    glm::vec3 toTarget = target->transform().position() - self.position();
    toTarget.y = 0.0f;
    // Straight above or below there is no horizontal direction to face; keep the heading.
    if (glm::dot(toTarget, toTarget) > 1e-8f)
      self.setRotation(
          glm::slerp(self.rotation(), lookRotation(toTarget), std::min(1.0f, kTurnRate * dt)));
    engine::Log::debug("InSide Outer IF");
    engine::CharacterController* body = controller.get();
    if (body && body->isGrounded()) {
      engine::Log::debug("Inside Inner IF");
      moveDirection = self.transformDirection({0.0f, 0.0f, kWalkStep}) * maxForwardSpeed;
    }
    moveDirection.y -= gravity * dt;
    if (body) body->move(moveDirection * dt);
    playClip(Walk, engine::WrapMode::Once);
  } else if (d <= kIdleDistance) {
    isNear = true;
    playClip(Idle, engine::WrapMode::Once);
  }
}

}  // namespace game
