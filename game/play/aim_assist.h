// Aim assist on a touch screen, under the stored setting "aimAssist" (absent: on; 0: off): while
// the crosshair is near an enemy in the open, the fingers' look turns slower (the closer, the
// slower), and each shot that goes off turns the aim a little towards the enemy nearest the
// crosshair first. Never with a mouse: the touch kit slows the fingers' look alone, and a shot is
// nudged only while the latest look came from a finger.
#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/player_shooting.h"

namespace game {

class AimAssist final : public engine::Component {
  VM_COMPONENT(AimAssist)
 public:
  engine::Ref<shooter::PlayerBody> player;
  // Its hands: with no weapon in them (an unarmed mission) there is nothing to assist.
  engine::Ref<shooter::PlayerShooting> shooting;
  // The view the crosshair sits in the middle of (the player's camera object).
  engine::Ref<engine::GameObject> view;

  // Degrees from the crosshair within which the look slows; the share of the look left with the
  // crosshair right on an enemy (it rises to 1 at the edge of the cone).
  float slowCone = 6.0f;
  float slowest = 0.5f;
  // A shot is nudged towards an enemy within this many degrees of the crosshair, by this share
  // of the way, at most maxNudge degrees.
  float nudgeCone = 5.0f;
  float nudgeShare = 0.4f;
  float maxNudge = 1.5f;
  // At most one nudge this often (game seconds), so held automatic fire is helped no more than
  // single shots are.
  float nudgeInterval = 0.25f;
  // Enemies farther than this are not helped towards; where on an enemy the help aims.
  float range = 60.0f;
  float aimHeight = 1.2f;

  static void methods(engine::MethodTable<AimAssist>& t) { t.add("AimNudge", &AimAssist::nudge); }

  // Whether the player's setting has it on.
  static bool on();
  // The share of the fingers' look speed it leaves now (1: no slowing).
  float lookShare() const { return share_; }
  // Turns the aim towards the enemy nearest the crosshair, if one is near enough; bound to the
  // shooting's onAim, so it runs just before a shot goes off.
  void nudge();

  // After the input pass: the fingers' look of the next frame takes the share found now.
  void update() override;
  void onDisable() override;

 private:
  struct Target {
    glm::vec3 point;
    float degrees;  // from the crosshair
  };
  // The enemy in the open nearest the crosshair within `cone` degrees.
  std::optional<Target> nearest(float cone) const;
  bool byTouch() const;
  bool armed() const;

  float share_ = 1.0f;
  double nudgedAt_ = -1e9;
};

}  // namespace game
