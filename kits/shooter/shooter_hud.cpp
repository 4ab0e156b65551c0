/*
 * Shows the state of a PlayerShooting and a PlayerBody through UI elements that may each be unset;
 * an unset one is skipped. The shown values remember what the texts were last built from, so those
 * are written on change, while both images are worked out from elapsed time on every call.
 */
#include "kits/shooter/shooter_hud.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/image.h"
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
    // The shown counts start at -1, so the first pass differs even with no weapon (0 and 0) and
    // writes an empty text.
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
  if (engine::Image* c = crosshair.get()) {
    // A negative hit time counts as no hit.
    const bool hit = s && s->lastHitTime() >= 0.0 && now - s->lastHitTime() < hitSeconds;
    c->setColor(hit ? hitColour : crosshairColour);
  }
  if (engine::Image* f = damageFlash.get()) {
    const PlayerBody* p = player.get();
    float a = 0.0f;
    if (p && p->lastDamageTime() >= 0.0 && damageFlashSeconds > 0.0f) {
      const float since = static_cast<float>(now - p->lastDamageTime());
      // Fades linearly: with the defaults, 0.1 s after the damage gives 0.3 * (1 - 0.25) = 0.225,
      // and from 0.4 s on it is 0.
      a = damageFlashAlpha * std::clamp(1.0f - since / damageFlashSeconds, 0.0f, 1.0f);
    }
    glm::vec4 colour = f->color();
    colour.a = a;
    f->setColor(colour);
    f->setEnabled(a > 0.0f);
  }
}

}  // namespace shooter
