// The player's hands: the weapons held in view (hung from the camera, each dressed with its
// barrel, stock, muzzle flash, shot and reload sounds and recoil from the gun-look table), the
// shooting component with its grenade, impact marker and dropped-weapon templates and its hit,
// kill and empty-magazine sounds, the body's hurt and footstep sounds, the ears on the camera,
// and the weapon pick-up sound on the player. Made for the play context, before any level.
#pragma once

namespace engine {
class AudioSource;
}

namespace content {

struct GamePlayScene;

// Needs the scene's player, its camera and weapons, and the weapon controls; returns the source
// on the player that plays the weapon pick-up sound.
engine::AudioSource& buildPlayerHands(GamePlayScene& scene);

}  // namespace content
