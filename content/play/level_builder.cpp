#include "content/play/level_builder.h"

#include <algorithm>
#include <cmath>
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

constexpr float kDeckThickness = 0.3f;
// Rise of one of the fine steps under a ramp: below a character's step, so it walks up smoothly.
constexpr float kRampStepRise = 0.2f;

// Raised floors (runs of one height along a row merged into one block down to the ground),
// ramps and decks.
template <class Block, class Solid>
void buildHeights(engine::StaticGeometry& body, const LevelFile& file, Block block, Solid solid) {
  const LevelLook& look = file.look();
  const LevelDress& dress = dressOf(look);
  const float cell = file.cell;
  const glm::vec3 raised = look.floor * 0.92f;
  for (int row = 0; row < file.height; ++row) {
    int column = 0;
    while (column < file.width) {
      const CellFloors& f = file.floorsAt(column, row);
      const float y = f.count > 0 ? f.surface[0].centre() : 0.0f;
      if (f.count == 0 || f.ramp || y <= 0.0f) {
        ++column;
        continue;
      }
      const int first = column;
      while (column < file.width) {
        const CellFloors& n = file.floorsAt(column, row);
        if (n.count == 0 || n.ramp || n.surface[0].centre() != y) break;
        ++column;
      }
      const glm::vec3 a = file.worldPosition(first, row);
      const glm::vec3 b = file.worldPosition(column - 1, row);
      solid("RaisedFloor", {(a.x + b.x) * 0.5f, y * 0.5f, a.z},
            {float(column - first) * cell * 0.5f, y * 0.5f, cell * 0.5f}, raised, dress.floor);
    }
  }
  for (int row = 0; row < file.height; ++row) {
    for (int column = 0; column < file.width; ++column) {
      const CellFloors& f = file.floorsAt(column, row);
      const glm::vec3 at = file.worldPosition(column, row);
      if (f.deck) {
        const float y = f.surface[1].centre();
        solid("Deck", {at.x, y - kDeckThickness * 0.5f, at.z},
              {cell * 0.5f, kDeckThickness * 0.5f, cell * 0.5f}, raised, dress.floor);
      }
      if (!f.ramp) continue;
      const shooter::WalkSurface& s = f.surface[0];
      // Along x when the west and east edges differ, else along z (south to north).
      const bool alongX = s.corner[0] != s.corner[1];
      const float low = s.corner[0];
      const float high = alongX ? s.corner[1] : s.corner[3];
      const float rise = high - low;
      const int steps = std::max(1, int(std::ceil(std::fabs(rise) / kRampStepRise)));
      const float slice = cell / float(steps);
      for (int k = 0; k < steps; ++k) {
        const float top = low + rise * (float(k) + 0.5f) / float(steps);
        const float offset = -cell * 0.5f + slice * (float(k) + 0.5f);
        const glm::vec3 centre{at.x + (alongX ? offset : 0.0f), top * 0.5f,
                               at.z + (alongX ? 0.0f : offset)};
        const glm::vec3 half{alongX ? slice * 0.5f : cell * 0.5f, top * 0.5f,
                             alongX ? cell * 0.5f : slice * 0.5f};
        if (top > 0.0f) body.addBox(centre, half);
      }
      // What one sees: the block under the ramp's lower edge and the sloping slab on top.
      const float base = std::min(low, high);
      if (base > 0.0f)
        block("RampBase", {at.x, base * 0.5f, at.z}, {cell * 0.5f, base * 0.5f, cell * 0.5f},
              raised, dress.floor);
      const float length = std::sqrt(cell * cell + rise * rise);
      const float angle = glm::degrees(std::atan2(rise, cell));
      GameObject& slab = block("Ramp", {at.x, (low + high) * 0.5f - kDeckThickness * 0.5f, at.z},
                               {alongX ? length * 0.5f : cell * 0.5f, kDeckThickness * 0.5f,
                                alongX ? cell * 0.5f : length * 0.5f},
                               look.floor, dress.floor);
      // Rising east is a turn about z (east end up); rising north a turn about x.
      slab.transform().setRotation(engine::Transform::fromEuler(
          alongX ? glm::vec3(0.0f, 0.0f, angle) : glm::vec3(-angle, 0.0f, 0.0f)));
    }
  }
}

