// PlayerCharacter: the shooter kit's player component with the game's low-health check. As the
// first step of every frame, hit points at or below 1.0 ask the level controller for game over;
// the call repeats while the condition holds and the controller acts on the first one. Damage
// taken since the last frame is also felt as a vibration (see haptic_feedback.h).
#pragma once

#include "kits/shooter/player_body.h"

namespace game {

class PlayerCharacter : public shooter::PlayerBody {
  VM_COMPONENT(PlayerCharacter)
 public:
  static void methods(engine::MethodTable<PlayerCharacter>& t) { t.inherit<shooter::PlayerBody>(); }

  // Not 0: a player down to one hit point has lost.
  static constexpr float kGameOverHitPoints = 1.0f;

 protected:
  void beforeUpdate() override;

 private:
  double feltDamageTime_ = -1.0;  // the damage time the last pulse was for; -1: none yet
};

}  // namespace game
