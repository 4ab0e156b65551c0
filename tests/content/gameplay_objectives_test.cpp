// Objectives the player can read in the real play scene: the beacons over the goal, the vehicle
// and the planting point, their icons and the level's walls on the radar, and the bomb's fuse
// counting down on screen once planted.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/play/beacon.h"
#include "game/play/game_manager.h"
#include "game/play/mission_ai.h"
#include "game/play/tags.h"
#include "kits/minimap/minimap.h"
#include "tests/content/gameplay_levels.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using minimap::MarkerKind;
using testing_support::GamePlayWorld;
namespace lv = scenario_levels;

struct ObjectivesTest : ::testing::Test {
  GamePlayWorld world;
  int levels = world.useLevels(lv::kScenarioLevels);

  minimap::Minimap& radar() {
    auto* map = world.object("Radar").getComponent<minimap::Minimap>();
    EXPECT_NE(map, nullptr);
    return *map;
  }
  // The kinds of the markers the radar lists now.
  std::vector<MarkerKind> radarKinds() {
    std::vector<minimap::Minimap::Blip> blips;
    radar().markers(blips);
    std::vector<MarkerKind> kinds;
    for (const auto& b : blips) kinds.push_back(b.kind);
    return kinds;
  }
  static int count(const std::vector<MarkerKind>& kinds, MarkerKind kind) {
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), kind));
  }
  // The shown beacon over `objective`, or null.
  game::Beacon* beaconOf(std::string_view objective) {
    GameObject* beacon = world.find(std::string(objective) + "/Beacon");
    return beacon ? beacon->getComponent<game::Beacon>() : nullptr;
  }
  void walkTo(std::string_view name) {
    world.putPlayerAt(world.object(name).transform().position());
    world.frames(3);
  }
};

// Each objective is marked on the levels that have it, and on no other; its beacon stands tall
// over the walls, glows unlit, and breathes.
TEST_F(ObjectivesTest, EachObjectiveHasABeaconAndItsOwnIconOnTheRadar) {
  struct Case {
    int level;
    const char* objective;
    MarkerKind kind;
  };
  const MarkerKind objectiveKinds[] = {MarkerKind::Goal, MarkerKind::Vehicle,
                                       MarkerKind::PlantingPoint};
  for (const Case& c :
       {Case{lv::Goal, "Goal", MarkerKind::Goal}, Case{lv::Timed, "Goal", MarkerKind::Goal},
        Case{lv::Vehicle, "Vehicle", MarkerKind::Vehicle},
        Case{lv::Bomb, game::kBombPlacingPositionName.data(), MarkerKind::PlantingPoint}}) {
    SCOPED_TRACE(c.level);
    world.play(c.level);
    const std::vector<MarkerKind> kinds = radarKinds();
    for (MarkerKind k : objectiveKinds) EXPECT_EQ(count(kinds, k), k == c.kind ? 1 : 0);
    EXPECT_EQ(count(kinds, MarkerKind::Player), 1);

    game::Beacon* beacon = beaconOf(c.objective);
    ASSERT_NE(beacon, nullptr);
    const engine::MeshRenderer* glow = beacon->glow.get();
    ASSERT_NE(glow, nullptr);
    EXPECT_TRUE(glow->emissive);
    EXPECT_FALSE(glow->castShadows);
    EXPECT_GT(glow->size.y, 12.0f) << "well over the 4 m walls";
    const float before = glow->color.a;
    world.seconds(0.5);
    EXPECT_NE(glow->color.a, before) << "it pulses";
    EXPECT_GT(glow->color.a, 0.0f);
    EXPECT_LT(glow->color.a, 1.0f);
  }
  // A level without any of them: enemies and the player only, and no beacon.
  world.play(lv::Eliminate);
  const std::vector<MarkerKind> kinds = radarKinds();
  for (MarkerKind k : objectiveKinds) EXPECT_EQ(count(kinds, k), 0);
  EXPECT_EQ(count(kinds, MarkerKind::Enemy), 2);
  EXPECT_EQ(world.find("Beacon"), nullptr);
}

TEST_F(ObjectivesTest, TheRadarDrawsTheShownLevelsWallsAroundThePlayer) {
  world.play(lv::Goal);  // a corridor 8 cells long, one deep
  std::vector<minimap::Minimap::WallLine> lines;
  radar().walls(lines);
  // Its long sides and both ends, all within the radar's range of the player.
  EXPECT_EQ(lines.size(), 4u);
  const float rim = radar().size * 0.5f;
  for (const auto& l : lines) {
    EXPECT_LE(glm::length(l.a), rim + 1e-3f);
    EXPECT_LE(glm::length(l.b), rim + 1e-3f);
  }
}

struct FuseTest : ObjectivesTest {
  // Carries the bomb to the planting point; the fuse display must not show before.
  game::MissionAI& plant() {
    world.play(lv::Bomb);
    EXPECT_FALSE(world.shown("FuseDisplay"));
    walkTo(game::kTimeBombName);
    EXPECT_FALSE(world.shown("FuseDisplay")) << "carried, not planted";
    EXPECT_NE(beaconOf(game::kBombPlacingPositionName), nullptr);
    walkTo(game::kBombPlacingPositionName);
    game::MissionAI& mission = *engine::findObjectOfType<game::MissionAI>();
    EXPECT_TRUE(mission.bombSequenceBegun());
    return mission;
  }
};

TEST_F(FuseTest, TheFuseCountsDownOnScreenOncePlantedAndGoesWithTheBlast) {
  game::MissionAI& mission = plant();

  // Planted: the fuse shows its seconds, the point's beacon goes out, its radar icon stays.
  EXPECT_TRUE(world.shown("FuseDisplay"));
  const engine::Text& fuse = *world.object("FuseDisplay/txtFuse").getComponent<engine::Text>();
  EXPECT_EQ(fuse.text(), "BOMB 15");
  EXPECT_EQ(beaconOf(game::kBombPlacingPositionName), nullptr);
  EXPECT_EQ(count(radarKinds(), MarkerKind::PlantingPoint), 1);
  world.putPlayerAt(world.object(game::kBombPlacingPositionName).transform().position() +
                    glm::vec3(12.0f, 0.0f, 0.0f));
  world.seconds(1.1);
  EXPECT_EQ(fuse.text(), "BOMB 14");
  world.seconds(9.0);
  EXPECT_EQ(fuse.text(), "BOMB 5");
  EXPECT_NEAR(mission.fuseLeft(), 15.0f - 10.1f, 0.05f);

  // Gone off: the display leaves the screen.
  world.seconds(5.0);
  EXPECT_FALSE(world.shown("FuseDisplay"));
  EXPECT_LT(mission.fuseLeft(), 0.0f);
}

// A level lost while the fuse burns takes the fuse off the screen with it.
TEST_F(FuseTest, ALevelLostDuringTheFuseTakesItOffTheScreen) {
  game::MissionAI& mission = plant();
  GameObject& display = world.object("FuseDisplay");
  world.seconds(2.0);
  game::GameManager::instance->GameOver();
  world.seconds(1.1);
  EXPECT_FALSE(display.activeSelf());
  EXPECT_LT(mission.fuseLeft(), 0.0f);
}

}  // namespace
