// The splash scene, first in the build: the game's title over the busy indicator, then the main
// menu. It also creates the ad manager's object, which lives for the whole run.
#pragma once

#include <string_view>

namespace content {

inline constexpr std::string_view kSplashScene = "Splash";

void buildSplashScene();

}  // namespace content
