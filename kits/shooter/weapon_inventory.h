// The weapons on the player and which one is in hand. Only a weapon whose have-weapon flag is
// set can be selected; the selected weapon's object is shown and the others hidden. With nothing
// selectable in hand, each frame takes the first weapon the player has, so a weapon handed over
// after the scene started is picked up. A weapon found on the floor is taken by its name; the
// weapon in hand can be dropped unless it is carried for good.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "kits/shooter/weapon.h"

namespace shooter {

class WeaponInventory : public engine::Component {
  VM_COMPONENT(WeaponInventory)

 public:
  std::vector<engine::Ref<Weapon>> weapons;

  static void methods(engine::MethodTable<WeaponInventory>& t) {
    t.add("NextWeapon", &WeaponInventory::NextWeapon);
  }

  // False, changing nothing, for an index out of range, a missing weapon or one not had.
  bool select(int index);
  // The next weapon the player has after the current one, wrapping; false when there is none
  // other than the current.
  bool next();
  void NextWeapon() { next(); }
  // -1 when nothing is in hand.
  int currentIndex() const { return current_; }
  Weapon* current() const;
  // The weapon with this weaponName (or, failing that, on an object of this name); null if none.
  Weapon* find(std::string_view name) const;

  // Takes up the named weapon: it becomes had, its magazine is filled and it goes in hand. False
  // for a name the player has no slot for.
  bool pickUp(std::string_view name);
  // Gives up the weapon in hand (not one carried for good) and takes the next one; returns the
  // weapon dropped, or null.
  Weapon* dropCurrent();

  void start() override;
  void update() override;

 private:
  bool selectable(int index) const;
  void selectFirstHeld();
  void showOnly(int index);
  int indexOf(const Weapon* w) const;

  int current_ = -1;
};

}  // namespace shooter
