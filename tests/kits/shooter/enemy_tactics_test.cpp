// How an enemy fights once it has noticed the player: it holds its fire for a flinch when hit,
// reloads after its magazine, goes to cover (a wall between it and the shooter) when hit, strafes
// while it shoots without leaving the grid, tells allies near it, searches where it last saw the
// player, and lobs a grenade at a player hiding out of its sight (heard where it goes off).
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/game_object.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/enemy_health.h"
#include "kits/shooter/nav_grid.h"
#include "kits/shooter/sight.h"
#include "tests/support/shooter_world.h"

using engine::GameObject;
using shooter::EnemyAI;
using testing_support::ShooterWorld;

namespace {

// Each test builds a small scene inside world.scene, tunes one EnemyAI so that chance and
// unrelated behaviour drop out, then runs game time and reads the enemy's counters, state and
// position. Tests that need walking put a NavGrid on a level object and parent the enemy to it;
// the grid and the physical wall are set up separately and have to cover the same ground. An
// ASSERT on sight or state usually comes before the behaviour under test, because the later checks
// mean nothing unless the enemy noticed the player first.
class EnemyTacticsTest : public ::testing::Test {
 protected:
  // A 12 x 12 grid of 2 m cells centred on the origin, all open but for `blocked`.
  shooter::NavGrid& openGrid(GameObject& level,
                             std::initializer_list<shooter::NavGrid::Cell> blocked) {
    auto& grid = level.addComponent<shooter::NavGrid>();
    grid.resize(12, 12, 2.0f, {-12, 0, -12});
    for (int x = 0; x < 12; ++x)
      for (int z = 0; z < 12; ++z) grid.setWalkable({x, z}, true);
    // Blocked cells are closed last, since the loop above would open them again. Cell x covers
    // world -12 + 2x to -10 + 2x, so cell 7 is x 2..4, and rows map to z in the same way.
    for (const auto& c : blocked) grid.setWalkable(c, false);
    return grid;
  }
  EnemyAI& enemyOn(GameObject& level, glm::vec3 at, float yaw) {
    EnemyAI& e = ShooterWorld::enemy(at, yaw);
    e.gameObject().setParent(&level);
    e.hitChance = 0.0f;  // the player stays alive
    return e;
  }

  ShooterWorld world;
  // These point into the scene built last, so a test that builds a second scene has to set them
  // again.
  ShooterWorld::Player player;
  EnemyAI* enemy = nullptr;
};

TEST_F(EnemyTacticsTest, AHitHoldsItsFireForAFlinchAndAMagazineEndsInAReload) {
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    enemy = &ShooterWorld::enemy({0, 0, 8}, 180);
    enemy->hitChance = 0.0f;
    enemy->fireInterval = 0.3f;
    enemy->flinchSeconds = 1.0f;
  });
  world.seconds(2.0);
  ASSERT_GE(enemy->shotsFired(), 2);
  shooter::Damage::apply(enemy->gameObject(), 5.0f);
  // Counted after the hit and before another frame runs, so any later shot is one fired during the
  // flinch.
  int shots = enemy->shotsFired();
  world.seconds(0.9);
  EXPECT_EQ(enemy->shotsFired(), shots) << "flinching";
  // 1.5 s after the hit the 1 s flinch has been over for 0.5 s, longer than the 0.3 s between
  // shots.
  world.seconds(0.6);
  EXPECT_GT(enemy->shotsFired(), shots) << "back to shooting";

  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    enemy = &ShooterWorld::enemy({0, 0, 8}, 180);
    enemy->hitChance = 0.0f;
    enemy->fireInterval = 0.3f;
    enemy->magazine = 3;
    enemy->reloadSeconds = 2.0f;
  });
  // Stops on the very frame of the third shot, so the waits below count from the start of the
  // reload: 1.8 s is still inside its 2 s, 2.3 s is past it. The limit of 600 frames keeps an
  // enemy that never fires from hanging the test.
  for (int i = 0; i < 600 && enemy->shotsFired() < 3; ++i) world.frame();
  ASSERT_EQ(enemy->shotsFired(), 3);
  EXPECT_TRUE(enemy->reloading());
  world.seconds(1.8);
  EXPECT_EQ(enemy->shotsFired(), 3) << "reloading";
  world.seconds(0.5);
  EXPECT_GT(enemy->shotsFired(), 3) << "a fresh magazine";
}

