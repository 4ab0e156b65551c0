// A sound as a value: either PCM samples or a description from which the audio back end
// synthesises it (the game ships no audio files). Clips are immutable once made and shared by
// std::shared_ptr between the sources that play them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  enum class Waveform { Sine, Square, Triangle, Saw, Noise };

  // A short synthesised tone: a waveform whose pitch sweeps linearly from `frequency` to
  // `frequencyEnd` over the clip, shaped by a linear attack and release.
  struct Synth {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;     // Hz at the start
    float frequencyEnd = 440.0f;  // Hz at the end
    float attack = 0.005f;        // seconds to full gain
    float release = 0.02f;        // seconds of fade at the end
    float gain = 0.5f;            // 0..1
  };

  // Interleaved samples in -1..1. A rate or channel count below 1 gives an empty, zero-length clip.
  static AudioClip fromSamples(std::string name, int sampleRate, int channels,
                               std::vector<float> samples);
  // A clip of `seconds` (negative or not-a-number: 0) made from `synth` by the back end.
  static AudioClip synthesized(std::string name, float seconds, Synth synth);

  const std::string& name() const { return name_; }
  float duration() const { return duration_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  const std::vector<float>& samples() const { return samples_; }
  // The description of a synthesised clip; empty for a PCM clip.
  const std::optional<Synth>& synth() const { return synth_; }

 private:
  AudioClip() = default;

  std::string name_;
  float duration_ = 0.0f;
  int sampleRate_ = 0;
  int channels_ = 0;
  std::vector<float> samples_;
  std::optional<Synth> synth_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
