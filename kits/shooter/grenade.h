// A thrown grenade: after its fuse (game time) it goes off where it lies, hurting everything in
// the open within its radius (Damage::applyInRadius), leaves a copy of its explosion effect and
// leaves the scene. Thrown copies come from a hidden template (see PlayerShooting).
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace shooter {

class Grenade : public engine::Component {
  VM_COMPONENT(Grenade)

 public:
  float fuseSeconds = 2.0f;
  float radius = 6.0f;
  float damage = 150.0f;  // at the centre; half of it at the rim
  // Copied at the blast point when it goes off (an Effect that clears itself away), if set.
  engine::Ref<engine::GameObject> explosion;
  // Heard when it goes off, from the explosion's copy (its AudioSource, added if it has none);
  // no sound when unset or without an explosion.
  engine::AudioClipPtr explosionClip;

  static void methods(engine::MethodTable<Grenade>& t) { t.add("Explode", &Grenade::Explode); }

  // Goes off now (the fuse calls it); once.
  void Explode();
  bool exploded() const { return exploded_; }
  // Receivers hurt by the blast.
  int victims() const { return victims_; }

  void onEnable() override;
  void update() override;

 private:
  double explodeAt_ = -1.0;
  bool exploded_ = false;
  int victims_ = 0;
};

}  // namespace shooter
