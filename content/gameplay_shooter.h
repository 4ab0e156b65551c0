// The shooter in the play scene: the player's hands (the weapons held in view with their muzzle
// flashes, grenades, the impact marker, dropped weapons), the heads-up display's crosshair,
// ammunition, damage flash, health bar and radar blips, the desktop's keys, the weapons lying in
// the levels and dropped by enemies, and every enemy's and soldier's behaviour, walk grid,
// animations and weapon. One call from the "GamePlay" builder, after everything it dresses.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"

namespace engine {
class GameObject;
}

namespace content {

struct GamePlayScene;

void buildShooter(GamePlayScene& scene);

// The look-sensitivity row of a settings panel, centred at `at` in `panel`: lower, the value,
// raise. Its setting lives on a scene-level object, so it applies while the panel is hidden.
void addLookSensitivityRow(engine::GameObject& panel, glm::vec2 at);

// The game's music, made on first use: a soft triangle pad sliding from A up to D over `seconds`,
// fading in and out over `fade` seconds at `gain`. The menu and the play scene loop their own.
engine::AudioClipPtr musicPad(std::string_view name, float seconds, float fade, float gain);

}  // namespace content
