/*
 * Turns a level, an enemy kind and a difficulty into the figures an enemy fights with. A block's
 * base figures come from the campaign table, take the level's overrides, and are scaled by
 * difficulty last. Each tuner compares the difficulty in force with the one it last applied and
 * rebuilds its figures on a change. The difficulty is cached per frame in state shared by the
 * tuners, which setRunDifficulty must invalidate.
 */
#include "game/play/enemy_tuning.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"
#include "kits/shooter/enemy_ai.h"

namespace game {

namespace {

// clang-format off
//                       health dmg  hit  fire  react sight attack walk strafe mag reload cover gren gDmg
constexpr EnemyTuning guard(float dmg, float strafe, float cover, float gren) {
  // Filled by position: all fields are floats, so reordering EnemyTuning would shift these values
  // without a compile error.
  return {100.0f, dmg, 0.5f, 1.2f, 0.7f, 24.0f, 16.0f, 2.6f, strafe, 8.0f, 2.0f, cover, gren, 30.0f};
}
constexpr EnemyTuning heavy(float dmg, float gren) {
  return {220.0f, dmg, 0.5f, 1.5f, 0.8f, 22.0f, 14.0f, 1.8f, 0.6f, 12.0f, 3.0f, 0.2f, gren, 40.0f};
}
constexpr EnemyTuning marksman(float dmg, float hit) {
  return {90.0f, dmg, hit, 2.2f, 1.0f, 60.0f, 50.0f, 2.2f, 0.5f, 5.0f, 2.5f, 0.6f, 0.0f, 30.0f};
}
constexpr EnemyTuning officer(float dmg) {
  return {260.0f, dmg, 0.55f, 0.9f, 0.5f, 30.0f, 18.0f, 2.8f, 1.5f, 10.0f, 1.8f, 0.5f, 0.5f, 35.0f};
}
// clang-format on

std::optional<Difficulty> runDifficulty;

// The difficulty in force as read in frame `readInFrame`: every enemy's tuner asks each frame,
// and the stored setting is looked up once for all of them.
constexpr std::uint64_t kNotRead = ~std::uint64_t{0};
std::uint64_t readInFrame = kNotRead;
Difficulty readDifficulty = Difficulty::Normal;

Difficulty difficultyThisFrame() {
  const std::uint64_t frame = engine::Time::frameCount();
  if (frame != readInFrame) {
    readDifficulty = currentDifficulty();
    readInFrame = frame;
  }
  return readDifficulty;
}

}  // namespace

// Blocks must stay in ascending order of first level, and each row's kinds in EnemyKind order,
// because the enum value is the index.
const std::array<CampaignBlock, 4> kCampaign{{
    // first  heavy  marksman  guard, heavy, marksman, officer
    {1,
     0,
     0,
     {guard(5.0f, 0.8f, 0.3f, 0.0f), heavy(8.0f, 0.0f), marksman(7.0f, 0.55f), officer(8.0f)}},
    {11,
     4,
     0,
     {guard(6.0f, 1.0f, 0.4f, 0.0f), heavy(9.0f, 0.0f), marksman(8.0f, 0.6f), officer(9.0f)}},
    {21,
     3,
     5,
     {guard(7.0f, 1.2f, 0.5f, 0.25f), heavy(10.0f, 0.25f), marksman(9.0f, 0.6f), officer(10.0f)}},
    {31,
     3,
     4,
     {guard(8.0f, 1.4f, 0.5f, 0.4f), heavy(12.0f, 0.4f), marksman(10.0f, 0.65f), officer(11.0f)}},
}};

const TuningField* findTuningField(std::string_view name) {
  for (const TuningField& f : kTuningFields)
    if (f.name == name) return &f;
  return nullptr;
}

// Keeps the last block whose first level is not above `level`: 25 gives the block of 21, and 0 or
// less gives the first.
const CampaignBlock& campaignBlock(int level) {
  const CampaignBlock* found = &kCampaign.front();
  for (const CampaignBlock& b : kCampaign)
    if (level >= b.firstLevel) found = &b;
  return *found;
}

// The order of the tests decides ties. In level 25 the 15th enemy (index 14) is due as both heavy
// (every 3rd) and marksman (every 5th), and becomes a marksman.
EnemyKind enemyKindFor(int level, Mission mission, bool soldier, int index, int lastLevel) {
  if (soldier && !missionInfo(mission).canMove) return EnemyKind::Marksman;
  if (level == lastLevel && index == 0) return EnemyKind::Officer;
  const CampaignBlock& b = campaignBlock(level);
  const int n = index + 1;
  if (b.marksmanEvery > 0 && n % b.marksmanEvery == 0) return EnemyKind::Marksman;
  if (b.heavyEvery > 0 && n % b.heavyEvery == 0) return EnemyKind::Heavy;
  return EnemyKind::Guard;
}

// Works on a copy, so the table stays unscaled. Overrides are scaled too: a damage of 10 becomes 6
// on easy and 13 on hard. When two name the same figure, the later one wins.
EnemyTuning enemyTuning(int level, EnemyKind kind, Difficulty difficulty,
                        const std::vector<TuningOverride>& overrides) {
  EnemyTuning t = campaignBlock(level).kinds[static_cast<std::size_t>(kind)];
  for (const TuningOverride& o : overrides)
    if (o.kind == kind && o.field < kTuningFields.size()) t.*kTuningFields[o.field].field = o.value;
  switch (difficulty) {
    case Difficulty::Easy:
      t.damage *= 0.6f;
      t.hitChance *= 0.8f;
      t.reactionTime *= 1.4f;
      t.grenadeChance *= 0.5f;
      break;
    case Difficulty::Hard:
      t.damage *= 1.3f;
      // Capped because it is a probability: 0.95 would otherwise become 1.045.
      t.hitChance = std::min(1.0f, t.hitChance * 1.1f);
      t.reactionTime *= 0.75f;
      break;
    case Difficulty::Normal:
      break;
  }
  return t;
}

Difficulty currentDifficulty() {
  if (runDifficulty) return *runDifficulty;
  const int stored = engine::Prefs::get(kDifficulty);
  // Checked before the cast, so no value outside the enum reaches the switches.
  if (stored < 0 || stored > 2) return Difficulty::Normal;
  return static_cast<Difficulty>(stored);
}

void setRunDifficulty(std::optional<Difficulty> d) {
  runDifficulty = d;
  // Drops the cached value, so a change made after this frame's first read still takes effect in
  // this frame.
  readInFrame = kNotRead;
}

std::optional<Difficulty> difficultyFromName(std::string_view name) {
  if (name == "easy") return Difficulty::Easy;
  if (name == "normal") return Difficulty::Normal;
  if (name == "hard") return Difficulty::Hard;
  return std::nullopt;
}

std::string_view difficultyName(Difficulty d) {
  switch (d) {
    case Difficulty::Easy:
      return "easy";
    case Difficulty::Hard:
      return "hard";
    case Difficulty::Normal:
      break;
  }
  return "normal";
}

// The magazine's fraction is cut off. Hearing is only ever raised, to at most 30: a marksman's
// sight of 60 gives 30.
void applyTuning(shooter::EnemyAI& ai, const EnemyTuning& t) {
  ai.damage = t.damage;
  ai.hitChance = t.hitChance;
  ai.fireInterval = t.fireInterval;
  ai.reactionTime = t.reactionTime;
  ai.sightRange = t.sightRange;
  ai.attackRange = t.attackRange;
  ai.walkSpeed = t.walkSpeed;
  ai.strafeSpeed = t.strafeSpeed;
  ai.magazine = static_cast<int>(t.magazine);
  ai.reloadSeconds = t.reloadSeconds;
  ai.coverChance = t.coverChance;
  ai.grenadeChance = t.grenadeChance;
  ai.grenadeDamage = t.grenadeDamage;
  ai.flinchSeconds = 0.3f;
  ai.alertRadius = 10.0f;
  // A long-sighted enemy hears a shot from as far as it sees it.
  ai.gunshotHearing = std::max(ai.gunshotHearing, std::min(t.sightRange, 30.0f));
}

// Starts from the table each time, so changes never compound: a level 1 guard's damage goes from 3
// on easy to 6.5 on hard.
void EnemyTuner::tuneFor(Difficulty d) {
  tunedFor_ = d;
  if (auto* ai = getComponent<shooter::EnemyAI>())
    applyTuning(*ai, enemyTuning(level, kind, d, overrides));
}

void EnemyTuner::update() {
  const Difficulty d = difficultyThisFrame();
  // The remembered difficulty starts at Normal, so under Normal the first update applies nothing
  // and relies on figures already handed over.
  if (d != tunedFor_) tuneFor(d);
}

}  // namespace game
