#include "engine/audio/audio_clip.h"

#include <utility>

namespace engine {

AudioClip AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                 std::vector<float> samples) {
  AudioClip c;
  c.name_ = std::move(name);
  if (sampleRate < 1 || channels < 1) return c;  // unusable format: an empty clip, not a crash
  c.sampleRate_ = sampleRate;
  c.channels_ = channels;
  // A trailing partial frame cannot be played; drop it so every frame has all its channels.
  samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
  c.samples_ = std::move(samples);
  c.duration_ = static_cast<float>(c.samples_.size() / static_cast<std::size_t>(channels)) /
                static_cast<float>(sampleRate);
  return c;
}

AudioClip AudioClip::synthesized(std::string name, float seconds, Synth synth) {
  AudioClip c;
  c.name_ = std::move(name);
  c.duration_ = seconds > 0.0f ? seconds : 0.0f;
  c.synth_ = synth;
  return c;
}

}  // namespace engine
