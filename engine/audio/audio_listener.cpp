/*
 * Forwards the static listener calls to the running engine's audio system, looked up afresh on
 * each call; no state is kept here, so a volume set while no system is installed is lost.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"

namespace engine {

void AudioListener::setPause(bool paused) {
  if (AudioSystem* a = AudioSystem::current()) {
    a->setPaused(paused);
  } else {
    Log::debug("AUDIO: no audio system installed; listener pause ignored");
  }
}

bool AudioListener::pause() {
  AudioSystem* a = AudioSystem::current();
  return a && a->paused();
}

void AudioListener::setVolume(float volume) {
  if (AudioSystem* a = AudioSystem::current()) a->setVolume(volume);
}

float AudioListener::volume() {
  AudioSystem* a = AudioSystem::current();
  return a ? a->volume() : 1.0f;
}

}  // namespace engine
