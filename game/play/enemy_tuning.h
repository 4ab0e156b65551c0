// The enemies' kinds and the one campaign table of their tuning, by block of ten levels and by
// kind, scaled by the difficulty. A level file may override any figure of a kind ("enemy:" key);
// the play scene's enemy builder reads the result and hands it to the shooter kit's behaviour,
// and each enemy's EnemyTuner hands it again when the difficulty changes in play.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/play/mission.h"

namespace shooter {
class EnemyAI;
}

namespace game {

enum class EnemyKind : std::uint8_t {
  Guard,     // the common enemy
  Heavy,     // more health, slower, harder hitting
  Marksman,  // long sight and range, accurate, slow to fire (snipers' targets)
  Officer,   // leads the finale's defence: tough, quick and shouts far
};
inline constexpr int kEnemyKindCount = 4;
inline constexpr std::array<std::string_view, kEnemyKindCount> kEnemyKindNames{
    "guard", "heavy", "marksman", "officer"};

constexpr std::string_view enemyKindName(EnemyKind k) {
  return kEnemyKindNames[static_cast<std::size_t>(k)];
}
constexpr std::optional<EnemyKind> enemyKindFromName(std::string_view name) {
  for (std::size_t i = 0; i < kEnemyKindNames.size(); ++i)
    if (kEnemyKindNames[i] == name) return static_cast<EnemyKind>(i);
  return std::nullopt;
}

// The campaign's last level, whose first enemy leads its defence.
inline constexpr int kFinaleLevel = 40;

// Easy, normal, hard: the stored int "difficulty".
enum class Difficulty : int { Easy = 0, Normal = 1, Hard = 2 };

// One kind's figures in one block of levels (see shooter::EnemyAI for what each does).
struct EnemyTuning {
  float health = 100.0f;
  float damage = 6.0f;
  float hitChance = 0.5f;
  float fireInterval = 1.2f;
  float reactionTime = 0.7f;
  float sightRange = 24.0f;
  float attackRange = 16.0f;
  float walkSpeed = 2.6f;
  float strafeSpeed = 0.0f;
  float magazine = 0.0f;  // whole shots; 0 never reloads
  float reloadSeconds = 2.0f;
  float coverChance = 0.0f;
  float grenadeChance = 0.0f;
  float grenadeDamage = 30.0f;
};

// The figures a level file may name, in the order of EnemyTuning's fields.
struct TuningField {
  std::string_view name;
  float EnemyTuning::*field;
  float min, max;
};
inline constexpr std::array<TuningField, 14> kTuningFields{{
    {"health", &EnemyTuning::health, 1.0f, 2000.0f},
    {"damage", &EnemyTuning::damage, 0.0f, 200.0f},
    {"hitChance", &EnemyTuning::hitChance, 0.0f, 1.0f},
    {"fireInterval", &EnemyTuning::fireInterval, 0.1f, 10.0f},
    {"reactionTime", &EnemyTuning::reactionTime, 0.0f, 10.0f},
    {"sightRange", &EnemyTuning::sightRange, 1.0f, 200.0f},
    {"attackRange", &EnemyTuning::attackRange, 1.0f, 200.0f},
    {"walkSpeed", &EnemyTuning::walkSpeed, 0.0f, 10.0f},
    {"strafeSpeed", &EnemyTuning::strafeSpeed, 0.0f, 10.0f},
    {"magazine", &EnemyTuning::magazine, 0.0f, 200.0f},
    {"reloadSeconds", &EnemyTuning::reloadSeconds, 0.1f, 20.0f},
    {"coverChance", &EnemyTuning::coverChance, 0.0f, 1.0f},
    {"grenadeChance", &EnemyTuning::grenadeChance, 0.0f, 1.0f},
    {"grenadeDamage", &EnemyTuning::grenadeDamage, 0.0f, 500.0f},
}};
const TuningField* findTuningField(std::string_view name);

// A level file's "enemy:" line: one figure of one kind.
struct TuningOverride {
  EnemyKind kind = EnemyKind::Guard;
  std::size_t field = 0;  // index into kTuningFields
  float value = 0.0f;
};

// One block of ten levels: which of its 'E' enemies are heavies and marksmen (every Nth in map
// order; 0 for none), and each kind's figures.
struct CampaignBlock {
  int firstLevel;
  int heavyEvery;
  int marksmanEvery;
  std::array<EnemyTuning, kEnemyKindCount> kinds;
};
extern const std::array<CampaignBlock, 4> kCampaign;

// The block of level `level` (levels past the table use its last block).
const CampaignBlock& campaignBlock(int level);

// The kind of the `index`th enemy (0-based, map order) of a level: snipers' soldiers are
// marksmen, the finale's first enemy is its officer, and the block spreads heavies and marksmen.
EnemyKind enemyKindFor(int level, Mission mission, bool soldier, int index, int lastLevel);

// The figures of `kind` in `level` at `difficulty`, after the level's overrides.
EnemyTuning enemyTuning(int level, EnemyKind kind, Difficulty difficulty,
                        const std::vector<TuningOverride>& overrides);

// The difficulty in force: `--difficulty` of this run when given, else the stored setting
// (absent or out of range: normal).
Difficulty currentDifficulty();
// `--difficulty` for this run only; nullopt clears it. The stored setting is not written.
void setRunDifficulty(std::optional<Difficulty> d);
std::optional<Difficulty> difficultyFromName(std::string_view name);  // "easy" "normal" "hard"
std::string_view difficultyName(Difficulty d);

// Hands the figures `t` to an enemy's behaviour. Its health is the damage component's and is
// not touched; neither is what the behaviour is doing (its state, magazine, aim).
void applyTuning(shooter::EnemyAI& ai, const EnemyTuning& t);

// Beside an enemy's behaviour: where its figures come from (its level, its kind and the level's
// overrides), so that a difficulty chosen in play, in the settings panel, reaches the enemies
// already standing in the level at once, not only those of the next level. It looks at the
// difficulty in force every frame (the stored setting is read once a frame for all of them) and
// tunes the behaviour again only when it differs from the one it was tuned for.
class EnemyTuner : public engine::Component {
  VM_COMPONENT(EnemyTuner)
 public:
  int level = 1;
  EnemyKind kind = EnemyKind::Guard;
  std::vector<TuningOverride> overrides;  // the level's; only this kind's apply

  // The figures of this enemy at `d`, handed to its behaviour.
  void tuneFor(Difficulty d);
  Difficulty tunedFor() const { return tunedFor_; }

  void update() override;

 private:
  Difficulty tunedFor_ = Difficulty::Normal;
};

}  // namespace game
