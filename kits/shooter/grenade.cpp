/*
 * Enabling sets a deadline in game time, update checks the clock against it, and Explode deals the
 * damage and spawns the effects before destroying the object.
 */
#include "kits/shooter/grenade.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/particles.h"
#include "kits/shooter/damage.h"

namespace shooter {

// Enabling again before the blast restarts the full fuse: with 2 seconds, re-enabled at 11, it
// goes off at 13.
void Grenade::onEnable() {
  // The fuse is lit when the grenade comes into play (a thrown copy is shown as it leaves the
  // hand).
  if (!exploded_) explodeAt_ = engine::Time::timeAsDouble() + fuseSeconds;
}

void Grenade::update() {
  if (!exploded_ && explodeAt_ >= 0.0 && engine::Time::timeAsDouble() >= explodeAt_) Explode();
}

void Grenade::Explode() {
  if (exploded_) return;
  // Set before the damage goes out, so a call back into Explode during the blast returns at once.
  exploded_ = true;
  const glm::vec3 at = transform().position();
  std::vector<engine::Collider*> scratch;
  victims_ = Damage::applyInRadius(at, radius, damage, scratch);
  // Half the radius, at most 3: radius 4 gives 2, radius 10 gives 3.
  engine::Particles::instance().explosion(at, std::min(radius, 6.0f) * 0.5f);
  if (const engine::GameObject* e = explosion.get()) {
    engine::GameObject& blast = engine::instantiate(*e, at, e->transform().rotation());
    blast.setActive(true);
    if (explosionClip) {
      auto* source = blast.getComponent<engine::AudioSource>();
      if (!source) source = &blast.addComponent<engine::AudioSource>();
      source->setClip(explosionClip);
      source->setSpatial(true);
      source->play();
    }
  }
  engine::destroy(gameObject());
}

}  // namespace shooter
