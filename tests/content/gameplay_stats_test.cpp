// Coins, kills and statistics in the real play scene: what the builder wires (the board's three
// copies, the in-play coin display, every enemy's death hook and templates, coins and countdown
// from the level file), a kill through the shooter kit's damage, a coin picked up after it, a
// pickup that only the player can take, and a seeded run that repeats exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/play/enemy_damage.h"
#include "game/play/enemy_left.h"
#include "game/play/pickup_score.h"
#include "game/play/score_script.h"
#include "game/play/statistics.h"
#include "game/play/tags.h"
#include "game/play/timers.h"
#include "game/progress/keys.h"
#include "kits/shooter/damage.h"
#include "tests/content/gameplay_play2_levels.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using engine::Text;
using testing_support::GamePlayWorld;
namespace lv = play2_levels;

std::vector<GameObject*> shownWithName(std::string_view name) {
  std::vector<GameObject*> out;
  engine::Engine::current().forEachObject([&](GameObject& g) {
    if (g.name() == name && g.activeInHierarchy()) out.push_back(&g);
  });
  return out;
}

int balance() {
  return engine::Prefs::get(game::kScore);
}

struct StatsSceneTest : ::testing::Test {
  GamePlayWorld world;
  int levels = world.useLevels(lv::kLevels);

  game::Statistics& board() { return *game::Statistics::instance; }
  std::vector<GameObject*> enemies() {
    std::vector<GameObject*> out;
    engine::GameObject::findGameObjectsWithTag(game::kEnemyTag, out);
    return out;
  }
  const std::string& value(std::string_view panel, std::string_view row) {
    GameObject* panelObject = nullptr;
    world.engine().forEachObject([&](GameObject& g) {
      if (g.name() == panel) panelObject = &g;
    });
    GameObject* v = panelObject->child("Statistics/" + std::string(row) + "/Value");
    return v->getComponent<Text>()->text();
  }
};

TEST_F(StatsSceneTest, TheBuilderWiresTheBoardTheCoinDisplayAndEveryEnemy) {
  world.play(lv::Range);
  game::Statistics& s = board();
  const std::pair<const engine::Ref<Text>*, std::string_view> copies[] = {
      {&s.scores, "pnGamePlay"},
      {&s.scores1, "pnLevelComplete"},
      {&s.scores2, "pnGameOver"},
      {&s.KilledEnemies, "pnGamePlay"},
      {&s.KilledEnemies1, "pnLevelComplete"},
      {&s.KilledEnemies2, "pnGameOver"},
      {&s.LevelScore, "pnGamePlay"},
      {&s.LevelScore1, "pnLevelComplete"},
      {&s.LevelScore2, "pnGameOver"},
      {&s.TimeLeft, "pnGamePlay"},
      {&s.TimeLeft1, "pnLevelComplete"},
      {&s.TimeLeft2, "pnGameOver"}};
  for (const auto& [ref, panel] : copies) {
    ASSERT_TRUE(*ref);
    EXPECT_EQ((*ref)->gameObject().root().name(), "GamePlayCanvas");
    const GameObject* p = &(*ref)->gameObject();
    while (p && p->name() != panel) p = p->parent();
    EXPECT_NE(p, nullptr) << (*ref)->gameObject().path() << " is not on " << panel;
  }
  EXPECT_EQ(s.Scores1(), s.scores1.get());

  auto& coins = *game::ScoreScript::instance;
  EXPECT_EQ(coins.scoreobjects.size(), 4u);
  const std::vector<GameObject*> foes = enemies();
  ASSERT_EQ(foes.size(), 2u);
  for (GameObject* e : foes) {
    auto* hook = e->getComponent<game::EnemyDamage>();
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->Enemy.get(), e);
    EXPECT_EQ(hook->textScore->gameObject().name(), "textScore");
    EXPECT_EQ(hook->textScore->gameObject().parent()->name(), "pnGamePlay");
    ASSERT_TRUE(hook->fXSmoke);
    ASSERT_TRUE(hook->PickupGun);
    // Copies come out as their originals are: the templates must be active.
    EXPECT_TRUE(hook->fXSmoke->activeInHierarchy());
    EXPECT_TRUE(hook->PickupGun->activeInHierarchy());
    EXPECT_EQ(hook->scoreobjects, coins.scoreobjects);
  }
  EXPECT_EQ(shownWithName("Coin").size(), 2u);
  EXPECT_EQ(shownWithName("Weapon").size(), 1u);
  auto* timer = engine::findObjectOfType<game::Timers>();
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->timess, 120);
  EXPECT_EQ(timer->Timess->gameObject().name(), "Timess");
  // Only the played level's countdown runs; the other levels carry none here.
  world.frames(2);
  EXPECT_EQ(s.TimeLeft->text(), "120");
  EXPECT_EQ(s.TimeLeft2->text(), "120");
}

