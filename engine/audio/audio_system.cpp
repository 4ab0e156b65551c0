#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/silent_backend.h"
#include "engine/core/engine.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
  if (!backend_) backend_ = std::make_unique<SilentBackend>();
}

AudioSystem* AudioSystem::current() {
  Engine* e = Engine::currentOrNull();
  return e ? e->system<AudioSystem>() : nullptr;
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  backend_->stopAll();
  backend_ = std::move(backend);
  backend_->setPaused(paused_);
  backend_->setMasterVolume(volume_);
}

void AudioSystem::setPaused(bool paused) {
  paused_ = paused;
  backend_->setPaused(paused);
}

void AudioSystem::setVolume(float volume) {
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
  const glm::vec3 d = where - listenerPosition_;
  const float side = glm::dot(d, listenerRotation_ * glm::vec3(1.0f, 0.0f, 0.0f));
  const float ahead = glm::dot(d, listenerRotation_ * glm::vec3(0.0f, 0.0f, 1.0f));
  const float flat = std::sqrt(side * side + ahead * ahead);
  if (!(flat > kNear)) return 0.0f;
  return kMaxPan * std::clamp(side / flat, -1.0f, 1.0f);
}

void AudioSystem::onInput(Engine& engine) {
  backend_->update(engine.time().unscaledDeltaTime);
}

void AudioSystem::onShutdown(Engine&) {
  backend_->stopAll();
}

AudioSystem& installAudio(Engine& engine, std::unique_ptr<AudioBackend> backend) {
  if (AudioSystem* existing = engine.system<AudioSystem>()) return *existing;
  return engine.addSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

}  // namespace engine
