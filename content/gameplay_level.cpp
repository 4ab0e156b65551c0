#include "content/gameplay_level.h"

#include <cstdio>
#include <string>

#include "content/gameplay_actors.h"
#include "content/level_catalog.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/static_geometry.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text.h"
#include "game/play/bomb_pickup.h"
#include "game/play/enemy_left.h"
#include "game/play/level_look.h"
#include "game/play/mission.h"
#include "game/play/mission_ai.h"
#include "game/play/objective_trigger.h"
#include "game/play/tags.h"
#include "kits/shooter/enemy_health.h"

namespace content {

namespace {

using engine::GameObject;

// Originals that the level copies are kept active (copies come out as their originals are), far
// below the floor where nothing meets them.
constexpr glm::vec3 kTemplatesPosition{0.0f, -500.0f, 0.0f};
constexpr float kFloorThickness = 0.5f;
constexpr float kPillarShare = 0.6f;  // a pillar's side, as a share of the cell
constexpr float kTriggerHeight = 2.5f;
constexpr glm::vec3 kPieceSize{0.6f, 0.6f, 0.6f};
constexpr float kDecorationHeight = 1.0f;
constexpr float kBlastSize = 6.0f;
constexpr glm::vec4 kEnemyColour{0.75f, 0.18f, 0.15f, 1.0f};
constexpr glm::vec4 kSoldierColour{0.35f, 0.42f, 0.22f, 1.0f};
constexpr glm::vec4 kCrateColour{0.55f, 0.40f, 0.22f, 1.0f};
constexpr glm::vec4 kDecorationColour{0.30f, 0.45f, 0.28f, 1.0f};
constexpr glm::vec4 kVehicleColour{0.15f, 0.30f, 0.55f, 1.0f};
constexpr glm::vec4 kObjectiveColour{1.0f, 0.85f, 0.1f, 1.0f};
constexpr glm::vec4 kBombColour{0.2f, 0.2f, 0.2f, 1.0f};
constexpr glm::vec4 kBlastColour{1.0f, 0.55f, 0.1f, 0.9f};

std::string rootName(int number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "Level%02d", number);
  return buf;
}

GameObject& place(GameObject& parent, std::string name, glm::vec3 position) {
  GameObject& o = GameObject::create(std::move(name), &parent);
  o.transform().setPosition(position);
  return o;
}

void addMesh(GameObject& object, engine::Primitive mesh, glm::vec3 size, glm::vec3 offset,
             glm::vec4 colour) {
  auto& r = object.addComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.offset = offset;
  r.color = colour;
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
  auto solid = [&](std::string name, glm::vec3 centre, glm::vec3 half, glm::vec3 colour) {
    body.addBox(centre, half);
    addMesh(place(geometry, std::move(name), centre), engine::Primitive::Box, half * 2.0f,
            glm::vec3(0.0f), opaque(colour));
  };
  const float cell = file.cell;
  const float w = static_cast<float>(file.width) * cell;
  const float d = static_cast<float>(file.height) * cell;
  solid("Floor", {w * 0.5f, -kFloorThickness * 0.5f, d * 0.5f},
        {w * 0.5f, kFloorThickness * 0.5f, d * 0.5f}, look.floor);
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
            {halfLength, kWallHeight * 0.5f, cell * 0.5f}, look.wall);
    }
  }
  for (const Placement& p : file.pillars)
    solid("Pillar", {p.position.x, kWallHeight * 0.5f, p.position.z},
          {cell * kPillarShare * 0.5f, kWallHeight * 0.5f, cell * kPillarShare * 0.5f},
          look.wall * 0.85f);

  // The level's own light: only the shown level's is on.
  GameObject& sun = GameObject::create("Sun", &root);
  sun.transform().setRotation(engine::Transform::fromEuler({50.0f, 30.0f, 0.0f}));
  sun.addComponent<engine::DirectionalLight>().intensity = look.light;
  // The sky and fog go to the camera when the root is shown.
  auto& sky = root.addComponent<game::LevelLook>();
  sky.skyColor = look.sky;
  sky.fogColor = look.fog;
}