TEST_F(EnemyTacticsTest, AHitSendsItBehindAWallBetweenItAndTheShooter) {
  shooter::NavGrid* grid = nullptr;
  world.scene([&] {
    GameObject& level = GameObject::create("LevelRoot");
    // A short wall (cells x 7..8, row 9) a few steps to the enemy's east; world z 6..8.
    grid = &openGrid(level, {{7, 9}, {8, 9}});
    ShooterWorld::wall({4, 1.5f, 7}, {2, 1.5f, 1});
    player = ShooterWorld::player({4, 0, -8});
    enemy = &enemyOn(level, {0, 0, 9}, 180);
    // Certain to take cover, and for far longer than the five seconds this test runs, so it is
    // still there when its position is checked.
    enemy->coverChance = 1.0f;
    enemy->coverSeconds = 30.0f;
  });
  world.seconds(1.0);
  // The wall must not hide it from the start: the line from (0, 9) to the player at (4, -8) passes
  // z 8..6 at x below 1, while the wall begins at x 2.
  ASSERT_TRUE(enemy->seesTarget());
  shooter::Damage::apply(enemy->gameObject(), 5.0f);
  world.frame();
  ASSERT_TRUE(enemy->inCover());
  world.seconds(4.0);
  const glm::vec3 at = enemy->transform().position();
  EXPECT_TRUE(grid->walkable(grid->cellAt(at)));
  // From 1.5 m at the eye to 1.2 m on the enemy the line stays well below the wall's 3 m top, so
  // only standing behind the wall blocks it.
  const glm::vec3 eye = player.object->transform().position() + glm::vec3(0, 1.5f, 0);
  EXPECT_FALSE(
      shooter::Sight::clear(player.object, eye, at + glm::vec3(0, 1.2f, 0), enemy->gameObject()))
      << "the wall hides it from the shooter, at " << at.x << ", " << at.z;
}

TEST_F(EnemyTacticsTest, ItStrafesWhileItShootsAndStaysOnTheGrid) {
  shooter::NavGrid* grid = nullptr;
  world.scene([&] {
    GameObject& level = GameObject::create("LevelRoot");
    grid = &openGrid(level, {});
    player = ShooterWorld::player({0, 0, 0});
    enemy = &enemyOn(level, {0, 0, 8}, 180);
    enemy->strafeSpeed = 2.0f;
  });
  float minX = 0.0f, maxX = 0.0f;
  bool onGrid = true;
  // Checked on every frame of the eight seconds, as a step off the grid could be undone before the
  // end.
  for (int i = 0; i < 60 * 8; ++i) {
    world.frame();
    const glm::vec3 p = enemy->transform().position();
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    onGrid = onGrid && grid->walkable(grid->cellAt(p));
  }
  EXPECT_EQ(enemy->state(), EnemyAI::State::Attack);
  EXPECT_GT(enemy->shotsFired(), 3);
  // The whole spread is measured, because strafing both ways may end where it began.
  EXPECT_GT(maxX - minX, 1.0f) << "it moved from side to side";
  EXPECT_TRUE(onGrid);
}

TEST_F(EnemyTacticsTest, NoticingThePlayerAlertsAlliesWithinItsShout) {
  EnemyAI* near = nullptr;
  EnemyAI* far = nullptr;
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    enemy = &ShooterWorld::enemy({0, 0, 10}, 180);
    enemy->alertRadius = 10.0f;
    near = &ShooterWorld::enemy({6, 0, 14}, 0);  // its back turned, 7 m from the one who sees
    // About 23 m from the one who sees, well outside the 10 m shout. Yaw 0 faces it away from the
    // player too, so neither ally can notice by its own sight.
    far = &ShooterWorld::enemy({-20, 0, 22}, 0);
    near->hitChance = far->hitChance = enemy->hitChance = 0.0f;
  });
  world.seconds(0.5);
  ASSERT_TRUE(enemy->seesTarget());
  EXPECT_TRUE(near->noticed());
  EXPECT_FALSE(far->noticed());
}

