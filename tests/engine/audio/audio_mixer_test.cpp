// The device back end's mixer and synthesiser, driven without a device: voices add up and end,
// loops wrap, the listener pause holds everything, and a back end without a device stays silent
// but keeps time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/sdl_audio_backend.h"
#include "tests/support/lsan_suppressions.h"
#include "tests/support/temp_dir.h"

VM_LSAN_SYSTEM_SUPPRESSIONS()

namespace {

using engine::AudioClip;
using engine::AudioMixer;

constexpr int kRate = 1000;  // small, so sample counts are easy to reason about

engine::AudioClipPtr constant(float value, int samples) {
  return std::make_shared<const AudioClip>(AudioClip::fromSamples(
      "c", kRate, 1, std::vector<float>(static_cast<std::size_t>(samples), value)));
}

TEST(AudioMixer, SynthesisHasTheLengthGainAndEnvelopeAsked) {
  AudioClip::Synth s{AudioClip::Waveform::Square, 50.0f, 50.0f, 0.1f, 0.1f, 0.5f};
  const std::vector<float> v = AudioMixer::synthesize(s, 1.0f, kRate);
  ASSERT_EQ(v.size(), 1000u);
  float peak = 0.0f;
  for (float x : v) peak = std::max(peak, std::abs(x));
  EXPECT_NEAR(peak, 0.5f, 1e-3f);
  EXPECT_LT(std::abs(v[5]), 0.05f);    // attack: starts near silence
  EXPECT_LT(std::abs(v[998]), 0.02f);  // release: ends near silence
  EXPECT_TRUE(AudioMixer::synthesize(s, -1.0f, kRate).empty());
}

TEST(AudioMixer, VoicesAddUpAndEndWithTheirClip) {
  AudioMixer m(kRate);
  const auto a = m.play(constant(0.1f, 100), 1.0f, false);
  m.play(constant(0.2f, 50), 0.5f, false);
  std::vector<float> out(2 * 80);
  m.mix(out.data(), 80);
  EXPECT_NEAR(out[0], std::tanh(0.1f + 0.1f), 1e-5f);
  EXPECT_NEAR(out[1], out[0], 1e-6f);                // both channels
  EXPECT_NEAR(out[2 * 60], std::tanh(0.1f), 1e-5f);  // the short one has ended
  EXPECT_EQ(m.voiceCount(), 1u);
  EXPECT_NEAR(m.position(a), 0.08f, 1e-6f);
  m.mix(out.data(), 80);
  EXPECT_FALSE(m.isPlaying(a));
  EXPECT_EQ(out[2 * 30], 0.0f);
}

TEST(AudioMixer, APannedVoiceFadesInTheFarEarOnly) {
  // pan, left gain, right gain: the middle keeps both ears at full volume.
  struct Case {
    float pan, left, right;
  };
  for (const Case c : {Case{0.0f, 1.0f, 1.0f}, Case{0.5f, 0.5f, 1.0f}, Case{-0.75f, 1.0f, 0.25f},
                       Case{3.0f, 0.0f, 1.0f}, Case{std::nanf(""), 1.0f, 1.0f}}) {
    AudioMixer m(kRate);
    const auto v = m.play(constant(0.2f, 100), 1.0f, false);
    m.setPan(v, c.pan);
    std::vector<float> out(2 * 10);
    m.mix(out.data(), 10);
    EXPECT_NEAR(out[0], std::tanh(0.2f * c.left), 1e-5f) << "pan " << c.pan;
    EXPECT_NEAR(out[1], std::tanh(0.2f * c.right), 1e-5f) << "pan " << c.pan;
  }
}

TEST(AudioMixer, LoopsWrapAndPauseHoldsEverything) {
  AudioMixer m(kRate);
  const auto v = m.play(constant(0.3f, 10), 1.0f, true);
  std::vector<float> out(2 * 25);
  m.mix(out.data(), 25);
  EXPECT_TRUE(m.isPlaying(v));
  EXPECT_NEAR(m.position(v), 0.005f, 1e-6f);
  m.setPaused(true);
  m.mix(out.data(), 25);
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_NEAR(m.position(v), 0.005f, 1e-6f);
  m.setPaused(false);
  m.setMasterVolume(0.5f);
  m.mix(out.data(), 1);
  EXPECT_NEAR(out[0], std::tanh(0.15f), 1e-5f);
  m.stop(v);
  EXPECT_FALSE(m.isPlaying(v));
}

// Advancing without a device (the browser before its sound is unlocked) keeps each voice where
// mixing the same frames would have left it: loops wrap, ended voices go, a pause holds.
TEST(AudioMixer, AdvanceMovesVoicesAsMixingWould) {
  AudioMixer mixed(kRate), advanced(kRate);
  for (AudioMixer* m : {&mixed, &advanced}) {
    m->play(constant(0.1f, 100), 1.0f, false);
    m->play(constant(0.2f, 30), 1.0f, true);
    m->play(constant(0.3f, 40), 1.0f, false);
  }
  std::vector<float> out(2 * 64);
  for (int step : {25, 10, 64, 1}) {
    mixed.mix(out.data(), step);
    advanced.advance(step);
    ASSERT_EQ(advanced.voiceCount(), mixed.voiceCount()) << "after " << step;
    for (engine::AudioBackend::Voice v = 1; v <= 3; ++v) {
      EXPECT_EQ(advanced.isPlaying(v), mixed.isPlaying(v)) << "voice " << v;
      EXPECT_NEAR(advanced.position(v), mixed.position(v), 1e-6f) << "voice " << v;
    }
  }
  EXPECT_EQ(advanced.voiceCount(), 1u);  // only the loop is left
  advanced.setPaused(true);
  const float held = advanced.position(2);
  advanced.advance(17);
  EXPECT_NEAR(advanced.position(2), held, 1e-6f);
}

TEST(AudioMixer, ResamplesAndMixesDownOtherRates) {
  AudioMixer m(kRate);
  // Two seconds of stereo at twice the mixer's rate: two seconds at the mixer's.
  std::vector<float> stereo(2 * 4000, 0.0f);
  for (std::size_t i = 0; i < stereo.size(); i += 2) stereo[i] = 0.4f;  // left only
  const auto clip = std::make_shared<const AudioClip>(
      AudioClip::fromSamples("s", 2 * kRate, 2, std::move(stereo)));
  const AudioMixer::Pcm pcm = m.pcm(clip);
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->size(), 2000u);
  EXPECT_NEAR((*pcm)[100], 0.2f, 1e-6f);
  EXPECT_EQ(m.pcm(clip), pcm);  // made once
  EXPECT_EQ(m.play(nullptr, 1.0f, false), 0u);
}

