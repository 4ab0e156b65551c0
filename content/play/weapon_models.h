// The player's weapons as they are seen in the hand, each modelled of its own parts (slide and
// frame, receiver, magazine, stock, handguard, barrel, sights, scope), and the motion that moves
// the held model: a kick back and up at each shot, springing back, and a reload in which the
// weapon dips and rolls while the magazine drops out and goes back in. Only the model moves; the
// weapon's own object (and with it where its shots start) stays where the hands hold it.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/frontend/weapon_table.h"

namespace shooter {
class Weapon;
}

namespace content {

// Builds weapon `id` under `model` (its origin at the grip, pointing +Z), in `finish` for its
// furniture (stock, grip, handguard). Returns the muzzle, in the model's space.
glm::vec3 buildWeaponModel(engine::GameObject& model, game::WeaponId id, glm::vec4 finish);

// On the weapon's object: moves its "Model" child by what the weapon did this frame (after the
// frame's game code, so a shot shows in the frame it is fired).
class WeaponMotion final : public engine::Component {
  VM_COMPONENT(WeaponMotion)
 public:
  float kickBack = 0.04f;    // units the model is thrown back by a shot
  float kickPitch = 6.0f;    // degrees its muzzle rises
  float settleRate = 16.0f;  // how fast a kick dies away (per second)

  // The kick still in the model, 1 right after a shot, falling to 0.
  float kick() const { return kick_; }

  void start() override;
  void lateUpdate() override;

 private:
  engine::Ref<shooter::Weapon> weapon_;
  engine::Ref<engine::GameObject> model_;
  engine::Ref<engine::GameObject> magazine_;
  glm::vec3 magazineRest_{0.0f};
  int lastAmmo_ = 0;
  float kick_ = 0.0f;
};

}  // namespace content
