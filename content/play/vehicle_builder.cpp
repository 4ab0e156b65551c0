#include "content/play/vehicle_builder.h"

#include "content/play/level_dress.h"
#include "content/play/objective_builder.h"
#include "content/play/shapes.h"
#include "engine/core/transform.h"
#include "game/play/mission_ai.h"
#include "game/play/wheel_mover.h"

namespace content {

namespace {

using engine::GameObject;

constexpr float kTriggerHeight = 2.5f;
constexpr glm::vec4 kVehicleColour{0.15f, 0.30f, 0.55f, 1.0f};
constexpr glm::vec4 kTyreColour{0.08f, 0.08f, 0.09f, 1.0f};

// Four wheels at the corners of the car's body, each spinning about its axle (its own x axis).
void buildWheels(GameObject& body, float cell) {
  const float x = cell * 0.45f;
  const float z = cell * 0.55f;
  const glm::vec3 corners[] = {{-x, 0.35f, z}, {x, 0.35f, z}, {-x, 0.35f, -z}, {x, 0.35f, -z}};
  for (const glm::vec3& at : corners) {
    GameObject& wheel = GameObject::create("Wheel", &body);
    wheel.transform().setLocalPosition(at);
    auto& spin = wheel.addComponent<game::WheelMover>();
    spin.X = true;
    // A cylinder stands along y; lying on its side its axis runs along the axle.
    GameObject& tyre = GameObject::create("Tyre", &wheel);
    tyre.transform().setLocalRotation(engine::Transform::fromEuler({0.0f, 0.0f, 90.0f}));
    addMesh(tyre, engine::Primitive::Cylinder, {0.7f, 0.25f, 0.7f}, glm::vec3(0.0f), kTyreColour);
  }
}

}  // namespace

Vehicle buildVehicle(const LevelContext& level, const Placement& at) {
  const float cell = level.file->cell;
  game::MissionAI& mission = *level.mission;
  GameObject& vehicle = place(*level.root, "Vehicle", at.position);
  // The trigger reaches past the car's body, so walking up to it is enough. It is the
  // objective's carSpecialCollider, which also receives the "Action" message.
  GameObject& zone = place(vehicle, "carSpecialCollider", at.position);
  mission.carSpecialCollider =
      &addObjectiveZone(zone, {cell * 1.6f, kTriggerHeight, cell * 2.2f}, mission);
  GameObject& body = place(vehicle, "Body", at.position);
  solidProp(body, {cell * 0.9f, 1.4f, cell * 1.6f}, kVehicleColour);
  setMaterial(body, "metal");
  buildWheels(body, cell);
  markObjective(level, vehicle, minimap::MarkerKind::Vehicle);
  return {&vehicle, &body};
}

}  // namespace content
