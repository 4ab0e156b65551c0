// The level file format (content/levels/NN.level): its tables of tiles, header keys, missions and
// looks, the parsed LevelFile that the "GamePlay" builder turns into a level root, and the parser.
//
// [SECTION] Tables: tiles, missions, looks (one row each; parser, checker and docs walk them)
// [SECTION] LevelFile: the parsed level, in grid cells and world positions
// [SECTION] Parser
//
// World layout of a map: cell (column c, row r) has its centre at x = (c + 0.5) * cell,
// z = (height - r - 0.5) * cell, y = the top of the floor the cell's things stand on (0 unless
// the "heights:" rows raise it). So the first map line is the north
// edge (+Z, "up" in the text), columns run east (+X), and the map's south-west corner is the
// origin. A facing of 0 degrees looks north (+Z), 90 looks east (+X).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "content/content_error.h"
#include "game/play/enemy_tuning.h"
#include "game/play/mission.h"
#include "kits/shooter/walk_surface.h"

namespace content {

struct LevelFile;

// [SECTION] Tables ---------------------------------------------------------------------------

// What a map character stands for. The order is the order of the tile table.
enum class TileKind : std::uint8_t {
  Void,             // ' ' outside the level: nothing is built
  Wall,             // '#' a full-height block of the level's static body
  Floor,            // '.' open floor
  Pillar,           // 'O' a column of the static body; blocks movement and sight
  Spawn,            // 'P' the player's spawn point
  Enemy,            // 'E' an enemy tagged "Flesh"
  Soldier,          // 'S' a soldier tagged "Soldier" (kill missions)
  Coin,             // 'C' a coin pickup
  WeaponPickup,     // 'W' a weapon lying on the floor, picked up by walking over it
  Vehicle,          // 'V' the vehicle to reach (Mission2)
  Bomb,             // 'B' the bomb "_Time_Bomb" (Mission5)
  PlantingPoint,    // 'X' the planting point "_bombPlacingPosition" (Mission5)
  Goal,             // 'G' a goal trigger that reports the mission done
  Crate,            // 'K' a waist-high crate: cover that blocks movement, not sight
  ExplosionPiece,   // '*' a loose piece the bomb's explosion throws about (Mission5)
  Decoration,       // 'D' a prop: plant, lamp, barrel; blocks movement, not sight
  Follower,         // 'F' a character that walks up to the player
  RotatingDisplay,  // 'R' a slowly turning display on a plinth; blocks movement, not sight
  Count
};

constexpr int kMissionCount = int(game::kMissions.size());
// A set of missions: bit i stands for the `Mission` of value i.
using MissionMask = std::uint8_t;
constexpr MissionMask kAllMissions = 0x3F;
constexpr MissionMask missionBit(game::Mission mission) {
  return MissionMask(1u << unsigned(mission));
}

struct Placement {
  int column = 0;  // 0-based grid cell
  int row = 0;
  glm::vec3 position{0.0f};  // world centre of the cell, on the top of its floor
};

// Heights: the optional "heights:" rows after the map give each cell's floor in levels of
// kLevelStep units. A neighbour one level up or down is a stair step (shooter::kMaxStepRise);
// more is a ledge.
constexpr float kLevelStep = 0.5f;
static_assert(kLevelStep <= shooter::kMaxStepRise, "one level must be a step one can walk up");
// Levels run 0 to 35: '0' to '9', then 'A' (or the deck 'a') for 10 to 'Z' ('z') for 35, so a
// deck, always at least 5 units up, leaves room to walk under it.
constexpr int kMaxLevel = 35;
// Steepest ramp: rise over run (about 31 degrees, well within what characters climb).
constexpr float kMaxRampSlope = 0.6f;

// The surfaces of one map cell, bottom first; the last is the one its tile stands on. Walls and
// outside cells have none; a deck cell has two: the ground under the deck and the deck.
struct CellFloors {
  int count = 0;
  std::array<shooter::WalkSurface, 2> surface{};
  bool deck = false;  // surface[1] is a deck over the ground surface[0]
  bool ramp = false;  // surface[0] slopes between the floors at its two ends

