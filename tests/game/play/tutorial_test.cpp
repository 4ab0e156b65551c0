// Tutorial: the nine steps in level 1 in order (the closing tip up in the last second), out of
// order (remembered until their turn), during a pending wait and twice;
// its first tip but no steps outside level 1; the waits stand still while the game is paused.
#include "game/play/tutorial.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/store/preference_store.h"
#include "game/play/game_manager.h"
#include "game/play/mission_ai.h"
#include "game/progress/preferences.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;

class TutorialTest : public ::testing::Test {
 protected:
  void start(int level) {
    game::Preferences::Instance().setLevel(level);
    world.loadScene("Play", [&] {
      GameObject::create("GameManager").addComponent<game::GameManager>();
      GameObject::create("Objectives").addComponent<game::MissionAI>();  // Mission1
      tutorial = &GameObject::create("Tutorial").addComponent<game::Tutorial>();
      for (std::size_t i = 0; i < tips.size(); ++i) {
        tips[i] = &GameObject::create("Tip");
        tips[i]->setActive(false);
        tutorial->tutorials.emplace_back(tips[i]);
      }
      closing = &GameObject::create("TipEnd");
      tutorial->closing = closing;
    });
    world.frame();
  }
  void step(int k) { tutorial->call(game::kTutorialSteps[static_cast<std::size_t>(k)]); }
  // The tips shown now, as a bit per tip.
  unsigned shownTips() const {
    unsigned bits = 0;
    for (std::size_t i = 0; i < tips.size(); ++i)
      if (tips[i]->activeSelf()) bits |= 1u << i;
    return bits;
  }
  bool missionDone() const { return game::GameManager::instance->completed(); }

  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  testing_support::TestWorld world;
  game::Tutorial* tutorial = nullptr;
  GameObject* closing = nullptr;
  std::array<GameObject*, game::Tutorial::kSteps> tips{};
};

TEST_F(TutorialTest, InOrderEachTipFollowsOneSecondAfterTheStepAndTheLastEndsTheMission) {
  start(1);
  EXPECT_EQ(shownTips(), 1u);
  for (int k = 0; k < game::Tutorial::kSteps; ++k) {
    SCOPED_TRACE(k);
    step(k);
    EXPECT_EQ(tutorial->count, k + 1);
    EXPECT_EQ(shownTips(), 0u);  // tip k is gone, the next one not yet up
    EXPECT_EQ(closing->activeSelf(), k + 1 == game::Tutorial::kSteps);
    world.seconds(0.95);
    EXPECT_EQ(shownTips(), 0u);
    EXPECT_FALSE(missionDone());
    world.seconds(0.1);
    if (k + 1 < game::Tutorial::kSteps) {
      EXPECT_EQ(shownTips(), 1u << (k + 1));
    }
  }
  EXPECT_TRUE(missionDone());
  EXPECT_EQ(shownTips(), 0u);
}

TEST_F(TutorialTest, AStepOutOfOrderOrRepeatedChangesNothing) {
  start(1);
  step(4);  // ShootFire before CharacterMove
  step(8);
  EXPECT_EQ(tutorial->count, 0);
  EXPECT_EQ(shownTips(), 1u);
  step(0);
  step(0);  // the second call finds step 1 reached
  EXPECT_EQ(tutorial->count, 1);
  world.seconds(1.1);
  EXPECT_EQ(shownTips(), 1u << 1);
  EXPECT_EQ(world.log().count("First Click1"), 2);  // logged on every call of CharacterMove
}

// Steps 4 and 8 were taken at the start: each completes the moment its turn comes, its tip never
// shows, and the next tip follows a second later.
TEST_F(TutorialTest, AStepTakenAheadCompletesWhenItsTurnComes) {
  start(1);
  step(4);
  step(8);
  for (int k = 0; k < 4; ++k) {
    step(k);
    world.seconds(1.05);
  }
  EXPECT_EQ(tutorial->count, 5);
  EXPECT_EQ(shownTips(), 0u);  // tip 4 never came up
  world.seconds(1.0);
  EXPECT_EQ(shownTips(), 1u << 5);
  for (int k = 5; k < 8; ++k) {
    step(k);
    world.seconds(1.05);
  }
  EXPECT_EQ(tutorial->count, 9);  // step 8 done at its turn
  EXPECT_TRUE(closing->activeSelf());
  EXPECT_FALSE(missionDone());
  world.seconds(1.05);
  EXPECT_TRUE(missionDone());
}

TEST_F(TutorialTest, AStepTakenDuringThePendingWaitCountsAndBothWaitsShowTheSameTip) {
  start(1);
  step(0);
  world.seconds(0.5);
  step(1);  // before tip 1 came up
  EXPECT_EQ(tutorial->count, 2);
  world.seconds(0.55);  // the first wait ends: it shows the tip of the step reached
  EXPECT_EQ(shownTips(), 1u << 2);
  world.seconds(0.5);  // the second wait shows the same tip again
  EXPECT_EQ(shownTips(), 1u << 2);
  EXPECT_EQ(tutorial->count, 2);
}

TEST_F(TutorialTest, OutsideLevelOneTheFirstTipStaysAndNoStepActs) {
  start(3);
  EXPECT_EQ(shownTips(), 1u);
  for (int k = 0; k < game::Tutorial::kSteps; ++k) step(k);
  world.seconds(2.0);
  EXPECT_EQ(tutorial->count, 0);
  EXPECT_EQ(shownTips(), 1u);
  EXPECT_TRUE(world.log().contains("First Click3"));
  EXPECT_FALSE(missionDone());
  EXPECT_FALSE(closing->activeSelf());
}

TEST_F(TutorialTest, WhilePausedNoTipComesUpAndTheWaitResumesAfterwards) {
  start(1);
  step(0);
  world.seconds(0.5);
  engine::Time::setTimeScale(0.0f);
  world.seconds(5.0);
  EXPECT_EQ(shownTips(), 0u);
  engine::Time::setTimeScale(1.0f);
  world.seconds(0.55);
  EXPECT_EQ(shownTips(), 1u << 1);
}

}  // namespace
