// A weapon the player can carry: its name, the have-weapon flag that lets the player select it,
// and the numbers firing and reloading will use (magazine, damage, rate, reload time in game
// seconds, range). The flag is set by whoever hands the weapon over (a shop, a pickup).
#pragma once

#include <string>

#include "engine/core/component.h"

namespace shooter {

class Weapon : public engine::Component {
  VM_COMPONENT(Weapon)

 public:
  std::string weaponName;
  bool haveWeapon = false;
  int magazineSize = 30;
  int ammoInMagazine = 30;
  float damage = 20.0f;
  float fireRate = 8.0f;    // shots per second
  float reloadTime = 2.0f;  // seconds of game time
  float range = 100.0f;     // world units a shot reaches
};

}  // namespace shooter
