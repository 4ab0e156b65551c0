#include "content/main_menu_scene.h"

#include <memory>
#include <string>

#include "content/ads_object.h"
#include "content/control_previews.h"
#include "content/frontend_style.h"
#include "content/gameplay_shooter.h"
#include "content/save_notice_ui.h"
#include "content/settings_panel.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/frontend/deduction_money.h"
#include "game/frontend/keep_across_scenes.h"
#include "game/frontend/main_menu_ui.h"
#include "game/frontend/panel_toggle.h"
#include "game/frontend/weapon_table.h"

namespace content {
namespace {

using engine::GameObject;
using game::MainMenuUI;
using game::WeaponId;
using game::WeaponInfo;
using namespace engine::ui::layout;
using namespace content::frontend;

constexpr std::string_view kMenuMusic = "menuMusic";
constexpr glm::vec2 kMenuButton{400, 88};
constexpr glm::vec2 kSmallButton{212, 72};
constexpr int kSmallButtonFontSize = 26;  // "MORE GAMES" keeps clear of its button's sides
// Only a starting size: span() then fits the showcase and the drag pad to the fractions below.
constexpr glm::vec2 kShowcase{700, 420};
// The weapon view and the info panels share the armory by fractions, so both scale with the screen.
constexpr glm::vec2 kShowcaseMin{0.03f, 0.2f}, kShowcaseMax{0.6f, 0.84f};
constexpr glm::vec2 kInfoPanel{460, 420};
constexpr glm::vec2 kTab{184, 72};

// The weapon-tab handler of each row of the weapon table.
constexpr std::array<std::string_view, 6> kTabHandlers{"PistolsPan", "Ak47Pan", "Mp5Pan",
                                                       "ShotGunPan", "M416Pan", "SniperPan"};
// Guards the count only. Handlers are picked by the weapon's id, so their order must follow
// WeaponId: two swapped names would still compile, and each tab would call the other's handler.
static_assert(kTabHandlers.size() == game::kWeapons.size(), "one tab per weapon");

std::string text(std::string_view s) {
  return std::string(s);
}

engine::AudioClipPtr menuMusic() {
  // Slower and softer than the play scene's loop.
  return musicPad(kMenuMusic, 12.0f, 1.5f, 0.18f);
}

// Binds the click sound and then `method` of `target`, for buttons whose handler plays none.
GameObject& withClick(GameObject& b, MainMenuUI& menu, engine::Component& target,
                      std::string_view method, engine::MethodArg arg = {}) {
  onClick(b, menu, "PlaySound");
  return onClick(b, target, method, std::move(arg));
}

void buildMainPanel(GameObject& root, MainMenuUI& menu, game::PanelToggle& exitPrompt) {
  GameObject& pn = group(root, "MainMenuPanel", Anchor::Stretch, {0, 0}, {0, 0});
  menu.MainMenuPanel = &pn;
  heading(pn, "Title", Anchor::Top, {0, -56}, {1000, 110}, "VELMORA STRIKE", 80);
  label(pn, "Subtitle", Anchor::Top, {0, -160}, {700, 40}, "SPECIAL OPERATIONS", kLabelFontSize);
  menu.scores = coinCounter(pn, "CoinCounter", "scores", Anchor::TopRight, {-kMargin, -kMargin})
                    .getComponent<engine::Text>();

  // The caption is the button's one Text.
  // The stack stays clear of the bottom row while a banner takes the top strip.
  onClick(button(pn, "btnPlay", Anchor::Center, {0, 40}, {400, 104}, "PLAY"), menu, "btn_Play")
      .getComponentInChildren<engine::Text>()
      ->setFontSize(44);
  onClick(
      button(pn, "btnWeapons", Anchor::Center, {0, -74}, kMenuButton, "WEAPONS", kSecondaryColour),
      menu, "GunPan");
  onClick(button(pn, "btnSettings", Anchor::Center, {0, -168}, kMenuButton, "SETTINGS",
                 kSecondaryColour),
          menu, "SettingOn");

  // The bottom row: its captions at one size.
  const auto small = [&](std::string name, Anchor anchor, glm::vec2 pos, std::string_view caption,
                         glm::vec4 colour) -> GameObject& {
    GameObject& b = button(pn, std::move(name), anchor, pos, kSmallButton, caption, colour);
    b.getComponentInChildren<engine::Text>(true)->setFontSize(kSmallButtonFontSize);
    return b;
  };
  onClick(small("btnRateUs", Anchor::BottomLeft, {kMargin, kMargin}, "RATE US", kSecondaryColour),
          menu, "btn_rate_Now");
  onClick(small("btnMoreGames", Anchor::BottomLeft, {kMargin + 228, kMargin}, "MORE GAMES",
                kSecondaryColour),
          menu, "btn_More_Velmora");
  onClick(small("btnRemoveAds", Anchor::BottomRight, {-kMargin - 228, kMargin}, "NO ADS",
                kSecondaryColour),
          menu, "btn_RemoveAds");
  withClick(small("btnExit", Anchor::BottomRight, {-kMargin, kMargin}, "EXIT", kDangerColour), menu,
            exitPrompt, "Show");
}

// A flat drawing of a gun: stock, body, barrel, grip and magazine, longer for heavier weapons.
void gunDrawing(GameObject& view, const WeaponInfo& w) {
  // Runs from 80 units for id 0 to 200 for id 5.
  const float barrel = 80.0f + 24.0f * static_cast<float>(w.id);
  const glm::vec4 metal{0.55f, 0.58f, 0.62f, 1.0f};
  const glm::vec4 dark{0.22f, 0.23f, 0.26f, 1.0f};
  GameObject& gun = group(view, "Drawing", Anchor::Center, {0, 10}, {560, 200});
  if (w.id != WeaponId::Pistol) image(gun, "Stock", Anchor::Left, {40, 0}, {110, 56}, dark);
  image(gun, "Body", Anchor::Center, {-40, 10}, {200, 70}, metal);
  // The centre moves out by half the length, so the near end stays at x = 60, the right edge of
  // the body (centre -40, width 200). An 80-unit barrel is centred at 100 and ends at 140.
  image(gun, "Barrel", Anchor::Center, {60 + barrel / 2, 22}, {barrel, 18}, dark);
  image(gun, "Grip", Anchor::Center, {-90, -50}, {40, 80}, dark);
  // A weapon holding eight rounds or fewer gets no magazine block, nor does the pistol whatever it
  // holds.
  if (w.id != WeaponId::Pistol && w.magazine > 8)
    image(gun, "Magazine", Anchor::Center, {0, -54}, {38, 72}, metal);
}

// Adds one line to an info panel, the name at the left edge and the value at the right. Rows are
// 52 units apart going down from the panel's top, so row 0 sits at -96 and row 3 at -252; the
// texts are 44 high, which leaves 8 between rows.
void statRow(GameObject& info, int row, std::string_view name, const std::string& value) {
  const float y = -96.0f - 52.0f * static_cast<float>(row);
  label(info, text(name) + "Label", Anchor::TopLeft, {28, y}, {200, 44}, name, 26)
      .getComponent<engine::Text>()
      ->setAlignment(engine::TextAlignment::Left);
  label(info, text(name) + "Value", Anchor::TopRight, {-28, y}, {200, 44}, value, 26)
      .getComponent<engine::Text>()
      ->setAlignment(engine::TextAlignment::Right);
}

// Rounds to the nearest tenth by adding a half before the cast cuts off the fraction: 6.25 becomes
// 63 tenths and prints as 6.3. Needs a value of zero or more, because the remainder of a negative
// one carries its own minus sign.
std::string oneDecimal(float v) {
  const int tenths = static_cast<int>(v * 10.0f + 0.5f);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void buildWeaponPanel(GameObject& root, MainMenuUI& menu, game::DeductionMoney& shop) {
  GameObject& pn = hidden(backdrop(root, "GunPanel"));
  menu.GunPanel = &pn;
  shop.GunPanel = &pn;
  spanX(image(pn, "TopBar", Anchor::Top, {0, 0}, {1280, 100}, kBandColour), 0.0f, 1.0f);
  heading(pn, "Title", Anchor::Top, {0, -14}, {600, 72}, "ARMORY");
  onClick(button(pn, "btnBack", Anchor::TopLeft, {kMargin, -14}, kTopBarButton, "BACK",
                 kSecondaryColour),
          menu, "BackToMainMenu");
  menu.scores1 = coinCounter(pn, "CoinCounter", "scores1", Anchor::TopRight, {-kMargin, -18})
                     .getComponent<engine::Text>();

  GameObject& showcase =
      span(group(pn, "Showcase", Anchor::Center, {0, 0}, kShowcase), kShowcaseMin, kShowcaseMax);
  GameObject& tabs = span(group(pn, "Tabs", Anchor::Center, {0, 0}, {1176, kTab.y}), {0.03f, 0.03f},
                          {0.97f, 0.15f});
  for (const WeaponInfo& w : game::kWeapons) {
    const bool first = w.id == WeaponId::Pistol;  // the pistol is on show when the panel opens

    GameObject& view = image(showcase, text(w.field), Anchor::Stretch, {0, 0}, {0, 0}, kCardColour);
    heading(view, "Name", Anchor::TopLeft, {28, -20}, {400, 60}, w.title, 44)
        .getComponent<engine::Text>()
        ->setAlignment(engine::TextAlignment::Left);
    gunDrawing(view, w);
    if (!first) hidden(view);
    menu.view(w.id) = &view;

    GameObject& info =
        span(image(pn, text(w.infoPanel), Anchor::Center, {0, 0}, kInfoPanel, kCardColour),
             {0.625f, kShowcaseMin.y}, {0.97f, kShowcaseMax.y});
    heading(info, "Name", Anchor::Top, {0, -24}, {400, 56}, w.title, 40);
    statRow(info, 0, "Price", w.price > 0 ? std::to_string(w.price) : "Free");
    statRow(info, 1, "Damage", std::to_string(static_cast<int>(w.damage)));
    statRow(info, 2, "Rate of fire", oneDecimal(w.fireRate) + " /s");
    statRow(info, 3, "Magazine", std::to_string(w.magazine));
    if (w.price > 0) {
      GameObject& buy = spanX(button(info, text(w.field) + "Buy", Anchor::Bottom, {0, kMargin},
                                     {320, 84}, "BUY  " + std::to_string(w.price), kConfirmColour),
                              0.1f, 0.9f);
      withClick(buy, menu, shop, "DeductCoin", w.price);
      *menu.buyButton(w.id) = &buy;
      GameObject& owned = hidden(spanX(image(info, text(w.field) + "Equiped", Anchor::Bottom,
                                             {0, kMargin}, {320, 84}, kBandColour),
                                       0.1f, 0.9f));
      heading(owned, "Text", Anchor::Stretch, {0, 0}, {0, 0}, "OWNED", 34);
      *menu.ownedMarker(w.id) = &owned;
    } else {
      heading(info, "Issued", Anchor::Bottom, {0, kMargin}, {320, 84}, "STANDARD ISSUE", 30);
    }
    if (!first) hidden(info);
    menu.infoPanel(w.id) = &info;

    const float tab = static_cast<float>(w.id) / static_cast<float>(game::kWeapons.size());
    const float next = tab + 1.0f / static_cast<float>(game::kWeapons.size());
    GameObject& tabButton = onClick(span(button(tabs, "btnTab" + text(w.field), Anchor::Center,
                                                {0, 0}, kTab, w.title, kSecondaryColour),
                                         {tab, 0.0f}, {next, 1.0f}, 6.0f),
                                    menu, kTabHandlers[static_cast<std::size_t>(w.id)]);
    // Every weapon's name fits on one line, clear of the tab's sides, on a tab as narrow as a
    // 4:3 screen makes it.
    tabButton.getComponentInChildren<engine::Text>(true)->setFontSize(22);
  }
}

void buildSettings(GameObject& root, MainMenuUI& menu) {
  menu.settingPanel =
      &buildSettingsPanel(root, {menu, *menu.Music.get(), {controlsButton(), backButton()}});
}

void buildCustomization(GameObject& root, MainMenuUI& menu) {
  GameObject& pn = hidden(backdrop(root, "customizationPanel"));
  menu.customizationPanel = &pn;
  heading(pn, "Title", Anchor::Top, {0, -20}, {800, 60}, "CONTROL LAYOUT");
  label(pn, "Hint", Anchor::Top, {0, -80}, {900, 40}, "Drag each control where your thumbs want it",
        kSmallFontSize);
  buildControlPreviews(pn);
  // After the previews, so it stays on top of them.
  onClick(button(pn, "btnSave", Anchor::TopRight, {-kMargin, -kMargin}, kTopBarButton, "SAVE",
                 kConfirmColour),
          menu, "CustomizationSave");
}

// Completes the toggle that the Exit button is already bound to. Yes goes to the menu, while No
// goes back to the toggle and so needs withClick for its sound.
void buildExitPrompt(GameObject& root, MainMenuUI& menu, game::PanelToggle& prompt) {
  GameObject& dim = hidden(backdrop(root, "pnExit", kDimColour));
  prompt.panel = &dim;
  GameObject& card = image(dim, "Card", Anchor::Center, {0, 0}, {600, 320}, kCardColour);
  heading(card, "Title", Anchor::Top, {0, -36}, {540, 64}, "LEAVE THE GAME?");
  onClick(button(card, "btnExitYes", Anchor::Bottom, {-130, 40}, {220, 80}, "YES", kDangerColour),
          menu, "ExitYes");
  withClick(button(card, "btnExitNo", Anchor::Bottom, {130, 40}, {220, 80}, "NO", kSecondaryColour),
            menu, prompt, "Hide");
}

}  // namespace

void buildMainMenuScene() {
  // The screen's components first, so the buttons below can bind to them. The till comes before
  // the menu: it runs first each frame, so a negative balance is cleared before the labels show it.
  auto& shop = GameObject::create("DeductionMoney").addComponent<game::DeductionMoney>();
  auto& menu = GameObject::create("MainMenuUI").addComponent<MainMenuUI>();
  menu.BtnClickClip = engine::AudioClips::get("click");
  auto& exitPrompt = GameObject::create("ExitPrompt").addComponent<game::PanelToggle>();
  // A copy of the ad manager's object, for a menu started on its own; while the one made by the
  // splash scene lives, this copy removes itself.
  createAdsObject();
  // Lives for the whole run; the copy made by every later visit removes itself.
  GameObject::create("GameSession").addComponent<game::KeepAcrossScenes>();

  GameObject& music = GameObject::create("Music");
  auto& source = music.addComponent<engine::AudioSource>();
  source.setClip(menuMusic());
  source.setLoop(true);
  source.setBus(engine::AudioBus::Music);
  source.setPlayOnAwake(true);
  menu.Music = &music;

  GameObject& root = canvas("MainMenuCanvas");
  backdrop(root, "Background");
  buildMainPanel(root, menu, exitPrompt);
  buildWeaponPanel(root, menu, shop);
  // Over the showcase, shown and hidden with the weapon panel: dragging there turns the weapon.
  GameObject& pad = hidden(span(group(root, "GunTrackPad", Anchor::Center, {0, 0}, kShowcase),
                                kShowcaseMin, kShowcaseMax));
  label(pad, "Hint", Anchor::Bottom, {0, 12}, {400, 32}, "Drag to inspect", kSmallFontSize);
  menu.GunTrackPad = &pad;
  buildSettings(root, menu);
  buildCustomization(root, menu);
  buildSaveNotice();
  buildExitPrompt(root, menu, exitPrompt);
}

}  // namespace content
