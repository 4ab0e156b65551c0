// Enemies that fight back: they notice the player in sight and range (not through a wall, not
// behind them unless close enough to hear), walk after it over the level's grid, shoot with
// their hit chance, and once dead stand still, keep their tag while the death plays and are then
// taken away. The damage component is left switched on for a game's death hook.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/render/particles.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/enemy_clips.h"
#include "kits/shooter/nav_grid.h"
#include "tests/support/shooter_world.h"

using engine::GameObject;
using shooter::EnemyAI;
using testing_support::ShooterWorld;

namespace {

class EnemyAiTest : public ::testing::Test {
 protected:
  ShooterWorld world;
  ShooterWorld::Player player;
  EnemyAI* enemy = nullptr;
};

TEST_F(EnemyAiTest, NoticesThePlayerOnlyInSightAndRange) {
  enum class Cover { None, Wall, Crate };
  struct Case {
    const char* name;
    glm::vec3 enemyAt;
    float enemyYaw;  // 0 looks along +Z, 180 towards the player at the origin
    Cover cover;
    bool crouched;
    bool notices;
  };
  for (const Case& c : {
           Case{"in front, in range", {0, 0, 12}, 180, Cover::None, false, true},
           Case{"behind a wall", {0, 0, 12}, 180, Cover::Wall, false, false},
           Case{"beyond sight range", {0, 0, 30}, 180, Cover::None, false, false},
           Case{"its back turned", {0, 0, 12}, 0, Cover::None, false, false},
           Case{"its back turned, close enough to hear", {0, 0, 4}, 0, Cover::None, false, true},
           Case{"standing behind a waist-high crate", {0, 0, 12}, 180, Cover::Crate, false, true},
           Case{"crouched behind a waist-high crate", {0, 0, 12}, 180, Cover::Crate, true, false},
           Case{"crouched in the open", {0, 0, 12}, 180, Cover::None, true, true},
       }) {
    SCOPED_TRACE(c.name);
    world.scene([&] {
      player = ShooterWorld::player({0, 0, 0});
      enemy = &ShooterWorld::enemy(c.enemyAt, c.enemyYaw);
      if (c.cover == Cover::Wall) ShooterWorld::wall({0, 1.5f, 6}, {4, 1.5f, 0.25f});
      // The level's crates: 1.1 high, here a step in front of the player.
      if (c.cover == Cover::Crate) ShooterWorld::wall({0, 0.55f, 1.2f}, {0.8f, 0.55f, 0.4f});
    });
    if (c.crouched) world.tapKey(engine::KeyCode::C);
    ASSERT_EQ(player.character->crouching(), c.crouched);
    world.seconds(0.5);
    EXPECT_EQ(enemy->noticed(), c.notices);
    EXPECT_EQ(enemy->seesTarget(), c.notices);
  }
}

TEST_F(EnemyAiTest, AShotGivesTheShooterAwayToThoseNearEnoughToHearIt) {
  EnemyAI* far = nullptr;
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0}, -90);  // it fires away from both
    // Both with their backs turned, beyond the range at which they hear footsteps.
    enemy = &ShooterWorld::enemy({0, 0, 12}, 0);
    far = &ShooterWorld::enemy({0, 0, -30}, 180);
  });
  world.seconds(0.5);
  ASSERT_FALSE(enemy->noticed());
  world.tapKey(engine::KeyCode::F);
  EXPECT_FLOAT_EQ(enemy->getComponent<shooter::EnemyHealth>()->hitPoints, 100.0f);
  EXPECT_TRUE(enemy->noticed());
  EXPECT_FALSE(far->noticed()) << "beyond a gunshot's hearing";
  world.seconds(2.0);
  EXPECT_EQ(enemy->state(), EnemyAI::State::Attack) << "it turned round to the shooter";
}

