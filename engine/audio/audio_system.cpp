/*
 * Holds a back end that is never null, a silent one standing in when none is given, so the methods
 * use it unchecked. Pause and volume are stored here as well as passed on, which lets them outlive
 * a change of back end.
 */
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
  // NaN fails both comparisons in clamp and would pass through to the back end.
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  backend_->setMasterVolume(volume_);
}

void AudioSystem::onInput(Engine& engine) {
  backend_->update(engine.time().unscaledDeltaTime);
}

void AudioSystem::onShutdown(Engine&) {
  backend_->stopAll();
}

AudioSystem& installAudio(Engine& engine, std::unique_ptr<AudioBackend> backend) {
  // When a system is already installed, the back end passed in is discarded.
  if (AudioSystem* existing = engine.system<AudioSystem>()) return *existing;
  return engine.addSystem(std::make_unique<AudioSystem>(std::move(backend)));
}

}  // namespace engine
