// The level-1 tutorial in the real play scene, played the way a person plays it: the keyboard
// walks, the right mouse button looks, the on-screen buttons pick up, aim and fire, and taps on
// the health bar, the briefing button, the mission key and the radar finish it; the closing tip
// tells the end and one second after the last step the level is complete. Also: play starts with
// the briefing alone, then the banner, then one tip or hint at a time; a step done ahead of its
// turn counts; the tips speak of a finger or of keys and the mouse, whichever is in use; and a
// level without tutorial lines has no tutorial.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/play/tutorial.h"
#include "kits/touch/input_words.h"
#include "tests/content/gameplay_play2_levels.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using testing_support::GamePlayWorld;
namespace lv = play2_levels;

struct TutorialSceneTest : ::testing::Test {
  GamePlayWorld world;
  int levels = world.useLevels(lv::kLevels);

  engine::InputSystem& input() { return *engine::InputSystem::active(); }
  game::Tutorial& tutorial() { return *engine::findObjectOfType<game::Tutorial>(); }
  bool tipShown(int n) { return world.shown("tutorials/Tip" + std::to_string(n)); }
  // Closes the briefing, then waits out the banner (0.8 s) and the hint (4 s) before the tips.
  void closeBriefingAndWaitForTips() {
    world.tap("btnCloseBriefing");
    world.seconds(0.85 + 4.05);
  }
  // One frame with the key held, then released.
  void press(KeyCode key) {
    input().queueKey(key, true);
    world.frame();
    input().queueKey(key, false);
    world.frame();
  }
  // Looks around with the right mouse button held over free screen.
  void look() {
    input().queueMouseButton(1, true, 640, 420);
    world.frame();
    input().queueMouseMove(700, 420);
    world.frame();
    input().queueMouseButton(1, false, 700, 420);
    world.frame();
  }
  // Performs step k the way its tip says, then waits out the pause before the next tip.
  void perform(int k) {
    switch (k) {
      case 0:
        press(KeyCode::W);
        break;
      case 1:
        look();
        break;
      case 2:
        world.tap("GunPickup");
        break;
      case 3:
        world.tap("Zoom");
        break;
      case 4:
        world.tap("Fire");
        break;
      case 5:
        world.tap("HealthBar");
        break;
      case 6:
        world.tap("btnBriefing");  // opens the briefing again; close it to play on
        world.tap("btnCloseBriefing");
        break;
      case 7:
        world.tap("MissionKey");
        break;
      case 8:
        world.tap("Radar");
        break;
    }
  }
};

TEST_F(TutorialSceneTest, EachStepIsTheActionItsTipTeaches) {
  world.play(lv::Drill);
  closeBriefingAndWaitForTips();
  ASSERT_TRUE(tipShown(1));
  for (int k = 0; k < game::Tutorial::kSteps; ++k) {
    SCOPED_TRACE(k);
    // Before its own step, nothing else moves the tutorial on (the same inputs were used above).
    ASSERT_EQ(tutorial().count, k);
    perform(k);
    EXPECT_EQ(tutorial().count, k + 1);
    EXPECT_FALSE(tipShown(k + 1));
    if (k + 1 == game::Tutorial::kSteps) {
      EXPECT_TRUE(world.shown("tutorials/TipEnd"));  // the end is told
      EXPECT_FALSE(game::GameManager::instance->completed());
    }
    world.seconds(1.05);
    if (k + 1 < game::Tutorial::kSteps) {
      EXPECT_TRUE(tipShown(k + 2));
      EXPECT_FALSE(world.shown("tutorials/TipEnd"));
    }
  }
  EXPECT_TRUE(game::GameManager::instance->completed());
  EXPECT_TRUE(world.shown("pnLevelComplete"));
  EXPECT_TRUE(world.log().contains("First Click1"));
}

TEST_F(TutorialSceneTest, WalkingOverTheRifleIsAPickUpToo) {
  world.play(lv::Drill);
  closeBriefingAndWaitForTips();
  perform(0);
  world.seconds(1.05);
  perform(1);
  world.seconds(1.05);
  world.putPlayerAt(world.object("Weapon").transform().position());
  world.frames(3);
  EXPECT_EQ(tutorial().count, 3);
}

