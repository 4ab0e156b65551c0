// The software mixer behind the device back end: renders clips to PCM at the device rate (the
// synthesised ones once, then cached), and adds every playing voice into a stereo float buffer
// with its volume and pan, the master volume and a soft limit. Not thread-safe by itself: the
// device back end calls it under the audio device's lock.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"

namespace engine {

class AudioMixer {
 public:
  using Voice = AudioBackend::Voice;
  // Mono samples at the mixer's rate.
  using Pcm = std::shared_ptr<const std::vector<float>>;

  explicit AudioMixer(int sampleRate);

  int sampleRate() const { return rate_; }
  // The clip's samples at the mixer's rate, mixed down to mono (made once per clip).
  Pcm pcm(const AudioClipPtr& clip);
  // Renders a synthesised clip's description at `rate`.
  static std::vector<float> synthesize(const AudioClip::Synth& synth, float seconds, int rate);

  Voice play(const AudioClipPtr& clip, float volume, bool loop);
  void stop(Voice voice);
  void stopAll() { voices_.clear(); }
  void setVolume(Voice voice, float volume);
  void setLoop(Voice voice, bool loop);
  void setPan(Voice voice, float pan);
  // The gains of the left and right ear for `pan` (see AudioBackend::setPan).
  static void panGains(float pan, float& left, float& right);
  bool isPlaying(Voice voice) const { return find(voice) != nullptr; }
  float position(Voice voice) const;
  std::size_t voiceCount() const { return voices_.size(); }
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  void setMasterVolume(float volume) { master_ = volume; }

  // Writes `frames` stereo frames (interleaved) into `out`, advancing every voice; ended voices
  // are dropped. While paused it writes silence and nothing advances.
  void mix(float* out, int frames);
  // Moves every voice on by `frames` as mix() would, without making the samples (no device to
  // hear them).
  void advance(int frames);

 private:
  struct VoiceState {
    Voice id;
    Pcm samples;
    std::size_t at = 0;
    float volume = 1.0f;
    bool loop = false;
    float left = 1.0f;  // ear gains from the voice's pan
    float right = 1.0f;
  };
  VoiceState* find(Voice voice);
  const VoiceState* find(Voice voice) const;

  int rate_;
  std::vector<VoiceState> voices_;
  std::unordered_map<const AudioClip*, std::pair<AudioClipPtr, Pcm>> cache_;
  Voice nextId_ = 1;
  bool paused_ = false;
  float master_ = 1.0f;
};

}  // namespace engine
