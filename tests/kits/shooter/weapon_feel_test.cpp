// How a weapon feels in the hand: a hit in the head zone does its extra damage and is reported
// (the HUD marks it in its own colour), held fire opens the cone and it settles again, and the
// crosshair's ticks open with the cone.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "kits/shooter/shooter_hud.h"
#include "kits/shooter/weapon.h"
#include "tests/support/shooter_world.h"

using engine::KeyCode;
using testing_support::ShooterWorld;

namespace {

class WeaponFeelTest : public ::testing::Test {
 protected:
  ShooterWorld world;
  ShooterWorld::Player player;
};

TEST_F(WeaponFeelTest, AHitInTheHeadZoneDoesItsExtraDamage) {
  struct Case {
    const char* name;
    float pitch;  // degrees; level eyes at 1.6 m meet the target's head
    float hitPointsAfter;
    int headshots;
  };
  for (const Case& c :
       {Case{"level: the head", 0.0f, 50.0f, 1}, Case{"lower: the chest", -3.0f, 75.0f, 0}}) {
    SCOPED_TRACE(c.name);
    shooter::EnemyHealth* target = nullptr;
    world.scene([&] {
      player = ShooterWorld::player({0, 0, 0});
      target = &ShooterWorld::target({0, 0, 10});
    });
    world.frame();
    shooter::Weapon* w = player.shooting->weapon();
    ASSERT_NE(w, nullptr);
    w->spread = 0.0f;
    w->headHeight = 1.5f;
    w->headshotMultiplier = 2.0f;
    player.character->setLook(0.0f, c.pitch);
    world.tapKey(KeyCode::F);
    EXPECT_FLOAT_EQ(target->hitPoints, c.hitPointsAfter);
    EXPECT_EQ(player.shooting->lastShot().headshots, c.headshots);
  }
}

TEST_F(WeaponFeelTest, HeldFireOpensTheConeAndTheCrosshairThenBothSettle) {
  shooter::ShooterHud* hud = nullptr;
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    using namespace engine::ui::layout;
    engine::GameObject& ui = canvas("Hud");
    hud = &ui.addComponent<shooter::ShooterHud>();
    hud->shooting = player.shooting;
    hud->player = player.character;
    engine::GameObject& dot = image(ui, "Crosshair", Anchor::Center, {0, 0}, {4, 4}, glm::vec4(1));
    hud->crosshair = dot.getComponent<engine::Image>();
    for (int i = 0; i < 4; ++i)
      hud->crosshairTicks[i] = image(dot, "Tick", Anchor::Center, {0, 0}, {2, 8}, glm::vec4(1))
                                   .getComponent<engine::Image>();
  });
  world.frame();
  shooter::Weapon* w = player.shooting->weapon();
  ASSERT_NE(w, nullptr);
  w->bloomPerShot = 0.5f;
  w->maxBloom = 2.0f;
  w->bloomRecovery = 2.0f;
  w->magazineSize = w->ammoInMagazine = 100;
  w->automatic = true;
  w->fireRate = 10.0f;
  w->spread = 1.0f;
  world.frame();
  const float rest = w->currentSpread(false);
  const float restOpening = hud->crosshairOpening();
  EXPECT_GE(restOpening * 2.0f, 16.0f);
  world.key(KeyCode::F, true);
  world.seconds(1.0);
  // Open as far as it goes, less what settled since the last round.
  EXPECT_NEAR(w->currentSpread(false), rest + w->maxBloom, 0.25f);
  EXPECT_GT(hud->crosshairOpening(), restOpening + 8.0f);
  const auto* top = hud->crosshairTicks[0]->getComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(top->anchoredPosition().y, hud->crosshairOpening());
  world.key(KeyCode::F, false);
  world.seconds(1.2);
  EXPECT_FLOAT_EQ(w->currentSpread(false), rest);
  EXPECT_FLOAT_EQ(hud->crosshairOpening(), restOpening);
  EXPECT_LT(w->currentSpread(true), rest) << "narrower zoomed in";
}

}  // namespace
