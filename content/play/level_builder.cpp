#include "content/play/level_builder.h"

#include <cstdio>
#include <string>

#include "content/level_catalog.h"
#include "content/play/bomb_builder.h"
#include "content/play/enemy_builder.h"
#include "content/play/follower_builder.h"
#include "content/play/goal_builder.h"
#include "content/play/level_dress.h"
#include "content/play/objective_builder.h"
#include "content/play/pickup_builder.h"
#include "content/play/prop_builder.h"
#include "content/play/shapes.h"
#include "content/play/vehicle_builder.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/static_geometry.h"
#include "engine/render/light.h"
#include "game/play/level_look.h"
#include "game/play/mission_ai.h"
#include "game/play/ponit.h"
#include "kits/shooter/nav_grid.h"

namespace content {

namespace {

using engine::GameObject;

// Originals that the level copies are kept active (copies come out as their originals are), far
// below the floor where nothing meets them.
constexpr glm::vec3 kTemplatesPosition{0.0f, -500.0f, 0.0f};
constexpr float kFloorThickness = 0.5f;
constexpr float kPillarShare = 0.6f;  // a pillar's side, as a share of the cell

std::string rootName(int number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Level%02d", number);
  return buf;
}

glm::vec4 opaque(glm::vec3 rgb) {
  return {rgb, 1.0f};
}

// Walls (runs of '#' along a row merged into one box), pillars and the floor slab: one static
// body for the whole level, with a visible block for each of its boxes.
void buildGeometry(GameObject& root, const LevelFile& file) {
  GameObject& geometry = GameObject::create("Geometry", &root);
  auto& body = geometry.addComponent<engine::StaticGeometry>();
  const LevelLook& look = file.look();
  const LevelDress& dress = dressOf(look);
  auto solid = [&](std::string name, glm::vec3 centre, glm::vec3 half, glm::vec3 colour,
                   const char* material) {
    body.addBox(centre, half);
    GameObject& block = place(geometry, std::move(name), centre);
    addMesh(block, engine::Primitive::Box, half * 2.0f, glm::vec3(0.0f), opaque(colour));
    setMaterial(block, material);
  };
  const float cell = file.cell;
  const float w = static_cast<float>(file.width) * cell;
  const float d = static_cast<float>(file.height) * cell;
  solid("Floor", {w * 0.5f, -kFloorThickness * 0.5f, d * 0.5f},
        {w * 0.5f, kFloorThickness * 0.5f, d * 0.5f}, look.floor, dress.floor);
  for (int row = 0; row < file.height; ++row) {
    int column = 0;
    while (column < file.width) {
      if (file.tileAt(column, row) != TileKind::Wall) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < file.width && file.tileAt(column, row) == TileKind::Wall) ++column;
      const glm::vec3 a = file.worldPosition(first, row);
      const glm::vec3 b = file.worldPosition(column - 1, row);
      const float halfLength = static_cast<float>(column - first) * cell * 0.5f;
      solid("Wall", {(a.x + b.x) * 0.5f, kWallHeight * 0.5f, a.z},
            {halfLength, kWallHeight * 0.5f, cell * 0.5f}, look.wall, dress.wall);
    }
  }
  for (const Placement& p : file.pillars)
    solid("Pillar", {p.position.x, kWallHeight * 0.5f, p.position.z},
          {cell * kPillarShare * 0.5f, kWallHeight * 0.5f, cell * kPillarShare * 0.5f},
          look.wall * 0.85f, dress.pillar);

  // The level's own light: only the shown level's is on.
  GameObject& sun = GameObject::create("Sun", &root);
  sun.transform().setRotation(engine::Transform::fromEuler({50.0f, 30.0f, 0.0f}));
  auto& light = sun.addComponent<engine::DirectionalLight>();
  light.intensity = look.light;
  light.color = dress.sun;
  light.ambient = dress.ambient;
  if (dress.lamps) hangLamps(root, file);
  // The sky and fog go to the camera when the root is shown.
  auto& sky = root.addComponent<game::LevelLook>();
  sky.skyColor = look.sky;
  sky.fogColor = look.fog;
}

// The grid the enemies walk on. Map row 0 is the north edge, the grid's last row.
void buildGrid(GameObject& root, const LevelFile& file) {
  auto& grid = root.addComponent<shooter::NavGrid>();
  grid.resize(file.width, file.height, file.cell, glm::vec3(0.0f));
  for (int row = 0; row < file.height; ++row)
    for (int column = 0; column < file.width; ++column)
      grid.setWalkable({column, file.height - 1 - row},
                       tileInfo(file.tileAt(column, row)).walkable);
}

// What an enemy's death copies, kept under the level's active templates so that the copies come
// out active: its smoke and the weapon it drops.
void buildDeathTemplates(const PlayContext& play, LevelContext& level) {
  level.smoke = &makeSmokeTemplate(*level.templates);
  level.droppedGun = &buildWeaponPickup(play, *level.templates, "PickupGun",
                                        level.templates->transform().position(), kDroppedByEnemies);
}

}  // namespace

