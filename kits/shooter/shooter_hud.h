// The shooter's part of the heads-up display, refreshed every frame: the rounds in the magazine
// (or the reload under way) and the grenades left, the crosshair flashing for a moment when a shot
// hurts something, a red flash over the screen when the player is hurt, and an arc round the
// crosshair pointing where each recent harm came from.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "kits/shooter/player_body.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace shooter {

class PlayerShooting;

class ShooterHud : public engine::Component {
  VM_COMPONENT(ShooterHud)

 public:
  engine::Ref<PlayerBody> player;
  engine::Ref<PlayerShooting> shooting;
  engine::Ref<engine::Text> ammoText;
  engine::Ref<engine::Text> grenadeText;
  engine::Ref<engine::Image> crosshair;
  // The crosshair's four ticks (up, down, right, left of its centre), set `crosshairGap` UI
  // pixels out plus `pixelsPerDegree` for every degree of the weapon's current spread: they open
  // while firing and close again as the aim settles.
  std::array<engine::Ref<engine::Image>, 4> crosshairTicks;
  float crosshairGap = 8.0f;
  float pixelsPerDegree = 5.0f;
  engine::Ref<engine::Image> damageFlash;
  // The damage-direction arcs, one for each recent hurt the player keeps (PlayerBody::
  // recentHurts): each a row of dots on a ring `damageArcRadius` UI pixels round the centre
  // (the dots' anchor), centred on the bearing of where the harm came from against the view's
  // heading (up: ahead, right: to the right, down: behind), turning as the player turns, and
  // fading out over `damageArcSeconds`. Unused arcs are switched off.
  static constexpr std::size_t kDamageArcs = PlayerBody::kHurtsKept;
  static constexpr std::size_t kArcDots = 5;
  std::array<std::array<engine::Ref<engine::Image>, kArcDots>, kDamageArcs> damageArcs;
  float damageArcRadius = 150.0f;
  float damageArcSpan = 36.0f;  // degrees from the first dot to the last
  float damageArcSeconds = 1.0f;
  glm::vec4 damageArcColour{1.0f, 0.16f, 0.10f, 0.9f};

  glm::vec4 crosshairColour{1.0f, 1.0f, 1.0f, 0.85f};
  glm::vec4 hitColour{1.0f, 0.2f, 0.15f, 1.0f};
  glm::vec4 headshotColour{1.0f, 0.8f, 0.1f, 1.0f};  // the marker of a hit in the head zone
  float hitSeconds = 0.15f;
  float damageFlashSeconds = 0.4f;
  float damageFlashAlpha = 0.3f;

  // What the ammunition display reads: "12 / 12", or "RELOADING" during a reload.
  static std::string ammoLine(int inMagazine, int magazineSize, bool reloading);

  // How far the ticks stand from the centre now, in UI pixels.
  float crosshairOpening() const { return opening_; }
  // Arc `i` as last shown: its bearing in degrees (clockwise from ahead, -180..180) and opacity
  // (0: not shown).
  float damageArcBearing(std::size_t i) const { return i < kDamageArcs ? arcBearing_[i] : 0.0f; }
  float damageArcAlpha(std::size_t i) const { return i < kDamageArcs ? arcAlpha_[i] : 0.0f; }

  void lateUpdate() override;

 private:
  int shownAmmo_ = -1;
  int shownMagazine_ = -1;
  int shownGrenades_ = -1;
  bool shownReloading_ = false;
  float opening_ = 0.0f;
  std::array<float, kDamageArcs> arcBearing_{};
  std::array<float, kDamageArcs> arcAlpha_{};
  std::array<float, kDamageArcs> placedBearing_{};  // where the arc's dots were last put

  void showDamageArcs(double now);
};

}  // namespace shooter