TEST_F(EnemyAiTest, ShootsWithItsHitChance) {
  struct Case {
    float chance;
    bool hits;
  };
  for (const Case& c : {Case{1.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.chance);
    world.scene([&] {
      player = ShooterWorld::player({0, 0, 0});
      enemy = &ShooterWorld::enemy({0, 0, 8}, 180);
      enemy->hitChance = c.chance;
      enemy->damage = 5.0f;
    });
    world.seconds(4.0);
    EXPECT_EQ(enemy->state(), EnemyAI::State::Attack);
    ASSERT_GE(enemy->shotsFired(), 2);
    EXPECT_EQ(enemy->shotsHit(), c.hits ? enemy->shotsFired() : 0);
    EXPECT_FLOAT_EQ(player.character->hitPoints, 100.0f - 5.0f * enemy->shotsHit());
  }
  // Crouched, only a share of the shots that would hit still do.
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    enemy = &ShooterWorld::enemy({0, 0, 8}, 180);
    enemy->hitChance = 1.0f;
    enemy->crouchedHitShare = 0.0f;
  });
  world.tapKey(engine::KeyCode::C);
  world.seconds(4.0);
  ASSERT_GE(enemy->shotsFired(), 2);
  EXPECT_EQ(enemy->shotsHit(), 0);
  // The chance falls with distance, to half at the edge of the attack range.
  EnemyAI ai;
  ai.hitChance = 0.6f;
  EXPECT_FLOAT_EQ(ai.chanceAt(0.0f), 0.6f);
  EXPECT_FLOAT_EQ(ai.chanceAt(ai.attackRange), 0.3f);
  EXPECT_GT(ai.chanceAt(4.0f), ai.chanceAt(8.0f));
}

// A shot's tracer ends where the shot did: on the player's body when it hits; a miss passes
// beside the player and flies on to the wall or floor it meets, or to the end of its range.
TEST_F(EnemyAiTest, AShotsTracerEndsWhereItsLineEnded) {
  enum class Behind { Nothing, Wall, Floor };
  struct Case {
    const char* name;
    float hitChance;
    Behind behind;
  };
  for (const Case& c : {Case{"a hit", 1.0f, Behind::Nothing}, Case{"a miss", 0.0f, Behind::Nothing},
                        Case{"a miss into a wall", 0.0f, Behind::Wall},
                        Case{"a miss from above into the floor", 0.0f, Behind::Floor}}) {
    SCOPED_TRACE(c.name);
    engine::Particles::instance().clear();
    const float standsOn = c.behind == Behind::Floor ? 4.0f : 0.0f;
    world.scene([&] {
      player = ShooterWorld::player({0, 0, 0});
      if (c.behind == Behind::Wall) ShooterWorld::wall({0, 1.5f, -6}, {4, 1.5f, 0.25f});
      // A tower the enemy stands on, shooting down at the player.
      if (c.behind == Behind::Floor) ShooterWorld::wall({0, 2, 10}, {1, 2, 1});
      enemy = &ShooterWorld::enemy({0, standsOn, 10}, 180);
      enemy->hitChance = c.hitChance;
    });
    for (int i = 0; i < 600 && enemy->shotsFired() == 0; ++i) world.frame();
    ASSERT_EQ(enemy->shotsFired(), 1);
    const glm::vec3 end = enemy->lastShotEnd();
    // The one tracer streak drawn, flying from the muzzle to that end.
    int tracers = 0;
    glm::vec3 muzzle{0.0f};
    for (const engine::Particle& p : engine::Particles::instance().particles()) {
      if (!(p.life > 0.0f && p.stretch > 1.0f)) continue;
      ++tracers;
      muzzle = p.position;
      const float speed = glm::length(p.velocity);
      const glm::vec3 drawnTo = p.position + p.velocity / speed * (p.life * speed + 1.5f);
      EXPECT_LT(glm::distance(drawnTo, end), 0.05f);
    }
    EXPECT_EQ(tracers, 1);
    const glm::vec3 aim{0.0f, enemy->aimHeightOn(*player.object), 0.0f};
    switch (c.hitChance > 0.0f ? Behind::Nothing : c.behind) {
      case Behind::Nothing:
        if (c.hitChance > 0.0f) {
          EXPECT_LT(glm::distance(end, aim), 0.01f) << "on the player's chest";
        } else {
          EXPECT_LT(end.z, -30.0f) << "far past the player";
          EXPECT_NEAR(glm::length(end - muzzle), enemy->shotRange, 0.05f);
        }
        break;
      case Behind::Wall:
        EXPECT_NEAR(end.z, -5.75f, 0.02f) << "on the wall's face";
        break;
      case Behind::Floor:
        EXPECT_NEAR(end.y, 0.0f, 0.02f) << "on the floor";
        EXPECT_LT(end.z, 0.0f) << "behind the player";
        break;
    }
    if (c.hitChance == 0.0f) {
      // It passed beside the player's head, clear of its body.
      EXPECT_GT(std::abs(end.x), 0.5f);
      EXPECT_FLOAT_EQ(player.character->hitPoints, 100.0f);
    }
  }
}

