// PlayerBody: the player's character, its hit points as a float and its movement through the
// character controller on the same object: walk, run, crouch and jump on the move stick and
// buttons, turn and look up and down on the look axes, gravity always. The per-frame step is a
// template method: beforeUpdate() is the extension point a game runs first every frame (a
// low-health check), then playerUpdate() does the kit's own work. The scene tags the player's
// object.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class CharacterController;
class GameObject;
}  // namespace engine

namespace shooter {

class PlayerBody : public engine::Component {
  VM_COMPONENT(PlayerBody)

 public:
  float hitPoints = 100.0f;
  float maxHitPoints = 100.0f;
  // Raised once, the first time damage brings the hit points to 0 or below.
  engine::Event onDeath;

  // Movement, world units per second.
  float walkSpeed = 4.5f;
  float runSpeed = 7.5f;
  float crouchSpeed = 2.0f;
  float jumpSpeed = 5.5f;
  float gravity = 20.0f;
  // Degrees of turn per unit of look axis ("Mouse X" is pixels times the touch kit's
  // sensitivity); lookScale multiplies it (zooming in sets it below 1 for finer aim).
  float lookSpeed = 2.0f;
  float lookScale = 1.0f;
  float maxPitch = 80.0f;
  // The view (camera) object turned up and down, its height standing and crouched.
  engine::Ref<engine::GameObject> view;
  float eyeHeight = 1.6f;
  float crouchEyeHeight = 1.0f;
  // Names of the axes and buttons read (the kit's defaults).
  std::string moveXAxis, moveYAxis, lookXAxis, lookYAxis, jumpButton, runButton, crouchButton;

  PlayerBody();

  static void methods(engine::MethodTable<PlayerBody>& t) {
    t.add("ApplyDamage", &PlayerBody::applyDamage);
  }

  // Lowers the hit points; amounts that are not positive (or not a number) change nothing.
  void applyDamage(float amount);
  // 0 counts as dead; not-a-number does not.
  bool isDead() const { return hitPoints <= 0.0f; }
  // Scaled game time of the latest damage taken; negative before any.
  double lastDamageTime() const { return lastDamageTime_; }

  // Degrees about world up (0 looks along +Z) and up-down (positive looks up).
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  // Turns the character at once (a spawn point, a cut scene).
  void setLook(float yawDegrees, float pitchDegrees);
  bool running() const { return running_; }
  bool crouching() const { return crouching_; }
  bool grounded() const;
  glm::vec3 velocity() const { return velocity_; }

  void start() override;
  // Final: a game extends the step through beforeUpdate(), not by replacing it. A step that
  // switches the player off (or hides it) ends there.
  void update() final;

 protected:
  virtual void beforeUpdate() {}
  // The kit's own per-frame work: look, then movement. An override calls the base.
  virtual void playerUpdate();

 private:
  void look();
  void move(float dt);
  void readYawFromTransform();

  engine::Ref<engine::CharacterController> controller_;
  bool deathRaised_ = false;
  bool running_ = false;
  bool crouching_ = false;
  bool lookInitialised_ = false;
  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  float verticalSpeed_ = 0.0f;
  glm::vec3 velocity_{0.0f};
  double lastDamageTime_ = -1.0;
};

}  // namespace shooter
