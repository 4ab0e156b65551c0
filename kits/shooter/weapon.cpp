#include "kits/shooter/weapon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/particles.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/sight.h"

namespace shooter {

namespace {

// A direction within `halfAngle` degrees of the aim's forward, spread evenly over the cone's disc.
glm::vec3 scatter(glm::quat aim, float halfAngle) {
  if (!(halfAngle > 0.0f)) return aim * glm::vec3(0.0f, 0.0f, 1.0f);
  const float r = std::tan(glm::radians(halfAngle)) * std::sqrt(engine::Random::value());
  const float phi = 2.0f * std::numbers::pi_v<float> * engine::Random::value();
  return glm::normalize(aim * glm::vec3(r * std::cos(phi), r * std::sin(phi), 1.0f));
}

}  // namespace

FireResult Weapon::fire(glm::vec3 origin, glm::quat aim, bool zoomed, ShotReport* report) {
  if (!haveWeapon) return FireResult::NotHeld;
  const double now = engine::Time::timeAsDouble();
  finishReloadIfDue(now);
  if (reloading()) return FireResult::Reloading;
  if (now < nextShotAt_) return FireResult::Cooling;
  if (ammoInMagazine <= 0) {
    reload();
    return FireResult::Empty;
  }
  --ammoInMagazine;
  // A held trigger counts from when the shot was due, not from the frame it went off in, so the
  // rate holds whatever the frame rate; after a pause in firing it counts from now.
  const double interval = 1.0 / std::max(fireRate, 0.01f);
  nextShotAt_ = (now - nextShotAt_ < interval ? nextShotAt_ : now) + interval;
  flashUntil_ = now + flashSeconds;
  showFlash(true);
  playShot();

  // Where the sights start: the muzzle, or a little below and ahead of the aim point.
  const engine::GameObject* flash = muzzleFlash.get();
  const glm::vec3 muzzle =
      flash ? flash->transform().position() : origin + aim * glm::vec3(0.12f, -0.12f, 0.5f);
  engine::Particles& sights = engine::Particles::instance();
  sights.muzzleFlash(muzzle, aim * glm::vec3(0.0f, 0.0f, 1.0f));
  const float cone = currentSpread(zoomed);
  bloom_ = std::min(maxBloom, bloomNow(now) + bloomPerShot);
  bloomAt_ = now;
  // The one holding the weapon: its own body never takes the shot.
  const engine::GameObject* carrier = Damage::receiverOf(gameObject());
  for (int i = 0; i < std::max(pellets, 1); ++i) {
    const glm::vec3 dir = scatter(aim, cone);
    engine::RaycastHit hit;
    if (!Sight::raycast(carrier, origin, dir, range, hit, hitMask)) {
      if (report) report->point = origin + dir * range;
      sights.tracer(muzzle, origin + dir * std::min(range, 60.0f));
      continue;
    }
    sights.tracer(muzzle, hit.point);
    if (report) {
      report->struck = true;
      report->point = hit.point;
    }
    if (!hit.gameObject) continue;
    const engine::GameObject* receiver = Damage::receiverOf(*hit.gameObject);
    const bool head = headshotMultiplier != 1.0f && receiver &&
                      hit.point.y - receiver->transform().position().y >= headHeight;
    const DamageResult r =
        Damage::applyReport(*hit.gameObject, head ? damage * headshotMultiplier : damage);
    if (r.applied)
      sights.hitPuff(hit.point, hit.normal);
    else
      sights.impact(hit.point, hit.normal,
                    engine::Particles::surfaceAt(*hit.gameObject, hit.point));
    if (!r.applied || !report) continue;
    ++report->hits;
    if (head) ++report->headshots;
    if (r.killed) ++report->kills;
    report->target = r.receiver;
  }
  // The last round: reload on its own, as players expect.
  if (ammoInMagazine <= 0) reload();
  return FireResult::Fired;
}

float Weapon::bloomNow(double now) const {
  return std::max(0.0f, bloom_ - bloomRecovery * static_cast<float>(now - bloomAt_));
}

float Weapon::currentSpread(bool zoomed) const {
  const float cone = spread + bloomNow(engine::Time::timeAsDouble());
  return zoomed ? cone * zoomSpreadScale : cone;
}

bool Weapon::reload() {
  if (!haveWeapon || reloading() || ammoInMagazine >= magazineSize) return false;
  reloadStartedAt_ = engine::Time::timeAsDouble();
  reloadDoneAt_ = reloadStartedAt_ + std::max(reloadTime, 0.0f);
  if (reloadClip) source().playOneShot(reloadClip);
  return true;
}

float Weapon::reloadProgress() const {
  if (!reloading()) return 0.0f;
  const double span = reloadDoneAt_ - reloadStartedAt_;
  if (span <= 0.0) return 1.0f;
  return static_cast<float>(
      std::clamp((engine::Time::timeAsDouble() - reloadStartedAt_) / span, 0.0, 1.0));
}

bool Weapon::ready() const {
  return haveWeapon && !reloading() && ammoInMagazine > 0 &&
         engine::Time::timeAsDouble() >= nextShotAt_;
}

void Weapon::finishReloadIfDue(double now) {
  if (reloading() && now >= reloadDoneAt_) {
    ammoInMagazine = magazineSize;
    reloadDoneAt_ = reloadStartedAt_ = -1.0;
  }
}

void Weapon::update() {
  const double now = engine::Time::timeAsDouble();
  finishReloadIfDue(now);
  if (flashUntil_ >= 0.0 && now >= flashUntil_) {
    flashUntil_ = -1.0;
    showFlash(false);
  }
}

void Weapon::onDisable() {
  reloadDoneAt_ = reloadStartedAt_ = -1.0;
  flashUntil_ = -1.0;
  showFlash(false);
}

engine::AudioSource& Weapon::source() {
  auto* s = getComponent<engine::AudioSource>();
  return s ? *s : gameObject().addComponent<engine::AudioSource>();
}

void Weapon::playShot() {
  if (!shotClip) return;
  engine::AudioSource& s = source();
  // Each shot restarts the sound, so a fast weapon is heard at every round.
  if (s.clip() != shotClip) s.setClip(shotClip);
  s.play();
}

void Weapon::showFlash(bool on) {
  if (engine::GameObject* f = muzzleFlash.get()) f->setActive(on);
}

}  // namespace shooter
