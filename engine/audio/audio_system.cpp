/*
 * Routes the game's sound calls to one back end, never null once constructed, and keeps a list of
 * the voices it started with their bus and own volume. What the back end gets for a listed voice
 * is that volume times the bus gain, so a gain change can be worked out again from the list.
 * Voices that end by themselves stay listed until the next play or gain change prunes them.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/silent_backend.h"
#include "engine/core/engine.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<SilentBackend>();
  // Room for a fight's worth of sounds at once, so play() allocates nothing in a steady frame.
  playing_.reserve(SilentBackend::kVoiceRoom);
}

AudioSystem* AudioSystem::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<AudioSystem>() : nullptr;
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  // The list goes with the old back end: its voice ids mean nothing to the new one, which may hand
  // out the same numbers.
  backend_->stopAll();
  playing_.clear();
  backend_ = std::move(backend);
  backend_->setPaused(paused_);
  backend_->setMasterVolume(volume_);
}

void AudioSystem::setPaused(bool paused) {
  paused_ = paused;
  backend_->setPaused(paused);
}

void AudioSystem::setVolume(float volume) {
  // std::clamp would let not-a-number through, since both its comparisons come out false.
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setMasterVolume(volume_);
}

void AudioSystem::setListenerPose(glm::vec3 position, glm::quat rotation) {
  hasListener_ = true;
  listenerPosition_ = position;
  listenerRotation_ = rotation;
}

float AudioSystem::panOf(glm::vec3 where) const {
  if (!hasListener_) return 0.0f;
  // Closer than this a sound is all around the listener: no side to hear it from.
  constexpr float kNear = 0.25f;
  // Height along the listener's up axis is left out. A sound 3 to the right and 4 ahead has flat 5
  // and side / flat 0.6, so the pan is 0.48.
  const glm::vec3 d = where - listenerPosition_;
  const float side = glm::dot(d, listenerRotation_ * glm::vec3(1.0f, 0.0f, 0.0f));
  const float ahead = glm::dot(d, listenerRotation_ * glm::vec3(0.0f, 0.0f, 1.0f));
  const float flat = std::sqrt(side * side + ahead * ahead);
  // Written as a negation so a not-a-number distance also lands in the middle.
  if (!(flat > kNear)) return 0.0f;
  return kMaxPan * std::clamp(side / flat, -1.0f, 1.0f);
}

void AudioSystem::setBusGain(AudioBus bus, float gain) {
  if (std::isnan(gain)) return;
  gain = std::clamp(gain, 0.0f, 1.0f);
  gains_[static_cast<std::size_t>(bus)] = gain;
  prune();
  // p.volume stays free of the gain, so repeated changes don't compound: 0.5 at gain 0.4 plays at
  // 0.2, and back at gain 1 it is 0.5 again.
  for (const Playing& p : playing_)
    if (p.bus == bus) backend_->setVolume(p.voice, p.volume * gain);
}

AudioBackend::Voice AudioSystem::play(const AudioClipPtr& clip, float volume, bool loop,
                                      AudioBus bus) {
  if (!clip) return 0;
  prune();
  const AudioBackend::Voice voice = backend_->play(clip, volume * busGain(bus), loop);
  // A zero voice means nothing started, so there is nothing to remember.
  if (voice) playing_.push_back({voice, bus, volume});
  return voice;
}

void AudioSystem::setVoiceVolume(AudioBackend::Voice voice, float volume) {
  Playing* p = findPlaying(voice);
  if (p) p->volume = volume;
  // A voice missing from the list has no known bus, so its volume passes through unscaled.
  backend_->setVolume(voice, p ? volume * busGain(p->bus) : volume);
}

void AudioSystem::stop(AudioBackend::Voice voice) {
  backend_->stop(voice);
  std::erase_if(playing_, [voice](const Playing& p) { return p.voice == voice; });
}

AudioSystem::Playing* AudioSystem::findPlaying(AudioBackend::Voice voice) {
  for (Playing& p : playing_)
    if (p.voice == voice) return &p;
  return nullptr;
}

void AudioSystem::prune() {
  std::erase_if(playing_, [this](const Playing& p) { return !backend_->isPlaying(p.voice); });
}

void AudioSystem::onInput(Engine& engine) {
  backend_->update(engine.time().unscaledDeltaTime);
}

void AudioSystem::onShutdown(Engine&) {
  backend_->stopAll();
  playing_.clear();
}

AudioSystem& installAudio(Engine& engine, std::unique_ptr<AudioBackend> backend) {
  // When a system is already installed, the back end passed in is destroyed unused.
  if (AudioSystem* existing = engine.system<AudioSystem>()) return *existing;
  return engine.addSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

}  // namespace engine
