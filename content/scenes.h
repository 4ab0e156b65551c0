// Registers every scene builder of the game with the engine and fixes the build list (the
// splash scene first). The app and the scenario tests call this once per engine.
#pragma once

namespace engine {
class Engine;
}

namespace content {

void registerScenes(engine::Engine& engine);

}  // namespace content
