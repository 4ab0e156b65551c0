// EnemyDamage: the shooter kit's enemy damage component with the game's death hook. Every frame
// after the kit's own work it refreshes the in-play coin display; in the first frame it sees the
// enemy dead it leaves smoke and a weapon pickup, records the kill, takes the enemy off the radar
// and the enemy counter, pays 100 to 199 coins, and then switches itself off, so each enemy is
// counted and paid once.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "kits/shooter/enemy_health.h"

namespace game {

class EnemyDamage : public shooter::EnemyHealth {
  VM_COMPONENT(EnemyDamage)
 public:
  static void methods(engine::MethodTable<EnemyDamage>& t);

  engine::Ref<engine::GameObject> Enemy;  // the enemy's own object, which carries its radar marker
  std::vector<engine::Ref<engine::GameObject>> scoreobjects;
  int curentindex = 0;
  int score = 0;         // the coin balance, re-read from the store every frame while armed
  int currentscore = 0;  // the credit in progress; 0 when none is
  engine::Ref<engine::Text> textScore;        // the in-play panel's coin display
  engine::Ref<engine::GameObject> fXSmoke;    // template of the smoke left where it dies
  engine::Ref<engine::GameObject> PickupGun;  // template of the weapon pickup it drops

  void start() override;

  // Shows a random object of scoreobjects, then pays the kill (Coinsadd).
  void NewRandomObject();
  // Pays the kill on top of `score` and ends the hook: the damage component is switched off.
  void Coinsadd();

 protected:
  void afterUpdate() override;

 private:
  void spawnAtDeath(const engine::Ref<engine::GameObject>& original, glm::vec3 at);
};

}  // namespace game
