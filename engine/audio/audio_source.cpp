/*
 * Drives one main voice and a small ring of one-shot voices, both known here only by id. The audio
 * system is looked up at each use; with none, nothing sounds but volume, loop and clip are still
 * stored. Plays go through the system and then place(), which pans a spatial source once, at the
 * start, so a sound keeps its pan when the object moves.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine {

namespace {
AudioBackend* backend() {
  AudioSystem* a = AudioSystem::current();
  return a ? &a->backend() : nullptr;
}
}  // namespace

// The voice ids and the one-shot ring are left at their defaults; sharing them would let the copy
// stop or change the original's sounds.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      spatial_(other.spatial_),
      bus_(other.bus_) {}

void AudioSource::setClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (AudioSystem* a = AudioSystem::current(); a && voice_) a->setVoiceVolume(voice_, volume_);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (AudioBackend* b = backend(); b && voice_) b->setLoop(voice_, loop_);
}

void AudioSource::place(AudioBackend& b, AudioBackend::Voice voice, glm::vec3 where) const {
  if (!spatial_ || !voice) return;
  if (const AudioSystem* a = AudioSystem::current()) b.setPan(voice, a->panOf(where));
}

void AudioSource::play() {
  AudioSystem* a = AudioSystem::current();
  if (!a) return;
  // Stopped before the id is overwritten, since afterwards this source could no longer reach the
  // old sound.
  if (voice_) a->stop(voice_);
  voice_ = a->play(clip_, volume_, loop_, bus_);
  place(a->backend(), voice_, transform().position());
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  playOneShotAt(clip, transform().position(), volumeScale);
}

void AudioSource::playOneShotAt(const AudioClipPtr& clip, glm::vec3 where, float volumeScale) {
  AudioSystem* a = AudioSystem::current();
  if (!a || !clip || std::isnan(volumeScale)) return;
  AudioBackend::Voice& slot = oneShots_[nextOneShot_];
  // The slots are used in turn, 0, 1, 2, 3, then 0 again, so a fifth one-shot replaces the first.
  nextOneShot_ = static_cast<std::uint8_t>((nextOneShot_ + 1) % kOneShots);
  if (slot) a->stop(slot);  // a stale id is simply not found
  slot = a->play(clip, std::clamp(volume_ * volumeScale, 0.0f, 1.0f), false, bus_);
  place(a->backend(), slot, where);
}

void AudioSource::stop() {
  if (AudioSystem* a = AudioSystem::current(); a && voice_) a->stop(voice_);
  voice_ = 0;
}

void AudioSource::stopAll() {
  stop();
  AudioSystem* a = AudioSystem::current();
  for (AudioBackend::Voice& v : oneShots_) {
    if (a && v) a->stop(v);
    v = 0;
  }
}

bool AudioSource::isPlaying() const {
  AudioBackend* b = backend();
  return b && voice_ && b->isPlaying(voice_);
}

float AudioSource::time() const {
  AudioBackend* b = backend();
  return b && voice_ ? b->position(voice_) : 0.0f;
}

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
  stopAll();
}

void AudioSource::onDestroy() {
  stopAll();
}

}  // namespace engine
