// The shooter in the real play scene: the player armed with the pistol in view and the HUD
// showing its rounds, the health bar following the hit points and the radar showing the player
// and the enemies; enemies that fight back and drop a weapon the player can take; a rifle lying
// in the level taken by walking over it; the shot and pick-up sounds; Escape pausing and resuming;
// the look-sensitivity row of both settings panels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/store/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/play/tags.h"
#include "game/progress/keys.h"
#include "kits/minimap/minimap_view.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/weapon_inventory.h"
#include "kits/shooter/weapon_pickup.h"
#include "tests/support/game_world.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using testing_support::GamePlayWorld;

// 1: two gunmen in front of the spawn, near enough to hear a shot; 2: a rifle on the floor beside
// the spawn.
const std::vector<std::string> kLevels = {
    R"(mission: Mission1
title: Range
briefing: Two gunmen.
enemies: 2
facing: 90
map:
##########
#P......E#
#........#
#.......E#
##########
)",
    R"(mission: Mission1
title: Armory
briefing: Take the rifle.
facing: 90
map:
##########
#P.W....G#
##########
)",
};

class ShooterSceneTest : public ::testing::Test {
 protected:
  void play(int level) {
    world.useLevels(kLevels);
    world.play(level);
    world.tap("btnCloseBriefing");
    player = GameObject::findWithTag(game::kPlayerTag);
    ASSERT_NE(player, nullptr);
    character = player->getComponent<shooter::PlayerBody>();
    inventory = player->getComponent<shooter::WeaponInventory>();
  }
  void key(engine::KeyCode k) {
    auto* input = world.engine().system<engine::InputSystem>();
    input->queueKey(k, true);
    world.frame();
    input->queueKey(k, false);
    world.frame();
  }

  GamePlayWorld world;
  GameObject* player = nullptr;
  shooter::PlayerBody* character = nullptr;
  shooter::WeaponInventory* inventory = nullptr;
};

TEST_F(ShooterSceneTest, ThePlayerIsArmedAndTheHudShowsIt) {
  play(1);
  ASSERT_NE(inventory, nullptr);
  const shooter::Weapon* pistol = inventory->current();
  ASSERT_NE(pistol, nullptr);
  EXPECT_EQ(pistol->gameObject().name(), "Pistol");
  // Held in view: it hangs from the camera, shown, with its muzzle flash hidden until it fires.
  EXPECT_EQ(pistol->gameObject().parent()->parent()->name(), "PlayerCamera");
  EXPECT_TRUE(pistol->gameObject().activeInHierarchy());
  EXPECT_FALSE(pistol->muzzleFlash->activeSelf());
  EXPECT_EQ(world.object("txtAmmo").getComponent<engine::Text>()->text(), "12 / 12");

  // The health bar follows the hit points.
  auto* fill = world.object("HealthBar/Fill").getComponent<engine::Image>();
  EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
  character->hitPoints = 40.0f;
  world.frame();
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.4f);

  // The radar shows the player and both enemies.
  auto* radar = world.object("Radar").getComponent<minimap::MinimapView>();
  ASSERT_NE(radar, nullptr);
  EXPECT_EQ(radar->shown(), 3);
}

