// The engine system that owns the audio back end and the listener state (pause, volume, the gain
// of each bus). It advances the back end at the start of every frame, before the frame's game
// code, by the frame's unscaled delta: a sound started during a frame begins to advance with the
// next one.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine_system.h"

namespace engine {

// The mixer's two buses: each voice plays on one, at its own volume times the bus's gain.
enum class AudioBus : std::uint8_t { Effects, Music };
inline constexpr std::size_t kAudioBusCount = 2;

class AudioSystem final : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend);

  // The running engine's audio system, or nullptr when none is installed.
  static AudioSystem* current();

  AudioBackend& backend() { return *backend_; }
  const AudioBackend& backend() const { return *backend_; }
  // Swaps in another back end (the window's device one, before the first scene plays anything).
  // The old back end's sounds stop; the listener's pause and volume carry over.
  void setBackend(std::unique_ptr<AudioBackend> backend);

  bool paused() const { return paused_; }
  void setPaused(bool paused);
  float volume() const { return volume_; }
  // Clamped to 0..1; not-a-number is refused.
  void setVolume(float volume);

  // Where sounds are heard from: the listener's world position and orientation (its forward +Z,
  // its right +X), set every frame by the AudioEars on the camera. Without a pose every placed
  // sound is heard in the middle.
  void setListenerPose(glm::vec3 position, glm::quat rotation);
  void clearListenerPose() { hasListener_ = false; }
  bool hasListenerPose() const { return hasListener_; }
  glm::vec3 listenerPosition() const { return listenerPosition_; }
  // The pan (see AudioBackend::setPan) of a sound at `where`: by its side of the listener's view,
  // the sine of its bearing from straight ahead, up to kMaxPan either way so the far ear still
  // hears it. Ahead, behind, right on top of the listener or without a pose: 0.
  float panOf(glm::vec3 where) const;
  static constexpr float kMaxPan = 0.8f;
  float busGain(AudioBus bus) const { return gains_[static_cast<std::size_t>(bus)]; }
  // Clamped to 0..1; not-a-number is refused. Applies to the bus's voices in play at once.
  void setBusGain(AudioBus bus, float gain);

  // Starts `clip` on `bus` at `volume` (times the bus's gain); the voice is remembered, so a gain
  // change reaches it while it plays.
  AudioBackend::Voice play(const AudioClipPtr& clip, float volume, bool loop, AudioBus bus);
  // A voice's own volume (before the bus gain).
  void setVoiceVolume(AudioBackend::Voice voice, float volume);
  void stop(AudioBackend::Voice voice);

  void onInput(Engine& engine) override;
  void onShutdown(Engine& engine) override;

 private:
  std::unique_ptr<AudioBackend> backend_;
  struct Playing {
    AudioBackend::Voice voice = 0;
    AudioBus bus = AudioBus::Effects;
    float volume = 1.0f;
  };
  Playing* findPlaying(AudioBackend::Voice voice);
  // Forgets the voices that have ended.
  void prune();

  bool paused_ = false;
  float volume_ = 1.0f;
  bool hasListener_ = false;
  glm::vec3 listenerPosition_{0.0f};
  glm::quat listenerRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::array<float, kAudioBusCount> gains_{1.0f, 1.0f};
  std::vector<Playing> playing_;  // a few dozen at most: a linear search is the fast path
};

// Installs the audio system once (later calls return the installed one). Without a back end the
// silent one is used; the window layer passes its device back end.
AudioSystem& installAudio(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);

}  // namespace engine
