// The pickup builders: what the play scene's levels pick up and leave behind, each complete in
// one call: a coin 'C' (with its chime), a weapon 'W' lying on the floor (with the weapon it hands
// over and its sound), and the two templates an enemy's death copies (its smoke and the weapon it
// drops).
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "content/play/play_context.h"

namespace engine {
class Event;
}

namespace content {

// The weapon a rifle lying in a level hands over, and the one a fallen enemy drops.
inline constexpr std::string_view kFloorWeapon = "Ak47";
inline constexpr std::string_view kDroppedByEnemies = "Mp5";

// A coin pickup standing on the floor at `position`: a trigger the player walks into (PickupScore)
// with a spinning coin over it; taking it plays the context's coin chime.
engine::GameObject& buildCoin(const PlayContext& play, engine::GameObject& parent,
                              glm::vec3 position);

// A weapon lying on the floor at `position` that hands over `weapon` (a weapon table field),
// with a trigger zone that reports the player walking over it (an ObjectiveTrigger's onReached);
// picking it up plays the context's pick-up sound.
engine::GameObject& buildWeaponPickup(const PlayContext& play, engine::GameObject& parent,
                                      std::string name, glm::vec3 position,
                                      std::string_view weapon);

// The look and the trigger zone of a weapon on the floor, without the weapon it hands over: the
// dropped-weapon template of the player's hands is one of these.
engine::GameObject& weaponOnTheFloor(engine::GameObject& parent, std::string name,
                                     glm::vec3 position);

// Plays `source` whenever `event` is raised, for as long as the source exists.
void playOn(engine::Event& event, engine::AudioSource& source);

// The smoke left where an enemy dies: a puff that rises, swells and fades to nothing.
engine::GameObject& makeSmokeTemplate(engine::GameObject& parent);

}  // namespace content
