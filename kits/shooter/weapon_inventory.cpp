/*
 * Keeps one index into the weapon list and makes the active objects follow it. Changes of weapon
 * go through select(), which checks the have-weapon flag, stores the index and shows that one
 * object; cycling, picking up, dropping and the per-frame check all build on it. An index of -1
 * stands for nothing in hand.
 */
#include "kits/shooter/weapon_inventory.h"

#include "engine/core/game_object.h"

namespace shooter {

bool WeaponInventory::selectable(int index) const {
  if (index < 0 || index >= static_cast<int>(weapons.size())) return false;
  const Weapon* w = weapons[static_cast<std::size_t>(index)].get();
  return w && w->haveWeapon;
}

Weapon* WeaponInventory::current() const {
  return current_ >= 0 && current_ < static_cast<int>(weapons.size())
             ? weapons[static_cast<std::size_t>(current_)].get()
             : nullptr;
}

bool WeaponInventory::select(int index) {
  if (!selectable(index)) return false;
  current_ = index;
  showOnly(index);
  return true;
}

bool WeaponInventory::next() {
  const int n = static_cast<int>(weapons.size());
  // With nothing in hand, start the search at the first weapon.
  const int from = current_ < 0 ? n - 1 : current_;
  // With three weapons and index 2 in hand, this tries 0, then 1, and stops on coming back to 2.
  // An empty list skips the loop, so there is no modulo by zero.
  for (int step = 1; step <= n; ++step) {
    const int i = (from + step) % n;
    if (i == current_) break;
    if (select(i)) return true;
  }
  return false;
}

int WeaponInventory::indexOf(const Weapon* w) const {
  for (std::size_t i = 0; i < weapons.size(); ++i)
    if (w && weapons[i].get() == w) return static_cast<int>(i);
  return -1;
}

Weapon* WeaponInventory::find(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const auto& ref : weapons)
    if (Weapon* w = ref.get(); w && w->weaponName == name) return w;
  // A second pass, so an object's name counts only when no weaponName in the whole list matches.
  for (const auto& ref : weapons)
    if (Weapon* w = ref.get(); w && w->gameObject().name() == name) return w;
  return nullptr;
}

bool WeaponInventory::pickUp(std::string_view name) {
  Weapon* w = find(name);
  if (!w) return false;
  // The flag has to be set before select(), which refuses a weapon not had.
  w->haveWeapon = true;
  w->ammoInMagazine = w->magazineSize;
  return select(indexOf(w));
}

Weapon* WeaponInventory::dropCurrent() {
  Weapon* w = current();
  if (!w || w->permanent) return nullptr;
  w->haveWeapon = false;
  // Cleared first because a failed select() leaves the index as it was; the dropped weapon would
  // otherwise stay current. The search then runs from the start of the list.
  current_ = -1;
  selectFirstHeld();
  if (current_ < 0) showOnly(-1);
  return w;
}

void WeaponInventory::showOnly(int index) {
  for (std::size_t i = 0; i < weapons.size(); ++i)
    if (Weapon* w = weapons[i].get()) w->gameObject().setActive(static_cast<int>(i) == index);
}

void WeaponInventory::selectFirstHeld() {
  for (int i = 0; i < static_cast<int>(weapons.size()); ++i)
    if (select(i)) return;
}

void WeaponInventory::start() {
  selectFirstHeld();
  if (current_ < 0) showOnly(-1);
}

void WeaponInventory::update() {
  // Also catches a weapon in hand whose flag was cleared elsewhere or whose reference has become
  // empty.
  if (!selectable(current_)) {
    current_ = -1;
    selectFirstHeld();
  }
}

}  // namespace shooter
