// Tells the touch kit's publisher, every frame, whether the player's view is zoomed in, so the
// look uses the player's aiming sensitivity then ("aimLookSensitivity") and the normal one else.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "kits/shooter/player_shooting.h"

namespace game {

class AimLook final : public engine::Component {
  VM_COMPONENT(AimLook)
 public:
  engine::Ref<shooter::PlayerShooting> shooting;

  static void methods(engine::MethodTable<AimLook>&) {}

  // Runs after the input pass: the look of the next frame follows a zoom toggled in this one.
  void update() override;
  void onDisable() override;
};

}  // namespace game
