// EnemyHealth: an enemy's hit points as a float, a death event raised once, and the death
// animation. The per-frame step is a template method: enemyUpdate() is the kit's own work, then
// afterUpdate() is the extension point a game hooks (its death hook, which may switch the
// component off once it has dealt with the death). Switching the component off stops both.
// The component never switches itself off or leaves the scene when its enemy dies, so a hook
// that runs after it always sees the death. (A game's subclass takes a name of its own, so a
// "component:" selector or an error line names one class.)
#pragma once

#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace shooter {

class EnemyHealth : public engine::Component {
  VM_COMPONENT(EnemyHealth)

 public:
  float hitPoints = 100.0f;
  // Raised once, in the call or the frame in which the hit points first reach 0 or below.
  engine::Event onDeath;
  // Clip of the object's Animation played on death, when it has one of that name.
  std::string deathClip = "death";

  static void methods(engine::MethodTable<EnemyHealth>& t) {
    t.add("ApplyDamage", &EnemyHealth::applyDamage);
  }

  // Lowers the hit points; amounts that are not positive (or not a number) change nothing.
  void applyDamage(float amount);
  // 0 counts as dead; not-a-number does not.
  bool isDead() const { return hitPoints <= 0.0f; }
  // Every enemy switched on in the scene, dead or alive (the played level's: the others are
  // hidden), for what looks at them all (an aim assist). Entries may read as empty.
  static std::span<const engine::Ref<EnemyHealth>> enabledEnemies();
  // Whether the death has been raised (the event fired and the death played).
  bool deathRaised() const { return deathRaised_; }

  // Final: a game extends the step through afterUpdate(). A step that switches the component
  // off (or hides its object) ends there.
  void update() final;
  void onEnable() override;
  void onDisable() override;

 protected:
  // The kit's own per-frame work: raises the death of hit points set to 0 or below directly
  // rather than through applyDamage. An override calls the base.
  virtual void enemyUpdate();
  virtual void afterUpdate() {}

 private:
  void raiseDeathOnce();

  bool deathRaised_ = false;
};

}  // namespace shooter
