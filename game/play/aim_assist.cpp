/*
 * Finds the living enemy at the smallest angle from the view direction and uses it in two ways:
 * update() turns the angle into a scale on the touch look, and nudge() turns the player's body
 * part of the way there. Both search through nearest(), each with its own cone, once the setting,
 * weapon and touch checks pass. The scale lives in the shared touch axes, so it goes back to 1
 * when no target is found or the component is disabled.
 */
#include "game/play/aim_assist.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"
#include "kits/shooter/enemy_health.h"
#include "kits/shooter/sight.h"
#include "kits/touch/touch_axes.h"

namespace game {

namespace {

touch::TouchAxes* axes() {
  engine::Engine* e = engine::Engine::currentOrNull();
  return e ? e->system<touch::TouchAxes>() : nullptr;
}

float yawOf(glm::vec3 d) {
  return glm::degrees(std::atan2(d.x, d.z));
}

float pitchOf(glm::vec3 d) {
  return glm::degrees(std::atan2(d.y, glm::length(glm::vec2(d.x, d.z))));
}

}  // namespace

bool AimAssist::on() {
  return engine::Prefs::get(kAimAssist) != 0;
}

// Without a shooting reference the player counts as armed.
bool AimAssist::armed() const {
  const shooter::PlayerShooting* s = shooting.get();
  return !s || s->weapon() != nullptr;
}

bool AimAssist::byTouch() const {
  const touch::TouchAxes* a = axes();
  return a && a->lookByTouch();
}

std::optional<AimAssist::Target> AimAssist::nearest(float cone) const {
  const engine::GameObject* eye = view.get();
  const shooter::PlayerBody* body = player.get();
  if (!eye || !body || !(cone > 0.0f)) return std::nullopt;
  const glm::vec3 from = eye->transform().position();
  const glm::vec3 forward = eye->transform().forward();
  const float minCos = std::cos(glm::radians(cone));
  std::optional<Target> best;
  const engine::GameObject* bestObject = nullptr;
  // A larger cosine is a smaller angle, so starting at the cone's edge rejects everything outside
  // it.
  float bestCos = minCos;
  // A cosine per enemy; the one ray is cast for the best alone.
  for (const engine::Ref<shooter::EnemyHealth>& ref : shooter::EnemyHealth::enabledEnemies()) {
    const shooter::EnemyHealth* e = ref.get();
    if (!e || e->isDead() || !e->isActiveAndEnabled()) continue;
    const glm::vec3 point = e->transform().position() + glm::vec3(0.0f, aimHeight, 0.0f);
    const glm::vec3 to = point - from;
    const float distance = glm::length(to);
    // The lower bound also keeps the division by distance below away from zero.
    if (distance < 0.5f || distance > range) continue;
    const float c = glm::dot(to / distance, forward);
    if (c <= bestCos) continue;
    bestCos = c;
    bestObject = &e->gameObject();
    best = Target{point, glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)))};
  }
  // When the best target is blocked the answer is none; the next nearest is not tried.
  if (!best || !shooter::Sight::clear(&body->gameObject(), from, best->point, *bestObject))
    return std::nullopt;
  return best;
}

void AimAssist::update() {
  share_ = 1.0f;
  // Only a finger's look takes the share: with none looking, nothing to find.
  if (on() && armed() && byTouch()) {
    if (const std::optional<Target> t = nearest(slowCone)) {
      // With the default 6 degree cone and slowest at 0.5, an enemy 3 degrees off gives k 0.5 and
      // a share of 0.75.
      const float k = std::clamp(t->degrees / slowCone, 0.0f, 1.0f);
      share_ = slowest + (1.0f - slowest) * k;
    }
  }
  if (touch::TouchAxes* a = axes()) a->touchLookScale = share_;
}

void AimAssist::onDisable() {
  share_ = 1.0f;
  if (touch::TouchAxes* a = axes()) a->touchLookScale = 1.0f;
}

void AimAssist::nudge() {
  shooter::PlayerBody* body = player.get();
  const engine::GameObject* eye = view.get();
  if (!body || !eye || !on() || !armed() || !byTouch()) return;
  const double now = engine::Time::timeAsDouble();
  if (now - nudgedAt_ < nudgeInterval) return;
  const std::optional<Target> t = nearest(nudgeCone);
  if (!t) return;
  // Stamped only once a target is found, so a shot with none does not use up the interval.
  nudgedAt_ = now;
  // The errors against where the view points now (recoil included), taken off the aim.
  const glm::vec3 forward = eye->transform().forward();
  const glm::vec3 to = t->point - eye->transform().position();
  // Wrapped to the short way round: 179 against -179 is 358 degrees, which becomes -2.
  const float yawError = std::remainder(yawOf(to) - yawOf(forward), 360.0f);
  const float pitchError = pitchOf(to) - pitchOf(forward);
  const auto step = [&](float error) {
    // With the defaults an error of 2 degrees turns 0.8, while 5 would turn 2 and is held to 1.5.
    return std::clamp(error * nudgeShare, -maxNudge, maxNudge);
  };
  body->setLook(body->yaw() + step(yawError), body->pitch() + step(pitchError));
}

}  // namespace game
