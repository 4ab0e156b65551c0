// The enemies' bodies in the real play scene: a figure of at least seven drawn parts whose limbs
// stand still at idle and swing when it walks, the soldiers of a kill mission dressed apart from
// the ordinary gunmen, and a killed enemy's limbs giving way.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/play/soldier_body.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/tags.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_health.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using testing_support::GamePlayWorld;

// 1: a gunman behind a wall, out of the player's sight until something gives the player away.
// 2: a kill mission: two soldiers and an ordinary gunman, all out of sight.
const std::vector<std::string> kLevels = {
    R"(mission: Mission1
title: Yard
briefing: One gunman.
enemies: 1
facing: 90
map:
############
#P.........#
#######.####
#..........#
#.........E#
############
)",
    R"(mission: Mission6
title: Barracks
briefing: The soldiers.
facing: 90
map:
############
#P.........#
#######.####
#S........E#
#S.........#
############
)",
};

int drawnParts(const GameObject& o) {
  int n = 0;
  if (const auto* r = o.getComponent<engine::MeshRenderer>(); r && r->isActiveAndEnabled()) ++n;
  for (const GameObject* c : o.children()) n += drawnParts(*c);
  return n;
}

// The local rotation of each of the limbs' joints, as one list.
std::vector<float> limbPose(const GameObject& model) {
  std::vector<float> pose;
  for (const char* joint :
       {"LegL", "LegL/ShinL", "LegR", "LegR/ShinR", "Torso/ArmL", "Torso/ArmR/ForearmR", "Torso"}) {
    const GameObject* j = model.child(joint);
    EXPECT_NE(j, nullptr) << joint;
    if (!j) continue;
    const glm::quat q = j->transform().localRotation();
    pose.insert(pose.end(), {q.w, q.x, q.y, q.z});
  }
  return pose;
}

float difference(const std::vector<float>& a, const std::vector<float>& b) {
  float d = 0.0f;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) d += std::abs(a[i] - b[i]);
  return d;
}

glm::vec4 jacketOf(const GameObject& enemy) {
  const GameObject* torso = enemy.child("Model/Torso");
  const auto* r = torso ? torso->getComponent<engine::MeshRenderer>() : nullptr;
  return r ? r->color : glm::vec4(-1.0f);
}

class SoldierBodyTest : public ::testing::Test {
 protected:
  GameObject& enemyIn(int level, const char* tag) {
    world.useLevels(kLevels);
    world.play(level);
    world.tap("btnCloseBriefing");
    GameObject* e = GameObject::findWithTag(tag);
    if (!e) throw std::runtime_error(std::string("no ") + tag);
    return *e;
  }
  GamePlayWorld world;
};

TEST_F(SoldierBodyTest, AnEnemyIsAFigureOfPartsThatStandsAtIdleAndSwingsItsLimbsWhenItWalks) {
  GameObject& enemy = enemyIn(1, game::kEnemyTag.data());
  GameObject& model = *enemy.child("Model");
  EXPECT_GE(drawnParts(model), 7);
  for (const char* part : {"Torso", "Torso/Head", "Torso/ArmL", "Torso/ArmL/ForearmL",
                           "Torso/ArmR/ForearmR", "LegL/ShinL", "LegR", "Torso/Gun"})
    EXPECT_NE(model.child(part), nullptr) << part;
  // The gun's flash is at its muzzle, in the figure's hands.
  EXPECT_NE(model.child("Torso/Gun/MuzzleFlash"), nullptr);

  // Seen from across the level its small pieces are left out.
  const auto* pose = model.getComponent<content::SoldierPose>();
  ASSERT_NE(pose, nullptr);
  const glm::vec3 spawn =
      GameObject::findWithTag(std::string(game::kPlayerTag))->transform().position();
  const glm::vec3 at = enemy.transform().position();
  world.frames(2);
  const bool farAway = glm::distance(spawn, at) > pose->detailDistance;
  ASSERT_TRUE(farAway);
  EXPECT_FALSE(pose->detailShown());
  const int far = drawnParts(model);
  EXPECT_GE(far, 7);

  world.frames(30);
  EXPECT_STREQ(pose->pose(), "idle");
  const std::vector<float> idle = limbPose(model);
  world.frames(3);
  EXPECT_LT(difference(limbPose(model), idle), 0.02f) << "idle barely moves";

  // A shot heard: it comes round the wall on foot.
  auto* ai = enemy.getComponent<shooter::EnemyAI>();
  ASSERT_NE(ai, nullptr);
  ai->alert(GameObject::findWithTag(game::kPlayerTag)->transform().position());
  float most = 0.0f;
  std::set<std::string> poses;
  std::vector<float> last = limbPose(model);
  for (int i = 0; i < 40; ++i) {
    world.frame();
    poses.insert(pose->pose());
    const std::vector<float> now = limbPose(model);
    most = std::max(most, difference(now, idle));
    EXPECT_LT(difference(now, last), 0.5f) << "frame " << i << ": the blend jumps";
    last = now;
  }
  EXPECT_TRUE(poses.count("walk") || poses.count("run"));
  EXPECT_GT(most, 0.3f) << "the legs swing away from the idle pose";

  // Close by, they are drawn.
  world.putPlayerAt(enemy.transform().position() + glm::vec3(-4.0f, 0.0f, 0.0f));
  world.frames(2);
  EXPECT_TRUE(pose->detailShown());
  EXPECT_GT(drawnParts(model), far);
}

TEST_F(SoldierBodyTest, KillMissionSoldiersDressApartAndAKilledEnemysKneesGive) {
  GameObject& soldier = enemyIn(2, game::kSoldierTag.data());
  GameObject* gunman = GameObject::findWithTag(game::kEnemyTag);
  ASSERT_NE(gunman, nullptr);
  EXPECT_NE(jacketOf(soldier), jacketOf(*gunman));
  EXPECT_NE(jacketOf(soldier), glm::vec4(-1.0f));

  world.frames(10);
  GameObject& model = *soldier.child("Model");
  const float kneeBefore = model.child("LegL/ShinL")->transform().localEulerAngles().x;
  soldier.getComponent<shooter::EnemyHealth>()->applyDamage(1e6f);
  world.frames(50);
  EXPECT_STREQ(model.getComponent<content::SoldierPose>()->pose(), "death");
  EXPECT_GT(model.child("LegL/ShinL")->transform().localEulerAngles().x, kneeBefore + 30.0f);
}

}  // namespace
