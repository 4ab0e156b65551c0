// The "GamePlay" scene: the in-play interface and its panels, the level controller and level
// content, the player, and one hidden root per level file. The builder is split into small steps
// so that later additions (statistics, coins, tutorial, prompts) are one call each on the pieces
// exposed in GamePlayScene.
#pragma once

#include <string_view>
#include <vector>

#include "content/level_file.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {
class EnemyLeft;
class GameManager;
class LevelManager;
class MissionAI;
class MissionUI;
}  // namespace game

namespace content {

inline constexpr std::string_view kGamePlayScene = "GamePlay";

// One level root as built. Pointers are valid while the builder runs; components keep Refs.
struct GamePlayLevel {
  const LevelFile* file = nullptr;
  engine::GameObject* root = nullptr;        // hidden; the LevelManager shows the played one
  engine::GameObject* spawn = nullptr;       // the player's spawn point
  engine::GameObject* objectives = nullptr;  // carries MissionAI (and EnemyLeft when it counts)
  game::MissionAI* missionAI = nullptr;
  game::EnemyLeft* enemyLeft = nullptr;       // null unless the level is "eliminate every enemy"
  engine::GameObject* templates = nullptr;    // originals that the level copies (active, far below)
  engine::GameObject* vehicle = nullptr;      // Mission2
  std::vector<engine::GameObject*> enemies;   // tagged "Flesh"
  std::vector<engine::GameObject*> soldiers;  // tagged "Soldier"
};

// What the builder made. Pointers are valid while the builder runs.
struct GamePlayScene {
  std::vector<LevelFile> files;  // the level files, level i + 1 at index i

  engine::GameObject* canvas = nullptr;
  engine::GameObject* pnGamePlay = nullptr;  // the in-play interface (touch controls, HUD)
  engine::GameObject* pnPause = nullptr;
  engine::GameObject* pnLevelComplete = nullptr;
  engine::GameObject* pnGameOver = nullptr;
  engine::GameObject* settingPanel = nullptr;
  engine::GameObject* customizationPanel = nullptr;
  engine::GameObject* panelMission = nullptr;
  engine::GameObject* pnBlood = nullptr;
  engine::GameObject* btnWeapon = nullptr;
  engine::GameObject* moveJoystick = nullptr;
  engine::Text* txtTimer = nullptr;  // its parent is the countdown display
  engine::Text* enemyCounter = nullptr;
  engine::GameObject* music = nullptr;

  engine::GameObject* player = nullptr;  // tagged "Player"
  game::GameManager* gameManager = nullptr;
  game::LevelManager* levelManager = nullptr;
  game::MissionUI* missionUI = nullptr;

  std::vector<GamePlayLevel> levels;  // one per file of `files`, in number order
};

// The registered builder: the shipped level files (content/levels, or $VELMORA_CONTENT_DIR).
void buildGamePlayScene();
// The same scene from the given levels (level i + 1 at index i); tests build it from their own.
GamePlayScene buildGamePlay(std::vector<LevelFile> files);

}  // namespace content
