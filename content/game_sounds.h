// The game's sound effects and music, made with the engine's synthesiser and added to its clip
// registry so no audio file ships: shots ("shot_pistol", "shot_ak47", "shot_mp5",
// "shot_shotgun", "shot_m416", "shot_sniper"), "explosion", "pickup" (a weapon taken), "coin",
// the player's feedback ("hit", "kill", "hurt", "reload", "empty" for a trigger pulled on an empty
// magazine, "footstep") and "music" (a short loop). Adds those the registry lacks; the engine's
// button "click" is already there. The window host adds them with the audio device; the play
// scene adds them as it builds.
#pragma once

#include <array>
#include <string_view>

namespace content {

inline constexpr std::array<std::string_view, 16> kGameSounds{
    "shot_pistol", "shot_ak47", "shot_mp5", "shot_shotgun", "shot_m416", "shot_sniper",
    "explosion",   "pickup",    "coin",     "hit",          "kill",      "hurt",
    "reload",      "empty",     "footstep", "music"};

void addGameSounds();

}  // namespace content
