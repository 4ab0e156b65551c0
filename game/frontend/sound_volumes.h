// The music and effects volumes of the settings: read from the store held to their range, and
// handed to the audio system's two buses, at start and whenever a slider changes them.
#pragma once

namespace game {

// The stored volumes, 0 to 1; a damaged value (out of range, not a number) reads as the nearest
// volume in range, or the absent value.
float musicVolume();
float effectsVolume();
// Sets the audio system's music and effects gains from the store (nothing without one).
void applyStoredVolumes();

}  // namespace game
