// The shooter's part of the heads-up display, refreshed every frame: the rounds in the magazine
// (or the reload under way) and the grenades left, the crosshair flashing for a moment when a shot
// hurts something, and a red flash over the screen when the player is hurt.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace shooter {

class PlayerBody;
class PlayerShooting;

class ShooterHud : public engine::Component {
  VM_COMPONENT(ShooterHud)

 public:
  engine::Ref<PlayerBody> player;
  engine::Ref<PlayerShooting> shooting;
  engine::Ref<engine::Text> ammoText;
  engine::Ref<engine::Text> grenadeText;
  engine::Ref<engine::Image> crosshair;
  engine::Ref<engine::Image> damageFlash;

  glm::vec4 crosshairColour{1.0f, 1.0f, 1.0f, 0.85f};
  glm::vec4 hitColour{1.0f, 0.2f, 0.15f, 1.0f};
  float hitSeconds = 0.15f;
  float damageFlashSeconds = 0.4f;
  float damageFlashAlpha = 0.3f;

  // What the ammunition display reads: "12 / 12", or "RELOADING" during a reload.
  static std::string ammoLine(int inMagazine, int magazineSize, bool reloading);

  void lateUpdate() override;

 private:
  int shownAmmo_ = -1;
  int shownMagazine_ = -1;
  int shownGrenades_ = -1;
  bool shownReloading_ = false;
};

}  // namespace shooter
