// The game's sound effects and music, synthesised at start-up so no audio file ships: shots
// ("shot_pistol", "shot_ak47", "shot_mp5", "shot_shotgun", "shot_m416", "shot_sniper"),
// "explosion", "pickup" (a weapon taken), "coin" and "music" (a short loop). Adds those the clip
// library lacks; the button "click" is already there.
#pragma once

#include <array>
#include <string_view>

namespace engine {

inline constexpr std::array<std::string_view, 10> kBuiltInSounds{
    "shot_pistol", "shot_ak47", "shot_mp5", "shot_shotgun", "shot_m416",
    "shot_sniper", "explosion", "pickup",   "coin",         "music"};

void addBuiltInSounds();

}  // namespace engine