engine::BoxCollider& addBox(GameObject& object, glm::vec3 size, bool trigger) {
  auto& box = object.addComponent<engine::BoxCollider>();
  box.size = size;
  box.center = {0.0f, size.y * 0.5f, 0.0f};
  box.isTrigger = trigger;
  return box;
}

// A solid object standing on the floor that looks like its collider.
void solidProp(GameObject& object, glm::vec3 size, glm::vec4 colour) {
  addBox(object, size, false);
  addMesh(object, engine::Primitive::Box, size, {0.0f, size.y * 0.5f, 0.0f}, colour);
}

// A zone that reports the mission done when the player walks into it.
engine::BoxCollider& addObjectiveZone(GameObject& object, glm::vec3 size,
                                      game::MissionAI& mission) {
  auto& zone = addBox(object, size, true);
  object.addComponent<game::ObjectiveTrigger>().onReached.bind(mission, "MissionDone");
  return zone;
}

void buildProps(GameObject& root, const LevelFile& file) {
  const float cell = file.cell;
  for (const Placement& p : file.crates)
    solidProp(place(root, "Crate", p.position), {cell * 0.8f, 1.1f, cell * 0.8f}, kCrateColour);
  // Below the line from anyone's eyes to a target's chest: a decoration blocks the way, not the
  // sight, as the level format promises (a sniper level's soldiers stay in sight of the spawn).
  for (const Placement& p : file.decorations)
    solidProp(place(root, "Decoration", p.position), {cell * 0.5f, kDecorationHeight, cell * 0.5f},
              kDecorationColour);
}

void buildCharacters(GamePlayLevel& level, const LevelFile& file, game::MissionAI& mission) {
  GameObject& root = *level.root;
  const bool killMission = game::killsSoldiers(file.mission);

  GameObject& enemies = GameObject::create("Enemies", &root);
  for (const Placement& p : file.enemies) {
    // A fallen enemy counts as an enemy left until the shooter kit takes its body away, a short
    // while after its death.
    GameObject& enemy = makeEnemy(enemies, "Enemy", game::kEnemyTag, p.position, kEnemyColour);
    level.enemies.push_back(&enemy);
  }

  GameObject& soldiers = GameObject::create("Soldiers", &root);
  for (const Placement& p : file.soldiers) {
    GameObject& soldier =
        makeEnemy(soldiers, "Soldier", game::kSoldierTag, p.position, kSoldierColour);
    // The kit raises a death once, so every counted soldier reaches MissionDone() exactly once.
    if (killMission)
      soldier.getComponent<shooter::EnemyHealth>()->onDeath.bind(mission, "MissionDone");
    level.soldiers.push_back(&soldier);
  }
}

