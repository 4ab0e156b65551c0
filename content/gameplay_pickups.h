// What the play scene's levels pick up and leave behind: coin pickups, weapons lying on the floor,
// and the two templates an enemy's death copies (its smoke and the weapon it drops).
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace content {

// A coin pickup standing on the floor at `position`: a trigger the player walks into (PickupScore)
// with a spinning coin over it.
engine::GameObject& makeCoinPickup(engine::GameObject& parent, glm::vec3 position);

// A weapon lying on the floor at `position`, with a trigger zone that reports the player walking
// over it (an ObjectiveTrigger's onReached). The dropped-weapon template is one of these.
engine::GameObject& makeWeaponPickup(engine::GameObject& parent, std::string name,
                                     glm::vec3 position);

// The smoke left where an enemy dies: a puff that rises, swells and fades to nothing.
engine::GameObject& makeSmokeTemplate(engine::GameObject& parent);

}  // namespace content
