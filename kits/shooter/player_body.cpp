/*
 * Drives the player's body from the input axes and buttons. start() looks up the controller, a
 * view if none is set, and the heading; each update() then runs look() before move(), so that
 * walking follows the heading of the same frame. Yaw turns the body and pitch tilts the view
 * alone, which keeps the walk level however far up the player looks. Damage arrives separately
 * through applyDamage(), and hit points at or below 0 stop both steps.
 */
#include "kits/shooter/player_body.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/render/camera.h"
#include "kits/shooter/input_names.h"

namespace shooter {

namespace {

// Grounded characters keep a small downward speed, so the controller stays in contact with the
// floor and reports it.
constexpr float kGroundStick = 2.0f;

// Searches depth first and returns the object carrying the camera; a camera on the root itself is
// not considered.
engine::GameObject* findCameraBelow(engine::GameObject& root) {
  for (engine::GameObject* child : root.children()) {
    if (child->getComponent<engine::Camera>()) return child;
    if (engine::GameObject* found = findCameraBelow(*child)) return found;
  }
  return nullptr;
}

}  // namespace

PlayerBody::PlayerBody()
    : moveXAxis(input::kMoveX),
      moveYAxis(input::kMoveY),
      lookXAxis(input::kLookX),
      lookYAxis(input::kLookY),
      jumpButton(input::kJump),
      runButton(input::kRun),
      crouchButton(input::kCrouch) {}

void PlayerBody::applyDamage(float amount) {
  if (!(amount > 0.0f)) return;
  hitPoints -= amount;
  lastDamageTime_ = engine::Time::timeAsDouble();
  // The flag goes up before the event, so a listener that deals more damage cannot raise it a
  // second time.
  if (isDead() && !deathRaised_) {
    deathRaised_ = true;
    onDeath.invoke();
  }
}

bool PlayerBody::grounded() const {
  const engine::CharacterController* cc = controller_.get();
  return cc && cc->isGrounded();
}

void PlayerBody::setLook(float yawDegrees, float pitchDegrees) {
  // Wraps into -180 to 180: 270 is stored as -90.
  yaw_ = std::remainder(yawDegrees, 360.0f);
  pitch_ = std::clamp(pitchDegrees, -maxPitch, maxPitch);
  lookInitialised_ = true;
  transform().setRotation(engine::Transform::fromEuler({0.0f, yaw_, 0.0f}));
  if (engine::GameObject* v = view.get())
    v->transform().setLocalRotation(engine::Transform::fromEuler({-pitch_, 0.0f, 0.0f}));
}

void PlayerBody::start() {
  controller_ = getComponent<engine::CharacterController>();
  if (!view) view = findCameraBelow(gameObject());
  readYawFromTransform();
}

void PlayerBody::readYawFromTransform() {
  // The heading the scene (or a spawn point) gave the object; the look starts level.
  const glm::vec3 f = transform().forward();
  // Facing +X gives atan2(1, 0), a yaw of 90.
  yaw_ = glm::degrees(std::atan2(f.x, f.z));
  lookInitialised_ = true;
}

void PlayerBody::update() {
  beforeUpdate();
  if (isActiveAndEnabled()) playerUpdate();
}

void PlayerBody::playerUpdate() {
  // A dead body is not moved at all, so gravity stops for it too.
  if (isDead()) {
    velocity_ = glm::vec3(0.0f);
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;  // paused: no look and no movement
  look();
  move(dt);
}

void PlayerBody::look() {
  if (!lookInitialised_) readYawFromTransform();
  // Something else (a spawn point) turned the body since the last frame: follow it.
  const glm::vec3 f = transform().forward();
  const float bodyYaw = glm::degrees(std::atan2(f.x, f.z));
  // The remainder measures the short way round: 180 against -180 differs by 0, not 360. The
  // tolerance keeps rounding in the rotation from overwriting yaw_.
  if (std::abs(std::remainder(bodyYaw - yaw_, 360.0f)) > 0.01f) yaw_ = bodyYaw;

  // With lookSpeed 2 and lookScale 0.45, an axis value of 3 turns 2.7 degrees; frame time plays no
  // part.
  const float scale = lookSpeed * lookScale;
  yaw_ = std::remainder(yaw_ + engine::Input::getAxis(lookXAxis) * scale, 360.0f);
  pitch_ = std::clamp(pitch_ + engine::Input::getAxis(lookYAxis) * scale, -maxPitch, maxPitch);
  transform().setRotation(engine::Transform::fromEuler({0.0f, yaw_, 0.0f}));
  if (engine::GameObject* v = view.get()) {
    v->transform().setLocalRotation(engine::Transform::fromEuler({-pitch_, 0.0f, 0.0f}));
    glm::vec3 p = v->transform().localPosition();
    p.y = crouching_ ? crouchEyeHeight : eyeHeight;
    v->transform().setLocalPosition(p);
  }
}

void PlayerBody::move(float dt) {
  glm::vec2 stick{engine::Input::getAxis(moveXAxis), engine::Input::getAxis(moveYAxis)};
  const float amount = glm::length(stick);
  // Shortens only: (1, 1) becomes about (0.71, 0.71), so diagonals are no faster, while a half
  // tilt still gives half speed.
  if (amount > 1.0f) stick /= amount;
  const bool moving = amount > 0.01f;

  if (engine::Input::getButtonDown(crouchButton)) crouching_ = !crouching_;
  // Run is a toggle, so a thumb on the stick is enough to keep running; it ends with the walk.
  if (engine::Input::getButtonDown(runButton)) running_ = !running_;
  if (engine::Input::getButton(runButton)) running_ = true;
  if (!moving) running_ = false;
  if (running_) crouching_ = false;

  const float speed = crouching_ ? crouchSpeed : running_ ? runSpeed : walkSpeed;
  const glm::vec3 forward = transform().forward();
  // look() has just left the body with yaw alone, so the flattened forward has a length to
  // normalise.
  const glm::vec3 flatForward = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z));
  const glm::vec3 flatRight{flatForward.z, 0.0f, -flatForward.x};
  glm::vec3 horizontal = (flatRight * stick.x + flatForward * stick.y) * speed;

  engine::CharacterController* cc = controller_.get();
  const bool onGround = cc && cc->isGrounded();
  if (onGround) {
    // Set afresh on each grounded frame; gravity added up here would turn into a sudden fast fall
    // at the first ledge.
    verticalSpeed_ = -kGroundStick;
    if (engine::Input::getButtonDown(jumpButton)) {
      verticalSpeed_ = jumpSpeed;
      crouching_ = false;
    }
  } else {
    verticalSpeed_ -= gravity * dt;
  }
  const glm::vec3 delta = (horizontal + glm::vec3(0.0f, verticalSpeed_, 0.0f)) * dt;
  if (cc) {
    const engine::CollisionFlags flags = cc->move(delta);
    // A head hit ends the rise.
    if ((flags & engine::kCollidedAbove) && verticalSpeed_ > 0.0f) verticalSpeed_ = 0.0f;
    velocity_ = cc->velocity();
  } else {
    // Without a controller nothing blocks the walk or the fall. The division by dt holds because
    // playerUpdate() returns when dt is not above 0.
    transform().setPosition(transform().position() + delta);
    velocity_ = delta / dt;
  }
}

}  // namespace shooter
