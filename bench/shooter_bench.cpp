// The shooter's per-frame cost in the real play scene, headless: every shipped level built (as
// the game builds them) plus an arena with 30 enemies, played with every enemy hunting the player
// (each hears where the player is and hunts it for good: they walk over the walk grid, look and
// shoot). The player is kept alive so the fight goes on. Also the heaviest shipped level
// (Blackout, eight enemies) in the same state. Target: under 100 µs a frame with 30 enemies.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/level_catalog.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/play/tags.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/player_body.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;

constexpr int kArenaEnemies = 30;

// A 40 x 28 arena: rooms along both sides, pillars and crates in the hall, 30 enemies around it.
std::string arenaText() {
  std::vector<std::string> map(28, std::string(40, '.'));
  for (int x = 0; x < 40; ++x) map[0][x] = map[27][x] = '#';
  for (int z = 0; z < 28; ++z) map[z][0] = map[z][39] = '#';
  for (int z = 1; z < 27; ++z)
    if (z % 7 != 3) map[z][9] = map[z][30] = '#';  // room walls with doors
  for (int z = 5; z < 25; z += 6)
    for (int x = 14; x < 27; x += 4) map[z][x] = (x / 4) % 2 ? 'O' : 'K';
  map[14][19] = 'P';
  int placed = 0;
  for (int z = 2; z < 26 && placed < kArenaEnemies; z += 3)
    for (int x : {3, 6, 33, 36})
      if (placed < kArenaEnemies && map[z][x] == '.') map[z][x] = 'E', ++placed;
  for (int x = 12; placed < kArenaEnemies; x += 3) map[25][x] = 'E', ++placed;
  std::string rows;
  for (const std::string& row : map) rows += row + "\n";
  return "mission: Mission1\ntitle: Arena\nbriefing: Thirty of them.\nenemies: " +
         std::to_string(kArenaEnemies) + "\nmap:\n" + rows;
}

std::vector<std::string> shippedTexts() {
  std::vector<std::string> texts;
  std::vector<content::ContentError> errors;
  for (const content::LevelFile& level : content::loadLevels(content::defaultLevelsDir(), errors)) {
    std::ifstream in(content::defaultLevelsDir() / level.fileName);
    std::stringstream ss;
    ss << in.rdbuf();
    texts.push_back(ss.str());
  }
  return texts;
}

int aliveHunters() {
  int n = 0;
  engine::Engine::current().forEachComponent([&](engine::Component& c) {
    if (auto* ai = dynamic_cast<shooter::EnemyAI*>(&c);
        ai && ai->gameObject().activeInHierarchy() && ai->noticed())
      ++n;
  });
  return n;
}

void playFight(benchmark::State& state, bool arena, int level) {
  testing_support::GamePlayWorld world;
  std::vector<std::string> texts = shippedTexts();
  if (arena) texts.push_back(arenaText());
  const int count = world.useLevels(texts);
  if (level < 1 || level > count) level = count;
  world.play(level);
  world.tap("btnCloseBriefing");
  GameObject* player = GameObject::findWithTag(game::kPlayerTag);
  auto* character = player ? player->getComponent<shooter::PlayerBody>() : nullptr;
  if (!character) {
    state.SkipWithError("no player");
    return;
  }
  // Every enemy of the level hears where the player is and hunts it for good.
  std::vector<GameObject*> foes;
  GameObject::findGameObjectsWithTag(game::kEnemyTag, foes);
  for (GameObject* f : foes)
    if (auto* ai = f->getComponent<shooter::EnemyAI>()) {
      ai->memorySeconds = 1e9f;
      ai->gunshotHearing = 1e9f;
    }
  shooter::EnemyAI::alertAll(player->transform().position(), 1e9f);
  world.frames(30);
  int frames = 0;
  for (auto _ : state) {
    character->hitPoints = 1e9f;  // the fight goes on
    world.frame();
    ++frames;
  }
  state.counters["enemies"] = static_cast<double>(foes.size());
  state.counters["hunting"] = aliveHunters();
  state.counters["frames"] = frames;
  int grenades = 0, covers = 0;
  for (GameObject* f : foes)
    if (auto* ai = f->getComponent<shooter::EnemyAI>()) {
      grenades += ai->grenadesThrown();
      covers += ai->inCover() ? 1 : 0;
    }
  state.counters["grenades"] = grenades;
  state.counters["inCover"] = covers;
}

// The arena is the last level, after the shipped ones: 0 picks it. Being past the campaign's
// last block, its enemies fight with the last block's tuning: heavies and marksmen among the
// guards, strafing, reloading in cover, flinching, alerting each other and throwing grenades.
void BM_ShooterFrame_Arena30(benchmark::State& state) {
  playFight(state, true, 0);
}
void BM_ShooterFrame_Blackout(benchmark::State& state) {
  playFight(state, false, 11);
}

BENCHMARK(BM_ShooterFrame_Arena30)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_ShooterFrame_Blackout)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
