// Tweens driven through real frames: one completion and one action per tween (also at zero length
// and when the target goes away), landing exactly on the target, scaled time, kill, chaining, and
// the Runtime picking the tween system up.
#include <gtest/gtest.h>

#include "app/systems.h"
#include "engine/core/engine.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/image.h"
#include "kits/tween/tween.h"
#include "kits/tween/tween_system.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Starts a zero-length fill tween from its first update().
class Maker : public Component {
  VM_COMPONENT(Maker)
 public:
  int* done = nullptr;
  Ref<Image> target;
  void update() override {
    if (!target) return;
    tween::fillAmount(*target, 1.0f, 0.0f).onComplete([d = done] { ++*d; });
    target.reset();
  }
};

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    tween::installTweens(world.engine());
    world.loadScene("ui", [&] {
      auto& img = GameObject::create("bar").addComponent<Image>();
      img.setFillAmount(0.0f);
      image = Ref<Image>(img);
    });
  }
  std::size_t active() const { return tween::TweenSystem::current()->activeCount(); }

  TestWorld world;  // 1/60 s frames
  Ref<Image> image;
  int completions = 0;
};

TEST_F(TweenTest, CompletesOnceAndRunsItsActionOnce) {
  float v = 0.0f;
  tween::value(0.0f, 2.0f, 0.5f, [&](float x) { v = x; }).onComplete([&] { ++completions; });
  world.frames(15);
  EXPECT_NEAR(v, 1.0f, 1e-3f);
  world.frames(14);
  EXPECT_EQ(completions, 0);
  world.frames(2);
  EXPECT_EQ(v, 2.0f);
  EXPECT_EQ(completions, 1);
  world.frames(60);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(active(), 0u);
}

TEST_F(TweenTest, ZeroLengthCompletesAtItsFirstStepWithItsActionAttached) {
  world.loadScene("ui2", [&] {
    auto& img = GameObject::create("bar").addComponent<Image>();
    img.setFillAmount(0.0f);
    auto& m = GameObject::create("maker").addComponent<Maker>();
    m.done = &completions;
    m.target = Ref<Image>(img);
    image = Ref<Image>(img);
  });
  world.frame();  // made in update(): done in the same frame's tween phase
  EXPECT_EQ(image->fillAmount(), 1.0f);
  EXPECT_EQ(completions, 1);
  world.frames(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FillAmountLandsExactlyOnTheTarget) {
  // 0.37 over a third of a second: the steps add up to something near, not at, the target.
  tween::fillAmount(*image, 0.37f, 1.0f / 3.0f).onComplete([&] { ++completions; });
  world.frames(10);
  EXPECT_GT(image->fillAmount(), 0.0f);
  EXPECT_LT(image->fillAmount(), 0.37f);
  world.frames(11);
  EXPECT_EQ(image->fillAmount(), 0.37f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DestroyedTargetDropsTheTweenWithoutItsAction) {
  tween::fillAmount(*image, 1.0f, 1.0f).onComplete([&] { ++completions; });
  world.frames(30);
  destroy(image->gameObject());
  world.frames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(active(), 0u);
}

TEST_F(TweenTest, KilledTweenStopsWhereItStands) {
  tween::Tween t = tween::fillAmount(*image, 1.0f, 1.0f).onComplete([&] { ++completions; });
  world.frames(30);
  t.kill();
  const float at = image->fillAmount();
  EXPECT_FALSE(t.isActive());
  world.frames(60);
  EXPECT_EQ(image->fillAmount(), at);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweens) {
  tween::fillAmount(*image, 1.0f, 0.5f).onComplete([&] { ++completions; });
  world.frames(15);
  Time::setTimeScale(0.0f);
  world.frames(120);
  EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-3f);
  EXPECT_EQ(completions, 0);
  Time::setTimeScale(1.0f);
  world.frames(16);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ActionMayStartTheNextTween) {
  // A progress bar: fill to a half, then on completion on to full, as a loader does.
  tween::fillAmount(*image, 0.5f, 0.25f).onComplete([&] {
    ++completions;
    tween::fillAmount(*image, 1.0f, 0.25f).onComplete([&] { completions += 10; });
  });
  for (int i = 0; i < 30 && completions == 0; ++i) world.frame();
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(image->fillAmount(), 0.5f);  // the next one waits for the next frame
  world.frames(16);
  EXPECT_EQ(completions, 11);
  EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST(TweenRuntimeTest, TheGameRuntimeHasTheTweenSystem) {
  RuntimeOptions options = app::gameRuntimeOptions();
  options.memoryStore = true;
  Runtime runtime(options);
  EXPECT_NE(runtime.engine().system<tween::TweenSystem>(), nullptr);
}

TEST(TweenWithoutSystemTest, ReportsAndReturnsAnInactiveHandle) {
  TestWorld world;
  float v = 0.0f;
  tween::Tween t = tween::value(0.0f, 1.0f, 1.0f, [&](float x) { v = x; });
  EXPECT_FALSE(t.isActive());
  EXPECT_TRUE(world.log().contains("TWEEN: no tween system installed; tween dropped"));
}

}  // namespace