GamePlayLevel buildLevelRoot(const GamePlayScene& scene, const PlayContext& play,
                             const LevelFile& file, int number) {
  GamePlayLevel level;
  level.file = &file;
  GameObject& root = GameObject::create(rootName(number));
  // Hidden from the start: the LevelManager shows the played level's root when the scene starts.
  root.setActive(false);
  level.root = &root;
  LevelContext ctx;
  ctx.file = &file;
  ctx.root = &root;
  ctx.training = !file.tutorial.empty();

  // One pass over the level's tiles, kind by kind in this order; each thing from its builder.
  // Walls, pillars and floor: the static body.
  buildGeometry(root, file);
  // The spawn point 'P', with its point marker.
  GameObject& spawn = GameObject::create("SpawnPoint", &root);
  if (file.spawn) spawn.transform().setPosition(file.spawn->position);
  spawn.transform().setRotation(
      engine::Transform::fromEuler({0.0f, static_cast<float>(file.facing), 0.0f}));
  level.spawn = &spawn;
  for (const Placement& p : file.crates) buildCrate(ctx, p);
  for (const Placement& p : file.decorations) buildDecoration(ctx, p);

  // The objective comes before everything that reports to it.
  const Objective objective = buildObjective(scene, ctx);
  level.objectives = objective.object;
  level.missionAI = objective.mission;
  level.enemyLeft = objective.enemyLeft;
  ctx.mission = objective.mission;
  if (file.vehicle) {
    const Vehicle vehicle = buildVehicle(ctx, *file.vehicle);
    level.vehicle = vehicle.object;
    level.vehicleBody = vehicle.body;
  }
  game::ObjectiveTrigger* plantingZone =
      file.plantingPoint ? buildPlantingPoint(ctx, *file.plantingPoint) : nullptr;
  if (file.bomb) buildBomb(ctx, *file.bomb, plantingZone);
  for (const Placement& p : file.goals) buildGoal(ctx, p);
  buildExplosionPieces(ctx, file.explosionPieces);

  // The templates the level copies, before the characters whose deaths copy them.
  GameObject& templates = place(root, "Templates", kTemplatesPosition);
  ctx.templates = &templates;
  level.templates = &templates;
  buildBombTemplates(ctx);
  buildDeathTemplates(play, ctx);

  GameObject& enemies = GameObject::create("Enemies", &root);
  // A fallen enemy counts as an enemy left until the shooter kit takes its body away, a short
  // while after its death.
  // Each one's kind and figures come from the campaign table, at the difficulty in force.
  auto build = [&](GameObject& under, EnemyKind kind, const Placement& p, int index) {
    const game::EnemyKind role = game::enemyKindFor(
        number, file.mission, kind == EnemyKind::Soldier, index, game::kFinaleLevel);
    return buildEnemy(play, ctx, under, kind, p.position, role, number).object;
  };
  int index = 0;
  for (const Placement& p : file.enemies)
    level.enemies.push_back(build(enemies, EnemyKind::Enemy, p, index++));
  GameObject& soldiers = GameObject::create("Soldiers", &root);
  index = 0;
  for (const Placement& p : file.soldiers)
    level.soldiers.push_back(build(soldiers, EnemyKind::Soldier, p, index++));

  GameObject& pickups = GameObject::create("Pickups", &root);
  for (const Placement& p : file.coins) buildCoin(play, pickups, p.position);
  for (const Placement& p : file.weaponPickups)
    level.weaponPickups.push_back(
        &buildWeaponPickup(play, pickups, "Weapon", p.position, kFloorWeapon));

  buildCountdown(play, ctx, *objective.object);
  buildGrid(root, file);
  for (const Placement& p : file.followers) buildFollower(play, ctx, p);
  for (const Placement& p : file.rotatingDisplays) buildRotatingDisplay(ctx, p);
  spawn.addComponent<game::Ponit>();
  return level;
}

std::vector<LevelFile> loadShippedLevels(const std::filesystem::path& dir) {
  std::vector<ContentError> errors;
  std::vector<LevelFile> levels = loadLevels(dir, errors);
  for (const ContentError& e : errors) engine::Log::error("LEVEL: " + e.format());
  return levels;
}

}  // namespace content
