/*
 * Reads both stored volumes afresh on each call, so a changed volume must be in the store before
 * applyStoredVolumes() runs.
 */
#include "game/frontend/sound_volumes.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"

namespace game {
namespace {

float volume(const engine::PrefKey<float>& key) {
  const float v = engine::Prefs::get(key);
  // The absent value is returned as it stands, without the clamp, so the key itself must keep it
  // in range.
  if (std::isnan(v)) return key.absent;
  return std::clamp(v, kMinVolume, kMaxVolume);
}

}  // namespace

float musicVolume() {
  return volume(kMusicVolume);
}

float effectsVolume() {
  return volume(kEffectsVolume);
}

void applyStoredVolumes() {
  engine::AudioSystem* audio = engine::AudioSystem::current();
  if (!audio) return;
  audio->setBusGain(engine::AudioBus::Music, musicVolume());
  audio->setBusGain(engine::AudioBus::Effects, effectsVolume());
}

}  // namespace game
