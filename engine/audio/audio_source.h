// A sound emitter on a scene object: a clip, a volume, a bus (effects or music), looping, and
// play-on-enable. The sound itself lives in the audio back end; the source holds the voice it
// started. A spatial source is placed: each play is panned by where its object stands from the
// listener (AudioEars). One-shots play another clip over whatever the source plays, on the same
// bus, without cutting it off. A source whose object is switched off or destroyed stops its
// sounds; a copy (instantiate) starts silent.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
  VM_COMPONENT(AudioSource)

 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);

  const AudioClipPtr& clip() const { return clip_; }
  // A new clip stops the sound of the old one.
  void setClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  // Clamped to 0..1; applies to the sound in play too.
  void setVolume(float volume);
  // The bus whose gain scales it (effects unless set); takes effect at the next play().
  AudioBus bus() const { return bus_; }
  void setBus(AudioBus bus) { bus_ = bus; }
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  // Plays the clip whenever the component is switched on (object shown, component enabled).
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool on) { playOnAwake_ = on; }

  // Placed in the world: its plays are panned by their bearing from the listener's view.
  bool spatial() const { return spatial_; }
  void setSpatial(bool on) { spatial_ = on; }

  // Plays the clip from its start, cutting off the sound in play. Nothing without a clip or an
  // audio system.
  void play();
  // Plays `clip` once at the source's volume times `volumeScale`, beside the sound in play and
  // earlier one-shots (the oldest of kOneShots still sounding is cut off for a new one). Nothing
  // without a clip or an audio system.
  void playOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
  // The same, heard from `where` rather than from the source's object when the source is
  // spatial (a blast away from the one who threw it).
  void playOneShotAt(const AudioClipPtr& clip, glm::vec3 where, float volumeScale = 1.0f);
  static constexpr std::size_t kOneShots = 4;
  // Stops the clip (one-shots play on until they end or the source is switched off).
  void stop();
  // True from play() until the clip ends or is stopped, also while the listener is paused.
  bool isPlaying() const;
  // Seconds into the clip; 0 when not playing.
  float time() const;
  // The back end's voice of the sound in play (0: none).
  AudioBackend::Voice voice() const { return voice_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void place(AudioBackend& backend, AudioBackend::Voice voice, glm::vec3 where) const;
  void stopAll();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  bool spatial_ = false;
  AudioBus bus_ = AudioBus::Effects;
  AudioBackend::Voice voice_ = 0;
  std::array<AudioBackend::Voice, kOneShots> oneShots_{};
  std::uint8_t nextOneShot_ = 0;
};

}  // namespace engine
