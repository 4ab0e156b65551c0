// The play context: what every builder of the play scene's things needs, made once before any
// level is built (see content/gameplay_scene.cpp for the order of the steps). It holds the player,
// the in-play HUD's coin display and reward prompts, and the player's sounds; a LevelContext adds
// one level's roots, its objective and the templates its deaths copy. Builders take these and
// return what they made, so nothing is looked up by name afterwards.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace game {
class MissionAI;
}

namespace content {

struct GamePlayScene;
struct LevelFile;

struct PlayContext {
  engine::GameObject* player = nullptr;  // tagged "Player"
  engine::GameObject* hud = nullptr;     // the in-play interface (pnGamePlay)
  engine::Text* coinDisplay = nullptr;   // the in-play coin balance ("textScore")
  engine::Text* countdown = nullptr;     // the level's own countdown ("Timess")
  engine::Text* fuse = nullptr;          // the planted bomb's fuse ("txtFuse" on "FuseDisplay")
  std::vector<engine::Ref<engine::GameObject>> rewardPrompts;  // a payment shows one at random
  engine::AudioSource* pickupSound = nullptr;                  // on the player: a weapon picked up
  engine::AudioSource* coinSound = nullptr;  // on the player's "CoinSound": a coin taken
};

// One level as its builders see it. Pointers are valid while the scene is built.
struct LevelContext {
  const LevelFile* file = nullptr;
  engine::GameObject* root = nullptr;       // hidden; the LevelManager shows the played one
  engine::GameObject* templates = nullptr;  // originals the level copies (active, far below)
  game::MissionAI* mission = nullptr;
  engine::GameObject* smoke = nullptr;       // left where an enemy dies
  engine::GameObject* droppedGun = nullptr;  // the weapon an enemy drops
  bool training = false;                     // the tutorial level: its enemies are targets
};

// Made after the scene's HUD, panels and player, before any level: the statistics board, the
// in-play coin display, the level countdown's display, the bomb fuse's display, the reward prompts
// (the coin-pickup service's), the player's hands and the player's sounds.
PlayContext buildPlayContext(GamePlayScene& scene);

}  // namespace content
