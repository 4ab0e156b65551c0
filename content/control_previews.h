// The control-layout pieces of the scenes: the eleven draggable previews of a customization panel
// (main menu and play scene) and the eleven real touch controls of the play scene's in-play panel,
// each with its layout component.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

// Fills a customization panel with a draggable preview of each of the eleven controls.
void buildControlPreviews(engine::GameObject& panel);
// Creates the eleven real touch controls in the in-play panel, each with its play component.
void buildPlayControls(engine::GameObject& hud);

}  // namespace content
