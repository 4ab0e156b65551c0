// The shooter in the play scene: the player's hands (the weapons held in view with their muzzle
// flashes, grenades, the impact marker, dropped weapons), made for the play context before the
// levels; and the heads-up display's crosshair, ammunition, damage flash, health bar and radar
// blips and the desktop's keys, made last. An enemy's weapon and behaviour are its builder's
// (content/play/enemy_builder.cpp), the weapons lying in a level the pickup builder's.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace content {

struct GamePlayScene;

// The player's hands; returns the source on the player that plays the weapon pick-up sound.
engine::AudioSource& buildPlayerHands(GamePlayScene& scene);

// The HUD's shooter displays and the desktop's keys (the HUD, the tutorial's health bar and the
// player's hands must exist).
void buildShooter(GamePlayScene& scene);

// The look-sensitivity row of a settings panel, centred at `at` in `panel`: lower, the value,
// raise. Its setting lives on a scene-level object, so it applies while the panel is hidden.
void addLookSensitivityRow(engine::GameObject& panel, glm::vec2 at);

// The game's music, made on first use: a soft triangle pad sliding from A up to D over `seconds`,
// fading in and out over `fade` seconds at `gain`. The menu and the play scene loop their own.
engine::AudioClipPtr musicPad(std::string_view name, float seconds, float fade, float gain);

}  // namespace content
