/*
 * Runs the main menu: handlers registered by name switch scene objects on and off, and a per-frame
 * pass brings the shop's look up to date. kWeapons supplies keys and prices, while a parallel
 * table of member pointers leads from a WeaponId to this menu's own objects, so one loop can serve
 * several weapons. Balance and ownership are re-read from the preference store every frame, so a
 * purchase needs no message to this class. start() creates the click source that PlaySound() uses.
 */
#include "game/frontend/main_menu_ui.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/store/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/ads.h"
#include "game/frontend/scene_names.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"

namespace game {
namespace {

// An empty reference is skipped, so a panel left unassigned in the scene does not stop the rest of
// a handler.
void show(const engine::Ref<engine::GameObject>& object, bool visible) {
  if (engine::GameObject* o = object.get()) o->setActive(visible);
}

// The order in which the ownership markers are refreshed each frame.
constexpr std::array<WeaponId, 5> kMarkerOrder{WeaponId::M416, WeaponId::Mp5, WeaponId::Sniper,
                                               WeaponId::ShotGun, WeaponId::Ak47};

// The menu's fields of each weapon, in the rows of kWeapons (null: the pistol is not for sale).
using Field = engine::Ref<engine::GameObject> MainMenuUI::*;
struct WeaponFields {
  Field view, infoPanel, buy, owned;
};
// Rows are found by position and must follow WeaponId order. The checks in weapon_table.h cover
// kWeapons, not this array. Mp5 has the value 2, so it reads the third row.
constexpr std::array<WeaponFields, kWeapons.size()> kFields{{
    {&MainMenuUI::Pistol, &MainMenuUI::PistolInfoPanel, nullptr, nullptr},
    {&MainMenuUI::Ak47, &MainMenuUI::Ak47InfoPanel, &MainMenuUI::Ak47Buy, &MainMenuUI::Ak47Equiped},
    {&MainMenuUI::Mp5, &MainMenuUI::Mp5InfoPanel, &MainMenuUI::Mp5Buy, &MainMenuUI::Mp5Equiped},
    {&MainMenuUI::ShotGun, &MainMenuUI::ShotGunInfoPanel, &MainMenuUI::ShotGunBuy,
     &MainMenuUI::ShotGunEquiped},
    {&MainMenuUI::M416, &MainMenuUI::M416InfoPanel, &MainMenuUI::M416Buy, &MainMenuUI::M416Equiped},
    {&MainMenuUI::Sniper, &MainMenuUI::SniperInforPanel, &MainMenuUI::SniperBuy,
     &MainMenuUI::SniperEquiped},
}};

const WeaponFields& fieldsOf(WeaponId id) {
  return kFields[static_cast<std::size_t>(id)];
}

}  // namespace

// The strings are the lookup names and are independent of the C++ names: renaming a method is
// harmless to a binding only while its string keeps the same spelling.
void MainMenuUI::methods(engine::MethodTable<MainMenuUI>& t) {
  t.add("PlaySound", &MainMenuUI::PlaySound);
  t.add("btn_Play", &MainMenuUI::btn_Play);
  t.add("btn_RemoveAds", &MainMenuUI::btn_RemoveAds);
  t.add("btn_More_Velmora", &MainMenuUI::btn_More_Velmora);
  t.add("btn_rate_Now", &MainMenuUI::btn_rate_Now);
  t.add("GunPan", &MainMenuUI::GunPan);
  t.add("BackToMainMenu", &MainMenuUI::BackToMainMenu);
  t.add("PistolsPan", &MainMenuUI::PistolsPan);
  t.add("Ak47Pan", &MainMenuUI::Ak47Pan);
  t.add("Mp5Pan", &MainMenuUI::Mp5Pan);
  t.add("ShotGunPan", &MainMenuUI::ShotGunPan);
  t.add("M416Pan", &MainMenuUI::M416Pan);
  t.add("SniperPan", &MainMenuUI::SniperPan);
  t.add("SettingOn", &MainMenuUI::SettingOn);
  t.add("SetingBack", &MainMenuUI::SetingBack);
  t.add("SoundOn", &MainMenuUI::SoundOn);
  t.add("SoundOff", &MainMenuUI::SoundOff);
  t.add("CustomizationOn", &MainMenuUI::CustomizationOn);
  t.add("CustomizationSave", &MainMenuUI::CustomizationSave);
  t.add("ExitYes", &MainMenuUI::ExitYes);
}

engine::Ref<engine::GameObject>& MainMenuUI::view(WeaponId id) {
  return this->*fieldsOf(id).view;
}

engine::Ref<engine::GameObject>& MainMenuUI::infoPanel(WeaponId id) {
  return this->*fieldsOf(id).infoPanel;
}

// Null means the weapon has no such field, as for the pistol. A non-null result can still point to
// an empty reference, so callers have to check both levels.
engine::Ref<engine::GameObject>* MainMenuUI::buyButton(WeaponId id) {
  const Field f = fieldsOf(id).buy;
  return f ? &(this->*f) : nullptr;
}

engine::Ref<engine::GameObject>* MainMenuUI::ownedMarker(WeaponId id) {
  const Field f = fieldsOf(id).owned;
  return f ? &(this->*f) : nullptr;
}

void MainMenuUI::start() {
  srcBtnClick = &gameObject().addComponent<engine::AudioSource>();
  // The play scene pauses all sound once a level is won; the menu brings it back.
  engine::AudioListener::setPause(false);
  engine::Time::setTimeScale(1.0f);
  Preferences& prefs = Preferences::Instance();
  // Counted in unsigned arithmetic: a stored count at the top of int (a tampered store) wraps
  // round instead of overflowing, and every eighth visit still says so.
  prefs.setRateUs(static_cast<int>(static_cast<unsigned>(prefs.RateUs()) + 1u));
  // Read after the increment: with 7 stored before this visit, the count is 8 and 8 % 8 == 0
  // writes the second log line.
  const int visits = prefs.RateUs();
  engine::Log::info(std::to_string(visits));
  // Only logged: the menu never opens a rating prompt by itself.
  if (visits % kRateUsEvery == 0) engine::Log::info("in rateus");
}

void MainMenuUI::lateUpdate() {
  // Read first, because both the labels and refreshBuyLooks() work from this value.
  myscore = engine::Prefs::get(kScore);
  // Formatted into a local buffer: both labels are set every frame and must not allocate.
  char buf[16];
  // The longest int, -2147483648, takes 11 characters, so 16 are enough. to_chars writes no
  // terminating null, hence the explicit length below.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, myscore);
  const std::string_view text(buf, ec == std::errc{} ? static_cast<std::size_t>(end - buf) : 0);
  if (engine::Text* t = scores.get()) t->setText(text);
  if (engine::Text* t = scores1.get()) t->setText(text);
  refreshBuyLooks();
  refreshOwnedWeapons();
}

void MainMenuUI::refreshBuyLooks() {
  for (const WeaponInfo& w : kWeapons) {
    const engine::Ref<engine::GameObject>* buy = buyButton(w.id);
    engine::GameObject* button = buy ? buy->get() : nullptr;
    auto* image = button ? button->getComponent<engine::Image>() : nullptr;
    if (!image) continue;
    const auto row = static_cast<std::size_t>(w.id);
    // The colour is captured once, before the first tint. Reading it again on a later frame would
    // take the grey for the original and darken the button further each time.
    if (!buyColourKept_[row]) {
      buyColour_[row] = image->color();
      buyColourKept_[row] = true;
    }
    const glm::vec4 kept = buyColour_[row];
    // The mean of the channels, darkened: a colour of (0.9, 0.6, 0.3) has the mean 0.6 and gives a
    // grey of 0.33.
    const float grey = (kept.r + kept.g + kept.b) / 3.0f * 0.55f;
    // A balance equal to the price is enough: at 3000 coins the sniper and the Mp5 keep their
    // colours, while the Ak47 at 4000 turns grey. Starting from the kept colour lets the button
    // recover as soon as the balance rises.
    image->setColor(myscore >= w.price ? kept : glm::vec4(grey, grey, grey, kept.a * 0.6f));
  }
}

void MainMenuUI::refreshOwnedWeapons() {
  for (WeaponId id : kMarkerOrder) {
    // Only an owned weapon changes anything; the others stay as the scene has them.
    if (engine::Prefs::get(weaponInfo(id).key) != 1) continue;
    // These member pointers are used without a null check, so kMarkerOrder must not list the
    // pistol, whose buy and owned entries are null.
    show(this->*fieldsOf(id).buy, false);
    show(this->*fieldsOf(id).owned, true);
  }
}

void MainMenuUI::PlaySound() {
  engine::AudioSource* src = srcBtnClick.get();
  // Without a source the click is silent, but the calling handler still carries on with its
  // action.
  if (!src) return;
  src->setClip(BtnClickClip);
  src->play();
}

void MainMenuUI::btn_Play() {
  PlaySound();
  engine::SceneManager::load(kLevelSelectionScene);
}

void MainMenuUI::btn_RemoveAds() {
  PlaySound();
}

void MainMenuUI::btn_More_Velmora() {
  PlaySound();
  Velmora::Ads::withInstance([](Velmora::Ads& a) { a.MoreGames(); });
}

void MainMenuUI::btn_rate_Now() {
  PlaySound();
  Velmora::Ads::withInstance([](Velmora::Ads& a) { a.RateUs(); });
}

void MainMenuUI::GunPan() {
  show(MainMenuPanel, false);
  show(GunPanel, true);
  show(GunTrackPad, true);
}

// The weapon view is left alone, so opening the gun panel again shows the weapon picked last.
void MainMenuUI::BackToMainMenu() {
  show(MainMenuPanel, true);
  show(GunPanel, false);
  show(GunTrackPad, false);
}

// Walks the whole table instead of hiding the previous weapon, so no current selection has to be
// stored and views left on by the scene are cleared too. For Mp5, its view and info panel go on
// and the other five of each go off.
void MainMenuUI::showWeapon(WeaponId shown) {
  for (const WeaponInfo& w : kWeapons) show(view(w.id), w.id == shown);
  for (const WeaponInfo& w : kWeapons) show(infoPanel(w.id), w.id == shown);
}

void MainMenuUI::PistolsPan() {
  showWeapon(WeaponId::Pistol);
}
void MainMenuUI::Ak47Pan() {
  showWeapon(WeaponId::Ak47);
}
void MainMenuUI::Mp5Pan() {
  showWeapon(WeaponId::Mp5);
}
void MainMenuUI::ShotGunPan() {
  showWeapon(WeaponId::ShotGun);
}
void MainMenuUI::M416Pan() {
  showWeapon(WeaponId::M416);
}
void MainMenuUI::SniperPan() {
  showWeapon(WeaponId::Sniper);
}

void MainMenuUI::SettingOn() {
  PlaySound();
  show(settingPanel, true);
}

// Closes both panels, so it works from the settings and from the control layout alike.
void MainMenuUI::SetingBack() {
  PlaySound();
  show(settingPanel, false);
  show(customizationPanel, false);
}

void MainMenuUI::SoundOn() {
  show(Music, true);
}
void MainMenuUI::SoundOff() {
  show(Music, false);
}

// Swaps the two panels so they do not overlap; CustomizationSave() swaps them back.
void MainMenuUI::CustomizationOn() {
  show(settingPanel, false);
  show(customizationPanel, true);
}

void MainMenuUI::CustomizationSave() {
  PlaySound();
  show(settingPanel, true);
  show(customizationPanel, false);
}

void MainMenuUI::ExitYes() {
  engine::Application::quit();
}

}  // namespace game
