// The back end that plays nothing: it keeps each voice's position in unscaled time, so tests and
// headless runs see the same play state a device would report. It also keeps the last plays it
// was asked for (clip, volume, pan) in a fixed ring, so a test can hear what an event played
// after the sound has ended.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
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
  void setPan(Voice voice, float pan) override;
  bool isPlaying(Voice voice) const override { return find(voice) != nullptr; }
  float position(Voice voice) const override;
  std::size_t voiceCount() const override { return voices_.size(); }
  void setPaused(bool paused) override { paused_ = paused; }
  void setMasterVolume(float volume) override { masterVolume_ = volume; }
  void update(float unscaledDelta) override;

  bool paused() const { return paused_; }
  float masterVolume() const { return masterVolume_; }
  // The pan of a voice in play (0 for one that has ended).
  float pan(Voice voice) const;

  // One play as it was asked for; the pan is the last one set while the play was the newest.
  struct Played {
    Voice voice = 0;
    AudioClipPtr clip;  // kept until the entry is overwritten
    float volume = 0.0f;
    float pan = 0.0f;
  };
  static constexpr std::size_t kPlaysKept = 64;
  // Plays since the back end was made (more than kPlaysKept: only the newest are kept).
  std::uint64_t playCount() const { return playCount_; }
  // The `back`-th newest play kept (0: the newest); null past the oldest kept.
  const Played* played(std::size_t back) const;
  // How many of the plays kept were of a clip named `name`.
  int timesPlayed(std::string_view name) const;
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
    float pan = 0.0f;
  };
  VoiceState* find(Voice voice);
  const VoiceState* find(Voice voice) const;

  std::vector<VoiceState> voices_;  // few at a time: a linear search is the fast path
  Voice nextId_ = 1;
  bool paused_ = false;
  float masterVolume_ = 1.0f;
  std::array<Played, kPlaysKept> plays_{};
  std::uint64_t playCount_ = 0;
};

}  // namespace engine