TEST_F(StatsSceneTest, OneKillThroughTheKitsDamage) {
  engine::Prefs::set(game::kScore, 2500);
  world.play(lv::Range);
  world.frame();
  EXPECT_EQ(value("pnGamePlay", "Coins"), "2500");
  EXPECT_EQ(world.object("textScore").getComponent<Text>()->text(), "2500");
  GameObject* victim = enemies().front();
  const glm::vec3 at = victim->transform().position();

  ASSERT_TRUE(shooter::Damage::apply(*victim, 500.0f));
  world.frame();

  for (std::string_view panel : {"pnGamePlay", "pnLevelComplete", "pnGameOver"}) {
    SCOPED_TRACE(panel);
    EXPECT_EQ(value(panel, "Kills"), "1");
    const int score = std::stoi(value(panel, "Score"));
    EXPECT_GE(score, 100);
    EXPECT_LE(score, 149);
    EXPECT_EQ(value(panel, "Coins"), std::to_string(balance()));  // with this kill's coins
  }
  const int paid = balance() - 2500;
  EXPECT_GE(paid, 100);
  EXPECT_LE(paid, 199);
  EXPECT_EQ(world.object("textScore").getComponent<Text>()->text(), std::to_string(balance()));
  EXPECT_EQ(game::EnemyLeft::instance->myenemiesleft, 1);
  world.frame();  // the counter, earlier in the frame than the enemies, shows it from the next
  EXPECT_EQ(world.object("finalEnemyShowText").getComponent<Text>()->text(), "1/2");

  std::vector<GameObject*> smoke = shownWithName("fXSmoke");
  std::erase_if(smoke, [](GameObject* g) { return g->parent() != nullptr; });  // the copies
  ASSERT_EQ(smoke.size(), 1u);
  EXPECT_NEAR(glm::distance(smoke[0]->transform().position(), at + glm::vec3(0, 1, 0)), 0.0f,
              1e-4f);
  std::vector<GameObject*> guns = shownWithName("PickupGun");
  std::erase_if(guns, [](GameObject* g) { return g->parent() != nullptr; });
  ASSERT_EQ(guns.size(), 1u);
  EXPECT_NEAR(guns[0]->transform().position().y, 0.0f, 1e-4f)
      << "the dropped weapon rests on the floor";

  // A reward prompt comes up and goes by itself.
  int prompts = 0;
  for (const auto& p : game::ScoreScript::instance->scoreobjects) prompts += p->activeInHierarchy();
  EXPECT_EQ(prompts, 1);
  world.seconds(1.6);
  prompts = 0;
  for (const auto& p : game::ScoreScript::instance->scoreobjects) prompts += p->activeInHierarchy();
  EXPECT_EQ(prompts, 0);

  world.seconds(1.0);  // dead for many frames: paid once
  EXPECT_EQ(balance() - 2500, paid);
  EXPECT_EQ(board().KillEnemyCount, 1);
}

TEST_F(StatsSceneTest, ACoinTakenAfterAKillAddsToEverythingPaidSoFar) {
  world.play(lv::Range);
  world.frame();
  shooter::Damage::apply(*enemies().front(), 500.0f);
  world.frame();
  const int afterKill = balance();
  ASSERT_GE(afterKill, 100);

  std::vector<GameObject*> coins = shownWithName("Coin");
  ASSERT_EQ(coins.size(), 2u);
  const auto* chime = world.object("Player/CoinSound").getComponent<engine::AudioSource>();
  EXPECT_FALSE(chime->isPlaying());
  world.putPlayerAt(coins[0]->transform().position());
  world.frames(3);
  EXPECT_TRUE(chime->isPlaying()) << "a coin taken chimes";
  const int paid = balance() - afterKill;
  EXPECT_GE(paid, 100);
  EXPECT_LE(paid, 199);
  EXPECT_EQ(shownWithName("Coin").size(), 1u);
  world.frames(30);  // standing where the coin was pays nothing more
  EXPECT_EQ(balance() - afterKill, paid);
}

