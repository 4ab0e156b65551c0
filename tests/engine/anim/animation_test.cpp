// The legacy animation player driven through real frames: key-framed poses at the right times,
// wrap modes, the no-restart rule of play(), scaled time and switching the player off.
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr float kEps = 1e-3f;

// x runs 0 -> 10 over one second; the child "arm" turns 0 -> 90 degrees about y meanwhile.
std::shared_ptr<AnimationClip> slide(const char* name = "Slide") {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->addCurve("", AnimationClip::Property::Position, {{0.0f, {0, 0, 0}}, {1.0f, {10, 0, 0}}});
  clip->addCurve("arm", AnimationClip::Property::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}});
  return clip;
}

// Re-issues play() every physics step, as a character script does while it walks.
class Replayer : public Component {
  VM_COMPONENT(Replayer)
 public:
  void fixedUpdate() override {
    if (auto* a = getComponent<Animation>()) a->play();
  }
};

class AnimationTest : public ::testing::Test {
 protected:
  // Builds "mover" (with child "arm") carrying an Animation whose current clip is `clip`.
  Animation& build(std::shared_ptr<AnimationClip> clip, WrapMode mode, bool play = true) {
    world.loadScene("anim", [&] {
      auto& go = GameObject::create("mover");
      GameObject::create("arm", &go);
      auto& a = go.addComponent<Animation>();
      a.setClip(clip);
      a.setWrapMode(mode);
      a.setPlayAutomatically(false);
      if (play) a.play();
      anim = Ref<Animation>(a);
    });
    return *anim;
  }
  float x() const { return anim->transform().localPosition().x; }
  float armYaw() const { return anim->gameObject().child("arm")->transform().localEulerAngles().y; }

  TestWorld world;  // 1/60 s frames
  Ref<Animation> anim;
};

TEST_F(AnimationTest, KeysMoveTheObjectAndItsChildAtTheRightTimes) {
  build(slide(), WrapMode::Once);
  world.frames(15);  // 0.25 s
  EXPECT_NEAR(x(), 2.5f, kEps);
  EXPECT_NEAR(armYaw(), 22.5f, 0.01f);
  world.frames(30);  // 0.75 s
  EXPECT_NEAR(x(), 7.5f, kEps);
  EXPECT_NEAR(armYaw(), 67.5f, 0.01f);
}

TEST_F(AnimationTest, OnceStopsOnTheLastPoseLoopStartsOver) {
  struct Case {
    WrapMode mode;
    float xAfter1_5s;
    bool playing;
  };
  for (const Case& c :
       {Case{WrapMode::Once, 10.0f, false}, Case{WrapMode::Loop, 5.0f, true},
        Case{WrapMode::PingPong, 5.0f, true}, Case{WrapMode::ClampForever, 10.0f, true}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    build(slide(), c.mode);
    world.frames(90);
    EXPECT_NEAR(x(), c.xAfter1_5s, kEps);
    EXPECT_EQ(anim->isPlaying(), c.playing);
  }
}

TEST_F(AnimationTest, ClipWrapModeAppliesWhenThePlayerHasNone) {
  auto clip = slide();
  clip->setWrapMode(WrapMode::Loop);
  build(clip, WrapMode::Default);
  world.frames(90);
  EXPECT_NEAR(x(), 5.0f, kEps);
  EXPECT_TRUE(anim->isPlaying());
}

TEST_F(AnimationTest, ReissuingPlayKeepsThePlayingClipGoing) {
  build(slide(), WrapMode::Once);
  anim->gameObject().addComponent<Replayer>();
  world.frames(30);  // play() re-issued on every one of the physics steps meanwhile
  EXPECT_NEAR(x(), 5.0f, kEps);
  // Changing the wrap mode, as a script does before each play(), does not rewind either.
  anim->setWrapMode(WrapMode::Once);
  anim->play();
  world.frames(15);
  EXPECT_NEAR(x(), 7.5f, kEps);
}

TEST_F(AnimationTest, PlayAfterAOnceClipEndedStartsItOver) {
  build(slide(), WrapMode::Once);
  world.frames(70);
  ASSERT_FALSE(anim->isPlaying());
  ASSERT_NEAR(x(), 10.0f, kEps);
  anim->play();
  world.frames(6);  // 0.1 s into the new run
  EXPECT_NEAR(x(), 1.0f, kEps);
}

TEST_F(AnimationTest, NewCurrentClipWaitsForPlayThenStartsFromItsBeginning) {
  auto other = std::make_shared<AnimationClip>("Rise");
  other->addCurve("", AnimationClip::Property::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 10, 0}}});
  build(slide(), WrapMode::Loop);
  world.frames(30);
  anim->setClip(other);
  world.frames(6);
  EXPECT_TRUE(anim->isPlaying("Slide"));
  EXPECT_NEAR(x(), 6.0f, kEps);
  anim->play();
  world.frames(6);
  EXPECT_TRUE(anim->isPlaying("Rise"));
  EXPECT_NEAR(anim->transform().localPosition().y, 1.0f, kEps);
  // Both clips stay registered by name.
  EXPECT_TRUE(anim->play("Slide"));
  EXPECT_FALSE(anim->play("Missing"));
  EXPECT_TRUE(world.log().contains("ANIM: [mover] no clip named \"Missing\""));
}