TEST_F(EnemyTacticsTest, ItSearchesWhereItLastSawThePlayer) {
  world.scene([&] {
    GameObject& level = GameObject::create("LevelRoot");
    openGrid(level, {{6, 6}, {7, 6}, {8, 6}});  // a wall at world z 0..2, x 0..6
    ShooterWorld::wall({3, 1.5f, 1}, {3, 1.5f, 1});
    player = ShooterWorld::player({-3, 0, -1});
    enemy = &enemyOn(level, {-3, 0, 9}, 180);
    // Memory outlasts the search, and the stop distance lies well inside the 2.5 m allowed at the
    // end.
    enemy->memorySeconds = 20.0f;
    enemy->stopDistance = 1.0f;
  });
  world.seconds(0.5);
  ASSERT_TRUE(enemy->seesTarget());
  // Out of its sight behind the wall, and away from where it was seen.
  player.object->transform().setPosition({4, 0, -2});
  world.seconds(0.5);
  ASSERT_FALSE(enemy->seesTarget());
  world.seconds(6.0);
  const glm::vec3 at = enemy->transform().position();
  // Measured to where the player was seen, not to where it is now, about 7 m away. An enemy that
  // stood still would be 10 m off, so both standing and following the real player fail.
  EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(-3, -1)), 2.5f)
      << "it walked to the last known position, now at " << at.x << ", " << at.z;
}

TEST_F(EnemyTacticsTest, AGrenadeFindsAPlayerHidingBehindCover) {
  engine::installAudio(world.engine());
  const engine::AudioClipPtr boom = std::make_shared<const engine::AudioClip>(
      engine::AudioClip::synthesized("test_enemy_blast", 0.2f, {}));
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    enemy = &ShooterWorld::enemy({0, 0, 10}, 180);
    enemy->hitChance = 0.0f;
    // A throw is certain whenever one is due, and one falls due often enough to fit in the wait
    // below.
    enemy->grenadeChance = 1.0f;
    enemy->grenadeInterval = 0.5f;
    enemy->grenadeDamage = 30.0f;
    enemy->grenadeClip = boom;
    // Waist-high cover just in front of the player: crouched, it is out of the enemy's sight.
    ShooterWorld::wall({0, 0.55f, 1.2f}, {0.8f, 0.55f, 0.4f});
  });
  world.seconds(1.0);
  ASSERT_TRUE(enemy->seesTarget());
  // The cover's top is at 1.1 m, so the player has to stay down after the tap for the enemy to
  // lose sight of it.
  world.tapKey(engine::KeyCode::C);
  world.seconds(0.5);
  ASSERT_FALSE(enemy->seesTarget());
  world.seconds(3.0);
  EXPECT_GE(enemy->grenadesThrown(), 1);
  // With a hit chance of 0 the bullets do no harm, so lost hit points come from the grenade.
  EXPECT_LT(player.character->hitPoints, 100.0f);
  // The cast is to a reference, so another back end throws std::bad_cast and fails the test rather
  // than giving a null pointer.
  const auto& heard =
      dynamic_cast<engine::SilentBackend&>(world.engine().system<engine::AudioSystem>()->backend());
  EXPECT_GE(heard.timesPlayed("test_enemy_blast"), 1) << "the blast is heard";
}

}  // namespace

TEST_F(EnemyTacticsTest, ItsShotsAreHeardFainterFromFurtherAway) {
  engine::AudioClip::Synth bang;
  bang.waveform = engine::AudioClip::Waveform::Noise;
  const engine::AudioClipPtr clip = engine::AudioClips::synthesize("test_enemy_shot", 0.1f, bang);
  float heard[3] = {};
  const float distances[3] = {5.0f, 30.0f, 50.0f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(distances[i]);
    world.scene([&] {
      player = ShooterWorld::player({0, 0, 0});
      enemy = &ShooterWorld::enemy({0, 0, distances[i]}, 180);
      enemy->hitChance = 0.0f;
      // Both ranges exceed the longest distance, 50 m, so the enemy fires in each case and a
      // volume of 0 means unheard, not unfired.
      enemy->sightRange = enemy->attackRange = 60.0f;
      enemy->shotClip = clip;
    });
    world.seconds(3.0);
    ASSERT_GE(enemy->shotsFired(), 1);
    heard[i] = enemy->lastShotVolume();
    const auto* source = enemy->getComponent<engine::AudioSource>();
    // A shot too far off to hear need not have a source, so the source is checked only for an
    // audible one.
    if (heard[i] > 0.0f) {
      ASSERT_NE(source, nullptr);
      EXPECT_FLOAT_EQ(source->volume(), heard[i]);
    }
  }
  EXPECT_GT(heard[0], heard[1]);
  EXPECT_GT(heard[1], 0.0f);
  EXPECT_EQ(heard[2], 0.0f) << "beyond its hearing";
}
