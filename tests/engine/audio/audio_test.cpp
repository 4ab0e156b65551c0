// Audio sources on the silent back end, driven through real frames: playing from the start, clip
// ends and loops, the global listener pause, and sources switched off with their objects.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_ears.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_backend.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr float kEps = 1e-3f;

AudioClipPtr tone(float seconds) {
  return std::make_shared<const AudioClip>(AudioClip::synthesized("tone", seconds, {}));
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() { installAudio(world.engine()); }

  AudioSource& source(AudioClipPtr clip, bool loop = false) {
    world.loadScene("audio", [&] {
      auto& s = GameObject::create("speaker").addComponent<AudioSource>();
      s.setClip(clip);
      s.setLoop(loop);
      src = Ref<AudioSource>(s);
    });
    return *src;
  }

  TestWorld world;  // 1/60 s frames
  Ref<AudioSource> src;
};

TEST_F(AudioTest, PlayStartsFromTheBeginningEachTime) {
  AudioSource& s = source(tone(2.0f));
  EXPECT_FALSE(s.isPlaying());
  s.play();
  world.frames(30);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 0.5f, kEps);
  s.play();  // while playing: cut off and start over
  EXPECT_NEAR(s.time(), 0.0f, kEps);
  world.frames(6);
  EXPECT_NEAR(s.time(), 0.1f, kEps);
  // One sound per source: restarting does not pile up voices.
  EXPECT_EQ(AudioSystem::current()->backend().voiceCount(), 1u);
}

TEST_F(AudioTest, ClipEndsOrLoopsInUnscaledTime) {
  AudioSource& once = source(tone(0.5f));
  once.play();
  Time::setTimeScale(0.0f);  // a paused game does not hold sounds back
  world.frames(27);
  EXPECT_TRUE(once.isPlaying());
  world.frames(6);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.time(), 0.0f);

  AudioSource& looped = source(tone(0.5f), true);
  looped.play();
  world.frames(42);  // 0.7 s
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_NEAR(looped.time(), 0.2f, kEps);
}

TEST_F(AudioTest, ListenerPauseHoldsEverySoundUntilLifted) {
  AudioSource& s = source(tone(2.0f));
  s.play();
  world.frames(30);
  AudioListener::setPause(true);
  EXPECT_TRUE(AudioListener::pause());
  world.frames(60);
  EXPECT_TRUE(s.isPlaying());  // held, not ended
  EXPECT_NEAR(s.time(), 0.5f, kEps);
  s.play();  // started while paused: waits at its beginning
  world.frames(30);
  EXPECT_NEAR(s.time(), 0.0f, kEps);
  AudioListener::setPause(false);
  world.frames(12);
  EXPECT_NEAR(s.time(), 0.2f, kEps);
}

TEST_F(AudioTest, SwitchedOffOrCopiedSourcesAreSilent) {
  AudioSource& s = source(tone(2.0f));
  s.play();
  world.frame();
  GameObject& copy = instantiate(s.gameObject());
  EXPECT_FALSE(copy.getComponent<AudioSource>()->isPlaying());
  EXPECT_EQ(copy.getComponent<AudioSource>()->clip(), s.clip());
  s.gameObject().setActive(false);
  EXPECT_FALSE(s.isPlaying());
  // Play-on-awake plays whenever the source is switched on again.
  s.setPlayOnAwake(true);
  s.gameObject().setActive(true);
  EXPECT_TRUE(s.isPlaying());
  // A new clip stops the old clip's sound.
  s.setClip(tone(1.0f));
  EXPECT_FALSE(s.isPlaying());
}

// A placed sound is panned by its side of the listener's view, whichever way the listener faces;
// one that is not placed, or one ahead or behind, stays in the middle.
TEST_F(AudioTest, SpatialPlaysArePannedByTheirSideOfTheView) {
  Ref<GameObject> ears, speaker;
  world.loadScene("ears", [&] {
    GameObject& e = GameObject::create("ears");
    e.addComponent<AudioEars>();
    ears = &e;
    GameObject& s = GameObject::create("speaker");
    s.addComponent<AudioSource>().setClip(tone(1.0f));
    speaker = &s;
  });
  auto& backend = dynamic_cast<SilentBackend&>(AudioSystem::current()->backend());
  auto panAt = [&](float yaw, glm::vec3 where, bool spatial) {
    ears->transform().setRotation(Transform::fromEuler({0.0f, yaw, 0.0f}));
    world.frame();  // the ears take the pose at the end of the frame
    speaker->transform().setPosition(where);
    auto* s = speaker->getComponent<AudioSource>();
    s->setSpatial(spatial);
    s->play();
    return backend.played(0)->pan;
  };
  struct Case {
    float yaw;
    glm::vec3 where;
    float sign;  // +1 right, -1 left, 0 the middle
  };
  // Facing +Z, right is +X; turned 90 degrees right, facing +X, right is -Z.
  for (const Case& c : {Case{0, {6, 0, 0}, 1}, Case{0, {-6, 1, 0}, -1}, Case{0, {0, 0, 9}, 0},
                        Case{0, {0, 0, -9}, 0}, Case{90, {0, 0, -5}, 1}, Case{90, {0, 0, 5}, -1},
                        Case{90, {5, 0, 0}, 0}, Case{-90, {0, 0, 5}, 1}}) {
    const float pan = panAt(c.yaw, c.where, true);
    if (c.sign == 0) {
      EXPECT_NEAR(pan, 0.0f, 1e-4f) << "yaw " << c.yaw;
    } else {
      EXPECT_NEAR(pan, c.sign * AudioSystem::kMaxPan, 1e-3f) << "yaw " << c.yaw;
    }
  }
  EXPECT_NEAR(panAt(0, {3, 0, 3}, true), AudioSystem::kMaxPan * std::sqrt(0.5f), 1e-3f)
      << "half-way round, half-way over";
  EXPECT_EQ(panAt(0, {6, 0, 0}, false), 0.0f) << "a sound not placed stays in the middle";
  ears->setActive(false);
  EXPECT_EQ(panAt(0, {6, 0, 0}, true), 0.0f) << "no ears: nothing to place it by";
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndStopWithTheSource) {
  AudioSource& s = source(tone(2.0f));
  s.setVolume(0.5f);
  s.play();
  auto& backend = dynamic_cast<SilentBackend&>(AudioSystem::current()->backend());
  const AudioClipPtr blip =
      std::make_shared<const AudioClip>(AudioClip::synthesized("blip", 1, {}));
  for (int i = 0; i < 6; ++i) s.playOneShot(blip, 0.5f);
  EXPECT_TRUE(s.isPlaying()) << "one-shots never cut off the clip";
  EXPECT_EQ(backend.voiceCount(), 1u + AudioSource::kOneShots) << "the oldest one-shots give way";
  EXPECT_EQ(backend.timesPlayed("blip"), 6);
  EXPECT_NEAR(backend.played(0)->volume, 0.25f, 1e-6f);
  s.gameObject().setActive(false);
  EXPECT_EQ(backend.voiceCount(), 0u);
}

