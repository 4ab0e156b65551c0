// Steady frames of the real play scene allocate nothing on any thread: a shipped level with its
// player, controls, enemies and objectives, first standing idle after the briefing, then walking
// and firing while enemies hunt the player and shoot at it. Counted are every malloc-family call
// of the process (the store's and the mixer's threads, Bullet, SQLite) and Bullet's allocator;
// a failing count prints the call stacks of the first allocations.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "game/play/tags.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/sight.h"
#include "tests/alloc/alloc_counter.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;

// Warehouse Sweep: four enemies in rooms of their own.
constexpr int kLevel = 2;

int shotsFired() {
  std::vector<GameObject*> enemies;
  GameObject::findGameObjectsWithTag(game::kEnemyTag, enemies);
  int shots = 0;
  for (GameObject* e : enemies)
    if (const auto* ai = e->getComponent<shooter::EnemyAI>()) shots += ai->shotsFired();
  return shots;
}

// Counts the allocations of `seconds` of play and checks there were none.
void expectNoAllocations(testing_support::GamePlayWorld& world, double seconds, const char* what) {
  const std::uint64_t bullet = engine::PhysicsWorld::bulletAllocations();
  alloc::ProcessAllocations all;
  world.seconds(seconds);
  const std::uint64_t count = all.count();
  EXPECT_EQ(count, 0u) << what << ": allocations on some thread of the game\n" << all.where();
  EXPECT_EQ(engine::PhysicsWorld::bulletAllocations() - bullet, 0u) << what << ": Bullet allocated";
}

TEST(RealPlayAllocations, IdleAndFightingFramesAllocateNothingOnAnyThread) {
  if (!alloc::countsMalloc()) GTEST_SKIP() << "the sanitizer's runtime owns malloc";
  testing_support::GamePlayWorld world;
  world.play(kLevel);
  world.seconds(0.5);
  ASSERT_TRUE(world.tap("btnCloseBriefing"));
  world.seconds(2.0);  // the scene settles: every text at its length, every pool at its size
  expectNoAllocations(world, 2.0, "idle");

  // Stand the player in the open a few metres from an enemy, where it is seen at once.
  GameObject* player = GameObject::findWithTag(game::kPlayerTag);
  ASSERT_NE(player, nullptr);
  auto* character = player->getComponent<shooter::PlayerBody>();
  ASSERT_NE(character, nullptr);
  std::vector<GameObject*> enemies;
  GameObject::findGameObjectsWithTag(game::kEnemyTag, enemies);
  bool placed = false;
  for (GameObject* e : enemies) {
    const glm::vec3 at = e->transform().position();
    for (glm::vec3 step :
         {glm::vec3(5, 0, 0), glm::vec3(-5, 0, 0), glm::vec3(0, 0, 5), glm::vec3(0, 0, -5)}) {
      const glm::vec3 spot = at + step;
      if (!shooter::Sight::clear(nullptr, spot + glm::vec3(0, 1.5f, 0), at + glm::vec3(0, 1.2f, 0),
                                 *e))
        continue;
      world.putPlayerAt(spot);
      placed = true;
      break;
    }
    if (placed) break;
  }
  ASSERT_TRUE(placed) << "no open spot near an enemy";
  // Walking and firing the whole time; hard to kill, so the fight lasts.
  engine::InputSystem& input = *engine::InputSystem::active();
  input.queueKey(engine::KeyCode::W, true);
  input.queueKey(engine::KeyCode::F, true);
  character->hitPoints = 1.0e6f;
  world.seconds(3.0);  // noticed, reaction time, the first shots; pools of shots and effects fill
  const int before = shotsFired();
  ASSERT_GT(before, 0) << "no enemy shot at the player";
  expectNoAllocations(world, 3.0, "fighting");
  EXPECT_GT(shotsFired(), before) << "the enemies stopped shooting in the measured frames";
  EXPECT_FALSE(character->isDead());
}

TEST(RealPlayAllocations, AGamepadsFramesAllocateNothing) {
  if (!alloc::countsMalloc()) GTEST_SKIP() << "the sanitizer's runtime owns malloc";
  testing_support::GamePlayWorld world;
  world.play(kLevel);
  engine::InputSystem& input = *engine::InputSystem::active();
  input.setPadConnected(true);
  world.seconds(0.5);
  // The briefing's focus closes it with A; then the d-pad calls up the HUD's focus.
  input.queuePadButton(engine::PadButton::A, true);
  world.seconds(0.1);
  input.queuePadButton(engine::PadButton::A, false);
  world.seconds(0.5);
  ASSERT_EQ(world.find("panelMission"), nullptr) << "A did not close the briefing";
  input.queuePadButton(engine::PadButton::DPadUp, true);
  world.seconds(2.0);
  expectNoAllocations(world, 1.0, "the HUD's focus shown");

  GameObject* player = GameObject::findWithTag(game::kPlayerTag);
  ASSERT_NE(player, nullptr);
  player->getComponent<shooter::PlayerBody>()->hitPoints = 1.0e6f;
  input.queuePadAxis(engine::PadAxis::LeftY, 1.0f);
  input.queuePadAxis(engine::PadAxis::RightX, 0.5f);
  input.queuePadAxis(engine::PadAxis::RightTrigger, 1.0f);
  world.seconds(2.0);  // the focus put away, the pools of shots and effects filled
  expectNoAllocations(world, 2.0, "walking, looking and firing with the pad");
}

}  // namespace
