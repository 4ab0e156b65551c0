// textscript and textoffscript: a prompt hidden timew8 seconds after it comes up and kept hidden
// while the component stays active; a prompt inside its own panel counts afresh at each showing
// (also when hidden and shown again within one frame); the banner hidden 0.8 s after the start;
// nothing hidden while game time is frozen.
#include "game/play/textscript.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/play/textoffscript.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;

struct TimedPromptTest : ::testing::Test {
  testing_support::TestWorld world;
};

TEST_F(TimedPromptTest, APromptGoesAfterItsTimeAndAnythingShowingItAgainIsUndone) {
  GameObject *panel = nullptr, *picture = nullptr;
  world.loadScene("Play", [&] {
    panel = &GameObject::create("Panel");
    picture = &GameObject::create("Picture", panel);
    // The component sits outside the panel, so it stays active after hiding it.
    auto& hide = GameObject::create("Prompt").addComponent<game::textscript>();
    hide.txtimage = picture;
    hide.parent = panel;
    hide.timew8 = 2.0f;
  });
  world.seconds(1.9);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(picture->activeSelf());
  world.seconds(0.2);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(picture->activeSelf());

  panel->setActive(true);
  picture->setActive(true);
  world.frame();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(picture->activeSelf());
}

TEST_F(TimedPromptTest, APromptInsideItsPanelCountsAfreshEachTimeItIsShown) {
  GameObject* prompt = nullptr;
  world.loadScene("Play", [&] {
    prompt = &GameObject::create("Prompt");
    auto& hide = prompt->addComponent<game::textscript>();
    hide.txtimage = prompt;
    hide.parent = prompt;
    hide.timew8 = 1.0f;
  });
  world.seconds(1.1);
  ASSERT_FALSE(prompt->activeSelf());

  world.seconds(3.0);
  prompt->setActive(true);
  world.seconds(0.9);
  EXPECT_TRUE(prompt->activeSelf());
  world.seconds(0.2);
  EXPECT_FALSE(prompt->activeSelf());

  // Shown, then hidden and shown again within one frame halfway through: the count restarts.
  prompt->setActive(true);
  world.seconds(0.5);
  prompt->setActive(false);
  prompt->setActive(true);
  world.seconds(0.9);
  EXPECT_TRUE(prompt->activeSelf());
  world.seconds(0.2);
  EXPECT_FALSE(prompt->activeSelf());
}

TEST_F(TimedPromptTest, WhilePausedNoPromptIsHidden) {
  GameObject* prompt = nullptr;
  GameObject* banner = nullptr;
  world.loadScene("Play", [&] {
    prompt = &GameObject::create("Prompt");
    auto& hide = prompt->addComponent<game::textscript>();
    hide.txtimage = prompt;
    hide.parent = prompt;
    hide.timew8 = 0.5f;
    banner = &GameObject::create("Banner");
    GameObject::create("textoffscript").addComponent<game::textoffscript>().txt = banner;
  });
  engine::Time::setTimeScale(0.0f);
  world.seconds(3.0);
  EXPECT_TRUE(prompt->activeSelf());
  EXPECT_TRUE(banner->activeSelf());
  engine::Time::setTimeScale(1.0f);
  world.seconds(1.0);
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_FALSE(banner->activeSelf());
}

TEST_F(TimedPromptTest, TheBannerIsHiddenEightTenthsOfASecondAfterTheStart) {
  GameObject* banner = nullptr;
  game::textoffscript* off = nullptr;
  world.loadScene("Play", [&] {
    banner = &GameObject::create("Banner");
    off = &GameObject::create("textoffscript").addComponent<game::textoffscript>();
    off->txt = banner;
  });
  EXPECT_EQ(game::textoffscript::instance.get(), off);  // set when the object is created
  world.seconds(0.75);
  EXPECT_TRUE(banner->activeSelf());
  world.seconds(0.1);
  EXPECT_FALSE(banner->activeSelf());
  banner->setActive(true);  // once per scene load: nothing hides it again
  world.seconds(2.0);
  EXPECT_TRUE(banner->activeSelf());
}

}  // namespace