TEST_F(EnemyAiTest, WalksIntoRangeThenStopsToShoot) {
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    enemy = &ShooterWorld::enemy({0, 0, 22}, 180);  // seen, but out of range
  });
  world.seconds(0.5);
  EXPECT_EQ(enemy->state(), EnemyAI::State::Chase);
  world.seconds(4.0);
  EXPECT_EQ(enemy->state(), EnemyAI::State::Attack);
  const float z = enemy->transform().position().z;
  EXPECT_LE(z, enemy->attackRange + 0.1f);
  EXPECT_GT(z, enemy->attackRange - 1.0f) << "it stops as soon as it is in range";
}

TEST_F(EnemyAiTest, ChasesAroundAWallOverTheGrid) {
  // A 12 x 12 grid of 2 m cells; a wall across the middle with a gap at its east end.
  shooter::NavGrid* grid = nullptr;
  world.scene([&] {
    GameObject& level = GameObject::create("LevelRoot");
    grid = &level.addComponent<shooter::NavGrid>();
    grid->resize(12, 12, 2.0f, {-12, 0, -12});
    for (int x = 0; x < 12; ++x)
      for (int z = 0; z < 12; ++z) grid->setWalkable({x, z}, !(z == 6 && x < 10));
    ShooterWorld::wall({-2, 1.5f, 1}, {10, 1.5f, 1});  // cells x 0..9 of row 6
    player = ShooterWorld::player({-4, 0, -6});
    GameObject& e = GameObject::create("EnemyHolder", &level);
    enemy = &ShooterWorld::enemy({-4, 0, 8}, 180);
    enemy->gameObject().setParent(&e);
    enemy->memorySeconds = 30.0f;  // long enough to walk all the way round
  });
  world.frame();
  // Shot from behind the wall (a sound it follows): it knows where the player is.
  shooter::Damage::apply(enemy->gameObject(), 10.0f);
  bool stayedOnTheGrid = true;
  for (int i = 0; i < 60 * 12 && enemy->state() != EnemyAI::State::Attack; ++i) {
    world.frame();
    stayedOnTheGrid =
        stayedOnTheGrid && grid->walkable(grid->cellAt(enemy->transform().position()));
  }
  EXPECT_TRUE(stayedOnTheGrid);
  EXPECT_EQ(enemy->state(), EnemyAI::State::Attack);
  EXPECT_TRUE(enemy->seesTarget());
  EXPECT_LT(enemy->transform().position().z, 2.0f) << "it came round the wall";
}

