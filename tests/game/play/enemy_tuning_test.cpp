// The campaign table of enemy kinds: which kind each enemy of a level is, each kind's character
// (a heavy is tougher, slower and hits harder; a marksman sees and shoots further), the blocks of
// levels growing harder, the difficulty scaling the enemies' threat, a level's overrides, and the
// difficulty in force (the stored setting, or this run's).
#include "game/play/enemy_tuning.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"

namespace {

using game::Difficulty;
using game::EnemyKind;
using game::Mission;

// The cases pair up so that one input at a time decides the kind. Index 3 in Mission1 is a Guard
// at level 5, a Heavy at 15 and a Marksman at 35, so only the block differs. The Mission3 soldier
// at level 3 is a Marksman although its level is low, so a mission can set the kind of its
// soldiers whatever the block says.
TEST(EnemyTuning, KindsFollowTheMissionTheFinaleAndTheBlock) {
  struct Case {
    const char* name;
    int level;
    Mission mission;
    bool soldier;
    int index;
    EnemyKind kind;
  };
  for (const Case& c : {
           Case{"first block: guards only", 5, Mission::Mission1, false, 3, EnemyKind::Guard},
           Case{"a sniper mission's soldiers", 3, Mission::Mission3, true, 0, EnemyKind::Marksman},
           Case{"a hunt's soldiers are not", 5, Mission::Mission6, true, 0, EnemyKind::Guard},
           Case{"the finale's first enemy", 40, Mission::Mission1, false, 0, EnemyKind::Officer},
           Case{"a later block's fourth enemy", 15, Mission::Mission1, false, 3, EnemyKind::Heavy},
           Case{"the last block's fourth enemy", 35, Mission::Mission1, false, 3,
                EnemyKind::Marksman},
       }) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(game::enemyKindFor(c.level, c.mission, c.soldier, c.index, game::kFinaleLevel),
              c.kind);
  }
}

// Only the order of the figures is checked, so the table can be retuned freely as long as each
// comparison still holds strictly in every block; equal figures fail.
TEST(EnemyTuning, EachKindHasItsCharacterAndTheBlocksGrowHarder) {
  for (const game::CampaignBlock& b : game::kCampaign) {
    SCOPED_TRACE(b.firstLevel);
    // The enum's integer value is the index into `kinds`, so the entries of each block must stay
    // in the order of EnemyKind.
    const auto& guard = b.kinds[int(EnemyKind::Guard)];
    const auto& heavy = b.kinds[int(EnemyKind::Heavy)];
    const auto& marksman = b.kinds[int(EnemyKind::Marksman)];
    EXPECT_GT(heavy.health, guard.health);
    EXPECT_LT(heavy.walkSpeed, guard.walkSpeed);
    EXPECT_GT(heavy.damage, guard.damage);
    EXPECT_GT(marksman.sightRange, guard.sightRange);
    EXPECT_GT(marksman.attackRange, guard.attackRange);
  }
  // Starts at 1 because each block is compared with the one before it.
  for (std::size_t i = 1; i < game::kCampaign.size(); ++i)
    EXPECT_GT(game::kCampaign[i].kinds[0].damage, game::kCampaign[i - 1].kinds[0].damage);
  // Comparing addresses shows that campaignBlock returns the table's own entry. Level 0 gets the
  // first block and level 99 the last, so a level outside the campaign still has figures.
  EXPECT_EQ(&game::campaignBlock(0), &game::kCampaign.front());
  EXPECT_EQ(&game::campaignBlock(99), &game::kCampaign.back());
}

// The three guards differ only in difficulty, so any difference between their figures comes from
// the scaling.
TEST(EnemyTuning, DifficultyScalesTheThreatAndALevelOverridesAFigure) {
  const auto easy = game::enemyTuning(12, EnemyKind::Guard, Difficulty::Easy, {});
  const auto normal = game::enemyTuning(12, EnemyKind::Guard, Difficulty::Normal, {});
  const auto hard = game::enemyTuning(12, EnemyKind::Guard, Difficulty::Hard, {});
  EXPECT_LT(easy.damage, normal.damage);
  EXPECT_LT(normal.damage, hard.damage);
  // Reaction time runs the other way from damage: a harder enemy waits less before acting.
  EXPECT_GT(easy.reactionTime, hard.reactionTime);
  // A hit chance is a probability, so scaling it up for Hard must not carry it past 1.
  EXPECT_LE(hard.hitChance, 1.0f);

  // An override names its field by position in kTuningFields. The lookup returns a pointer into
  // that array, and subtracting the array's start gives the index; a field in third place would
  // give 2.
  const std::size_t health =
      std::size_t(game::findTuningField("health") - game::kTuningFields.data());
  const std::vector<game::TuningOverride> overrides{{EnemyKind::Heavy, health, 321.0f}};
  EXPECT_FLOAT_EQ(game::enemyTuning(12, EnemyKind::Heavy, Difficulty::Normal, overrides).health,
                  321.0f);
  EXPECT_FLOAT_EQ(game::enemyTuning(12, EnemyKind::Guard, Difficulty::Normal, overrides).health,
                  normal.health)
      << "only the kind it names";
  EXPECT_EQ(game::findTuningField("armour"), nullptr);
}

TEST(EnemyTuning, TheRunsDifficultyWinsOverTheStoredOneAndIsNotWritten) {
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  // The run's difficulty is set through a free function and belongs to no object of this test, so
  // it is cleared first; a value left in force would hide the stored one.
  game::setRunDifficulty(std::nullopt);
  EXPECT_EQ(game::currentDifficulty(), Difficulty::Normal) << "absent";
  // 0 and 2 map to Easy and Hard, while 7 and -1 name no difficulty and read as Normal, just as an
  // absent setting does.
  for (const auto& [stored, seen] :
       {std::pair{0, Difficulty::Easy}, std::pair{2, Difficulty::Hard},
        std::pair{7, Difficulty::Normal}, std::pair{-1, Difficulty::Normal}}) {
    engine::Prefs::set(game::kDifficulty, stored);
    EXPECT_EQ(game::currentDifficulty(), seen) << stored;
  }
  // Stored Easy and chosen Hard differ from each other and from the Normal default, so each result
  // shows which source it came from.
  engine::Prefs::set(game::kDifficulty, 0);
  game::setRunDifficulty(game::difficultyFromName("hard"));
  EXPECT_EQ(game::currentDifficulty(), Difficulty::Hard);
  EXPECT_EQ(engine::Prefs::get(game::kDifficulty), 0);
  // Clearing the run's choice uncovers the stored 0 again, and leaves nothing in force for a later
  // test in the same process.
  game::setRunDifficulty(std::nullopt);
  EXPECT_EQ(game::currentDifficulty(), Difficulty::Easy);
  // Names match by exact case. The result is the same nullopt that clears the run's choice, so
  // passing on an unknown name means no choice at all.
  EXPECT_EQ(game::difficultyFromName("Hard"), std::nullopt);
}

}  // namespace
