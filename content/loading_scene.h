// The "LoadingScene" scene: the loading screen in front of the play scene, carrying the
// progress-bar loader with its bar and percentage label.
#pragma once

namespace content {

// Seconds the bar takes to fill up once the play scene is ready.
inline constexpr float kLoadingBarFillSeconds = 1.0f;

void buildLoadingScene();

}  // namespace content
