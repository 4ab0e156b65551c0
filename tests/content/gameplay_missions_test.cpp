// The mission objectives in the real play scene: the two countdowns, the vehicle, the kill
// missions and the bomb, driven through the level's own triggers and the shooter kit's damage.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "game/play/mission_ai.h"
#include "game/play/tags.h"
#include "game/progress/preferences.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/player_shooting.h"
#include "tests/content/gameplay_levels.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using testing_support::GamePlayWorld;
namespace lv = scenario_levels;

struct MissionTest : ::testing::Test {
  GamePlayWorld world;
  int levels = world.useLevels(lv::kScenarioLevels);

  game::GameManager& gm() { return *game::GameManager::instance; }
  game::MissionAI& mission() { return *engine::findObjectOfType<game::MissionAI>(); }
  // Read through the objective's reference: the display is hidden with the in-play panel when
  // the level is lost.
  std::string timerText() { return mission().txtTimer->text(); }
  glm::vec3 positionOf(std::string_view name) { return world.object(name).transform().position(); }
  void walkTo(glm::vec3 at) {
    world.putPlayerAt(at);
    world.frames(3);
  }
};

TEST_F(MissionTest, VehicleCountdownLosesTheLevelAt31Seconds) {
  world.play(lv::Vehicle);
  EXPECT_FALSE(world.shown("btnWeapon"));
  // Unarmed: no ammo or grenade count either; the runner keeps its jump and run.
  EXPECT_FALSE(world.shown("txtGrenades"));
  EXPECT_FALSE(world.shown("txtAmmo"));
  EXPECT_TRUE(world.shown("Jump"));
  EXPECT_TRUE(world.shown("Run"));
  EXPECT_TRUE(world.shown("Countdown"));
  world.seconds(0.45);
  EXPECT_FALSE(world.log().contains("car special assigning"));
  world.seconds(0.1);
  EXPECT_TRUE(world.log().contains("car special assigning"));

  world.seconds(30.9 - 0.55);
  EXPECT_EQ(timerText(), "1");
  EXPECT_FALSE(gm().over());
  world.seconds(0.2);
  EXPECT_EQ(timerText(), "0");
  EXPECT_TRUE(gm().over());
  EXPECT_TRUE(world.shown("pnGameOver"));
  EXPECT_FALSE(world.shown("pnGamePlay"));
}

TEST_F(MissionTest, ReachingTheVehicleInTimeWinsAndStopsTheClock) {
  world.play(lv::Vehicle);
  world.seconds(10.0);
  walkTo(positionOf("Vehicle"));
  EXPECT_TRUE(world.shown("pnLevelComplete"));
  const int complete = world.log().indexOf("Level Complete Velmora");
  ASSERT_GE(complete, 0);
  EXPECT_GT(world.log().indexOf("Mission DOne"), complete);

  // The clock stopped with the win: the panel keeps the time it was won with, and the level is
  // never lost to the clock afterwards.
  const int stoppedAt = mission().timerSeconds();
  EXPECT_GT(stoppedAt, 0);
  world.seconds(25.0);
  EXPECT_EQ(mission().timerSeconds(), stoppedAt);
  EXPECT_EQ(timerText(), std::to_string(stoppedAt));
  EXPECT_FALSE(world.shown("pnGameOver"));
  EXPECT_TRUE(world.shown("pnLevelComplete"));
  EXPECT_EQ(world.log().count("Game Over Velmora"), 0);
}

