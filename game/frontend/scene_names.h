// The names of the game's scenes, the targets every load uses. The first scene of the build (the
// splash screen) is never loaded by name.
#pragma once

#include <string_view>

namespace game {

inline constexpr std::string_view kMainMenuScene = "MainMenu";
inline constexpr std::string_view kLevelSelectionScene = "LevelSelection";
inline constexpr std::string_view kLoadingScene = "LoadingScene";
inline constexpr std::string_view kGamePlayScene = "GamePlay";

}  // namespace game
