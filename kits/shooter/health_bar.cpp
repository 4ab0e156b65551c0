/*
 * Each late update maps hit points to the bar's fill and tint through share(), a stateless helper
 * usable on its own.
 */
#include "kits/shooter/health_bar.h"

#include <algorithm>

#include "engine/ui/image.h"
#include "kits/shooter/player_body.h"

namespace shooter {

float HealthBar::share(float hitPoints, float maxHitPoints) {
  // Written as negated comparisons so that not-a-number also gives an empty bar.
  if (!(maxHitPoints > 0.0f) || !(hitPoints > 0.0f)) return 0.0f;
  return std::clamp(hitPoints / maxHitPoints, 0.0f, 1.0f);
}

void HealthBar::lateUpdate() {
  const PlayerBody* p = player.get();
  engine::Image* f = fill.get();
  if (!p || !f) return;
  const float s = share(p->hitPoints, p->maxHitPoints);
  f->setFillAmount(s);
  // Full colour from half health up, red at none.
  f->setColor(glm::mix(lowColour, healthyColour, std::clamp(s * 2.0f, 0.0f, 1.0f)));
}

}  // namespace shooter