// The missions without a weapon hide every weapon control and leave the player's hands empty: the
// desktop's fire key and a click in the view fire nothing. A fighting mission keeps them.
TEST_F(MissionTest, TheMissionsWithoutAWeaponLeaveThePlayerUnarmed) {
  struct Case {
    int level;
    bool armed;
  };
  for (const Case& c : {Case{lv::Vehicle, false}, Case{lv::Bomb, false}, Case{lv::Timed, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    world.play(c.level);
    ASSERT_TRUE(world.tap("btnCloseBriefing"));  // the view is free for a click
    world.frames(2);
    auto* shooting = world.object("Player").getComponent<shooter::PlayerShooting>();
    ASSERT_NE(shooting, nullptr);
    EXPECT_EQ(world.shown("Fire"), c.armed);
    EXPECT_EQ(world.shown("Gernade"), c.armed);
    EXPECT_EQ(world.shown("Weapons"), c.armed) << "the weapon views in the player's hands";
    EXPECT_TRUE(world.shown("Jump")) << "the body's controls stay";

    auto& input = *engine::InputSystem::active();
    const int before = shooting->shotsFired();
    input.queueKey(engine::KeyCode::F, true);
    world.frames(1);
    input.queueKey(engine::KeyCode::F, false);
    world.seconds(1.0);  // past the pistol's rate of fire
    input.queueMouseButton(0, true, 640.0f, 300.0f);
    world.frames(1);
    input.queueMouseButton(0, false, 640.0f, 300.0f);
    world.frames(1);
    EXPECT_EQ(shooting->shotsFired() - before, c.armed ? 2 : 0);
    EXPECT_EQ(shooting->weapon() != nullptr, c.armed);
  }
}

TEST_F(MissionTest, TimedCountdownShows119AtTwoSecondsAndLosesAt121) {
  world.play(lv::Timed);
  EXPECT_TRUE(world.shown("btnWeapon"));
  world.seconds(1.9);
  EXPECT_EQ(mission().timerSeconds(), 120);
  world.seconds(0.2);
  EXPECT_EQ(timerText(), "119");
  world.seconds(120.9 - 2.1);
  EXPECT_EQ(timerText(), "1");
  EXPECT_FALSE(world.shown("pnGameOver"));
  world.seconds(0.2);
  EXPECT_EQ(timerText(), "0");
  EXPECT_TRUE(world.shown("pnGameOver"));
}

TEST_F(MissionTest, PauseStopsTheCountdown) {
  world.play(lv::Timed);
  world.seconds(5.05);
  world.tap("btnPause");
  const std::string shown = timerText();
  world.seconds(30.0);
  EXPECT_EQ(timerText(), shown);
  world.tap("pnPause/btnResume");
  world.seconds(1.0);
  EXPECT_NE(timerText(), shown);
}

TEST_F(MissionTest, KillMissionWithFourSoldiersCompletesOnTheFourthDeath) {
  game::Preferences::Instance().setLevelUnlock(lv::Sniper);
  world.play(lv::Sniper);
  EXPECT_FALSE(world.shown("moveJoystick"));  // the sniper stands still
  EXPECT_FALSE(world.shown("Jump"));
  EXPECT_FALSE(world.shown("Run"));
  EXPECT_TRUE(world.shown("txtGrenades"));
  EXPECT_EQ(mission().enemiesToKillLeft(), 4);
  std::vector<GameObject*> soldiers;
  GameObject::findGameObjectsWithTag(game::kSoldierTag, soldiers);
  ASSERT_EQ(soldiers.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    shooter::Damage::apply(*soldiers[static_cast<std::size_t>(i)], 500.0f);
    shooter::Damage::apply(*soldiers[static_cast<std::size_t>(i)], 500.0f);  // already dead
    world.frame();
  }
  EXPECT_EQ(mission().enemiesToKillLeft(), 1);
  EXPECT_FALSE(gm().completed());
  shooter::Damage::apply(*soldiers[3], 500.0f);
  world.frame();
  EXPECT_TRUE(world.shown("pnLevelComplete"));
  EXPECT_EQ(world.log().count("Mission DOne"), 1);
  EXPECT_EQ(game::Preferences::Instance().LevelUnlock(), lv::Sniper + 1);

  // A fifth report logs again and changes nothing else.
  mission().MissionDone();
  EXPECT_EQ(world.log().count("Mission DOne"), 2);
  EXPECT_EQ(world.log().count("Level Complete"), 1);
  EXPECT_EQ(game::Preferences::Instance().LevelUnlock(), lv::Sniper + 1);
}

TEST_F(MissionTest, HuntKeepsTheJoystickAndCountsItsSoldiers) {
  world.play(lv::Hunt);
  EXPECT_TRUE(world.shown("moveJoystick"));
  EXPECT_EQ(mission().enemiesToKillLeft(), 2);
}

struct BombTest : MissionTest {
  // Carries the bomb to the planting point; returns the planting point's position.
  glm::vec3 plant() {
    world.play(lv::Bomb);
    EXPECT_FALSE(world.shown("btnWeapon"));
    const glm::vec3 point = positionOf(game::kBombPlacingPositionName);
    walkTo(point);  // without the bomb the point takes nothing
    EXPECT_FALSE(mission().bombSequenceBegun());
    walkTo(positionOf(game::kTimeBombName));
    walkTo(point);
    EXPECT_TRUE(mission().bombSequenceBegun());
    return point;
  }
  // Active objects of this name standing at `at`, with scale 1.
  int copiesAt(std::string_view name, glm::vec3 at) {
    int n = 0;
    world.engine().forEachObject([&](GameObject& o) {
      if (o.name() == name && o.activeInHierarchy() &&
          glm::distance(o.transform().position(), at) < 1e-3f &&
          o.transform().localScale() == glm::vec3(1.0f))
        ++n;
    });
    return n;
  }
};

TEST_F(BombTest, APlayerLessThanEightUnitsAwayDiesWithTheBlast) {
  const glm::vec3 point = plant();
  EXPECT_FALSE(world.shown(game::kTimeBombName));
  mission().MissionDone();  // a second report during the sequence does nothing
  world.putPlayerAt(point + glm::vec3(7.9f, 0.0f, 0.0f));

  // The bomb's copy lies at the planting point at once; the blast and the loose pieces wait for
  // the fuse. (The originals stay in the level, so only copies at the point count.)
  EXPECT_EQ(copiesAt("timeBomb", point), 1);
  EXPECT_EQ(world.object("explosionObjects/Piece").getComponent<engine::Rigidbody>(), nullptr);
  world.seconds(14.9);
  EXPECT_EQ(copiesAt("explosion", point), 0);
  world.seconds(0.15);
  EXPECT_EQ(copiesAt("explosion", point), 1);
  // The copy is heard going off; the template far below the level never was.
  int heardAtPoint = 0, heardElsewhere = 0;
  world.engine().forEachObject([&](GameObject& o) {
    const auto* bang = o.getComponent<engine::AudioSource>();
    if (o.name() != "explosion" || !bang) return;
    EXPECT_EQ(bang->clip()->name(), "explosion");
    if (!bang->isPlaying()) return;
    ++(glm::distance(o.transform().position(), point) < 1e-3f ? heardAtPoint : heardElsewhere);
  });
  EXPECT_EQ(heardAtPoint, 1);
  EXPECT_EQ(heardElsewhere, 0);
  EXPECT_FALSE(mission().timeBomb);           // the original is gone
  EXPECT_EQ(copiesAt("timeBomb", point), 1);  // its copy is not touched
  EXPECT_NE(world.object("explosionObjects/Piece").getComponent<engine::Rigidbody>(), nullptr);
  EXPECT_FALSE(gm().over());
  world.seconds(18.9 - 15.05);
  EXPECT_FALSE(gm().over());
  world.seconds(0.2);
  EXPECT_TRUE(gm().over());
  EXPECT_TRUE(world.shown("pnBlood"));
  EXPECT_TRUE(world.shown("pnGameOver"));
}

TEST_F(BombTest, APlayerEightUnitsAwayWinsNineteenSecondsAfterPlanting) {
  const glm::vec3 point = plant();
  world.putPlayerAt(point + glm::vec3(8.0f, 0.0f, 0.0f));
  world.seconds(18.9);
  EXPECT_FALSE(gm().completed());
  world.seconds(0.2);
  EXPECT_TRUE(gm().completed());
  EXPECT_FALSE(world.shown("pnBlood"));
  EXPECT_TRUE(world.shown("pnLevelComplete"));
}

}  // namespace
