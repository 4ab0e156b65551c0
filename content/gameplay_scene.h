// The "GamePlay" scene: the in-play interface and its panels, the level controller and level
// content, the player, and the hidden root of the one level that will be played. Its steps, in
// the order buildGamePlay() calls them: the scene's controllers, HUD, panels, music and player;
// the play context (content/play/play_context.h: what every builder of a level's things needs)
// and the level controller's list of levels (which files loaded); the root of the level the
// controller will choose, built by one pass over its tiles with one builder per kind of thing
// (content/play/); then what binds to the level (tutorial, scene behaviours) and the shooter's
// HUD and keys. Every other level stays known as playable or not without its objects: playing it
// loads the scene afresh. Builders return what they made; nothing is looked up by name.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "content/level_file.h"
#include "content/player_weapons.h"
#include "engine/core/scene_manager.h"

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
  engine::GameObject* vehicle = nullptr;      // the vehicle mission's
  engine::GameObject* vehicleBody = nullptr;  // its body, which carries the wheels
  std::vector<engine::GameObject*> enemies;   // tagged "Flesh"
  std::vector<engine::GameObject*> soldiers;  // tagged "Soldier"
  std::vector<engine::GameObject*> weaponPickups;  // weapons lying on the floor
};

// What the builder made. Pointers are valid while the builder runs.
struct GamePlayScene {
  std::vector<LevelFile> files;  // the level files, level i + 1 at index i

  engine::GameObject* canvas = nullptr;
  engine::GameObject* pnGamePlay = nullptr;  // the in-play interface (touch controls, HUD)
  engine::GameObject* pnPause = nullptr;
  engine::GameObject* pnLevelComplete = nullptr;
  engine::GameObject* levelComp = nullptr;  // its captions and its next button
  engine::GameObject* gameComp = nullptr;
  engine::GameObject* nextButton = nullptr;
  engine::GameObject* pnGameOver = nullptr;
  engine::GameObject* settingPanel = nullptr;
  engine::GameObject* customizationPanel = nullptr;
  engine::GameObject* panelMission = nullptr;
  engine::Text* txtMission = nullptr;  // the briefing's text
  engine::GameObject* btnBriefing = nullptr;
  engine::GameObject* healthBar = nullptr;  // the tutorial's target; the shooter kit fills it
  engine::GameObject* healthFill = nullptr;
  engine::GameObject* pnBlood = nullptr;
  engine::GameObject* btnWeapon = nullptr;
  engine::GameObject* moveJoystick = nullptr;
  engine::Text* txtTimer = nullptr;  // its parent is the countdown display
  engine::Text* enemyCounter = nullptr;
  engine::GameObject* music = nullptr;

  engine::GameObject* player = nullptr;  // tagged "Player"
  engine::GameObject* eyes = nullptr;    // its camera
  PlayerWeapons weapons;
  game::GameManager* gameManager = nullptr;
  game::LevelManager* levelManager = nullptr;
  game::MissionUI* missionUI = nullptr;

  // The level roots built: the one played (and, when the level controller's developer switch
  // picks another after the build, that one too, built as the scene starts).
  std::vector<GamePlayLevel> levels;
};

// The scene from the level files of `levelsDir`, in one go.
void buildGamePlayScene(const std::filesystem::path& levelsDir);
// The registered builder: the same scene as steps (the shared pieces, the played level's root,
// then the wiring), so a background load builds it over several frames.
engine::SceneSteps gamePlaySceneSteps(const std::filesystem::path& levelsDir);
// The same scene from the given levels (level i + 1 at index i); tests build it from their own.
GamePlayScene buildGamePlay(std::vector<LevelFile> files);

}  // namespace content
