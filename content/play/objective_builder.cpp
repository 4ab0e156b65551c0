#include "content/play/objective_builder.h"

#include <string>
#include <vector>

#include "content/gameplay_scene.h"
#include "content/level_file.h"
#include "content/play/shapes.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/beacon.h"
#include "game/play/enemy_left.h"
#include "game/play/mission_ai.h"
#include "game/play/objective_trigger.h"
#include "game/play/timers.h"
#include "kits/minimap/minimap_walls.h"

namespace content {

namespace {

// Taller than the walls by far, so it shows over them from across the level.
constexpr float kBeaconHeight = 18.0f;
constexpr float kBeaconCore = 0.3f;  // the solid line in the middle of the column
constexpr float kBeaconGlow = 1.2f;  // the translucent column round it

// Each objective's colour, on its beacon and its radar icon: strong, saturated colours that
// stand out against a bright day or snow sky and glow at night (the beacon is unlit).
glm::vec3 objectiveColour(minimap::MarkerKind kind) {
  switch (kind) {
    case minimap::MarkerKind::Vehicle:
      return {0.35f, 1.0f, 0.30f};
    case minimap::MarkerKind::PlantingPoint:
      return {1.0f, 0.22f, 0.12f};
    default:
      return {1.0f, 0.80f, 0.08f};
  }
}

// The level's walls and pillars as the radar draws them, the map's rows turned into the grid's
// (row 0 is the north edge, the far end of the world's z).
void addRadarWalls(engine::GameObject& on, const LevelFile& file) {
  std::vector<minimap::Cell> cells(std::size_t(file.width) * std::size_t(file.height));
  for (int row = 0; row < file.height; ++row)
    for (int column = 0; column < file.width; ++column) {
      const TileKind kind = file.tileAt(column, row);
      const minimap::Cell cell = kind == TileKind::Void ? minimap::Cell::Outside
                                 : kind == TileKind::Wall || kind == TileKind::Pillar
                                     ? minimap::Cell::Solid
                                     : minimap::Cell::Open;
      cells[std::size_t(file.height - 1 - row) * std::size_t(file.width) + std::size_t(column)] =
          cell;
    }
  on.addComponent<minimap::MinimapWalls>().build(cells, file.width, file.height, file.cell,
                                                 glm::vec2(0.0f));
}

}  // namespace

Objective buildObjective(const GamePlayScene& scene, const LevelContext& level) {
  const LevelFile& file = *level.file;
  engine::GameObject& objectives = engine::GameObject::create("Objectives", level.root);
  auto& mission = objectives.addComponent<game::MissionAI>();
  mission.mission = file.mission;
  mission.btnWeapon = scene.btnWeapon;
  mission.moveJoystick = scene.moveJoystick;
  mission.txtTimer = scene.txtTimer;
  mission.pnBlood = scene.pnBlood;
  addRadarWalls(objectives, file);
  Objective made{&objectives, &mission, nullptr};
  if (file.enemyCount) {
    auto& counter = objectives.addComponent<game::EnemyLeft>();
    counter.enterTotalEnimes = *file.enemyCount;
    counter.finalEnemyShowText = scene.enemyCounter;
    made.enemyLeft = &counter;
  }
  return made;
}

engine::BoxCollider& addObjectiveZone(engine::GameObject& object, glm::vec3 size,
                                      game::MissionAI& mission) {
  auto& zone = addBox(object, size, true);
  object.addComponent<game::ObjectiveTrigger>().onReached.bind(mission, "MissionDone");
  return zone;
}

engine::GameObject& markObjective(const LevelContext& level, engine::GameObject& objective,
                                  minimap::MarkerKind kind) {
  const glm::vec3 colour = objectiveColour(kind);
  auto& marker = objective.addComponent<minimap::MinimapMarker>();
  marker.kind = kind;
  marker.colour = glm::vec4(colour, 1.0f);

  engine::GameObject& beacon = place(objective, "Beacon", objective.transform().position());
  auto light = [&](std::string name, float side, float alpha) -> engine::MeshRenderer& {
    engine::GameObject& part = place(beacon, std::move(name), beacon.transform().position());
    auto& r = part.addComponent<engine::MeshRenderer>();
    r.mesh = engine::Primitive::Cylinder;
    r.size = {side, kBeaconHeight, side};
    r.offset = {0.0f, kBeaconHeight * 0.5f, 0.0f};
    r.color = glm::vec4(colour, alpha);
    r.emissive = true;
    r.castShadows = false;
    return r;
  };
  light("Core", kBeaconCore, 1.0f);
  auto& pulse = beacon.addComponent<game::Beacon>();
  pulse.glow = &light("Glow", kBeaconGlow, pulse.minAlpha);
  pulse.width = kBeaconGlow;
  if (kind == minimap::MarkerKind::PlantingPoint && level.mission)
    pulse.hideOncePlanted = level.mission;
  return beacon;
}

void buildCountdown(const PlayContext& play, const LevelContext& level, engine::GameObject& on) {
  if (level.mission) level.mission->txtFuse = play.fuse;
  if (!level.file->countdown) return;
  auto& timer = on.addComponent<game::Timers>();
  timer.timess = *level.file->countdown;
  // One countdown on screen, the one that ends the level first: the level's own when it is
  // shorter than the mission's clock (which then stays hidden), else the mission's.
  const int missionClock = game::missionInfo(level.file->mission).countdownSeconds;
  const bool ownDecides = missionClock <= 0 || timer.timess < missionClock;
  timer.Timess = ownDecides ? play.countdown : nullptr;
  if (ownDecides && level.mission) level.mission->showsClock = false;
}

}  // namespace content
