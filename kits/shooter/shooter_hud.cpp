/*
 * Reads the player's and the weapon's state once a frame in lateUpdate() and writes it to the
 * interface, changing neither. Each element is optional and skipped when its reference is empty.
 * The last shown values are kept so that texts are rebuilt and arc dots moved only on a change,
 * while colours are refreshed as they fade.
 */
#include "kits/shooter/shooter_hud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/player_shooting.h"

namespace shooter {

std::string ShooterHud::ammoLine(int inMagazine, int magazineSize, bool reloading) {
  if (reloading) return "RELOADING";
  return std::to_string(inMagazine) + " / " + std::to_string(magazineSize);
}

void ShooterHud::lateUpdate() {
  const double now = engine::Time::timeAsDouble();
  const PlayerShooting* s = shooting.get();
  const Weapon* w = s ? s->weapon() : nullptr;

  // Texts change only when what they show does, so a steady frame builds no strings.
  if (engine::Text* t = ammoText.get()) {
    const int ammo = w ? w->ammoInMagazine : 0;
    const int magazine = w ? w->magazineSize : 0;
    const bool reloading = w && w->reloading();
    // The shown counts start at -1, so the first frame normally differs and writes the text.
    if (ammo != shownAmmo_ || magazine != shownMagazine_ || reloading != shownReloading_) {
      shownAmmo_ = ammo;
      shownMagazine_ = magazine;
      shownReloading_ = reloading;
      t->setText(w ? ammoLine(ammo, magazine, reloading) : std::string());
    }
  }
  if (engine::Text* t = grenadeText.get()) {
    const int g = s ? s->grenades : 0;
    if (g != shownGrenades_) {
      shownGrenades_ = g;
      t->setText("G " + std::to_string(g));
    }
  }
  const bool hit = s && s->lastHitTime() >= 0.0 && now - s->lastHitTime() < hitSeconds;
  const bool head = hit && s->lastShot().headshots > 0;
  const glm::vec4 marker = head ? headshotColour : hit ? hitColour : crosshairColour;
  if (engine::Image* c = crosshair.get()) c->setColor(marker);
  // With the defaults, a spread of 2 degrees gives 8 + 5 * 2 = 18 pixels; with no weapon the ticks
  // rest at 8.
  opening_ = crosshairGap + pixelsPerDegree * (w ? w->currentSpread(s->zoomed()) : 0.0f);
  static constexpr std::array<glm::vec2, 4> kTickDirections{
      {{0.0f, 1.0f}, {0.0f, -1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}}};
  for (std::size_t i = 0; i < crosshairTicks.size(); ++i) {
    engine::Image* tick = crosshairTicks[i].get();
    if (!tick) continue;
    tick->setColor(marker);
    if (auto* rect = tick->getComponent<engine::RectTransform>())
      rect->setAnchoredPosition(kTickDirections[i] * opening_);
  }
  if (engine::Image* f = damageFlash.get()) {
    const PlayerBody* p = player.get();
    float a = 0.0f;
    // The length is tested because it divides below. At the defaults, 0.1 s after a hurt the
    // opacity is 0.3 * (1 - 0.25) = 0.225.
    if (p && p->lastDamageTime() >= 0.0 && damageFlashSeconds > 0.0f) {
      const float since = static_cast<float>(now - p->lastDamageTime());
      a = damageFlashAlpha * std::clamp(1.0f - since / damageFlashSeconds, 0.0f, 1.0f);
    }
    // Only the opacity is replaced; the image keeps its own tint.
    glm::vec4 colour = f->color();
    colour.a = a;
    f->setColor(colour);
    f->setEnabled(a > 0.0f);
  }
  showDamageArcs(now);
}

void ShooterHud::showDamageArcs(double now) {
  const PlayerBody* p = player.get();
  // Five dots have four gaps, so a span of 36 degrees puts them 9 apart, from -18 to +18 around
  // the bearing.
  const float step = damageArcSpan / static_cast<float>(kArcDots - 1);
  for (std::size_t i = 0; i < kDamageArcs; ++i) {
    float alpha = 0.0f;
    float bearing = 0.0f;
    if (p && damageArcSeconds > 0.0f) {
      // Arc i follows slot i of the player's list; the index stays in range because both sizes are
      // the same constant.
      const PlayerBody::Hurt& h = p->recentHurts()[i];
      const float since = static_cast<float>(now - h.at);
      if (h.at >= 0.0 && since >= 0.0f && since < damageArcSeconds) {
        alpha = damageArcColour.a * (1.0f - since / damageArcSeconds);
        const glm::vec3 to = h.from - p->transform().position();
        // atan2(x, z) is 0 along +Z and grows towards +X, like the yaw. The remainder takes the
        // short way round: a source at 170 with yaw -170 gives 340, which becomes -20.
        bearing = std::remainder(glm::degrees(std::atan2(to.x, to.z)) - p->yaw(), 360.0f);
      }
    }
    arcBearing_[i] = bearing;
    // Read before the opacity is overwritten: it tells whether the arc was visible last frame, and
    // one that was not is placed afresh.
    const bool shown = arcAlpha_[i] > 0.0f;
    arcAlpha_[i] = alpha;
    // The dots move only when the bearing does (the player turns, a new hurt): fading alone
    // changes their colour.
    const bool place = !shown || std::abs(bearing - placedBearing_[i]) > 0.05f;
    // Updated only when the dots move, so slow turns add up: two frames of 0.03 degrees make 0.06
    // and pass the threshold.
    if (alpha > 0.0f && place) placedBearing_[i] = bearing;
    for (std::size_t d = 0; d < kArcDots; ++d) {
      engine::Image* dot = damageArcs[i][d].get();
      if (!dot) continue;
      if (alpha <= 0.0f) {
        if (dot->enabled()) dot->setEnabled(false);
        continue;
      }
      if (!dot->enabled()) dot->setEnabled(true);
      // The middle dots strongest, the ends fading into the ring.
      const float offset = static_cast<float>(d) - 0.5f * static_cast<float>(kArcDots - 1);
      // With five dots the factors are 0.64, 0.82, 1, 0.82 and 0.64.
      const float edge = 1.0f - 0.45f * std::abs(offset) / (0.5f * static_cast<float>(kArcDots));
      dot->setColor(glm::vec4(glm::vec3(damageArcColour), alpha * edge));
      if (!place) continue;
      const float at = glm::radians(bearing + offset * step);
      // Sine for x and cosine for y make angles run clockwise from the top: at radius 150, 0
      // degrees is (0, 150) and 90 is (150, 0).
      if (auto* rect = dot->getComponent<engine::RectTransform>())
        rect->setAnchoredPosition(damageArcRadius * glm::vec2(std::sin(at), std::cos(at)));
    }
  }
}

}  // namespace shooter
