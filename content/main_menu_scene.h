// The "MainMenu" scene: the title screen with the coin balance and the menu buttons, the armory
// (weapon views, info panels and the shop), settings, the control-layout panel and the exit
// confirmation.
#pragma once

namespace content {

void buildMainMenuScene();

}  // namespace content
