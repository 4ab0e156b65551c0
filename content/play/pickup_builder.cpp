/*
 * Assembles the coins, floor weapons and enemy smoke that a level places or copies, each under the
 * parent it is given. Coins and weapons have their origin on the floor, with trigger and mesh
 * offset upwards from it. weaponOnTheFloor makes the shared body of a floor weapon, and
 * buildWeaponPickup adds the weapon's name and sound. Sounds are tied to the pickups' events
 * through playOn, and a context without a sound leaves the pickup silent.
 */
#include "content/play/pickup_builder.h"

#include <memory>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/objective_trigger.h"
#include "game/play/pickup_score.h"
#include "game/play/wheel_mover.h"
#include "kits/shooter/weapon_inventory.h"
#include "kits/shooter/weapon_pickup.h"

namespace content {

namespace {

using engine::GameObject;

constexpr glm::vec4 kCoinColour{1.0f, 0.80f, 0.15f, 1.0f};
constexpr glm::vec4 kWeaponColour{0.16f, 0.17f, 0.19f, 1.0f};
// A faint core: the smoke itself is particles (engine/render/particles.h).
constexpr glm::vec4 kSmokeColour{0.55f, 0.55f, 0.58f, 0.2f};
constexpr float kCoinHeight = 0.9f;        // the coin floats at waist height
constexpr float kCoinReach = 0.8f;         // radius of the trigger around it
constexpr float kCoinTurnPerFrame = 3.0f;  // degrees
constexpr glm::vec3 kWeaponZone{1.2f, 1.5f, 1.2f};
constexpr float kSmokeSeconds = 1.6f;

void addMesh(GameObject& object, engine::Primitive mesh, glm::vec3 size, glm::vec3 offset,
             glm::vec4 colour) {
  auto& r = object.addComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.offset = offset;
  r.color = colour;
}

// The scale swells from 0.5 to 1.8 at one second and is down to zero at 1.6. The name "Cloud" has
// to match the child made in makeSmokeTemplate, or the rise has nothing to move.
std::shared_ptr<const engine::AnimationClip> smokePuff() {
  using P = engine::AnimationClip::Property;
  auto clip = std::make_shared<engine::AnimationClip>("puff", engine::WrapMode::Once);
  clip->addCurve(
      "", P::Scale,
      {{0.0f, glm::vec3(0.5f)}, {1.0f, glm::vec3(1.8f)}, {kSmokeSeconds, glm::vec3(0.0f)}});
  clip->addCurve("Cloud", P::Position,
                 {{0.0f, {0.0f, 0.0f, 0.0f}}, {kSmokeSeconds, {0.0f, 1.5f, 0.0f}}});
  return clip;
}

}  // namespace

void playOn(engine::Event& event, engine::AudioSource& source) {
  // The handler holds a Ref instead of the plain reference, so an event raised after the source is
  // destroyed finds null and plays nothing. Each call adds one more handler, so connecting the
  // same pair twice would call play twice.
  event.add([ref = engine::Ref<engine::AudioSource>(&source)] {
    if (engine::AudioSource* s = ref.get()) s->play();
  });
}

GameObject& buildCoin(const PlayContext& play, GameObject& parent, glm::vec3 position) {
  GameObject& coin = GameObject::create("Coin", &parent);
  coin.transform().setPosition(position);
  auto& zone = coin.addComponent<engine::SphereCollider>();
  zone.isTrigger = true;
  zone.radius = kCoinReach;
  // With a radius of 0.8 around a centre 0.9 up, the trigger reaches from 0.1 to 1.7 above the
  // floor.
  zone.center = {0.0f, kCoinHeight, 0.0f};
  auto& pickup = coin.addComponent<game::PickupScore>();

  // Stood on its edge, so spinning about its own z axis turns it about world up.
  GameObject& face = GameObject::create("Face", &coin);
  face.transform().setLocalPosition({0.0f, kCoinHeight, 0.0f});
  face.transform().setLocalRotation(engine::Transform::fromEuler({90.0f, 0.0f, 0.0f}));
  addMesh(face, engine::Primitive::Cylinder, {0.6f, 0.08f, 0.6f}, glm::vec3(0.0f), kCoinColour);
  face.getComponent<engine::MeshRenderer>()->emissive = true;
  // The spin sits on the child, so the coin's root and its trigger stay still.
  auto& spin = face.addComponent<game::WheelMover>();
  spin.Z = true;
  spin.turnSpeed = kCoinTurnPerFrame;
  if (play.coinSound) playOn(pickup.onTaken, *play.coinSound);
  return coin;
}

GameObject& weaponOnTheFloor(GameObject& parent, std::string name, glm::vec3 position) {
  GameObject& weapon = GameObject::create(std::move(name), &parent);
  weapon.transform().setPosition(position);
  auto& zone = weapon.addComponent<engine::BoxCollider>();
  zone.isTrigger = true;
  zone.size = kWeaponZone;
  // Raised by half its height, so the zone runs from the floor to 1.5 above it.
  zone.center = {0.0f, kWeaponZone.y * 0.5f, 0.0f};
  weapon.addComponent<game::ObjectiveTrigger>();
  addMesh(weapon, engine::Primitive::Box, {0.22f, 0.18f, 1.0f}, {0.0f, 0.1f, 0.0f}, kWeaponColour);
  return weapon;
}

GameObject& buildWeaponPickup(const PlayContext& play, GameObject& parent, std::string name,
                              glm::vec3 position, std::string_view weapon) {
  GameObject& object = weaponOnTheFloor(parent, std::move(name), position);
  auto& pickup = object.addComponent<shooter::WeaponPickup>();
  pickup.weaponName = std::string(weapon);
  if (play.pickupSound) playOn(pickup.onPickedUp, *play.pickupSound);
  return object;
}

GameObject& makeSmokeTemplate(GameObject& parent) {
  GameObject& smoke = GameObject::create("fXSmoke", &parent);
  // The root carries the scaling and this child the rise, so the clip's two curves work on
  // separate transforms.
  GameObject& cloud = GameObject::create("Cloud", &smoke);
  addMesh(cloud, engine::Primitive::Sphere, glm::vec3(0.9f), glm::vec3(0.0f), kSmokeColour);
  cloud.getComponent<engine::MeshRenderer>()->castShadows = false;
  auto& anim = smoke.addComponent<engine::Animation>();
  anim.setClip(smokePuff());  // plays when the copy starts
  return smoke;
}

}  // namespace content
