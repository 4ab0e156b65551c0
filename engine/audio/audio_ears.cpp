/*
 * Looks up the current audio system on each call to set or clear the listener pose, and does
 * nothing without one.
 */
#include "engine/audio/audio_ears.h"

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"

namespace engine {

void AudioEars::lateUpdate() {
  if (AudioSystem* a = AudioSystem::current())
    a->setListenerPose(transform().position(), transform().rotation());
}

void AudioEars::onDisable() {
  if (AudioSystem* a = AudioSystem::current()) a->clearListenerPose();
}

}  // namespace engine
