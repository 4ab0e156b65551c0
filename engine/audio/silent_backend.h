// The back end that plays nothing: it keeps each voice's position in unscaled time, so tests and
// headless runs see the same play state a device would report.
#pragma once

#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class SilentBackend final : public AudioBackend {
 public:
  // Room for a fight's worth of sounds at once (every enemy's gunshot), so play() allocates
  // nothing in a steady frame.
  SilentBackend() { voices_.reserve(kVoiceRoom); }
  static constexpr std::size_t kVoiceRoom = 64;
  std::string_view name() const override { return "silent"; }
  Voice play(AudioClipPtr clip, float volume, bool loop) override;
  void stop(Voice voice) override;
  void stopAll() override { voices_.clear(); }
  void setVolume(Voice voice, float volume) override;
  void setLoop(Voice voice, bool loop) override;
  bool isPlaying(Voice voice) const override { return find(voice) != nullptr; }
  float position(Voice voice) const override;
  std::size_t voiceCount() const override { return voices_.size(); }
  void setPaused(bool paused) override { paused_ = paused; }
  void setMasterVolume(float volume) override { masterVolume_ = volume; }
  void update(float unscaledDelta) override;

  bool paused() const { return paused_; }
  float masterVolume() const { return masterVolume_; }
  // The volume a voice plays at (0 for one that has ended).
  float volume(Voice voice) const {
    const VoiceState* v = find(voice);
    return v ? v->volume : 0.0f;
  }

 private:
  struct VoiceState {
    Voice id = 0;
    AudioClipPtr clip;
    float position = 0.0f;
    float volume = 1.0f;
    bool loop = false;
  };
  VoiceState* find(Voice voice);
  const VoiceState* find(Voice voice) const;

  std::vector<VoiceState> voices_;  // few at a time: a linear search is the fast path
  Voice nextId_ = 1;
  bool paused_ = false;
  float masterVolume_ = 1.0f;
};

}  // namespace engine
