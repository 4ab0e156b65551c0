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

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      spatial_(other.spatial_) {}

void AudioSource::setClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  if (AudioBackend* b = backend(); b && voice_) b->setVolume(voice_, volume_);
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
  AudioBackend* b = backend();
  if (!b) return;
  if (voice_) b->stop(voice_);
  voice_ = clip_ ? b->play(clip_, volume_, loop_) : 0;
  place(*b, voice_, transform().position());
}

void AudioSource::playOneShot(const AudioClipPtr& clip, float volumeScale) {
  playOneShotAt(clip, transform().position(), volumeScale);
}

void AudioSource::playOneShotAt(const AudioClipPtr& clip, glm::vec3 where, float volumeScale) {
  AudioBackend* b = backend();
  if (!b || !clip || std::isnan(volumeScale)) return;
  AudioBackend::Voice& slot = oneShots_[nextOneShot_];
  nextOneShot_ = static_cast<std::uint8_t>((nextOneShot_ + 1) % kOneShots);
  if (slot) b->stop(slot);  // a stale id is simply not found
  slot = b->play(clip, std::clamp(volume_ * volumeScale, 0.0f, 1.0f), false);
  place(*b, slot, where);
}

void AudioSource::stop() {
  if (AudioBackend* b = backend(); b && voice_) b->stop(voice_);
  voice_ = 0;
}

void AudioSource::stopAll() {
  stop();
  AudioBackend* b = backend();
  for (AudioBackend::Voice& v : oneShots_) {
    if (b && v) b->stop(v);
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
