// The six weapons of the game in one table: the menu's view, info panel and shop objects, the
// ownership key and price the shop uses, and the numbers shown on the info panel (which the play
// scene gives the shooter kit's weapons too). The pistol is carried from the start: no key, no
// price.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "game/progress/keys.h"

namespace game {

// In the menu's view order (the order of the weapon view switch).
enum class WeaponId : std::size_t { Pistol, Ak47, Mp5, ShotGun, M416, Sniper };

struct WeaponInfo {
  WeaponId id;
  std::string_view field;      // stem of the menu's object names ("Mp5": Mp5Buy, Mp5Equiped)
  std::string_view infoPanel;  // the info panel's object name (the sniper's is spelt Infor)
  std::string_view title;      // what the info panel calls it
  Key<int> key;                // ownership key; nameless for the pistol
  int price;                   // coins; 0 for the pistol, which is not for sale
  float damage;                // hit points per shot
  float fireRate;              // shots per second
  int magazine;                // rounds per magazine
  // How it handles in play (the shooter kit's weapon takes these too).
  struct Handling {
    float reloadSeconds;    // game seconds a reload takes
    float spread;           // degrees: shots scatter within this half-angle (less zoomed in)
    float zoomFieldOfView;  // the view's vertical field of view zoomed in, degrees
    int pellets;            // rays per shot; the damage above is shared among them
    bool automatic;         // fires on while the trigger is held, else once per press
  } handling;

  // Sold in the shop and owned under `key`; false for the pistol.
  constexpr bool forSale() const { return !key.name.empty(); }
};

inline constexpr std::array<WeaponInfo, 6> kWeapons{{
    {WeaponId::Pistol,
     "Pistol",
     "PistolInfoPanel",
     "Pistol",
     {},
     0,
     18.0f,
     3.0f,
     12,
     {1.2f, 1.2f, 45.0f, 1, false}},
    {WeaponId::Ak47,
     "Ak47",
     "Ak47InfoPanel",
     "AK-47",
     kAk47,
     4000,
     32.0f,
     10.0f,
     30,
     {2.2f, 2.0f, 40.0f, 1, true}},
    {WeaponId::Mp5,
     "Mp5",
     "Mp5InfoPanel",
     "MP5",
     kMp5,
     2000,
     22.0f,
     13.0f,
     30,
     {1.8f, 2.6f, 45.0f, 1, true}},
    {WeaponId::ShotGun,
     "ShotGun",
     "ShotGunInfoPanel",
     "Shotgun",
     kShotGun,
     5000,
     70.0f,
     1.2f,
     8,
     {2.8f, 5.0f, 50.0f, 7, false}},
    {WeaponId::M416,
     "M416",
     "M416InfoPanel",
     "M416",
     kM146,
     6000,
     30.0f,
     11.0f,
     40,
     {2.0f, 1.5f, 35.0f, 1, true}},
    {WeaponId::Sniper,
     "Sniper",
     "SniperInforPanel",
     "Sniper Rifle",
     kSniper,
     3000,
     95.0f,
     0.8f,
     5,
     {3.0f, 0.25f, 15.0f, 1, false}},
}};

constexpr const WeaponInfo& weaponInfo(WeaponId id) {
  return kWeapons[static_cast<std::size_t>(id)];
}

// The weapon sold at `price`, or none: the price is what a buy button passes, so it names the
// weapon.
constexpr const WeaponInfo* weaponForPrice(int price) {
  for (const WeaponInfo& w : kWeapons)
    if (w.forSale() && w.price == price) return &w;
  return nullptr;
}

namespace detail {
constexpr bool weaponTableIsSound() {
  std::size_t forSale = 0;
  for (std::size_t i = 0; i < kWeapons.size(); ++i) {
    const WeaponInfo& w = kWeapons[i];
    if (static_cast<std::size_t>(w.id) != i) return false;
    if (w.forSale() == (w.price == 0)) return false;  // for sale exactly when it has a key
    if (w.handling.pellets < 1 || !(w.handling.reloadSeconds > 0.0f)) return false;
    if (!w.forSale()) continue;
    ++forSale;
    bool known = false;
    for (const Key<int>& k : kWeaponKeys) known = known || k.name == w.key.name;
    if (!known) return false;
    for (std::size_t j = i + 1; j < kWeapons.size(); ++j)
      if (kWeapons[j].price == w.price || kWeapons[j].key.name == w.key.name) return false;
  }
  return forSale == kWeaponKeys.size();
}
}  // namespace detail

static_assert(kWeapons.size() == static_cast<std::size_t>(WeaponId::Sniper) + 1,
              "one row per WeaponId");
static_assert(detail::weaponTableIsSound(),
              "rows out of WeaponId order, a price or ownership key shared or missing, or a "
              "weapon without pellets or reload time");
static_assert(weaponInfo(WeaponId::M416).key.name == kM146.name,
              "the M416 is owned under \"M146\"");
static_assert(weaponForPrice(3000) == &weaponInfo(WeaponId::Sniper));

}  // namespace game
