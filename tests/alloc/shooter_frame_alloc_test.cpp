// Steady frames of a fight allocate nothing: a player walking and firing an automatic weapon,
// and ten enemies hearing it, walking round a wall over their walk grid, looking and shooting
// back, with their clips playing. (The physics world counts its own blocks apart.)
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "kits/shooter/enemy_clips.h"
#include "kits/shooter/nav_grid.h"
#include "tests/alloc/alloc_counter.h"
#include "tests/support/shooter_world.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using testing_support::ShooterWorld;

TEST(ShooterFrameAllocations, AFightWithTenEnemiesAllocatesNothing) {
  ShooterWorld world;
  ShooterWorld::Player player;
  std::vector<shooter::EnemyAI*> enemies;
  world.scene([&] {
    GameObject& level = GameObject::create("LevelRoot");
    auto& grid = level.addComponent<shooter::NavGrid>();
    grid.resize(30, 30, 2.0f, {-30, 0, -30});
    for (int x = 0; x < 30; ++x)
      for (int z = 0; z < 30; ++z) grid.setWalkable({x, z}, !(z == 17 && x > 4 && x < 25));
    ShooterWorld::wall({0, 1.5f, 5}, {20, 1.5f, 1});
    player = ShooterWorld::player({0, 0, -10});
    player.shooting->gunshotHearing = 100.0f;
    player.pistol->automatic = true;
    player.pistol->fireRate = 8.0f;
    player.pistol->magazineSize = player.pistol->ammoInMagazine = 100000;
    for (int i = 0; i < 10; ++i) {
      shooter::EnemyAI& e = ShooterWorld::enemy({-18.0f + 4.0f * i, 0, 14}, 180);
      e.gameObject().setParent(&level);
      e.getComponent<shooter::EnemyHealth>()->hitPoints = 1e9f;  // the fight goes on
      e.memorySeconds = 1e9f;
      e.gunshotHearing = 1e9f;
      GameObject::create("Model", &e.gameObject());
      shooter::EnemyClips::addTo(e.gameObject().addComponent<engine::Animation>(), "Model");
      enemies.push_back(&e);
    }
  });
  world.key(KeyCode::F, true);  // firing from now on: every enemy hears it
  world.key(KeyCode::A, true);  // and walking sideways
  world.seconds(4.0);           // paths planned, buffers grown, the first shots exchanged
  player.character->hitPoints = 1e9f;

  int shotsBefore = 0;
  for (const shooter::EnemyAI* e : enemies) shotsBefore += e->shotsFired();
  const glm::vec3 firstAt = enemies.front()->transform().position();

  alloc::AllocationScope scope;
  world.seconds(4.0);
  EXPECT_EQ(scope.count(), 0u);

  // The frames measured were a fight: enemies walked and shot.
  int shotsAfter = 0;
  for (const shooter::EnemyAI* e : enemies) shotsAfter += e->shotsFired();
  EXPECT_GT(shotsAfter, shotsBefore);
  EXPECT_NE(enemies.front()->transform().position(), firstAt);
  int hunting = 0;
  for (const shooter::EnemyAI* e : enemies) hunting += e->noticed() ? 1 : 0;
  EXPECT_EQ(hunting, 10);
  EXPECT_GT(player.shooting->shotsFired(), 40);
}

}  // namespace
