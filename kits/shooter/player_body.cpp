#include "kits/shooter/player_body.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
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
// Slower than this over the ground counts as standing: no footsteps.
constexpr float kStillSpeed = 0.5f;
// A kick smaller than this has died away.
constexpr float kRecoilRest = 0.01f;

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
  if (lastDamageTime_ - hurtSoundAt_ >= hurtSoundGap && hurtClip) {
    hurtSoundAt_ = lastDamageTime_;
    playSound(hurtClip, 1.0f);
  }
  if (isDead() && !deathRaised_) {
    deathRaised_ = true;
    onDeath.invoke();
  }
}

void PlayerBody::applyDamageFrom(float amount, glm::vec3 from) {
  if (!(amount > 0.0f)) return;
  const double now = engine::Time::timeAsDouble();
  // The same source again renews its entry; a new one takes an empty or the oldest place.
  Hurt* slot = &hurts_[0];
  for (Hurt& h : hurts_) {
    if (h.at >= 0.0 && glm::distance(h.from, from) <= kSameSource) {
      slot = &h;
      break;
    }
    if (h.at < slot->at) slot = &h;
  }
  *slot = Hurt{from, now};
  applyDamage(amount);
}

void PlayerBody::kick(float upDegrees, float rightDegrees) {
  if (std::isnan(upDegrees) || std::isnan(rightDegrees)) return;
  recoil_ += glm::vec2(upDegrees, rightDegrees);
  applyView();
}

void PlayerBody::playSound(const engine::AudioClipPtr& clip, float volume) {
  auto* source = getComponent<engine::AudioSource>();
  if (!source) source = &gameObject().addComponent<engine::AudioSource>();
  source->playOneShot(clip, volume);
}

bool PlayerBody::grounded() const {
  const engine::CharacterController* cc = controller_.get();
  return cc && cc->isGrounded();
}

void PlayerBody::setLook(float yawDegrees, float pitchDegrees) {
  yaw_ = std::remainder(yawDegrees, 360.0f);
  pitch_ = std::clamp(pitchDegrees, -maxPitch, maxPitch);
  lookInitialised_ = true;
  transform().setRotation(engine::Transform::fromEuler({0.0f, yaw_, 0.0f}));
  applyView();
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
  if (std::abs(std::remainder(bodyYaw - yaw_, 360.0f)) > 0.01f) yaw_ = bodyYaw;

  const float scale = lookSpeed * lookScale;
  yaw_ = std::remainder(yaw_ + engine::Input::getAxis(lookXAxis) * scale, 360.0f);
  pitch_ = std::clamp(pitch_ + engine::Input::getAxis(lookYAxis) * scale, -maxPitch, maxPitch);
  transform().setRotation(engine::Transform::fromEuler({0.0f, yaw_, 0.0f}));
  // The kick dies away by the frame's time, whatever the frame rate.
  recoil_ *= std::exp(-std::max(recoilRecovery, 0.0f) * engine::Time::deltaTime());
  if (std::abs(recoil_.x) < kRecoilRest && std::abs(recoil_.y) < kRecoilRest) recoil_ = {};
  applyView();
}

void PlayerBody::applyView() {
  engine::GameObject* v = view.get();
  if (!v) return;
  const float up = std::clamp(pitch_ + recoil_.x, -maxPitch, maxPitch);
  v->transform().setLocalRotation(engine::Transform::fromEuler({-up, recoil_.y, 0.0f}));
  glm::vec3 p = v->transform().localPosition();
  p.y = crouching_ ? crouchEyeHeight : eyeHeight;
  v->transform().setLocalPosition(p);
}

void PlayerBody::move(float dt) {
  glm::vec2 stick{engine::Input::getAxis(moveXAxis), engine::Input::getAxis(moveYAxis)};
  const float amount = glm::length(stick);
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
  const glm::vec3 flatForward = glm::normalize(glm::vec3(forward.x, 0.0f, forward.z));
  const glm::vec3 flatRight{flatForward.z, 0.0f, -flatForward.x};
  glm::vec3 horizontal = (flatRight * stick.x + flatForward * stick.y) * speed;

  engine::CharacterController* cc = controller_.get();
  const bool onGround = cc && cc->isGrounded();
  if (onGround) {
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
    transform().setPosition(transform().position() + delta);
    velocity_ = delta / dt;
  }
  footsteps(dt);
}

void PlayerBody::footsteps(float dt) {
  const float speed = glm::length(glm::vec2(velocity_.x, velocity_.z));
  const engine::CharacterController* cc = controller_.get();
  const bool onGround = !cc || cc->isGrounded();
  const float stride = strideLength * (running_ ? 1.3f : 1.0f);
  if (!footstepClip || !onGround || speed < kStillSpeed || !(stride > 0.0f)) {
    // The first step of a walk comes a little after setting off, not at once.
    stepTravel_ = 0.4f * stride;
    return;
  }
  stepTravel_ += speed * dt;
  if (stepTravel_ < stride) return;
  stepTravel_ = std::fmod(stepTravel_, stride);
  // Each foot a little different, so a walk does not sound like one sample repeated.
  leftFoot_ = !leftFoot_;
  const float pace = crouching_ ? 0.5f : running_ ? 1.4f : 1.0f;
  playSound(footstepClip, footstepVolume * pace * (leftFoot_ ? 1.0f : 0.85f));
}

}  // namespace shooter
