// PlayerBody: the player's character, its hit points as a float and its movement through the
// character controller on the same object: walk, run, crouch and jump on the move stick and
// buttons, turn and look up and down on the look axes, gravity always. The per-frame step is a
// template method: beforeUpdate() is the extension point a game runs first every frame (a
// low-health check), then playerUpdate() does the kit's own work. The scene tags the player's
// object. It also keeps what the feel of a fight needs: where recent harm came from, a camera
// kick (recoil) on top of the look that dies away, and the body's own sounds (hurt, footsteps).
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"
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

  // The body's sounds, played as one-shots on the AudioSource of its object (one is added at the
  // first sound when it has none); no sound while a clip is unset. The hurt sound plays when
  // damage is taken, at most once every `hurtSoundGap` seconds; a footstep plays for every
  // `strideLength` walked on the ground (running strides are longer, so the pace follows the
  // speed), none while standing, in the air or crouched still; crouched steps are softer.
  engine::AudioClipPtr hurtClip;
  float hurtSoundGap = 0.3f;
  engine::AudioClipPtr footstepClip;
  float strideLength = 1.8f;
  float footstepVolume = 0.5f;
  // How fast the camera kick dies away: its share left after t seconds is exp(-recoilRecovery t).
  float recoilRecovery = 9.0f;

  PlayerBody();

  static void methods(engine::MethodTable<PlayerBody>& t) {
    t.add("ApplyDamage", &PlayerBody::applyDamage);
  }

  // Lowers the hit points; amounts that are not positive (or not a number) change nothing.
  void applyDamage(float amount);
  // The same, remembering `from`, where the harm came from, among the recent hurts.
  void applyDamageFrom(float amount, glm::vec3 from);
  // Where recent harm came from, each source once (harm from within kSameSource of a kept one
  // renews it) and at most kHurtsKept of them: the oldest gives way. An entry whose `at` is
  // negative is empty; `at` is scaled game time.
  struct Hurt {
    glm::vec3 from{0.0f};
    double at = -1.0;
  };
  static constexpr std::size_t kHurtsKept = 4;
  static constexpr float kSameSource = 1.5f;
  const std::array<Hurt, kHurtsKept>& recentHurts() const { return hurts_; }
  // 0 counts as dead; not-a-number does not.
  bool isDead() const { return hitPoints <= 0.0f; }
  // Scaled game time of the latest damage taken; negative before any.
  double lastDamageTime() const { return lastDamageTime_; }

  // Degrees about world up (0 looks along +Z) and up-down (positive looks up): where the player
  // aims. The view stands `recoil()` further round (x up, y to the right) while a kick dies away.
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  // Throws the view up by `upDegrees` and to the right by `rightDegrees` (negative: left) on top
  // of what it holds already; it comes back smoothly. Not-a-number kicks nothing.
  void kick(float upDegrees, float rightDegrees);
  glm::vec2 recoil() const { return recoil_; }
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
  void applyView();
  void move(float dt);
  void footsteps(float dt);
  void readYawFromTransform();
  void playSound(const engine::AudioClipPtr& clip, float volume);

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
  double hurtSoundAt_ = -1e9;
  std::array<Hurt, kHurtsKept> hurts_{};
  glm::vec2 recoil_{0.0f};
  float stepTravel_ = 0.0f;  // walked since the last footstep
  bool leftFoot_ = false;
};

}  // namespace shooter
