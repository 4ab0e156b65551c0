// The control-layout pieces of the scenes: the eleven draggable previews of a customization panel
// (main menu and play scene) and the eleven real touch controls of the play scene's in-play panel,
// each with its layout component.
#pragma once

#include <array>

#include "game/progress/keys.h"

namespace engine {
class GameObject;
}

namespace content {

// Fills a customization panel with a draggable preview of each of the eleven controls.
void buildControlPreviews(engine::GameObject& panel);
// The eleven real touch controls, in game::kControlKeys order.
using PlayControls = std::array<engine::GameObject*, game::kControlKeys.size()>;
// Creates the eleven real touch controls in the in-play panel, each with its play component.
PlayControls buildPlayControls(engine::GameObject& hud);

}  // namespace content
