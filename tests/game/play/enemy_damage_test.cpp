// The enemy death hook with the statistics board, the enemy counter and the coin service: what one
// kill pays, counts and shows; exactly-zero and not-a-number hit points; one payment per enemy
// however long it stays dead; two deaths in one frame; a balance that must not wrap; an empty
// reward list; a scene without the board or the counter.
#include "game/play/enemy_damage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/play/enemy_left.h"
#include "game/play/score_script.h"
#include "game/play/statistics.h"
#include "game/progress/keys.h"
#include "kits/minimap/minimap.h"
#include "kits/minimap/minimap_marker.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;
using engine::Prefs;
using engine::Text;

// Kills enemies by writing their hit points and running frames, then compares the stored balance,
// the displays, the counts and the spawned effects. DeathHookTest builds a scene with two enemies
// that share one set of prompts, one coin display and the effect templates, and its options leave
// parts of that scene out. RewardPromptTest drives the payment component and the board directly,
// without an enemy. Payments and awards are random, so the tests check ranges, or that places
// meant to show the same number agree. The preference store outlasts a scene, so a starting
// balance can be written before the scene is built.
int textInt(const Text* t) {
  // stoi throws on empty or non-numeric text, so a display that was not written fails the test
  // instead of reading as 0.
  return std::stoi(t->text());
}

// The defaults describe the full scene; a test names only the part it leaves out.
struct Options {
  bool board = true;
  bool counter = true;
  int rewardPrompts = 3;
};

class DeathHookTest : public ::testing::Test {
 protected:
  void build(Options o = {}) {
    // A test may build several scenes in a row, so references to the last scene's prompts are
    // dropped before new ones are added.
    prompts.clear();
    world.loadScene("Play", [&] {
      if (o.board) {
        auto& s = GameObject::create("Statistics").addComponent<game::Statistics>();
        // Every field gets a Text of its own, though they share a name, so a display the board
        // skips cannot pass by showing its neighbour's text.
        for (auto* t : {&s.scores, &s.scores1, &s.scores2, &s.KilledEnemies, &s.KilledEnemies1,
                        &s.KilledEnemies2, &s.LevelScore, &s.LevelScore1, &s.LevelScore2})
          *t = &GameObject::create("display").addComponent<Text>();
      }
      if (o.counter) {
        auto& c = GameObject::create("EnemyLeft").addComponent<game::EnemyLeft>();
        // The count is set by hand and does not match the two enemies built here: one kill must
        // take it to 4, two to 3.
        c.enterTotalEnimes = 5;
      }
      // The templates sit under a parent while spawned copies are expected at the root.
      // copiesNamed relies on this to leave the originals out.
      GameObject& templates = GameObject::create("Templates");
      smoke = &GameObject::create("Smoke", &templates);
      gun = &GameObject::create("Gun", &templates);
      // A rotation other than the default reveals a copy that does not keep its template's
      // rotation.
      gun->transform().setRotation(engine::Transform::fromEuler({0, 45, 0}));
      coinText = &GameObject::create("textScore").addComponent<Text>();
      for (int i = 0; i < o.rewardPrompts; ++i) {
        GameObject& p = GameObject::create("Prompt" + std::to_string(i));
        // Prompts start hidden, so one found active after a kill was shown by that kill.
        p.setActive(false);
        prompts.emplace_back(&p);
      }
      // The enemies come last because enemy() copies the prompt list and the template pointers,
      // which must be filled by then.
      enemyA = &enemy("EnemyA", {3, 0, 4});
      enemyB = &enemy("EnemyB", {-2, 0, 1});
    });
  }

  GameObject& enemy(const std::string& name, glm::vec3 at) {
    GameObject& e = GameObject::create(name);
    e.transform().setPosition(at);
    e.addComponent<minimap::MinimapMarker>();
    auto& d = e.addComponent<game::EnemyDamage>();
    d.Enemy = &e;
    d.scoreobjects = prompts;
    d.textScore = coinText;
    d.fXSmoke = smoke;
    d.PickupGun = gun;
    return e;
  }

  static game::EnemyDamage& hook(GameObject* e) { return *e->getComponent<game::EnemyDamage>(); }
  static int copiesNamed(std::string_view name) {
    int n = 0;
    // Each object adds 1 only if it has the name, no parent, and is active in the hierarchy.
    engine::Engine::current().forEachObject(
        [&](GameObject& g) { n += g.name() == name && !g.parent() && g.activeInHierarchy(); });
    return n;
  }
  static int balance() { return Prefs::get(game::kScore); }
  // This dereferences the instance, so call it only in a scene built with the board.
  game::Statistics& board() { return *game::Statistics::instance; }

  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  testing_support::TestWorld world;
  GameObject* smoke = nullptr;
  GameObject* gun = nullptr;
  Text* coinText = nullptr;
  std::vector<engine::Ref<GameObject>> prompts;
  GameObject* enemyA = nullptr;
  GameObject* enemyB = nullptr;
};