  const shooter::WalkSurface& top() const {
    return surface[std::size_t(count > 0 ? count - 1 : 0)];
  }
};

struct TileInfo {
  char glyph;
  TileKind kind;
  std::string_view name;     // as errors and docs call it: "planting point"
  std::string_view meaning;  // one line for the docs
  bool walkable;             // the player can stand on it and walk through it
  bool blocksSight;          // a line of sight through this cell is blocked
  bool mustReach;            // an objective: the player must be able to walk to it from the spawn
  MissionMask missions;      // the missions it may appear in
  // Where the parser records the tile: a list, a single slot (at most one per level), or neither
  // (void and floor; every non-void, non-wall cell is also recorded in LevelFile::floors).
  std::vector<Placement> LevelFile::*list;
  std::optional<Placement> LevelFile::*single;
};

std::span<const TileInfo> tileTable();
// The row of `glyph`, or nullptr for a character that is not a tile.
const TileInfo* findTile(char glyph);
const TileInfo& tileInfo(TileKind kind);

// The level format's and the checker's columns of a mission type, keyed by `Mission` (one row
// each, in value order). The game's rules of the mission (objective, armed, movement, countdown)
// are game::kMissions' row; what follows from them is read from there, not written again.
struct MissionRules {
  game::Mission mission;
  std::string_view label;  // "bomb mission", as errors say it
  std::string_view rules;  // one line for the docs: how it is won and what the map needs
  bool allowsTutorial;

  constexpr const game::MissionInfo& game() const { return game::missionInfo(mission); }
  // Seconds of the mission's own countdown, 0 for none.
  constexpr int countdown() const { return game().countdownSeconds; }
  // Objective tiles the map must hold (TileKind::Void = no further need).
  constexpr std::array<TileKind, 2> needs() const {
    switch (game().objective) {
      case game::Objective::ReachVehicle:
        return {TileKind::Vehicle, TileKind::Void};
      case game::Objective::KillSoldiers:
        return {TileKind::Soldier, TileKind::Void};
      case game::Objective::PlantBomb:
        return {TileKind::Bomb, TileKind::PlantingPoint};
      case game::Objective::Report:
        break;
    }
    return {TileKind::Void, TileKind::Void};
  }
  // May carry the eliminate-all counter ("enemies:"), whose end reports the mission done.
  constexpr bool allowsEnemyCounter() const { return game().objective == game::Objective::Report; }
  // Won by the first MissionDone(): needs a counter, a goal or the tutorial to call it.
  constexpr bool needsWayToWin() const { return game().objective == game::Objective::Report; }
  // The player cannot move, so every soldier must be visible from the spawn point.
  constexpr bool soldiersInSightOfSpawn() const {
    return game::killsSoldiers(mission) && !game().canMove;
  }
  constexpr bool soldiersReachable() const {
    return game::killsSoldiers(mission) && game().canMove;
  }
  // Tile that the mission's countdown races to: the nearest one must lie within the distance a
  // run covers in 60% of the countdown (kTimedRunShare; the rest is for fighting).
  constexpr TileKind timedTarget() const {
    if (countdown() == 0) return TileKind::Void;
    switch (game().objective) {
      case game::Objective::ReachVehicle:
        return TileKind::Vehicle;
      case game::Objective::Report:
        return TileKind::Goal;
      default:
        return TileKind::Void;
    }
  }
  // Floor at least kBlastRadius from the planting point, near enough.
  constexpr bool needsBlastRoom() const { return game().objective == game::Objective::PlantBomb; }
};

std::span<const MissionRules> missionRulesTable();
const MissionRules& missionRules(game::Mission mission);

// A level's look: sky and palette for the renderer, named by the "sky:" key.
struct LevelLook {
  std::string_view name;
  glm::vec3 sky;
  glm::vec3 fog;
  glm::vec3 wall;
  glm::vec3 floor;
  float light;  // intensity of the directional light, 0..1
};

std::span<const LevelLook> lookTable();
const LevelLook* findLook(std::string_view name);

// Planning figures of the checker. Getting clear of the bomb is planned at a walk of 4 units per
// second, slower than the player's run, so a level that passes can be played without hurrying.
constexpr float kPlanningWalkSpeed = 4.0f;
// A timed mission's clock is planned at the player's run: its target lies within the distance a
// run covers in 60% of the clock that decides (the rest is for fighting and finding the way).
constexpr float kPlanningRunSpeed = 7.5f;
constexpr float kTimedRunShare = 0.6f;
// The bomb kills a player standing nearer than this to the planting point when it goes off.
constexpr float kBlastRadius = 8.0f;
// The bomb goes off 15 s after planting and the outcome is judged 4 s later.
constexpr float kBlastDelay = 19.0f;
constexpr int kTutorialSteps = 9;
constexpr int kMaxMapSide = 96;
// Enemies, soldiers and followers a level may hold, each kind on its own.
constexpr int kMaxCharactersPerKind = 200;
constexpr std::size_t kMaxFileBytes = 1 << 20;
// After this many errors in one file the parser stops (one more line says so).
constexpr int kMaxErrorsPerFile = 25;

// [SECTION] LevelFile ------------------------------------------------------------------------

// A parsed, checked level. The parser only returns one whose checks all passed, so `spawn` is
// set and every objective its mission needs is present.
struct LevelFile {
  std::string fileName;  // as given to the parser, for messages
  int number = 0;        // from the file name ("07.level" -> 7); 0 when the name has no number

