// The player's character: hit points as a float and the per-frame step. The step is a template
// method: beforeUpdate() is the extension point a game runs first every frame (a low-health
// check), then playerUpdate() does the kit's own work. The scene tags the player's object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace shooter {

class PlayerCharacter : public engine::Component {
  VM_COMPONENT(PlayerCharacter)

 public:
  float hitPoints = 100.0f;
  float maxHitPoints = 100.0f;
  // Raised once, the first time damage brings the hit points to 0 or below.
  engine::Event onDeath;

  static void methods(engine::MethodTable<PlayerCharacter>& t) {
    t.add("ApplyDamage", &PlayerCharacter::applyDamage);
  }

  // Lowers the hit points; amounts that are not positive (or not a number) change nothing.
  void applyDamage(float amount);
  // 0 counts as dead; not-a-number does not.
  bool isDead() const { return hitPoints <= 0.0f; }

  // Final: a game extends the step through beforeUpdate(), not by replacing it. A step that
  // switches the player off (or hides it) ends there.
  void update() final;
  void remapRefs(const engine::RefRemap& remap) override { onDeath.remapRefs(remap); }

 protected:
  virtual void beforeUpdate() {}
  // The kit's own per-frame work. Still empty: movement with the character controller, look,
  // jump and crouch arrive with the playable kit. An override calls the base.
  virtual void playerUpdate() {}

 private:
  bool deathRaised_ = false;
};

}  // namespace shooter