TEST_F(DeathHookTest, OneKillIsCountedPaidShownAndLeavesItsEffects) {
  Prefs::set(game::kScore, 1000);
  build();
  // A frame before the kill shows the starting balance, so the later values can be put down to the
  // kill.
  world.frame();
  EXPECT_EQ(coinText->text(), "1000");
  EXPECT_EQ(board().scores->text(), "1000");

  hook(enemyA).hitPoints = 0.0f;  // exactly 0 is dead
  world.frame();

  game::Statistics& s = board();
  for (const Text* t : {s.KilledEnemies.get(), s.KilledEnemies1.get(), s.KilledEnemies2.get()})
    EXPECT_EQ(t->text(), "1");
  // This is the first kill, so the level score shown equals that kill's single award.
  const int award = textInt(s.LevelScore.get());
  EXPECT_GE(award, 100);
  EXPECT_LE(award, 149);
  EXPECT_EQ(s.LevelScore1->text(), s.LevelScore.get()->text());
  EXPECT_EQ(s.LevelScore2->text(), s.LevelScore.get()->text());

  // The coins paid have a range of their own, 100 to 199, apart from the board's award of 100 to
  // 149.
  const int paid = balance() - 1000;
  EXPECT_GE(paid, 100);
  EXPECT_LE(paid, 199);
  // At the end of the frame the in-play coin display and the board both include this kill's
  // coins.
  EXPECT_EQ(textInt(coinText), balance());
  for (const Text* t : {s.scores.get(), s.scores1.get(), s.scores2.get()})
    EXPECT_EQ(textInt(t), balance());
  EXPECT_EQ(game::EnemyLeft::instance->myenemiesleft, 4);

  EXPECT_EQ(copiesNamed("Smoke"), 1);
  EXPECT_EQ(copiesNamed("Gun"), 1);
  engine::Engine::current().forEachObject([&](GameObject& g) {
    if (g.parent() || (g.name() != "Smoke" && g.name() != "Gun")) return;
    // The smoke at the enemy's chest, the gun on the floor at its feet.
    const glm::vec3 at = g.name() == "Gun" ? glm::vec3(3, 0, 4) : glm::vec3(3, 1, 4);
    EXPECT_NEAR(glm::distance(g.transform().position(), at), 0.0f, 1e-5f);
    const GameObject* original = g.name() == "Gun" ? gun : smoke;
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    EXPECT_NEAR(std::abs(glm::dot(g.transform().rotation(), original->transform().rotation())),
                1.0f, 1e-5f);
  });
  // Off the radar at once; the other enemy's marker stays.
  bool listedA = false, listedB = false;
  for (const auto& m : minimap::MinimapMarker::listed()) {
    // An entry in the list may be an empty reference, so it is tested before use.
    listedA = listedA || (m && &m->gameObject() == enemyA);
    listedB = listedB || (m && &m->gameObject() == enemyB);
  }
  EXPECT_FALSE(listedA);
  EXPECT_TRUE(listedB);
  EXPECT_FALSE(hook(enemyA).enabled());
  EXPECT_TRUE(hook(enemyB).enabled());
  // One reward prompt is up, the one the hook picked.
  int shown = 0;
  for (const auto& p : prompts) shown += p->activeSelf();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(prompts[static_cast<std::size_t>(hook(enemyA).curentindex)]->activeSelf());
}