// Every coin display (the in-play one and the board's three copies) shows the stored balance at
// the end of every frame: after each kill, after the last kill (when no enemy's hook is left to
// refresh anything), after each coin taken, and after a credit from outside play (a rewarded
// video pays through the store).
TEST_F(StatsSceneTest, EveryCoinDisplayShowsTheStoredBalanceAtTheEndOfEveryFrame) {
  engine::Prefs::set(game::kScore, 700);
  world.play(lv::Range);
  auto expectAllShowBalance = [&](std::string_view after) {
    SCOPED_TRACE(after);
    const std::string stored = std::to_string(balance());
    EXPECT_EQ(world.object("textScore").getComponent<Text>()->text(), stored);
    for (std::string_view panel : {"pnGamePlay", "pnLevelComplete", "pnGameOver"})
      EXPECT_EQ(value(panel, "Coins"), stored) << panel;
  };
  world.frame();
  expectAllShowBalance("the start");
  for (GameObject* foe : enemies()) {
    ASSERT_TRUE(shooter::Damage::apply(*foe, 500.0f));
    world.frame();
    expectAllShowBalance("a kill");
  }
  ASSERT_GT(balance(), 700 + 2 * 99);
  for (GameObject* coin : shownWithName("Coin")) {
    const int before = balance();
    world.putPlayerAt(coin->transform().position());
    world.frames(3);
    ASSERT_GT(balance(), before) << "the coin was not taken";
    expectAllShowBalance("a coin after the last kill");
  }
  engine::Prefs::set(game::kScore, balance() + 100);
  world.frame();
  expectAllShowBalance("a rewarded video");
}

TEST_F(StatsSceneTest, OnlyThePlayerTakesACoin) {
  world.play(lv::Range);
  GameObject* coin = shownWithName("Coin").front();
  // A crate dropped through the coin.
  GameObject& crate = GameObject::create("Crate");
  crate.transform().setPosition(coin->transform().position() + glm::vec3(0, 2, 0));
  crate.addComponent<engine::BoxCollider>().size = glm::vec3(0.5f);
  crate.addComponent<engine::Rigidbody>();
  world.seconds(1.5);
  EXPECT_LT(crate.transform().position().y, coin->transform().position().y + 0.5f);
  EXPECT_EQ(shownWithName("Coin").size(), 2u);
  EXPECT_EQ(balance(), 0);
  EXPECT_FALSE(coin->getComponent<game::PickupScore>()->taken());
}

// The state a run leaves: every object's name and position, the balance and the counters.
std::uint64_t stateHash(engine::Engine& e) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  e.forEachObject([&](GameObject& g) {
    mix(g.name().data(), g.name().size());
    const glm::vec3 p = g.transform().position();
    mix(&p, sizeof p);
    const bool on = g.activeInHierarchy();
    mix(&on, sizeof on);
  });
  const game::Statistics& s = *game::Statistics::instance;
  const int numbers[] = {balance(), s.KillEnemyCount, s.Levelscore,
                         game::EnemyLeft::instance->myenemiesleft,
                         engine::findObjectOfType<game::Timers>()->timess};
  mix(numbers, sizeof numbers);
  return h;
}

// A scripted run of the range level: two kills, both coins, a walk; a fixed number of frames.
std::uint64_t scriptedRun(std::uint64_t seed) {
  GamePlayWorld world;
  world.useLevels(lv::kLevels);
  engine::Random::seed(seed);
  world.play(lv::Range);
  std::vector<GameObject*> foes;
  for (int frame = 0; frame < 400; ++frame) {
    if (frame == 20 || frame == 200) {
      GameObject::findGameObjectsWithTag(game::kEnemyTag, foes);
      if (!foes.empty()) shooter::Damage::apply(*foes.front(), 500.0f);
    }
    if (frame == 60 || frame == 120) {
      std::vector<GameObject*> coins = shownWithName("Coin");
      if (!coins.empty()) world.putPlayerAt(coins.front()->transform().position());
    }
    if (frame == 150) world.putPlayerAt({5.0f, 0.0f, 5.0f});
    world.frame();
  }
  return stateHash(world.engine());
}

TEST(PlayDeterminismTest, TheSameSeedRepeatsTheRunExactly) {
  const std::uint64_t first = scriptedRun(1234);
  EXPECT_EQ(scriptedRun(1234), first);
  // The hash does see the drawn amounts: another seed pays differently.
  EXPECT_NE(scriptedRun(99), first);
}

}  // namespace