// A machine with no sound card and no sound server plays silently without asking any driver, so
// nothing but the game's own warning reaches the terminal (no burst of sound-library errors).
TEST(SdlAudioBackend, AMachineWithoutASoundDeviceStaysQuietOnTheTerminal) {
  if (std::filesystem::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card";
  support::TempDir runtime;
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("PULSE_SERVER");
  const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  const std::string keptRuntime = oldRuntime ? oldRuntime : "";
  setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  const std::filesystem::path captured = runtime.path() / "stderr.txt";
  std::fflush(stderr);
  const int saved = dup(2);
  FILE* file = std::fopen(captured.c_str(), "w");
  ASSERT_NE(file, nullptr);
  dup2(fileno(file), 2);
  bool device = true;
  {
    engine::SdlAudioBackend backend;
    device = backend.hasDevice();
  }
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::fclose(file);
  if (oldRuntime)
    setenv("XDG_RUNTIME_DIR", keptRuntime.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
  std::ostringstream text;
  text << std::ifstream(captured).rdbuf();
  EXPECT_FALSE(device);
  EXPECT_EQ(text.str().find("ALSA"), std::string::npos) << text.str();
}

TEST(SdlAudioBackend, WithoutADeviceItIsSilentButKeepsTime) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  engine::SdlAudioBackend backend;
  EXPECT_FALSE(backend.hasDevice());
  const auto clip = engine::AudioClips::synthesize(
      "tone", 0.22f, {engine::AudioClip::Waveform::Square, 660.0f, 1320.0f, 0.004f, 0.08f, 0.3f});
  const auto v = backend.play(clip, 1.0f, false);
  ASSERT_NE(v, 0u);
  backend.update(0.1f);
  EXPECT_TRUE(backend.isPlaying(v));
  EXPECT_NEAR(backend.position(v), 0.1f, 1e-3f);
  backend.setPaused(true);
  backend.update(1.0f);
  EXPECT_TRUE(backend.isPlaying(v));
  backend.setPaused(false);
  backend.update(1.0f);
  EXPECT_FALSE(backend.isPlaying(v));
}

}  // namespace
