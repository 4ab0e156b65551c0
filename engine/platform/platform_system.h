// The platform's part of the frame loop: the busy indicator goes away once the next scene has
// loaded, and finished helper programs are reaped at the end of each frame.
#pragma once

#include "engine/core/engine_system.h"

namespace engine {

class Engine;

class PlatformSystem : public EngineSystem {
 public:
  void onEndFrame(Engine&) override;
  void onSceneLoaded(Engine&, std::string_view sceneName) override;
  void onShutdown(Engine&) override;
};

// Resets the platform state for this engine and adds the PlatformSystem. Headless engines, and
// any engine installed with `recordOnly` (the app sets it for test runs), only record the
// addresses they are asked to open.
void installPlatform(Engine& engine, bool recordOnly = false);

}  // namespace engine
