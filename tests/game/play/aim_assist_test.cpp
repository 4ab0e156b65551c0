// Aim assist ("aimAssist", absent: on): with the crosshair near an enemy a swipe turns the view
// less, and a shot after a swipe is nudged towards the enemy; the mouse's look is never slowed or
// nudged, and with the setting at 0 neither happens.
#include "game/play/aim_assist.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"
#include "kits/touch/touch_axes.h"
#include "tests/support/shooter_world.h"

using engine::KeyCode;
using testing_support::ShooterWorld;

namespace {

constexpr glm::vec2 kLookPad{900.0f, 360.0f};

class AimAssistTest : public ::testing::Test {
 protected:
  // The player facing +Z and an enemy 12 m away, `bearing` degrees to the right of the view.
  void build(float bearing) {
    world.scene([&] {
      player = ShooterWorld::player({0, 0, 0});
      const float a = glm::radians(bearing);
      ShooterWorld::target({12.0f * std::sin(a), 0.0f, 12.0f * std::cos(a)});
      assist = &engine::GameObject::create("Assist").addComponent<game::AimAssist>();
      assist->player = player.character;
      player.shooting->onAim.bind(*assist, "AimNudge");
    });
    world.frame();
    assist->view = player.character->view;
    world.frame();
  }

  float yaw() const { return player.character->yaw(); }

  // Degrees the view turns for a swipe of `pixels` to the right on the look pad.
  float swipe(float pixels) {
    world.touchDown(7, kLookPad);
    const float before = yaw();
    world.touchMove(7, kLookPad + glm::vec2(pixels, 0.0f));
    const float turned = std::remainder(yaw() - before, 360.0f);
    world.touchUp(7, kLookPad + glm::vec2(pixels, 0.0f));
    return turned;
  }

  // The same with the mouse, the pointer captured by the window.
  float mouseTurn(float pixels) {
    axes().setPointerCaptured(true);
    world.mouseMove({600.0f, 360.0f});
    const float before = yaw();
    world.mouseMove({600.0f + pixels, 360.0f});
    const float turned = std::remainder(yaw() - before, 360.0f);
    axes().setPointerCaptured(false);
    return turned;
  }

  // Degrees the aim turns as the fire key shoots once.
  float nudgeOfAShot() {
    world.seconds(0.3);  // the pistol ready again
    const float before = yaw();
    const int shots = player.shooting->shotsFired();
    world.tapKey(KeyCode::F);
    EXPECT_EQ(player.shooting->shotsFired(), shots + 1);
    return std::remainder(yaw() - before, 360.0f);
  }

  touch::TouchAxes& axes() { return *world.engine().system<touch::TouchAxes>(); }

  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  ShooterWorld world;
  ShooterWorld::Player player;
  game::AimAssist* assist = nullptr;
};

TEST_F(AimAssistTest, ASwipeTurnsSlowerNearAnEnemyButTheMouseNever) {
  build(60.0f);  // far from the crosshair
  const float free = swipe(10.0f);
  const float mouseFree = mouseTurn(10.0f);
  ASSERT_GT(free, 1.0f);
  EXPECT_FLOAT_EQ(assist->lookShare(), 1.0f);

  build(1.0f);  // just beside it
  EXPECT_LT(swipe(10.0f), free * 0.8f) << "slowed on the enemy";
  EXPECT_LT(assist->lookShare(), 0.8f);
  build(1.0f);
  EXPECT_FLOAT_EQ(mouseTurn(10.0f), mouseFree) << "the mouse's look is left alone";

  engine::Prefs::set(game::kAimAssist, 0);
  build(1.0f);
  EXPECT_FLOAT_EQ(swipe(10.0f), free) << "off";
}

TEST_F(AimAssistTest, AShotAfterASwipeIsNudgedTowardsTheEnemyNearTheCrosshair) {
  build(3.0f);
  swipe(0.5f);  // the latest look is a finger's
  const float nudge = nudgeOfAShot();
  EXPECT_GT(nudge, 0.3f) << "towards the enemy on the right";
  EXPECT_LE(nudge, assist->maxNudge + 0.01f) << "slightly";

  build(3.0f);
  mouseTurn(0.5f);  // the latest look is the mouse's
  EXPECT_FLOAT_EQ(nudgeOfAShot(), 0.0f);

  build(30.0f);
  swipe(0.5f);
  EXPECT_FLOAT_EQ(nudgeOfAShot(), 0.0f) << "no enemy near the crosshair";

  engine::Prefs::set(game::kAimAssist, 0);
  build(3.0f);
  swipe(0.5f);
  EXPECT_FLOAT_EQ(nudgeOfAShot(), 0.0f) << "off";
}

}  // namespace
