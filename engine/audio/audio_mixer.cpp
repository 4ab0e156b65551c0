// Synthesis of clip descriptions and the voice mixer.
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

// Room for a fight's worth of sounds at once, so a play allocates nothing in a steady frame.
AudioMixer::AudioMixer(int sampleRate) : rate_(std::max(sampleRate, 1)) {
  voices_.reserve(64);
}

// Adds a fraction of a cycle per sample and wraps it, so the waveform stays continuous while the
// pitch sweeps; multiplying time by the current frequency instead would bend the sweep. The noise
// seed is fixed, so a description renders the same samples each time.
std::vector<float> AudioMixer::synthesize(const AudioClip::Synth& s, float seconds, int rate) {
  // With 0.0f as its first argument std::max returns 0 for a not-a-number length, so that gives an
  // empty buffer too.
  const auto n = static_cast<std::size_t>(std::max(0.0f, seconds) * static_cast<float>(rate));
  std::vector<float> out(n);
  double phase = 0.0;
  std::uint32_t noise = 0x9E3779B9u;
  float held = 0.0f;  // noise is held per cycle of the pitch, so the pitch colours it
  const float total = static_cast<float>(n) / static_cast<float>(rate);
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float k = total > 0.0f ? t / total : 0.0f;
    const float f = s.frequency + (s.frequencyEnd - s.frequency) * k;
    const double before = phase;
    phase += static_cast<double>(f) / rate;
    phase -= std::floor(phase);
    const auto p = static_cast<float>(phase);
    float v = 0.0f;
    switch (s.waveform) {
      case AudioClip::Waveform::Sine:
        v = std::sin(2.0f * std::numbers::pi_v<float> * p);
        break;
      case AudioClip::Waveform::Square:
        v = p < 0.5f ? 1.0f : -1.0f;
        break;
      case AudioClip::Waveform::Triangle:
        v = 4.0f * std::abs(p - 0.5f) - 1.0f;
        break;
      case AudioClip::Waveform::Saw:
        v = 2.0f * p - 1.0f;
        break;
      case AudioClip::Waveform::Noise:
        // A phase that dropped has wrapped into a new cycle, so a fresh noise value is drawn and
        // held until the next wrap: about every 100 samples for 441 Hz at a rate of 44100. The
        // first sample draws one as well, or the first cycle would be silent.
        if (phase < before || i == 0) {
          noise ^= noise << 13;
          noise ^= noise >> 17;
          noise ^= noise << 5;
          held = static_cast<float>(noise) / 2147483648.0f - 1.0f;
        }
        v = held;
        break;
    }
    float env = 1.0f;
    if (s.attack > 0.0f && t < s.attack) env = t / s.attack;
    // Where attack and release overlap the lower gain wins: in a 0.02 s clip with both at 0.02 s,
    // t = 0.015 gives 0.75 and 0.25, so 0.25 is used.
    if (s.release > 0.0f && total - t < s.release) env = std::min(env, (total - t) / s.release);
    out[i] = v * std::clamp(env, 0.0f, 1.0f) * s.gain;
  }
  return out;
}

AudioMixer::Pcm AudioMixer::pcm(const AudioClipPtr& clip) {
  if (!clip) return nullptr;
  auto it = cache_.find(clip.get());
  if (it != cache_.end()) return it->second.second;
  std::vector<float> mono;
  if (clip->synth()) {
    mono = synthesize(*clip->synth(), clip->duration(), rate_);
  } else if (clip->channels() > 0 && clip->sampleRate() > 0) {
    // Down to mono, then to the mixer's rate by linear interpolation.
    const auto ch = static_cast<std::size_t>(clip->channels());
    const auto& src = clip->samples();
    std::vector<float> in(src.size() / ch);
    for (std::size_t i = 0; i < in.size(); ++i) {
      float sum = 0.0f;
      for (std::size_t c = 0; c < ch; ++c) sum += src[i * ch + c];
      in[i] = sum / static_cast<float>(ch);
    }
    // Source frames per output sample. From 22050 to 44100 the step is 0.5, so 100 frames become
    // 200 samples, and sample 3 reads position 1.5, halfway between frames 1 and 2.
    const double step = static_cast<double>(clip->sampleRate()) / rate_;
    const auto n = static_cast<std::size_t>(static_cast<double>(in.size()) / step);
    mono.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const double x = static_cast<double>(i) * step;
      const auto a = static_cast<std::size_t>(x);
      // The last frame has no successor and blends with itself. An empty input makes n 0, so the
      // subtraction never runs on a size of 0.
      const std::size_t b = std::min(a + 1, in.size() - 1);
      const auto f = static_cast<float>(x - static_cast<double>(a));
      mono[i] = in[a] * (1.0f - f) + in[b] * f;
    }
  }
  Pcm result = std::make_shared<const std::vector<float>>(std::move(mono));
  // The key is a bare address, so the entry also holds the clip: while it is cached, no other clip
  // can appear at that address and be given these samples.
  cache_[clip.get()] = {clip, result};
  return result;
}

