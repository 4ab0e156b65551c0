#include "content/gameplay_level.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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
#include "kits/shooter/enemy_damage.h"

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
constexpr glm::vec4 kCrateColour{0.62f, 0.58f, 0.52f, 1.0f};  // a tint on the wood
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

// How a look dresses and lights its level: the materials of walls, floor and pillars, the light
// that fills the shadows, the sun's colour, and whether lamps hang on the walls.
struct Dress {
  std::string_view look;
  const char* wall;
  const char* floor;
  const char* pillar;
  glm::vec3 ambient;
  glm::vec3 sun;
  bool lamps;
};
constexpr Dress kDress[] = {
    {"day", "brick", "concrete", "concrete", {0.34f, 0.38f, 0.46f}, {1.0f, 0.96f, 0.88f}, false},
    {"dusk", "plaster", "concrete", "brick", {0.36f, 0.28f, 0.32f}, {1.0f, 0.72f, 0.50f}, false},
    {"night", "concrete", "metal", "brick", {0.22f, 0.25f, 0.36f}, {0.60f, 0.70f, 1.00f}, true},
    {"overcast", "concrete", "grass", "brick", {0.42f, 0.44f, 0.47f}, {0.90f, 0.92f, 0.95f}, false},
    {"desert", "plaster", "sand", "brick", {0.36f, 0.33f, 0.30f}, {1.0f, 0.93f, 0.80f}, false},
    {"snow", "brick", "snow", "concrete", {0.30f, 0.33f, 0.40f}, {0.95f, 0.97f, 1.0f}, false},
};
const Dress& dressOf(const LevelLook& look) {
  for (const Dress& d : kDress)
    if (d.look == look.name) return d;
  return kDress[0];
}

void setMaterial(GameObject& object, const char* material) {
  if (auto* r = object.getComponent<engine::MeshRenderer>()) r->texture = material;
}

constexpr float kLampSpacing = 9.0f;  // metres at least between two lamps
constexpr int kMaxLamps = 48;
constexpr float kLampHeight = 3.2f;

// Lamps on the walls of a night level: wherever a wall faces open floor and no lamp hangs within
// the spacing, a small glowing fixture with its light a little in front of it.
void hangLamps(GameObject& root, const LevelFile& file) {
  GameObject& lamps = GameObject::create("Lamps", &root);
  std::vector<glm::vec3> hung;
  const int steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  for (int row = 0; row < file.height; ++row)
    for (int column = 0; column < file.width; ++column) {
      if (file.tileAt(column, row) != TileKind::Wall || static_cast<int>(hung.size()) >= kMaxLamps)
        continue;
      for (const auto& s : steps) {
        const TileKind next = file.tileAt(column + s[0], row + s[1]);
        if (next == TileKind::Wall || next == TileKind::Void) continue;
        glm::vec3 at = file.worldPosition(column, row);
        // On the face of the wall towards the open cell.
        const glm::vec3 towards = file.worldPosition(column + s[0], row + s[1]) - at;
        at += towards * 0.5f + glm::normalize(towards) * 0.15f;
        at.y = kLampHeight;
        const bool near = std::any_of(hung.begin(), hung.end(), [&](glm::vec3 h) {
          return glm::distance(h, at) < kLampSpacing;
        });
        if (near) continue;
        hung.push_back(at);
        GameObject& lamp = place(lamps, "Lamp", at);
        auto& light = lamp.addComponent<engine::PointLight>();
        light.color = {1.0f, 0.78f, 0.50f};
        light.intensity = 1.1f;
        light.range = 11.0f;
        addMesh(lamp, engine::Primitive::Box, {0.35f, 0.18f, 0.35f}, glm::vec3(0.0f),
                {1.0f, 0.85f, 0.55f, 1.0f});
        auto* fixture = lamp.getComponent<engine::MeshRenderer>();
        fixture->emissive = true;
        fixture->castShadows = false;
        break;
      }
    }
}

// Walls (runs of '#' along a row merged into one box), pillars and the floor slab: one static
// body for the whole level, with a visible block for each of its boxes.
void buildGeometry(GameObject& root, const LevelFile& file) {
  GameObject& geometry = GameObject::create("Geometry", &root);
  auto& body = geometry.addComponent<engine::StaticGeometry>();
  const LevelLook& look = file.look();
  const Dress& dress = dressOf(look);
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

engine::BoxCollider& addBox(GameObject& object, glm::vec3 size, bool trigger) {
  auto& box = object.addComponent<engine::BoxCollider>();
  box.size = size;
  box.center = {0.0f, size.y * 0.5f, 0.0f};
  box.isTrigger = trigger;
  return box;
}

// A solid object standing on the floor that looks like its collider.
void solidProp(GameObject& object, glm::vec3 size, glm::vec4 colour, const char* material = "") {
  addBox(object, size, false);
  addMesh(object, engine::Primitive::Box, size, {0.0f, size.y * 0.5f, 0.0f}, colour);
  setMaterial(object, material);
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
    solidProp(place(root, "Crate", p.position), {cell * 0.8f, 1.1f, cell * 0.8f}, kCrateColour,
              "crate");
  // Below the line from anyone's eyes to a target's chest: a decoration blocks the way, not the
  // sight, as the level format promises (a sniper level's soldiers stay in sight of the spawn).
  for (const Placement& p : file.decorations)
    solidProp(place(root, "Decoration", p.position), {cell * 0.5f, kDecorationHeight, cell * 0.5f},
              kDecorationColour, "grass");
}

void buildCharacters(GamePlayLevel& level, const LevelFile& file, game::MissionAI& mission) {
  GameObject& root = *level.root;
  const auto m = file.mission;
  const bool killMission = m == game::Mission::Mission3 || m == game::Mission::Mission6;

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
      soldier.getComponent<shooter::EnemyDamage>()->onDeath.bind(mission, "MissionDone");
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
              kVehicleColour, "metal");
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
    solidProp(place(pieces, "Piece", p.position), kPieceSize, kCrateColour, "crate");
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
