// Timers: the countdown shows its seconds on its own display and the board's three time
// displays; from 120 it shows 119 after one second of game time, is lost in the frame that first
// shows -1 (121 s after the start) and then stops counting; it stands still while paused.
#include "game/play/timers.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/store/preference_store.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/play/statistics.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;
using engine::Text;

class TimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.loadScene("Play", [&] {
      GameObject::create("GameManager").addComponent<game::GameManager>();
      board = &GameObject::create("Statistics").addComponent<game::Statistics>();
      for (auto* t : {&board->TimeLeft, &board->TimeLeft1, &board->TimeLeft2})
        *t = &GameObject::create("time").addComponent<Text>();
      timer = &GameObject::create("Timers").addComponent<game::Timers>();
      timer->Timess = &GameObject::create("Timess").addComponent<Text>();
    });
    world.frame();  // the scene's start: the count begins
  }
  void expectShown(const std::string& text) {
    EXPECT_EQ(timer->Timess->text(), text);
    for (const Text* t : {board->TimeLeft.get(), board->TimeLeft1.get(), board->TimeLeft2.get()})
      EXPECT_EQ(t->text(), text);
  }
  bool over() { return game::GameManager::instance->over(); }

  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  testing_support::TestWorld world;
  game::Statistics* board = nullptr;
  game::Timers* timer = nullptr;
};

TEST_F(TimersTest, CountsDownFrom120AndIsLostInTheFrameThatFirstShowsMinusOne) {
  expectShown("120");
  world.seconds(0.98);
  expectShown("120");
  world.seconds(0.05);
  expectShown("119");

  world.seconds(120.0 - 1.03 + 0.95);  // just short of 121 s
  expectShown("0");
  EXPECT_FALSE(over());
  while (timer->Timess->text() != "-1" && engine::Time::time() < 122.0f) {
    EXPECT_FALSE(over());
    world.frame();
  }
  expectShown("-1");
  EXPECT_TRUE(over());
  EXPECT_NEAR(engine::Time::time(), 121.0f, 0.05f);

  world.seconds(5.0);  // stopped: no further seconds are taken
  EXPECT_EQ(timer->timess, -1);
  EXPECT_EQ(world.log().count("Game Over Velmora"), 1);
}

TEST_F(TimersTest, StandsStillWhileGameTimeIsFrozen) {
  world.seconds(10.5);
  expectShown("110");
  engine::Time::setTimeScale(0.0f);
  world.seconds(30.0);
  expectShown("110");
  engine::Time::setTimeScale(1.0f);
  world.seconds(1.0);
  expectShown("109");
}

// The clock stops when the level ends: the panels keep the time it was won with, no second is
// taken after, and the level is not lost when that time would have run out.
TEST_F(TimersTest, StopsWhenTheLevelIsWon) {
  world.seconds(10.5);
  game::GameManager::instance->LevelComplete();
  world.frame();
  expectShown("110");
  world.seconds(130.0);
  expectShown("110");
  EXPECT_EQ(timer->timess, 110);
  EXPECT_FALSE(over());
  EXPECT_EQ(world.log().count("Game Over Velmora"), 0);
}

}  // namespace