AudioMixer::VoiceState* AudioMixer::find(Voice voice) {
  for (auto& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

const AudioMixer::VoiceState* AudioMixer::find(Voice voice) const {
  for (const auto& v : voices_)
    if (v.id == voice) return &v;
  return nullptr;
}

AudioMixer::Voice AudioMixer::play(const AudioClipPtr& clip, float volume, bool loop) {
  Pcm samples = pcm(clip);
  // Keeps empty sample buffers out of voices_, which mix() relies on when it wraps a looping voice
  // to 0 and reads at once. The 0 returned is no voice's id, since ids count from 1.
  if (!samples || samples->empty()) return 0;
  const Voice id = nextId_++;
  voices_.push_back({id, std::move(samples), 0, std::clamp(volume, 0.0f, 1.0f), loop});
  return id;
}

void AudioMixer::stop(Voice voice) {
  std::erase_if(voices_, [voice](const VoiceState& v) { return v.id == voice; });
}

void AudioMixer::setVolume(Voice voice, float volume) {
  if (VoiceState* v = find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioMixer::setLoop(Voice voice, bool loop) {
  if (VoiceState* v = find(voice)) v->loop = loop;
}

void AudioMixer::panGains(float pan, float& left, float& right) {
  const float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
  // A balance rather than an equal-power law: a voice in the middle keeps its full volume in both
  // ears, so every sound that is not placed sounds as it did before pans existed.
  left = p > 0.0f ? 1.0f - p : 1.0f;
  // At most one ear is turned down: a pan of -0.25 gives left 1 and right 0.75.
  right = p < 0.0f ? 1.0f + p : 1.0f;
}

void AudioMixer::setPan(Voice voice, float pan) {
  if (VoiceState* v = find(voice)) panGains(pan, v->left, v->right);
}

float AudioMixer::position(Voice voice) const {
  const VoiceState* v = find(voice);
  return v ? static_cast<float>(v->at) / static_cast<float>(rate_) : 0.0f;
}

void AudioMixer::mix(float* out, int frames) {
  const auto n = static_cast<std::size_t>(std::max(frames, 0));
  // Clearing comes before the pause check, so a paused mixer still hands over silence, and the
  // voices below can simply add to the buffer.
  std::fill(out, out + n * 2, 0.0f);
  if (paused_) return;
  for (VoiceState& v : voices_) {
    const std::vector<float>& s = *v.samples;
    const float gain = v.volume * master_;
    const float left = gain * v.left;
    const float right = gain * v.right;
    for (std::size_t i = 0; i < n; ++i) {
      // The end is tested before each read, so a looping voice may wrap several times in one
      // buffer, and one that stops exactly at its end wraps on the next call.
      if (v.at >= s.size()) {
        if (!v.loop) break;
        v.at = 0;
      }
      const float x = s[v.at++];
      out[i * 2] += x * left;
      out[i * 2 + 1] += x * right;
    }
  }
  // Runs after the loop over voices_, as erasing inside it would invalidate the iteration. A voice
  // goes in the same call that plays its last sample.
  std::erase_if(voices_, [](const VoiceState& v) { return !v.loop && v.at >= v.samples->size(); });
  // A soft limit: several loud voices at once bend rather than clip.
  for (std::size_t i = 0; i < n * 2; ++i) out[i] = std::tanh(out[i]);
}

void AudioMixer::advance(int frames) {
  if (paused_ || frames <= 0) return;
  const auto n = static_cast<std::size_t>(frames);
  for (VoiceState& v : voices_) {
    const std::size_t size = v.samples->size();
    if (v.loop && size > 0) {
      // The remainder covers any number of whole loops: at 90 of 100 samples, 30 frames on lands
      // at 20.
      v.at = (v.at + n) % size;
    } else {
      // Held at the size, which is what the erase below recognises as ended.
      v.at = std::min(size, v.at + n);
    }
  }
  std::erase_if(voices_, [](const VoiceState& v) { return !v.loop && v.at >= v.samples->size(); });
}

}  // namespace engine
