// MainMenuUI: the main menu. Counts menu visits, shows the coin balance and the owned weapons every
// frame, switches between its panels (weapons, settings, control layout) and handles every menu
// button.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

#include <array>

#include <glm/glm.hpp>
#include "game/frontend/weapon_table.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace game {

class MainMenuUI : public engine::Component {
  VM_COMPONENT(MainMenuUI)
 public:
  // A visit count that is a multiple of this writes "in rateus" to the log.
  static constexpr int kRateUsEvery = 8;

  static void methods(engine::MethodTable<MainMenuUI>& t);

  engine::AudioClipPtr BtnClickClip;
  engine::Ref<engine::AudioSource> srcBtnClick;  // added when the scene starts
  // Weapon views, one shown at a time.
  engine::Ref<engine::GameObject> Pistol, Ak47, Mp5, ShotGun, M416, Sniper;
  engine::Ref<engine::GameObject> PistolInfoPanel, Ak47InfoPanel, Mp5InfoPanel, ShotGunInfoPanel,
      M416InfoPanel, SniperInforPanel;
  engine::Ref<engine::GameObject> Ak47Buy, Mp5Buy, ShotGunBuy, M416Buy, SniperBuy;
  engine::Ref<engine::GameObject> Ak47Equiped, Mp5Equiped, ShotGunEquiped, M416Equiped,
      SniperEquiped;
  engine::Ref<engine::GameObject> Music;  // shown: music on
  engine::Ref<engine::Text> scores, scores1;
  int myscore = 0;  // the coin balance read this frame
  engine::Ref<engine::GameObject> MainMenuPanel;
  engine::Ref<engine::GameObject> GunPanel;
  engine::Ref<engine::GameObject> GunTrackPad;  // shown and hidden with GunPanel
  engine::Ref<engine::GameObject> settingPanel;
  engine::Ref<engine::GameObject> customizationPanel;

  // The fields of a weapon by its table row (empty refs for the pistol's shop objects).
  engine::Ref<engine::GameObject>& view(WeaponId id);
  engine::Ref<engine::GameObject>& infoPanel(WeaponId id);
  engine::Ref<engine::GameObject>* buyButton(WeaponId id);
  engine::Ref<engine::GameObject>* ownedMarker(WeaponId id);

  void start() override;
  // A buy button looks disabled (greyed) while the balance cannot pay its price; it still takes
  // the tap, which buys nothing.
  void refreshBuyLooks();
  // Late in the frame, after whatever paid or spent coins in it (a purchase, a rewarded video).
  void lateUpdate() override;

  void PlaySound();
  void btn_Play();
  void btn_RemoveAds();
  void btn_More_Velmora();
  void btn_rate_Now();
  void GunPan();
  void BackToMainMenu();
  void PistolsPan();
  void Ak47Pan();
  void Mp5Pan();
  void ShotGunPan();
  void M416Pan();
  void SniperPan();
  void SettingOn();
  void SetingBack();
  void SoundOn();
  void SoundOff();
  void CustomizationOn();
  void CustomizationSave();
  void ExitYes();

 private:
  void showWeapon(WeaponId id);
  void refreshOwnedWeapons();

  // Each buy button's colour as built, the look it has while its weapon can be paid.
  std::array<glm::vec4, kWeapons.size()> buyColour_{};
  std::array<bool, kWeapons.size()> buyColourKept_{};
};

}  // namespace game
