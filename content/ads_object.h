// The scene object that carries the ad manager and its three network adapters, configured with
// the game's ids and request sequences. The splash scene creates it; "MainMenu" creates a copy,
// which removes itself because the first one is still alive.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

engine::GameObject& createAdsObject();

}  // namespace content