  // Header.
  game::Mission mission = game::Mission::Mission1;
  std::string title;
  std::string briefing;  // MissionUI's `missions` entry for this level
  // "enemies:": the level carries the eliminate-all counter `EnemyLeft`, starting from this
  // number (`enterTotalEnimes`); it equals the number of enemies in the map.
  std::optional<int> enemyCount;
  // "countdown:": the level carries `Timers` with `timess` = this many seconds.
  std::optional<int> countdown;
  // "enemy:" lines: figures of an enemy kind that replace the campaign table's for this level.
  std::vector<game::TuningOverride> enemyTuning;
  float cell = 2.0f;                  // world units per map cell
  std::string sky = "day";            // a LevelLook name
  int facing = 0;                     // spawn facing, degrees about world up (0 north, 90 east)
  std::vector<std::string> tutorial;  // empty, or the nine `Tutorial` messages in step order

  // Map: `rows` padded with spaces to `width`; rows[0] is the north edge.
  int width = 0;
  int height = 0;
  std::vector<std::string> rows;
  int mapLine = 0;  // file line of rows[0]
  // "heights:" rows, padded with '.' to the map's size (all '.' when the file has none), and the
  // surfaces they make, row-major like the map.
  std::vector<std::string> heightRows;
  int heightsLine = 0;  // file line of heightRows[0]; 0 when the file has no heights
  std::vector<CellFloors> surfaces;
  bool raised = false;  // some surface is off the ground or over it

  // Placed things, in reading order (row by row, west to east).
  std::optional<Placement> spawn;
  std::optional<Placement> vehicle;
  std::optional<Placement> bomb;
  std::optional<Placement> plantingPoint;
  std::vector<Placement> walls;
  std::vector<Placement> floors;  // every cell inside the level (all but void and wall)
  std::vector<Placement> pillars;
  std::vector<Placement> enemies;
  std::vector<Placement> soldiers;
  std::vector<Placement> coins;
  std::vector<Placement> weaponPickups;
  std::vector<Placement> goals;
  std::vector<Placement> crates;
  std::vector<Placement> explosionPieces;
  std::vector<Placement> decorations;
  std::vector<Placement> followers;
  std::vector<Placement> rotatingDisplays;

  const MissionRules& rules() const { return missionRules(mission); }
  const LevelLook& look() const;
  // Void outside the map.
  TileKind tileAt(int column, int row) const;
  glm::vec3 worldPosition(int column, int row) const;
  // The cell's surfaces (none outside the map); the height its things stand at.
  const CellFloors& floorsAt(int column, int row) const;
  float floorHeight(int column, int row) const;
  // Whether surface `layer` of the cell can be walked on: the top one when its tile is walkable,
  // the ground under a deck always.
  bool walkableLayer(int column, int row, int layer) const;
  // True when any cell is raised, sloped or decked.
  bool hasHeights() const { return raised; }
  // True when a straight line between the two cell centres crosses no cell that blocks sight
  // (the end cells themselves do not count). A line through a corner is blocked if either cell
  // beside the corner blocks.
  bool inSight(int fromColumn, int fromRow, int toColumn, int toRow) const;
  // Walking steps (4-neighbour, walkable surfaces that join within a stair step) from the top of
  // the cell to the top of every cell, row-major (index row * width + column); -1 where it cannot
  // be reached.
  std::vector<int> walkSteps(int column, int row) const;
};

// [SECTION] Parser ---------------------------------------------------------------------------

// Parses and checks one level file. Appends every problem to `errors` (file:line:column and
// what was expected) and returns the level only when there was none. Never throws or crashes,
// whatever the bytes; stops after kMaxErrorsPerFile errors.
std::optional<LevelFile> parseLevel(std::string_view text, std::string_view fileName,
                                    std::vector<ContentError>& errors);

// The enemies and soldiers that see the spawn point at the start (a clear line within their
// kind's sight range and two cells), where the player can move; the shipped levels have none.
std::vector<Placement> enemiesSeeingSpawn(const LevelFile& level);

// The tables as Markdown, for content/levels/README.md (a test keeps the README in step).
std::string tileTableMarkdown();
std::string keyTableMarkdown();
std::string missionTableMarkdown();
std::string lookNames();  // "day, dusk, ..."

}  // namespace content
