// The page's sound: the software mixer runs on the main thread and hands each frame's samples to
// the page's Web Audio queue, keeping about a tenth of a second queued. Until the page's sound is
// unlocked (browsers wait for the first touch or click) the voices advance silently by the
// frame's time, so sounds still end when they should.
#pragma once

#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_mixer.h"

namespace web {

class WebAudioBackend final : public engine::AudioBackend {
 public:
  static constexpr float kQueuedSeconds = 0.1f;

  // The clips it plays are in the clip library already (the app adds the game's).
  WebAudioBackend();

  std::string_view name() const override { return "web"; }
  Voice play(engine::AudioClipPtr clip, float volume, bool loop) override;
  void stop(Voice voice) override { mixer_.stop(voice); }
  void stopAll() override { mixer_.stopAll(); }
  void setVolume(Voice voice, float volume) override { mixer_.setVolume(voice, volume); }
  void setLoop(Voice voice, bool loop) override { mixer_.setLoop(voice, loop); }
  void setPan(Voice voice, float pan) override { mixer_.setPan(voice, pan); }
  bool isPlaying(Voice voice) const override { return mixer_.isPlaying(voice); }
  float position(Voice voice) const override { return mixer_.position(voice); }
  std::size_t voiceCount() const override { return mixer_.voiceCount(); }
  void setPaused(bool paused) override { mixer_.setPaused(paused); }
  void setMasterVolume(float volume) override { mixer_.setMasterVolume(volume); }
  void update(float unscaledDelta) override;

 private:
  engine::AudioMixer mixer_;
  std::vector<float> scratch_;
};

}  // namespace web
