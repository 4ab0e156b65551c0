// The player's weapons in the hand: each of the six modelled of its own parts, and the held model
// kicked back and up by a shot (settling again) and dipped with its magazine out during a reload,
// driven through the keys a player presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/tags.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_inventory.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using testing_support::GamePlayWorld;

// The map holds only the spawn P and the G at the far end of one corridor, with no enemy marked,
// so the shots and reloads below are the test's own.
const std::vector<std::string> kLevels = {
    R"(mission: Mission1
title: Range
briefing: Shoot at the wall.
facing: 90
map:
########
#P....G#
########
)",
};

// The names of a model's drawn parts, in order.
std::string partsOf(const GameObject& model) {
  std::string names;
  // Only direct children with a renderer count, and each name is followed by one space. Two parts
  // named Barrel and Magazine give "Barrel Magazine ", so counting the spaces counts the parts, as
  // long as no name contains a space.
  for (const GameObject* c : model.children())
    if (c->getComponent<engine::MeshRenderer>()) names += c->name() + " ";
  return names;
}

class WeaponModelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.useLevels(kLevels);
    world.play(1);
    world.tap("btnCloseBriefing");
    GameObject* player = GameObject::findWithTag(std::string(game::kPlayerTag));
    ASSERT_NE(player, nullptr);
    pistol = player->getComponent<shooter::WeaponInventory>()->current();
    ASSERT_NE(pistol, nullptr);
    model = pistol->gameObject().child("Model");
    ASSERT_NE(model, nullptr);
  }
  // Runs two frames, one with the key down and one with it up, so whatever the key started is
  // already two frames along on return.
  void press(engine::KeyCode k) {
    auto* input = world.engine().system<engine::InputSystem>();
    input->queueKey(k, true);
    world.frame();
    input->queueKey(k, false);
    world.frame();
  }
  glm::vec3 at() const { return model->transform().localPosition(); }
  // Euler angles may come back as 0 to 360; the remainder folds them into -180 to 180, so 357
  // degrees reads as -3, a muzzle slightly raised.
  float pitch() const { return std::remainder(model->transform().localEulerAngles().x, 360.0f); }

  GamePlayWorld world;
  shooter::Weapon* pistol = nullptr;
  GameObject* model = nullptr;
};

TEST_F(WeaponModelsTest, EachWeaponIsModelledOfItsOwnParts) {
  std::set<std::string> looks;
  int weapons = 0;
  for (const GameObject* w : pistol->gameObject().parent()->children()) {
    if (!w->getComponent<shooter::Weapon>()) continue;
    ++weapons;
    const GameObject* m = w->child("Model");
    ASSERT_NE(m, nullptr) << w->name();
    EXPECT_NE(m->child("Magazine"), nullptr) << w->name();
    EXPECT_NE(m->child("Barrel"), nullptr) << w->name();
    const std::string parts = partsOf(*m);
    EXPECT_GE(std::count(parts.begin(), parts.end(), ' '), 7) << w->name() << ": " << parts;
    // The set drops duplicates, so it reaches six entries only if all six part lists differ.
    looks.insert(parts);
  }
  EXPECT_EQ(weapons, 6);
  EXPECT_EQ(looks.size(), 6u) << "no two weapons built alike";
}

TEST_F(WeaponModelsTest, AShotKicksTheGunBackAndUpAndAReloadDipsItWithTheMagazineOut) {
  const glm::vec3 rest = at();
  EXPECT_NEAR(rest.z, 0.0f, 1e-4f);

  auto* input = world.engine().system<engine::InputSystem>();
  input->queueKey(engine::KeyCode::F, true);
  world.frame();
  // The release is only queued here, with no frame run, so the checks below see the kick in the
  // frame of the shot. press() would let a second frame pass first.
  input->queueKey(engine::KeyCode::F, false);
  EXPECT_EQ(pistol->ammoInMagazine, 11);
  EXPECT_LT(at().z, -0.01f) << "thrown back";
  EXPECT_LT(pitch(), -2.0f) << "muzzle up";
  world.seconds(0.5);
  EXPECT_NEAR(at().z, 0.0f, 1e-3f) << "settled";
  EXPECT_NEAR(pitch(), 0.0f, 0.1f);

  press(engine::KeyCode::R);
  ASSERT_TRUE(pistol->reloading());
  GameObject* magazine = model->child("Magazine");
  const float magazineRest = magazine->transform().localPosition().y;
  bool magazineOut = false;
  // Starts at the rest height, so only a dip below it is recorded.
  float lowest = 0.0f;
  while (pistol->reloading()) {
    world.frame();
    lowest = std::min(lowest, at().y);
    // Either sign counts as the magazine being out: its object is switched off, or it has dropped
    // more than 0.1 below where it sat.
    if (!magazine->activeSelf() || magazine->transform().localPosition().y < magazineRest - 0.1f)
      magazineOut = true;
  }
  EXPECT_TRUE(magazineOut);
  EXPECT_LT(lowest, -0.04f) << "the gun dips while reloading";
  // The loop ends in the frame that finishes the reload; one more frame passes before the rest
  // pose is checked.
  world.frame();
  EXPECT_EQ(pistol->ammoInMagazine, 12);
  EXPECT_TRUE(magazine->activeSelf());
  EXPECT_NEAR(magazine->transform().localPosition().y, magazineRest, 1e-4f);
  EXPECT_NEAR(at().y, 0.0f, 1e-4f);
}

}  // namespace