TEST_F(DeathHookTest, OnlyHitPointsAtOrBelowZeroEndTheHook) {
  struct Case {
    float hitPoints;
    bool dies;
  };
  // The edge values matter: -0.0 equals 0 and must kill, while NaN fails every ordered comparison.
  // A hook asking "not above 0" would therefore kill the NaN enemy, where "at or below 0" leaves
  // it alive.
  const Case cases[] = {{0.0f, true},
                        {-0.0f, true},
                        {-35.0f, true},
                        {0.001f, false},
                        {std::numeric_limits<float>::quiet_NaN(), false},
                        {std::numeric_limits<float>::infinity(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hitPoints);
    // The store carries over between rounds. Without this reset, coins from the first three cases
    // would make the balance positive in the cases where nobody dies.
    Prefs::set(game::kScore, 0);
    build();
    hook(enemyA).hitPoints = c.hitPoints;
    world.frames(3);
    EXPECT_EQ(board().KillEnemyCount, c.dies ? 1 : 0);
    EXPECT_EQ(balance() > 0, c.dies);
    EXPECT_EQ(hook(enemyA).enabled(), !c.dies);
  }
}

TEST_F(DeathHookTest, ADeadEnemyIsPaidOnceHoweverLongItStaysDead) {
  build();
  hook(enemyA).hitPoints = -10.0f;
  world.frame();
  const int afterKill = balance();
  // A second payment would add at least 100, so an unchanged balance proves there was none,
  // whatever amounts are drawn.
  world.frames(120);
  EXPECT_EQ(balance(), afterKill);
  EXPECT_EQ(board().KillEnemyCount, 1);
  EXPECT_EQ(game::EnemyLeft::instance->myenemiesleft, 4);
  EXPECT_EQ(copiesNamed("Smoke"), 1);
}

TEST_F(DeathHookTest, TwoEnemiesDyingInTheSameFrameAreBothCountedAndPaid) {
  Prefs::set(game::kScore, 50);
  build();
  world.frame();
  hook(enemyA).hitPoints = 0.0f;
  hook(enemyB).hitPoints = -1.0f;
  world.frame();
  const int paid = balance() - 50;
  // Two payments give 2 x 100 = 200 up to 2 x 199 = 398. If one overwrote the other, at most 199
  // would remain, below the lower bound.
  EXPECT_GE(paid, 200);
  EXPECT_LE(paid, 398);
  EXPECT_EQ(board().KillEnemyCount, 2);
  EXPECT_EQ(board().KilledEnemies->text(), "2");
  EXPECT_EQ(game::EnemyLeft::instance->myenemiesleft, 3);
  // Each hook credited on top of what the other had stored: the later one shows the total.
  EXPECT_EQ(textInt(coinText), balance());
  EXPECT_EQ(copiesNamed("Gun"), 2);
}

TEST_F(DeathHookTest, ABalanceNearTheLargestValueSaturatesInsteadOfTurningNegative) {
  const int max = std::numeric_limits<int>::max();
  // The smallest payment is 100 and only 50 is left below the maximum, so any draw has to
  // saturate.
  Prefs::set(game::kScore, max - 50);
  build();
  hook(enemyA).hitPoints = 0.0f;
  world.frame();
  EXPECT_EQ(balance(), max);
  EXPECT_EQ(coinText->text(), std::to_string(max));
  // The second kill starts from a balance already at the maximum, where even one more coin would
  // overflow.
  hook(enemyB).hitPoints = 0.0f;
  world.frame();
  EXPECT_EQ(balance(), max);
}

TEST_F(DeathHookTest, AnEmptyRewardListStillPaysAndCountsEachEnemyOnce) {
  build({.rewardPrompts = 0});
  hook(enemyA).hitPoints = 0.0f;
  world.frames(10);
  EXPECT_EQ(board().KillEnemyCount, 1);
  EXPECT_GE(balance(), 100);
  // The upper bound also rules out a repeat, since two payments come to at least 200.
  EXPECT_LE(balance(), 199);
  EXPECT_FALSE(hook(enemyA).enabled());
}

TEST_F(DeathHookTest, WithoutTheBoardOrTheCounterAKillIsStillPaidOnce) {
  // Neither board() nor EnemyLeft::instance may be used in this test, as neither component is in
  // the scene.
  build({.board = false, .counter = false});
  hook(enemyA).hitPoints = 0.0f;
  world.frames(10);
  EXPECT_GE(balance(), 100);
  EXPECT_LE(balance(), 199);
  EXPECT_FALSE(hook(enemyA).enabled());
}

TEST_F(DeathHookTest, AHookWhoseEnemyNamesAnotherObjectStillPaysOnce) {
  build();
  // If the hook were ended through this field, enemyB's would stop and enemyA's would go on paying
  // in each of the ten frames.
  hook(enemyA).Enemy = enemyB;  // scene data pointing elsewhere
  hook(enemyA).hitPoints = 0.0f;
  world.frames(10);
  EXPECT_EQ(board().KillEnemyCount, 1);
  EXPECT_LE(balance(), 199);
}

TEST_F(DeathHookTest, TheArmedHookKeepsTheCoinDisplayInStepWithTheStore) {
  build();
  // No enemy has been hurt here, so the display must follow the store without any death to trigger
  // it.
  world.frame();
  EXPECT_EQ(coinText->text(), "0");
  Prefs::set(game::kScore, 777);  // a rewarded video, say
  world.frame();
  EXPECT_EQ(coinText->text(), "777");
}

// ScoreScript: the reward prompt shown on each payment.
class RewardPromptTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  testing_support::TestWorld world;
};

