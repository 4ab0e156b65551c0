#include "game/frontend/deduction_money.h"

#include "engine/store/prefs.h"
#include "game/frontend/weapon_table.h"
#include "game/progress/keys.h"

namespace game {

void DeductionMoney::methods(engine::MethodTable<DeductionMoney>& t) {
  t.add("DeductCoin", &DeductionMoney::DeductCoin);
}

void DeductionMoney::update() {
  const engine::GameObject* panel = GunPanel.get();
  isGunPanel = panel && panel->activeInHierarchy();
  if (engine::Prefs::get(kScore) <= 0) engine::Prefs::set(kScore, 0);
}

void DeductionMoney::DeductCoin(int value) {
  coin = engine::Prefs::get(kScore);
  // The price names the weapon; an amount that is no weapon's price buys nothing. The shop does
  // not ask whether the weapon is owned already: an owned weapon's buy button is hidden instead.
  const WeaponInfo* weapon = isGunPanel ? weaponForPrice(value) : nullptr;
  if (weapon && engine::Prefs::get(kScore) >= value) {
    coin -= value;
    engine::Prefs::set(weapon->key, 1);
  }
  // Also when nothing was bought: the balance read above goes back unchanged.
  engine::Prefs::set(kScore, coin);
}

}  // namespace game