// The rifle picked up and the fire button tried before their tips: when their turn comes each
// step completes at once, its tip never shows, and the next tip follows a second later.
TEST_F(TutorialSceneTest, AStepDoneAheadOfItsTipCountsWhenItsTurnComes) {
  world.play(lv::Drill);
  world.tap("btnCloseBriefing");
  world.putPlayerAt(world.object("Weapon").transform().position());
  world.frames(3);
  world.seconds(0.85 + 4.05);
  ASSERT_TRUE(tipShown(1));
  EXPECT_EQ(tutorial().count, 0);
  perform(0);
  world.seconds(1.05);
  perform(1);
  world.seconds(1.05);  // step 2's turn: already done
  EXPECT_EQ(tutorial().count, 3);
  EXPECT_FALSE(tipShown(3));
  world.seconds(1.0);
  EXPECT_TRUE(tipShown(4));
}

// Play starts with the briefing alone; "Mission start!" comes up when it closes; then the hint and
// the tips, one at a time. Frame by frame, at most one of these layers shows, and they come in
// that order. Opening the briefing again holds the tips back until it closes.
TEST_F(TutorialSceneTest, PlayStartsWithTheBriefingAloneThenTheBannerThenOneTipAtATime) {
  const std::vector<std::string> layers = {"panelMission", "txtMissionStart", "pnHint/txtHint",
                                           "tutorials/Tip1"};
  std::vector<std::string> order;
  const auto look = [&] {
    int shown = 0;
    for (const std::string& l : layers)
      if (world.shown(l)) {
        ++shown;
        if (order.empty() || order.back() != l) order.push_back(l);
      }
    EXPECT_LE(shown, 1) << "after " << (order.empty() ? "nothing" : order.back());
  };
  world.play(lv::Drill);
  world.frames(2);
  look();
  EXPECT_TRUE(world.shown("panelMission"));
  EXPECT_TRUE(tutorial().tutorials.front()->activeSelf());  // up, but held back
  world.seconds(2.0);  // the briefing stays alone however long it is read
  look();
  world.tap("btnCloseBriefing");
  for (int f = 0; f < 6 * 60; ++f) {
    world.frame();
    look();
  }
  EXPECT_EQ(order, layers);
  EXPECT_TRUE(tipShown(1));

  world.tap("btnBriefing");  // the briefing again: the tip waits behind it
  EXPECT_FALSE(tipShown(1));
  world.tap("btnCloseBriefing");
  EXPECT_TRUE(tipShown(1));
  EXPECT_FALSE(world.shown("txtMissionStart"));  // the banner comes once
}

TEST_F(TutorialSceneTest, TheBannerAndTheHintGoByThemselves) {
  world.play(lv::Range);
  EXPECT_FALSE(world.shown("txtMissionStart"));
  world.tap("btnCloseBriefing");
  EXPECT_TRUE(world.shown("txtMissionStart"));
  world.seconds(0.85);
  EXPECT_FALSE(world.shown("txtMissionStart"));
  EXPECT_TRUE(world.shown("pnHint/txtHint"));
  world.seconds(3.9);
  EXPECT_TRUE(world.shown("pnHint"));
  world.seconds(0.2);
  EXPECT_FALSE(world.shown("pnHint"));
  EXPECT_EQ(engine::findObjectOfType<game::Tutorial>(), nullptr);  // no tutorial lines here
  EXPECT_FALSE(world.shown("tutorials/Tip1"));
}

// The shipped first level's tips in the words of the input in use: a finger gives touch words, a
// key or a mouse button the desktop's (where a left drag fires, so looking takes the right button
// or Tab), and the words follow the player from one to the other.
struct ShippedTutorialTest : ::testing::Test {
  GamePlayWorld world;
  engine::InputSystem& input() { return *engine::InputSystem::active(); }
  std::string tipText(int n) {
    return world.object("tutorials/Tip" + std::to_string(n) + "/Text")
        .getComponent<engine::Text>()
        ->text();
  }
  void fingerTap(std::string_view name) {
    const glm::vec2 at =
        world.object(name).getComponent<engine::RectTransform>()->screenRect().center();
    input().queueTouch(7, engine::PointerAction::Down, at.x, at.y);
    input().queueTouch(7, engine::PointerAction::Up, at.x, at.y);
    world.frame();
    world.frame();
  }
};

TEST_F(ShippedTutorialTest, TipsSpeakOfTheInputInUse) {
  world.play(1);
  fingerTap("btnCloseBriefing");
  world.seconds(0.85 + 4.05);
  EXPECT_EQ(tipText(1), "Welcome, recruit! Drag the stick on the left to walk.");
  input().queueKey(KeyCode::C, true);  // crouch: a key, and no step of the tutorial
  world.frame();
  input().queueKey(KeyCode::C, false);
  world.frame();
  EXPECT_EQ(tipText(1), "Welcome, recruit! Hold W, A, S or D (or the arrow keys) to walk.");
  fingerTap("HealthBar");  // a finger again (a step ahead of its turn, which changes no tip)
  EXPECT_EQ(tipText(1), "Welcome, recruit! Drag the stick on the left to walk.");
}