// Highest surface around a wall or pillar cell (its own and its eight neighbours'): the wall
// rises a full storey above it, so a raised floor or a deck never looks over the level's walls.
float floorAround(const LevelFile& file, int column, int row) {
  float top = 0.0f;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dc = -1; dc <= 1; ++dc) {
      const CellFloors& f = file.floorsAt(column + dc, row + dr);
      if (f.count > 0) top = std::max(top, f.top().highest());
    }
  return top;
}

// Walls (runs of '#' of one height along a row merged into one box), pillars, the floor slab,
// raised floors, ramps and decks: one static body for the whole level, with a visible block for
// each of its boxes (a ramp is drawn as one sloping slab over the fine steps that carry the feet).
void buildGeometry(GameObject& root, const LevelFile& file) {
  GameObject& geometry = GameObject::create("Geometry", &root);
  auto& body = geometry.addComponent<engine::StaticGeometry>();
  const LevelLook& look = file.look();
  const LevelDress& dress = dressOf(look);
  auto block = [&](std::string name, glm::vec3 centre, glm::vec3 half, glm::vec3 colour,
                   const char* material) -> GameObject& {
    GameObject& b = place(geometry, std::move(name), centre);
    addMesh(b, engine::Primitive::Box, half * 2.0f, glm::vec3(0.0f), opaque(colour));
    setMaterial(b, material);
    return b;
  };
  auto solid = [&](std::string name, glm::vec3 centre, glm::vec3 half, glm::vec3 colour,
                   const char* material) {
    body.addBox(centre, half);
    block(std::move(name), centre, half, colour, material);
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
      const float base = floorAround(file, column, row);
      while (column < file.width && file.tileAt(column, row) == TileKind::Wall &&
             floorAround(file, column, row) == base)
        ++column;
      const float height = kWallHeight + base;
      const glm::vec3 a = file.worldPosition(first, row);
      const glm::vec3 b = file.worldPosition(column - 1, row);
      const float halfLength = static_cast<float>(column - first) * cell * 0.5f;
      solid("Wall", {(a.x + b.x) * 0.5f, height * 0.5f, a.z},
            {halfLength, height * 0.5f, cell * 0.5f}, look.wall, dress.wall);
    }
  }
  for (const Placement& p : file.pillars) {
    const float height = kWallHeight + floorAround(file, p.column, p.row);
    solid("Pillar", {p.position.x, height * 0.5f, p.position.z},
          {cell * kPillarShare * 0.5f, height * 0.5f, cell * kPillarShare * 0.5f},
          look.wall * 0.85f, dress.pillar);
  }
  if (file.hasHeights()) buildHeights(body, file, block, solid);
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

void buildGrid(GameObject& root, const LevelFile& file) {
  fillWalkGrid(file, root.addComponent<shooter::NavGrid>());
}

// What an enemy's death copies, kept under the level's active templates so that the copies come
// out active: its smoke and the weapon it drops.
void buildDeathTemplates(const PlayContext& play, LevelContext& level) {
  level.smoke = &makeSmokeTemplate(*level.templates);
  level.droppedGun = &buildWeaponPickup(play, *level.templates, "PickupGun",
                                        level.templates->transform().position(), kDroppedByEnemies);
}

}  // namespace

void fillWalkGrid(const LevelFile& file, shooter::NavGrid& grid) {
  grid.resize(file.width, file.height, file.cell, glm::vec3(0.0f));
  for (int row = 0; row < file.height; ++row) {
    for (int column = 0; column < file.width; ++column) {
      const CellFloors& floors = file.floorsAt(column, row);
      for (int layer = 0; layer < floors.count; ++layer) {
        if (file.walkableLayer(column, row, layer))
          grid.addSurface({column, file.height - 1 - row}, floors.surface[std::size_t(layer)]);
      }
    }
  }
}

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
