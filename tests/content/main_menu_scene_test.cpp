// The main menu as built: the visit counter, the coin labels, the panels and the weapon shop,
// driven through taps on the real scene.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/store/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/frontend/deduction_money.h"
#include "game/frontend/main_menu_ui.h"
#include "game/frontend/weapon_table.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "tests/support/game_world.h"

namespace {

using engine::Prefs;
using game::WeaponId;
using testing_support::GameWorld;

class MainMenuTest : public ::testing::Test {
 protected:
  void open() {
    world.startAt("MainMenu");
    world.frame();  // the first frame after the start: every per-frame step has run
  }
  game::MainMenuUI& menu() { return world.component<game::MainMenuUI>("MainMenuUI"); }
  // The two coin labels; the second one is on the weapon panel, hidden until it opens.
  std::string coins(int which) {
    const engine::Text* t = (which == 0 ? menu().scores : menu().scores1).get();
    return t ? t->text() : "(no label)";
  }
  void openShopAt(std::string_view tab) {
    ASSERT_TRUE(world.tap("btnWeapons"));
    ASSERT_TRUE(world.tap("btnTab" + std::string(tab)));
  }

  GameWorld world;
};

// One run per case: each starts the menu on a store of its own.
TEST(MainMenuVisitTest, EachVisitRaisesTheCounterAndEveryEighthSaysSo) {
  struct Case {
    int stored;  // 0: nothing stored (a fresh install reads 1)
    int after;
    bool rateLine;
  };
  // The count wraps at the top of int, as an int counter does, keeping the every-eighth rhythm
  // (a count near the top comes only from a tampered store).
  constexpr int kTop = std::numeric_limits<int>::max();
  for (const Case c : {Case{0, 2, false}, Case{6, 7, false}, Case{7, 8, true}, Case{8, 9, false},
                       Case{15, 16, true}, Case{23, 24, true}, Case{kTop - 1, kTop, false},
                       Case{kTop, std::numeric_limits<int>::min(), true}}) {
    GameWorld fresh;
    if (c.stored) Prefs::set(game::kRateUs, c.stored);
    fresh.startAt("MainMenu");
    EXPECT_EQ(Prefs::get(game::kRateUs), c.after);
    EXPECT_TRUE(fresh.log().contains(std::to_string(c.after))) << c.after;
    EXPECT_EQ(fresh.log().contains("in rateus"), c.rateLine) << c.after;
  }
}

TEST_F(MainMenuTest, TheMenuLiftsTheAudioPauseAndRestoresTime) {
  engine::AudioListener::setPause(true);
  engine::Time::setTimeScale(0.0f);
  open();
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MainMenuTest, BothCoinLabelsShowTheStoredBalanceEveryFrame) {
  open();
  EXPECT_EQ(coins(0), "0");
  EXPECT_EQ(coins(1), "0");
  Prefs::set(game::kScore, 2500);
  world.frame();
  EXPECT_EQ(coins(0), "2500");
  EXPECT_EQ(menu().myscore, 2500);
  Prefs::set(game::kScore, 31);
  world.frame();
  EXPECT_EQ(coins(0), "31");
  EXPECT_EQ(coins(1), "31");
}

TEST_F(MainMenuTest, TheWeaponPanelShowsOneWeaponAndItsInfoPanelAtATime) {
  open();
  ASSERT_TRUE(world.tap("btnWeapons"));
  EXPECT_FALSE(world.shown("MainMenuPanel"));
  EXPECT_TRUE(world.shown("GunPanel"));
  EXPECT_TRUE(world.shown("GunTrackPad"));
  for (const game::WeaponInfo& tab : game::kWeapons) {
    ASSERT_TRUE(world.tap("btnTab" + std::string(tab.field)));
    for (const game::WeaponInfo& w : game::kWeapons) {
      EXPECT_EQ(world.shown(w.field), w.id == tab.id) << tab.field << " tab, " << w.field;
      EXPECT_EQ(world.shown(w.infoPanel), w.id == tab.id) << tab.field << " tab, " << w.infoPanel;
    }
  }
  ASSERT_TRUE(world.tap("MainMenuCanvas/GunPanel/btnBack"));  // "MainMenuCanvas/" is its root
  EXPECT_TRUE(world.shown("MainMenuPanel"));
  EXPECT_FALSE(world.shown("GunPanel"));
  EXPECT_FALSE(world.shown("GunTrackPad"));
}

TEST_F(MainMenuTest, BuyingTheSniperWithExactlyItsPriceOwnsItAndSwapsItsButton) {
  Prefs::set(game::kScore, 3000);
  open();
  openShopAt("Sniper");
  ASSERT_TRUE(world.tap("SniperBuy"));
  EXPECT_EQ(Prefs::get(game::kScore), 0);
  EXPECT_EQ(Prefs::get(game::kSniper), 1);
  world.frame();  // the menu shows it by the next frame
  EXPECT_FALSE(world.shown("SniperBuy"));
  EXPECT_TRUE(world.shown("SniperEquiped"));
  EXPECT_EQ(coins(1), "0");
  auto* click = menu().srcBtnClick.get();
  EXPECT_TRUE(click && click->isPlaying());  // the buy button clicks like the others
}

// A buy button looks disabled (greyed, fainter) while the balance cannot pay its price, and as
// built once it can.
TEST_F(MainMenuTest, ABuyButtonLooksDisabledWhileTheBalanceCannotPay) {
  Prefs::set(game::kScore, 2999);
  open();
  openShopAt("Sniper");
  world.frame();
  const auto* image = world.object("SniperBuy").getComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  const glm::vec4 short1 = image->color();
  Prefs::set(game::kScore, 3000);
  world.frame();
  const glm::vec4 paid = image->color();
  EXPECT_LT(short1.a, paid.a);
  EXPECT_LT(short1.r + short1.g + short1.b, paid.r + paid.g + paid.b);
  EXPECT_NEAR(std::abs(short1.r - short1.g) + std::abs(short1.g - short1.b), 0.0f, 1e-5f)
      << "grey while it cannot be paid";
  Prefs::set(game::kScore, 10);
  world.frame();
  EXPECT_EQ(image->color(), short1);
}

TEST_F(MainMenuTest, OneCoinShortBuysNothing) {
  Prefs::set(game::kScore, 2999);
  open();
  openShopAt("Sniper");
  ASSERT_TRUE(world.tap("SniperBuy"));
  world.frame();
  EXPECT_EQ(Prefs::get(game::kScore), 2999);
  EXPECT_EQ(Prefs::get(game::kSniper), 0);
  EXPECT_TRUE(world.shown("SniperBuy"));
  EXPECT_FALSE(world.shown("SniperEquiped"));
}

TEST_F(MainMenuTest, TheM416IsOwnedUnderM146) {
  Prefs::set(game::kScore, 6500);
  open();
  openShopAt("M416");
  ASSERT_TRUE(world.tap("M416Buy"));
  EXPECT_EQ(Prefs::get(game::kM146), 1);
  EXPECT_EQ(Prefs::get(game::kScore), 500);
  world.frame();
  EXPECT_TRUE(world.shown("M416Equiped"));
}

// Calls the till the way a buy button does, with the panel in the state the case sets up.
TEST(MainMenuShopTest, NothingIsBoughtWithThePanelOrAParentHiddenOrAnUnknownPrice) {
  struct Case {
    const char* what;
    int price;
    bool openPanel;
    bool hideCanvas;
  };
  for (const Case c :
       {Case{"panel hidden", 3000, false, false}, Case{"parent hidden", 3000, true, true},
        Case{"no such price", 2500, true, false}}) {
    GameWorld fresh;
    Prefs::set(game::kScore, 10000);
    fresh.startAt("MainMenu");
    auto& menuUi = fresh.component<game::MainMenuUI>("MainMenuUI");
    auto& till = fresh.component<game::DeductionMoney>("DeductionMoney");
    if (c.openPanel) menuUi.GunPan();
    if (c.hideCanvas) fresh.object("MainMenuCanvas").setActive(false);
    fresh.frame();  // the till notes whether the panel is visible
    till.DeductCoin(c.price);
    EXPECT_EQ(Prefs::get(game::kScore), 10000) << c.what;
    for (const auto& key : game::kWeaponKeys) EXPECT_EQ(Prefs::get(key), 0) << c.what;
  }
}

TEST_F(MainMenuTest, ANegativeBalanceIsPutBackToZeroWithinAFrame) {
  open();
  Prefs::set(game::kScore, -50);
  world.frame();
  EXPECT_EQ(Prefs::get(game::kScore), 0);
  EXPECT_EQ(coins(0), "0");  // cleared before the labels were set: never shown negative
}

TEST_F(MainMenuTest, WeaponsOwnedEarlierShowTheirMarkersAndOnlyOneCounts) {
  Prefs::set(game::kAk47, 1);
  Prefs::set(game::kMp5, 2);  // not 1: not owned
  open();
  EXPECT_FALSE(menu().Ak47Buy->activeSelf());
  EXPECT_TRUE(menu().Ak47Equiped->activeSelf());
  EXPECT_TRUE(menu().Mp5Buy->activeSelf());
  EXPECT_FALSE(menu().Mp5Equiped->activeSelf());
}

TEST_F(MainMenuTest, SettingsAndTheControlLayoutPanelOpenAndClose) {
  open();
  ASSERT_TRUE(world.tap("btnSettings"));
  EXPECT_TRUE(world.shown("settingPanel"));
  ASSERT_TRUE(world.tap("btnControls"));
  EXPECT_FALSE(world.shown("settingPanel"));
  EXPECT_TRUE(world.shown("customizationPanel"));
  ASSERT_TRUE(world.tap("btnSave"));
  EXPECT_TRUE(world.shown("settingPanel"));
  EXPECT_FALSE(world.shown("customizationPanel"));
  ASSERT_TRUE(world.tap("btnSettingsBack"));
  EXPECT_FALSE(world.shown("settingPanel"));
  EXPECT_TRUE(world.tap("btnPlay"));  // the main panel is reachable again
}

TEST_F(MainMenuTest, SetingBackClosesTheCustomizationPanelToo) {
  open();
  menu().settingPanel->setActive(true);
  menu().customizationPanel->setActive(true);
  menu().SetingBack();
  EXPECT_FALSE(menu().settingPanel->activeSelf());
  EXPECT_FALSE(menu().customizationPanel->activeSelf());
}

TEST_F(MainMenuTest, TheMusicSwitchShowsAndHidesTheMusic) {
  open();
  EXPECT_TRUE(world.shown("Music"));
  ASSERT_TRUE(world.tap("btnSettings"));
  ASSERT_TRUE(world.tap("btnMusicOff"));
  EXPECT_FALSE(world.shown("Music"));
  ASSERT_TRUE(world.tap("btnMusicOn"));
  EXPECT_TRUE(world.shown("Music"));
}

TEST_F(MainMenuTest, RateAndMoreGamesOpenTheStorePagesThroughTheAdManager) {
  open();
  const std::size_t before = engine::Platform::openedUrls().size();
  ASSERT_TRUE(world.tap("btnRateUs"));
  ASSERT_TRUE(world.tap("btnMoreGames"));
  EXPECT_EQ(engine::Platform::openedUrls().size(), before + 2);
}

// The handlers that click first and those that do not, each called by name as its button does.
TEST_F(MainMenuTest, OnlyTheHandlersThatClickPlayTheClickSound) {
  open();
  engine::AudioSource* click = menu().srcBtnClick.get();
  ASSERT_TRUE(click && menu().BtnClickClip);
  struct Case {
    const char* handler;
    bool clicks;
  };
  for (const Case c :
       {Case{"btn_RemoveAds", true}, Case{"btn_More_Velmora", true}, Case{"btn_rate_Now", true},
        Case{"GunPan", false}, Case{"BackToMainMenu", false}, Case{"PistolsPan", false},
        Case{"Ak47Pan", false}, Case{"Mp5Pan", false}, Case{"ShotGunPan", false},
        Case{"M416Pan", false}, Case{"SniperPan", false}, Case{"SettingOn", true},
        Case{"SetingBack", true}, Case{"SoundOn", false}, Case{"SoundOff", false},
        Case{"CustomizationOn", false}, Case{"CustomizationSave", true}}) {
    click->stop();
    ASSERT_TRUE(menu().call(c.handler)) << c.handler;
    EXPECT_EQ(click->isPlaying(), c.clicks) << c.handler;
    if (c.clicks) {
      EXPECT_EQ(click->clip(), menu().BtnClickClip) << c.handler;
    }
  }
}

TEST_F(MainMenuTest, RemoveAdsOnlyClicks) {
  open();
  ASSERT_TRUE(world.tap("btnRemoveAds"));
  auto* click = menu().srcBtnClick.get();
  EXPECT_TRUE(click && click->isPlaying());
  EXPECT_EQ(Prefs::get(game::kRemoveAds), 0);
  EXPECT_EQ(world.scene(), "MainMenu");
  EXPECT_TRUE(world.shown("MainMenuPanel"));
}

}  // namespace