TEST_F(ShippedTutorialTest, TipsThatWaitForATapSayToTapAndTheDesktopSaysClick) {
  world.play(1);
  world.tap("btnCloseBriefing");  // the mouse
  world.seconds(0.85 + 4.05);
  const auto words = [&](int n) -> const touch::InputWords& {
    const auto& tips = engine::findObjectOfType<game::Tutorial>()->tutorials;
    return *tips[static_cast<std::size_t>(n - 1)]
                ->children()
                .front()
                ->getComponent<touch::InputWords>();
  };
  const auto text = [&](int n) { return words(n).words(touch::InputKind::Desktop); };
  EXPECT_EQ(tipText(1), text(1));
  EXPECT_NE(text(2).find("right mouse button"), std::string::npos) << text(2);
  EXPECT_NE(text(2).find("Tab"), std::string::npos) << text(2);
  // The steps that move on only on a tap on the health bar, the briefing button, the mission
  // key and the radar.
  const auto lower = [](std::string t) {
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  };
  for (int n : {6, 7, 8, 9}) {
    const std::string desktop = lower(text(n)),
                      touchWords = lower(words(n).words(touch::InputKind::Touch));
    EXPECT_NE(desktop.find("click"), std::string::npos) << desktop;
    EXPECT_EQ(desktop.find("tap"), std::string::npos) << desktop;
    EXPECT_NE(touchWords.find("tap"), std::string::npos) << touchWords;
  }
}

}  // namespace

// With a gamepad the tips name its sticks and buttons, from its first press on; the focus's own
// taps on the HUD's buttons (the pad's A, not a finger) leave them so.
TEST_F(ShippedTutorialTest, AfterAPadPressTheTipsSpeakOfThePadAndItsFocusTapsKeepThem) {
  using engine::PadButton;
  world.play(1);
  auto& axes = *world.engine().system<touch::TouchAxes>();
  const auto pad = [&](PadButton b) {
    input().queuePadButton(b, true);
    world.frame();
    input().queuePadButton(b, false);
    world.frame();
  };
  input().setPadConnected(true);
  world.frame();
  ASSERT_NE(axes.padFocus().focused(), nullptr);
  EXPECT_EQ(axes.padFocus().focused()->name(), "btnCloseBriefing");
  pad(PadButton::A);
  world.frame();
  EXPECT_FALSE(world.shown("panelMission"));
  EXPECT_EQ(axes.inputKind(), touch::InputKind::Pad);
  world.seconds(0.85 + 4.05);
  EXPECT_EQ(tipText(1), "Welcome, recruit! Push the left stick to walk.");

  // The d-pad calls the focus up over the play; A presses the HUD button it is on, then (if that
  // opened the briefing) the briefing's close button.
  pad(PadButton::DPadUp);
  ASSERT_NE(axes.padFocus().focused(), nullptr);
  pad(PadButton::A);
  world.frame();
  if (world.shown("panelMission")) {
    pad(PadButton::A);
    world.frame();
  }
  EXPECT_EQ(axes.inputKind(), touch::InputKind::Pad);
  ASSERT_TRUE(world.shown("tutorials/Tip1"));
  EXPECT_EQ(tipText(1), "Welcome, recruit! Push the left stick to walk.");

  // Every tip has a pad wording, naming the right stick to look, the triggers to aim and fire,
  // and the d-pad and A where a tip waits for a tap.
  const auto& tips = engine::findObjectOfType<game::Tutorial>()->tutorials;
  const auto padWords = [&](std::size_t n) {
    return tips[n - 1]->children().front()->getComponent<touch::InputWords>()->words(
        touch::InputKind::Pad);
  };
  EXPECT_NE(padWords(2).find("right stick"), std::string::npos) << padWords(2);
  EXPECT_NE(padWords(4).find("LT"), std::string::npos) << padWords(4);
  EXPECT_NE(padWords(5).find("RT"), std::string::npos) << padWords(5);
  for (std::size_t n : {6u, 7u, 8u, 9u}) {
    EXPECT_NE(padWords(n).find("(d-pad, then A)"), std::string::npos) << padWords(n);
    EXPECT_EQ(padWords(n).find("Tap"), std::string::npos) << padWords(n);
  }

  // A finger takes the words back.
  fingerTap("HealthBar");
  EXPECT_EQ(tipText(1), "Welcome, recruit! Drag the stick on the left to walk.");
}