TEST_F(ShooterSceneTest, EnemiesFightBackAndDropAWeaponThePlayerCanTake) {
  play(1);
  world.seconds(2.0);
  EXPECT_FLOAT_EQ(character->hitPoints, 100.0f) << "facing away, they have not seen the player";
  const shooter::Weapon* pistol = inventory->current();
  ASSERT_NE(pistol, nullptr);
  const auto* shot = pistol->getComponent<engine::AudioSource>();
  ASSERT_NE(shot, nullptr);
  EXPECT_FALSE(shot->isPlaying());
  auto* input = world.engine().system<engine::InputSystem>();
  input->queueKey(engine::KeyCode::F, true);  // a shot gives the player away, and is heard
  world.frame();
  input->queueKey(engine::KeyCode::F, false);
  EXPECT_TRUE(shot->isPlaying());
  EXPECT_EQ(shot->clip()->name(), "shot_pistol");
  world.frame();
  world.seconds(10.0);
  EXPECT_LT(character->hitPoints, 100.0f) << "the gunmen turn and shoot back";

  std::vector<GameObject*> foes;
  GameObject::findGameObjectsWithTag(game::kEnemyTag, foes);
  ASSERT_EQ(foes.size(), 2u);
  const glm::vec3 fell = foes.front()->transform().position();
  shooter::Damage::apply(*foes.front(), 500.0f);
  world.frame();
  // The death hook leaves the weapon the enemy carried on the floor; walking onto it takes it.
  GameObject* dropped = nullptr;
  world.engine().forEachObject([&](GameObject& g) {
    if (g.activeInHierarchy() && g.getComponent<shooter::WeaponPickup>() &&
        glm::distance(g.transform().position(), fell) < 0.1f)
      dropped = &g;
  });
  ASSERT_NE(dropped, nullptr);
  world.putPlayerAt(fell + glm::vec3(-0.6f, 0, 0));
  world.frames(3);
  ASSERT_NE(inventory->current(), nullptr);
  EXPECT_EQ(inventory->current()->gameObject().name(), "Mp5");
  // Heard from the player, who stays when the pickup leaves.
  const auto* picked = player->getComponent<engine::AudioSource>();
  ASSERT_NE(picked, nullptr);
  EXPECT_TRUE(picked->isPlaying());
  EXPECT_EQ(picked->clip()->name(), "pickup");
}

TEST_F(ShooterSceneTest, ARifleLyingInTheLevelIsTakenByWalkingOverIt) {
  play(2);
  auto* input = world.engine().system<engine::InputSystem>();
  input->queueKey(engine::KeyCode::W, true);  // the spawn faces east, along the corridor
  world.seconds(1.2);
  input->queueKey(engine::KeyCode::W, false);
  world.frame();
  ASSERT_NE(inventory->current(), nullptr);
  EXPECT_EQ(inventory->current()->gameObject().name(), "Ak47");
  EXPECT_EQ(world.object("txtAmmo").getComponent<engine::Text>()->text(), "30 / 30");
}

TEST_F(ShooterSceneTest, EscapePausesAndResumes) {
  play(2);
  key(engine::KeyCode::Escape);
  EXPECT_TRUE(world.shown("pnPause"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  key(engine::KeyCode::Escape);
  EXPECT_FALSE(world.shown("pnPause"));
  EXPECT_TRUE(world.shown("pnGamePlay"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The look's vertical axis after the mouse, right button held, moves 20 pixels up in one frame.
float lookUp(GamePlayWorld& world) {
  auto* input = world.engine().system<engine::InputSystem>();
  input->queueMouseButton(1, true, 640, 300);
  world.frame();
  input->queueMouseMove(640, 320);
  world.frame();
  const float y = engine::Input::getAxis("Mouse Y");
  input->queueMouseButton(1, false, 640, 320);
  world.frame();
  return y;
}

// Invert swaps up and down of the look; the aiming sensitivity replaces the normal one while the
// view is zoomed in (Z) and not otherwise; both are set in the play settings and kept.
TEST_F(ShooterSceneTest, InvertLookAndTheAimingSensitivityApplyToTheLook) {
  play(2);
  const float base = lookUp(world);
  ASSERT_GT(base, 0.0f);
  world.tap("btnPause");
  world.tap("pnPause/btnSettings");
  world.tap("btnLookInvertOn");
  // 2 is 7/11 of the way from 0.25 to 3.
  world.slide(world.object("sldAimLook").path(), 0.5f, 7.0f / 11.0f);
  EXPECT_EQ(engine::Prefs::get(game::kLookInvert), 1);
  EXPECT_FLOAT_EQ(engine::Prefs::get(game::kAimLookSensitivity), 2.0f);
  world.tap("btnSettingsBack");
  world.tap("btnResume");
  EXPECT_FLOAT_EQ(lookUp(world), -base);
  key(engine::KeyCode::Z);
  EXPECT_FLOAT_EQ(lookUp(world), -2.0f * base);
  key(engine::KeyCode::Z);
  EXPECT_FLOAT_EQ(lookUp(world), -base);
}

}  // namespace
