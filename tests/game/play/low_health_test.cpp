// The player's low-health check: at or below 1.0 hit points (not 0) the level is lost, asked for
// every frame while it holds and acted on once; anything above, and not-a-number, plays on.
#include "game/play/player_character.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/store/preference_store.h"
#include "game/play/game_manager.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;

class LowHealthTest : public ::testing::Test {
 protected:
  // Hit points are set while the scene is being built, before its first frame. Each call replaces
  // `player`, so a pointer kept from an earlier build must not be used.
  void build(float hitPoints) {
    world.loadScene("Play", [&] {
      GameObject::create("GameManager").addComponent<game::GameManager>();
      player = &GameObject::create("Player").addComponent<game::PlayerCharacter>();
      player->hitPoints = hitPoints;
    });
  }
  // Declared before `world` so that it is destroyed after it.
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  testing_support::TestWorld world;
  game::PlayerCharacter* player = nullptr;
};

TEST_F(LowHealthTest, HitPointsAtOrBelowOneLoseTheLevel) {
  struct Case {
    float hitPoints;
    bool lost;
  };
  // Every ordered comparison with not-a-number is false, so it never counts as at or below 1.
  const Case cases[] = {{1.0f, true},
                        {1.01f, false},
                        {0.5f, true},
                        {0.0f, true},
                        {-20.0f, true},
                        {100.0f, false},
                        {std::numeric_limits<float>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hitPoints);
    // The log carries over between cases; without this the 0.5 case would count two lines, its own
    // and that of 1.0.
    world.log().clear();
    build(c.hitPoints);
    // The condition holds through all 30 frames, yet one log line is expected.
    world.frames(30);
    EXPECT_EQ(game::GameManager::instance->over(), c.lost);
    EXPECT_EQ(world.log().count("Game Over Velmora"), c.lost ? 1 : 0);
  }
}

TEST_F(LowHealthTest, DamageDownToOneHitPointLosesInTheNextFrame) {
  build(100.0f);
  world.frame();
  player->applyDamage(98.98f);  // about 1.02 left
  world.frames(5);
  EXPECT_FALSE(game::GameManager::instance->over());
  // About 1.02 less 0.05 leaves 0.97, which crosses the limit.
  player->applyDamage(0.05f);
  world.frame();
  EXPECT_TRUE(game::GameManager::instance->over());
}

}  // namespace