void buildObjectives(GamePlayLevel& level, const GamePlayScene& scene, const LevelFile& file) {
  GameObject& root = *level.root;
  const float cell = file.cell;
  GameObject& objectives = GameObject::create("Objectives", &root);
  auto& mission = objectives.addComponent<game::MissionAI>();
  mission.mission = file.mission;
  mission.btnWeapon = scene.btnWeapon;
  mission.moveJoystick = scene.moveJoystick;
  mission.txtTimer = scene.txtTimer;
  mission.pnBlood = scene.pnBlood;
  level.objectives = &objectives;
  level.missionAI = &mission;

  if (file.enemyCount) {
    auto& counter = objectives.addComponent<game::EnemyLeft>();
    counter.enterTotalEnimes = *file.enemyCount;
    counter.finalEnemyShowText = scene.enemyCounter;
    level.enemyLeft = &counter;
  }

  if (file.vehicle) {
    GameObject& vehicle = place(root, "Vehicle", file.vehicle->position);
    // The trigger reaches past the car's body, so walking up to it is enough. It is the
    // objective's carSpecialCollider, which also receives the "Action" message.
    GameObject& zone = place(vehicle, "carSpecialCollider", file.vehicle->position);
    mission.carSpecialCollider =
        &addObjectiveZone(zone, {cell * 1.6f, kTriggerHeight, cell * 2.2f}, mission);
    solidProp(place(vehicle, "Body", file.vehicle->position), {cell * 0.9f, 1.4f, cell * 1.6f},
              kVehicleColour);
    level.vehicle = &vehicle;
  }

  // The bomb is carried to the planting point; the point takes it only from a player who has it.
  game::ObjectiveTrigger* plantingZone = nullptr;
  if (file.plantingPoint) {
    GameObject& point =
        place(root, std::string(game::kBombPlacingPositionName), file.plantingPoint->position);
    addObjectiveZone(point, {cell, kTriggerHeight, cell}, mission);
    addMesh(point, engine::Primitive::Cylinder, {cell * 0.9f, 0.05f, cell * 0.9f},
            {0.0f, 0.03f, 0.0f}, kObjectiveColour);
    plantingZone = point.getComponent<game::ObjectiveTrigger>();
  }
  if (file.bomb) {
    GameObject& bomb = place(root, std::string(game::kTimeBombName), file.bomb->position);
    addBox(bomb, {cell * 0.8f, kTriggerHeight, cell * 0.8f}, true);
    addMesh(bomb, engine::Primitive::Box, {0.5f, 0.3f, 0.35f}, {0.0f, 0.15f, 0.0f}, kBombColour);
    auto& pickup = bomb.addComponent<game::BombPickup>();
    if (plantingZone) {
      plantingZone->setEnabled(false);
      pickup.plantingZone = plantingZone;
    }
  }
  for (const Placement& p : file.goals) {
    GameObject& goal = place(root, "Goal", p.position);
    addObjectiveZone(goal, {cell, kTriggerHeight, cell}, mission);
    addMesh(goal, engine::Primitive::Cylinder, {0.15f, 3.0f, 0.15f}, {0.0f, 1.5f, 0.0f},
            kObjectiveColour);
  }

  GameObject& pieces = GameObject::create("explosionObjects", &root);
  for (const Placement& p : file.explosionPieces)
    solidProp(place(pieces, "Piece", p.position), kPieceSize, kCrateColour);
  mission.explosionObjects = &pieces;

  GameObject& templates = place(root, "Templates", kTemplatesPosition);
  GameObject& timeBomb = GameObject::create("timeBomb", &templates);
  addMesh(timeBomb, engine::Primitive::Box, {0.5f, 0.3f, 0.35f}, {0.0f, 0.15f, 0.0f}, kBombColour);
  mission.timeBomb = &timeBomb;
  GameObject& blast = GameObject::create("explosion", &templates);
  auto& fire = blast.addComponent<engine::MeshRenderer>();
  fire.mesh = engine::Primitive::Sphere;
  fire.size = glm::vec3(kBlastSize);
  fire.color = kBlastColour;
  fire.emissive = true;
  mission.explosion = &blast;
  level.templates = &templates;
}

}  // namespace

GamePlayLevel buildLevelRoot(const GamePlayScene& scene, const LevelFile& file, int number) {
  GamePlayLevel level;
  level.file = &file;
  GameObject& root = GameObject::create(rootName(number));
  // Hidden from the start: the LevelManager shows the played level's root when the scene starts.
  root.setActive(false);
  level.root = &root;

  buildGeometry(root, file);
  GameObject& spawn = GameObject::create("SpawnPoint", &root);
  if (file.spawn) spawn.transform().setPosition(file.spawn->position);
  spawn.transform().setRotation(
      engine::Transform::fromEuler({0.0f, static_cast<float>(file.facing), 0.0f}));
  level.spawn = &spawn;

  buildProps(root, file);
  buildObjectives(level, scene, file);
  buildCharacters(level, file, *level.missionAI);
  return level;
}

std::vector<LevelFile> loadShippedLevels() {
  std::vector<ContentError> errors;
  std::vector<LevelFile> levels = loadLevels(defaultLevelsDir(), errors);
  for (const ContentError& e : errors) engine::Log::error("LEVEL: " + e.format());
  return levels;
}

}  // namespace content
