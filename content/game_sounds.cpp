// The game's synthesised sound set.
#include "content/game_sounds.h"

#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_mixer.h"

namespace content {

namespace {

using engine::AudioClip;
using engine::AudioClips;
using engine::AudioMixer;
using Synth = AudioClip::Synth;
using Wave = AudioClip::Waveform;

struct Effect {
  std::string_view name;
  float seconds;
  Synth synth;
};

// A shot is a noise burst whose colour (the held-noise pitch) falls: lighter guns higher and
// shorter, the sniper long and deep.
constexpr Effect kEffects[] = {
    {"shot_pistol", 0.16f, {Wave::Noise, 5200.0f, 900.0f, 0.001f, 0.12f, 0.55f}},
    {"shot_ak47", 0.20f, {Wave::Noise, 3800.0f, 600.0f, 0.001f, 0.16f, 0.6f}},
    {"shot_mp5", 0.12f, {Wave::Noise, 6000.0f, 1400.0f, 0.001f, 0.09f, 0.5f}},
    {"shot_shotgun", 0.38f, {Wave::Noise, 2600.0f, 250.0f, 0.001f, 0.32f, 0.75f}},
    {"shot_m416", 0.18f, {Wave::Noise, 4400.0f, 800.0f, 0.001f, 0.14f, 0.58f}},
    {"shot_sniper", 0.55f, {Wave::Noise, 3000.0f, 150.0f, 0.001f, 0.5f, 0.8f}},
    {"explosion", 1.3f, {Wave::Noise, 900.0f, 40.0f, 0.004f, 1.1f, 0.9f}},
    {"pickup", 0.22f, {Wave::Square, 660.0f, 1320.0f, 0.004f, 0.08f, 0.3f}},
    {"coin", 0.3f, {Wave::Triangle, 1320.0f, 1980.0f, 0.002f, 0.14f, 0.35f}},
    // The player's feedback: a short bright tick for a hit, a dry click for an empty magazine, a
    // dull thud for a footstep.
    {"hit", 0.07f, {Wave::Triangle, 1900.0f, 1500.0f, 0.001f, 0.05f, 0.32f}},
    {"empty", 0.06f, {Wave::Square, 2600.0f, 2300.0f, 0.001f, 0.03f, 0.18f}},
    {"footstep", 0.11f, {Wave::Noise, 420.0f, 150.0f, 0.002f, 0.08f, 0.3f}},
};

// Sounds of more than one part, laid over each other at their start times.
struct Part {
  float at;  // seconds from the clip's start
  float seconds;
  Synth synth;
};
struct Layered {
  std::string_view name;
  float seconds;
  std::array<Part, 3> parts;  // unused parts last, with no length
};
constexpr Layered kLayered[] = {
    // The kill: a rising two-note chime over the hit's tick, unlike anything else in a fight.
    {"kill",
     0.34f,
     {{{0.0f, 0.07f, {Wave::Triangle, 1900.0f, 1500.0f, 0.001f, 0.05f, 0.3f}},
       {0.03f, 0.14f, {Wave::Triangle, 880.0f, 880.0f, 0.003f, 0.06f, 0.28f}},
       {0.14f, 0.2f, {Wave::Triangle, 1320.0f, 1320.0f, 0.003f, 0.14f, 0.28f}}}}},
    // Hurt: a low falling groan with a thump of noise on it.
    {"hurt",
     0.26f,
     {{{0.0f, 0.26f, {Wave::Saw, 240.0f, 110.0f, 0.01f, 0.14f, 0.3f}},
       {0.0f, 0.09f, {Wave::Noise, 700.0f, 200.0f, 0.002f, 0.07f, 0.35f}},
       {0.0f, 0.0f, {}}}}},
    // A reload: the magazine out, then in with a heavier clack.
    {"reload",
     0.55f,
     {{{0.0f, 0.05f, {Wave::Noise, 3200.0f, 2000.0f, 0.001f, 0.035f, 0.3f}},
       {0.38f, 0.07f, {Wave::Noise, 2400.0f, 1200.0f, 0.001f, 0.05f, 0.4f}},
       {0.40f, 0.06f, {Wave::Square, 900.0f, 700.0f, 0.001f, 0.04f, 0.12f}}}}},
};

std::vector<float> layered(const Layered& l, int rate) {
  std::vector<float> out(static_cast<std::size_t>(l.seconds * static_cast<float>(rate)), 0.0f);
  for (const Part& p : l.parts) {
    if (!(p.seconds > 0.0f)) continue;
    const std::vector<float> v = AudioMixer::synthesize(p.synth, p.seconds, rate);
    const auto from = static_cast<std::size_t>(p.at * static_cast<float>(rate));
    for (std::size_t i = 0; i < v.size() && from + i < out.size(); ++i) out[from + i] += v[i];
  }
  return out;
}

// Four bars of a minor arpeggio over a bass note, 8 notes a bar at 110 beats a minute.
std::vector<float> musicLoop(int rate) {
  constexpr float kBeat = 60.0f / 110.0f;
  constexpr float kStep = kBeat / 2.0f;
  constexpr int kBars = 4;
  constexpr float kRoots[kBars] = {220.0f, 174.61f, 261.63f, 196.0f};  // A F C G
  constexpr float kChord[4] = {1.0f, 1.189f, 1.498f, 2.0f};            // minor triad + octave
  const auto steps = static_cast<std::size_t>(kBars * 8);
  const auto perStep = static_cast<std::size_t>(kStep * static_cast<float>(rate));
  std::vector<float> out(steps * perStep, 0.0f);
  for (std::size_t s = 0; s < steps; ++s) {
    const std::size_t bar = s / 8;
    const float root = kRoots[bar];
    Synth lead{Wave::Triangle, root * kChord[s % 4], root * kChord[s % 4], 0.004f, 0.12f, 0.16f};
    const std::vector<float> note = AudioMixer::synthesize(lead, kStep, rate);
    for (std::size_t i = 0; i < note.size() && s * perStep + i < out.size(); ++i)
      out[s * perStep + i] += note[i];
  }
  // The bass holds each bar.
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::size_t bar = i / (perStep * 8);
    const float t = static_cast<float>(i) / static_cast<float>(rate);
    const float inBar = static_cast<float>(i % (perStep * 8)) / static_cast<float>(perStep * 8);
    const float env = std::min(1.0f, inBar * 20.0f) * (1.0f - inBar * 0.6f);
    out[i] += 0.14f * env * std::sin(2.0f * std::numbers::pi_v<float> * kRoots[bar] * 0.5f * t);
  }
  return out;
}

}  // namespace

void addGameSounds() {
  for (const Effect& e : kEffects) AudioClips::synthesize(e.name, e.seconds, e.synth);
  constexpr int kEffectRate = 22050;
  for (const Layered& l : kLayered)
    if (!AudioClips::has(l.name))
      AudioClips::add(std::make_shared<const AudioClip>(
          AudioClip::fromSamples(std::string(l.name), kEffectRate, 1, layered(l, kEffectRate))));
  if (!AudioClips::has("music")) {
    constexpr int kRate = 22050;
    AudioClips::add(std::make_shared<const AudioClip>(
        AudioClip::fromSamples("music", kRate, 1, musicLoop(kRate))));
  }
}

}  // namespace content
