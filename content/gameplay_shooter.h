// The shooter's HUD and keys in the play scene: the heads-up display's crosshair, ammunition,
// damage flash, health bar and radar blips and the desktop's keys, made last; the game's music
// pad. The player's hands are
// content/play/player_hands.cpp, an enemy's weapon and behaviour its builder's
// (content/play/enemy_builder.cpp), the weapons lying in a level the pickup builder's.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"

namespace engine {
class GameObject;
}

namespace content {

struct GamePlayScene;

// The HUD's shooter displays and the desktop's keys (the HUD, the tutorial's health bar and the
// player's hands must exist).
void buildShooter(GamePlayScene& scene);

// The game's music, made on first use: a soft triangle pad sliding from A up to D over `seconds`,
// fading in and out over `fade` seconds at `gain`. The menu and the play scene loop their own.
engine::AudioClipPtr musicPad(std::string_view name, float seconds, float fade, float gain);

}  // namespace content