TEST_F(AnimationTest, TimeScaleZeroAndSwitchingOffFreezeThePose) {
  build(slide(), WrapMode::Loop);
  world.frames(30);
  Time::setTimeScale(0.0f);
  world.frames(30);
  EXPECT_NEAR(x(), 5.0f, kEps);
  Time::setTimeScale(1.0f);
  anim->setEnabled(false);
  world.frames(15);
  EXPECT_NEAR(x(), 5.0f, kEps);
  anim->setEnabled(true);  // resumes where it stood
  world.frames(15);
  EXPECT_NEAR(x(), 7.5f, kEps);
}

TEST_F(AnimationTest, PlaysAutomaticallyWhenItStarts) {
  world.loadScene("auto", [&] {
    auto& go = GameObject::create("mover");
    auto& a = go.addComponent<Animation>();
    a.setClip(slide());
    anim = Ref<Animation>(a);
  });
  world.frame();  // start(): the first pose shows at once
  EXPECT_TRUE(anim->isPlaying("Slide"));
  EXPECT_NEAR(x(), 0.0f, kEps);
  world.frames(30);
  EXPECT_NEAR(x(), 5.0f, kEps);
}

}  // namespace

namespace {

// A still pose: x held at `x`, the arm turned `yaw` degrees.
std::shared_ptr<AnimationClip> hold(const char* name, float x, float yaw) {
  auto clip = std::make_shared<AnimationClip>(name, WrapMode::Loop);
  clip->addCurve("", AnimationClip::Property::Position, {{0.0f, {x, 0, 0}}, {1.0f, {x, 0, 0}}});
  clip->addCurve("arm", AnimationClip::Property::Rotation,
                 {{0.0f, {0, yaw, 0}}, {1.0f, {0, yaw, 0}}});
  return clip;
}

TEST_F(AnimationTest, CrossFadeBlendsFromThePoseOnScreenIntoTheNextClip) {
  build(hold("Left", 0.0f, -170.0f), WrapMode::Default);
  anim->addClip(hold("Right", 10.0f, 170.0f));
  world.frames(3);
  EXPECT_NEAR(x(), 0.0f, kEps);

  ASSERT_TRUE(anim->crossFade("Right", 0.5f));
  float lastX = x();
  for (int i = 0; i < 27; ++i) {
    world.frame();
    // The share rises linearly: a thirtieth of the way a frame.
    EXPECT_NEAR(x() - lastX, 10.0f / 30.0f, 0.35f) << "frame " << i;
    EXPECT_LT(x(), 10.0f - kEps) << "frame " << i;
    // From -170 to 170 the short way round, through 180, never through 0.
    EXPECT_GT(std::abs(armYaw()), 165.0f) << "frame " << i;
    lastX = x();
  }
  world.frames(4);  // past the fade: the clip's own pose
  EXPECT_NEAR(x(), 10.0f, kEps);
  EXPECT_NEAR(std::abs(armYaw()), 170.0f, 0.05f);

  // Fading into the clip that plays changes nothing; an unknown name is refused.
  EXPECT_TRUE(anim->crossFade("Right", 0.5f));
  world.frame();
  EXPECT_NEAR(x(), 10.0f, kEps);
  EXPECT_FALSE(anim->crossFade("Nowhere", 0.5f));
  EXPECT_TRUE(anim->isPlaying("Right"));
}

}  // namespace