TEST_F(AudioTest, ListenerVolumeIsClamped) {
  AudioListener::setVolume(1.5f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::setVolume(-1.0f);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
}

// Each voice plays at its own volume times its bus's gain: a gain change reaches the voices of its
// bus in play, and only them; a voice's own volume change keeps the gain; gains hold to 0..1 and
// not-a-number changes nothing; a voice that has ended is forgotten.
TEST_F(AudioTest, BusGainsScaleTheirOwnVoicesAtOnce) {
  AudioSystem& audio = *AudioSystem::current();
  auto& silent = dynamic_cast<SilentBackend&>(audio.backend());
  AudioSource& effect = source(tone(2.0f));
  effect.setVolume(0.8f);
  effect.play();
  auto& music = GameObject::create("music").addComponent<AudioSource>();
  music.setClip(tone(0.2f));
  music.setBus(AudioBus::Music);
  music.play();

  audio.setBusGain(AudioBus::Music, 0.5f);
  EXPECT_FLOAT_EQ(silent.volume(music.voice()), 0.5f);
  EXPECT_FLOAT_EQ(silent.volume(effect.voice()), 0.8f);
  audio.setBusGain(AudioBus::Effects, 0.25f);
  EXPECT_FLOAT_EQ(silent.volume(effect.voice()), 0.2f);
  effect.setVolume(0.4f);
  EXPECT_FLOAT_EQ(silent.volume(effect.voice()), 0.1f);

  for (const float bad : {-1.0f, 3.0f, std::numeric_limits<float>::quiet_NaN()})
    audio.setBusGain(AudioBus::Effects, bad);
  EXPECT_FLOAT_EQ(audio.busGain(AudioBus::Effects), 1.0f);
  audio.setBusGain(AudioBus::Effects, -1.0f);
  EXPECT_FLOAT_EQ(audio.busGain(AudioBus::Effects), 0.0f);
  EXPECT_FLOAT_EQ(silent.volume(effect.voice()), 0.0f);

  world.frames(20);  // the music's clip ends; a new sound on its bus takes the gain in force
  EXPECT_FALSE(music.isPlaying());
  music.play();
  EXPECT_FLOAT_EQ(silent.volume(music.voice()), 0.5f);
}

TEST(AudioWithoutSystem, SourcesAndListenerDoNothing) {
  TestWorld world;
  auto& s = GameObject::create("speaker").addComponent<AudioSource>();
  s.setClip(tone(1.0f));
  s.play();
  EXPECT_FALSE(s.isPlaying());
  AudioListener::setPause(true);
  EXPECT_FALSE(AudioListener::pause());
}

TEST(AudioClipTest, DurationFollowsTheSamplesAndBadFormatsGiveEmptyClips) {
  const AudioClip pcm = AudioClip::fromSamples("pcm", 100, 2, std::vector<float>(101, 0.0f));
  EXPECT_NEAR(pcm.duration(), 0.5f, 1e-6f);  // 50 whole stereo frames; the odd sample dropped
  EXPECT_EQ(pcm.samples().size(), 100u);
  EXPECT_EQ(AudioClip::fromSamples("bad", 0, 1, std::vector<float>(10)).duration(), 0.0f);
  EXPECT_EQ(AudioClip::fromSamples("bad", 100, 0, std::vector<float>(10)).samples().size(), 0u);
  EXPECT_EQ(AudioClip::synthesized("neg", -1.0f, {}).duration(), 0.0f);
}

TEST(AudioClipsTest, BuiltInClickAndUnknownNames) {
  TestWorld world;
  AudioClipPtr click = AudioClips::get("click");
  ASSERT_TRUE(click);
  EXPECT_TRUE(click->synth().has_value());
  EXPECT_GT(click->duration(), 0.0f);
  EXPECT_EQ(AudioClips::get("nope"), nullptr);
  EXPECT_TRUE(world.log().contains("AUDIO: [nope] no such clip"));
}

}  // namespace