TEST_F(EnemyAiTest, ChasesUpTheStairsToARaisedFloorAndNeverOffItsLedge) {
  // A 12 x 12 grid of 2 m cells; the north third (z cells 8 and up) is a floor 2 m up, its
  // edge a ledge everywhere but at the east end, where four half-metre steps climb to it.
  shooter::NavGrid* grid = nullptr;
  world.scene([&] {
    GameObject& level = GameObject::create("LevelRoot");
    grid = &level.addComponent<shooter::NavGrid>();
    grid->resize(12, 12, 2.0f, {-12, 0, -12});
    for (int x = 0; x < 12; ++x)
      for (int z = 0; z < 12; ++z) {
        const bool stairs = x >= 10 && z >= 4 && z < 8;
        const float y = z >= 8 ? 2.0f : (stairs ? 0.5f * float(z - 3) : 0.0f);
        grid->addSurface({x, z}, shooter::WalkSurface::flat(y));
      }
    ShooterWorld::wall({0, 1, 8}, {12, 1, 4});  // the raised floor the player stands on
    player = ShooterWorld::player({-8, 2, 8});
    GameObject& e = GameObject::create("EnemyHolder", &level);
    enemy = &ShooterWorld::enemy({-8, 0, -8}, 0);
    enemy->gameObject().setParent(&e);
    enemy->attackRange = 4.0f;  // it must come up to fight
    enemy->memorySeconds = 30.0f;
  });
  world.frame();
  shooter::Damage::apply(enemy->gameObject(), 10.0f);
  float lowestBelowTheLedge = 0.0f;  // how high it ever was while under the platform's edge
  bool climbedTheStairs = false;
  for (int i = 0; i < 60 * 15 && enemy->state() != EnemyAI::State::Attack; ++i) {
    world.frame();
    const glm::vec3 at = enemy->transform().position();
    const shooter::NavGrid::Cell c = grid->cellAt(at);
    if (c.x < 10 && c.z < 8) lowestBelowTheLedge = std::max(lowestBelowTheLedge, at.y);
    if (c.x >= 10 && c.z == 6 && at.y > 1.0f) climbedTheStairs = true;
  }
  EXPECT_EQ(enemy->state(), EnemyAI::State::Attack);
  EXPECT_TRUE(climbedTheStairs) << "it came up by the steps";
  EXPECT_FLOAT_EQ(lowestBelowTheLedge, 0.0f) << "it kept to the ground below the ledge";
  EXPECT_NEAR(enemy->transform().position().y, 2.0f, 1e-3f) << "it stands on the raised floor";
}

TEST_F(EnemyAiTest, ADeadEnemyStopsKeepsItsTagWhileItFallsThenIsTakenAway) {
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    enemy = &ShooterWorld::enemy({0, 0, 8}, 180);
    GameObject::create("Model", &enemy->gameObject());
    auto& anim = enemy->gameObject().addComponent<engine::Animation>();
    shooter::EnemyClips::addTo(anim, "Model");
  });
  world.seconds(1.0);
  auto* damage = enemy->getComponent<shooter::EnemyHealth>();
  damage->applyDamage(200.0f);
  world.frame();
  EXPECT_EQ(enemy->state(), EnemyAI::State::Dead);
  EXPECT_TRUE(enemy->getComponent<engine::Animation>()->isPlaying("death"));
  const int shots = enemy->shotsFired();
  const glm::vec3 at = enemy->transform().position();
  world.seconds(enemy->corpseSeconds - 0.2);
  EXPECT_EQ(enemy->shotsFired(), shots);
  EXPECT_EQ(enemy->transform().position(), at);
  EXPECT_EQ(GameObject::countWithTag("Flesh"), 1u) << "still counted while the death plays";
  EXPECT_TRUE(damage->enabled()) << "left on for a game's death hook";
  world.seconds(0.4);
  EXPECT_EQ(GameObject::countWithTag("Flesh"), 0u);
  EXPECT_FALSE(enemy->gameObject().activeSelf());
}

TEST_F(EnemyAiTest, ADeadPlayerIsLeftAlone) {
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    enemy = &ShooterWorld::enemy({0, 0, 8}, 180);
  });
  world.seconds(1.0);
  player.character->applyDamage(500.0f);
  world.frame();
  const int shots = enemy->shotsFired();
  world.seconds(3.0);
  EXPECT_EQ(enemy->shotsFired(), shots);
  EXPECT_EQ(enemy->state(), EnemyAI::State::Idle);
}

}  // namespace
