/*
 * Pulses the glow on a cosine of the game clock until the mission's bomb sequence begins, then
 * deactivates the whole object.
 */
#include "game/play/beacon.h"

#include <cmath>
#include <numbers>

#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/mission_ai.h"

namespace game {

void Beacon::update() {
  if (const MissionAI* mission = hideOncePlanted.get(); mission && mission->bombSequenceBegun()) {
    gameObject().setActive(false);
    return;
  }
  engine::MeshRenderer* r = glow.get();
  if (!r || !(period > 0.0f)) return;
  const float phase = std::fmod(engine::Time::time(), period) / period;
  // Runs 0, 1, 0 over a period: with the defaults, 0.9 s in gives alpha 0.5 and full width.
  const float breath = 0.5f - 0.5f * std::cos(phase * 2.0f * std::numbers::pi_v<float>);
  r->color.a = minAlpha + (maxAlpha - minAlpha) * breath;
  const float side = width * (0.85f + 0.15f * breath);
  r->size.x = side;
  r->size.z = side;
}

}  // namespace game
