// A sound emitter on a scene object: a clip, a volume, a bus (effects or music), looping, and
// play-on-enable. The sound
// itself lives in the audio back end; the source holds the voice it started. A source whose
// object is switched off or destroyed stops its sound; a copy (instantiate) starts silent.
#pragma once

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

  // Plays the clip from its start, cutting off the sound in play. Nothing without a clip or an
  // audio system.
  void play();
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
  AudioClipPtr clip_;
  float volume_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
  AudioBus bus_ = AudioBus::Effects;
  AudioBackend::Voice voice_ = 0;
};

}  // namespace engine
