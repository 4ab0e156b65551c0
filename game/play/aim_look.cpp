/*
 * Copies the player's zoom state into the touch axes on each update.
 */
#include "game/play/aim_look.h"

#include "engine/core/engine.h"
#include "kits/touch/touch_axes.h"

namespace game {

namespace {
void setAiming(bool on) {
  if (engine::Engine* e = engine::Engine::currentOrNull())
    if (touch::TouchAxes* axes = e->system<touch::TouchAxes>()) axes->aiming = on;
}
}  // namespace

void AimLook::update() {
  const shooter::PlayerShooting* s = shooting.get();
  setAiming(s && s->zoomed());
}

// Without this, disabling the component while zoomed would leave the aiming flag set.
void AimLook::onDisable() {
  setAiming(false);
}

}  // namespace game