TEST_F(RewardPromptTest, APaymentHidesTheLastPromptAndShowsTheOneDrawn) {
  // Over many seeds both draws happen: the prompt already shown (it stays shown) and another
  // one (prompt 0 is hidden even though nothing had shown it).
  bool sawSame = false, sawOther = false;
  // Fixed seeds keep the run repeatable, and 24 of them leave ample room for both draws to turn
  // up.
  for (std::uint64_t seed = 1; seed <= 24; ++seed) {
    std::vector<engine::Ref<GameObject>> prompts;
    game::ScoreScript* coins = nullptr;
    world.loadScene("Play", [&] {
      // Unlike the prompts in DeathHookTest these are not switched off, so prompt 0 is inactive
      // after a draw of 1 only if the payment hid it.
      for (int i = 0; i < 2; ++i) prompts.emplace_back(&GameObject::create("Prompt"));
      coins = &GameObject::create("ScoreScript").addComponent<game::ScoreScript>();
      coins->scoreobjects = prompts;
    });
    world.frame();
    // Seeding right before the payment keeps draws made while the scene loads from shifting the
    // result.
    engine::Random::seed(seed);
    coins->NewRandomObject();
    const int r = coins->curentindex;
    // The index is used on the next line, so a value out of range must stop the test here.
    ASSERT_TRUE(r == 0 || r == 1);
    EXPECT_TRUE(prompts[static_cast<std::size_t>(r)]->activeSelf());
    EXPECT_EQ(prompts[0]->activeSelf(), r == 0);
    (r == 0 ? sawSame : sawOther) = true;
  }
  EXPECT_TRUE(sawSame);
  EXPECT_TRUE(sawOther);
}

TEST_F(RewardPromptTest, APickupAddsToTheBalanceStoredAtThatMomentAndSaturates) {
  game::ScoreScript* coins = nullptr;
  world.loadScene("Play", [&] {
    coins = &GameObject::create("ScoreScript").addComponent<game::ScoreScript>();
  });
  world.frame();
  // Had the component added to a balance read at the start, the store would end far below 5000 and
  // the amount paid would come out negative.
  Prefs::set(game::kScore, 5000);  // credited after the scene started
  coins->NewRandomObject();        // no prompts: still pays
  const int paid = Prefs::get(game::kScore) - 5000;
  EXPECT_GE(paid, 100);
  EXPECT_LE(paid, 199);
  EXPECT_EQ(coins->score, Prefs::get(game::kScore));
  EXPECT_EQ(coins->currentscore, 0);

  // With only 1 left below the maximum, adding 2 or more must stop at the maximum.
  Prefs::set(game::kScore, std::numeric_limits<int>::max() - 1);
  coins->Coinsadd();
  EXPECT_EQ(Prefs::get(game::kScore), std::numeric_limits<int>::max());
}

TEST_F(RewardPromptTest, ThreeKillsGiveALevelScoreThatIsTheSumOfTheirAwards) {
  game::Statistics* s = nullptr;
  world.loadScene("Play", [&] {
    s = &GameObject::create("Statistics").addComponent<game::Statistics>();
    // Only the three level score displays are wired; killingEnemies has to cope with the board's
    // other fields left empty.
    s->LevelScore = &GameObject::create("a").addComponent<Text>();
    s->LevelScore1 = &GameObject::create("b").addComponent<Text>();
    s->LevelScore2 = &GameObject::create("c").addComponent<Text>();
  });
  world.frame();
  int sum = 0;
  for (int i = 0; i < 3; ++i) {
    s->killingEnemies();
    EXPECT_GE(s->Levelcurrentscore, 100);
    EXPECT_LE(s->Levelcurrentscore, 149);
    // Levelcurrentscore holds just the latest award, so it is summed after each call; three awards
    // total between 300 and 447.
    sum += s->Levelcurrentscore;
  }
  EXPECT_EQ(s->Levelscore, sum);
  for (const Text* t : {s->LevelScore.get(), s->LevelScore1.get(), s->LevelScore2.get()})
    EXPECT_EQ(t->text(), std::to_string(sum));
}

}  // namespace
