/*
 * Assembles small shooter scenes in code and plays them through the keyboard. scene() lays the
 * floor and then runs the caller's builder, which is where walls, the player and enemies are
 * created. The player's key map ties action names to keys, and key() and tapKey() queue those same
 * keys, so a test reaches the weapon and movement code by the input route and not by direct calls.
 */
#include "tests/support/shooter_world.h"

#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_geometry.h"
#include "engine/render/camera.h"
#include "kits/shooter/input_names.h"
#include "kits/touch/key_map.h"
#include "kits/touch/touch_axes.h"

namespace testing_support {

namespace si = shooter::input;
using engine::KeyCode;

ShooterWorld::ShooterWorld() : physics_(&engine::installPhysics(engine())) {
  touch::installTouch(engine());
}

void ShooterWorld::scene(const std::function<void()>& extra) {
  loadScene("shooter", [&] {
    auto& level = engine::GameObject::create("Level");
    level.addComponent<engine::StaticGeometry>().addBox({0.0f, -0.5f, 0.0f}, {60.0f, 0.5f, 60.0f});
    // Runs after the floor exists. `extra` is captured by reference, so the registered builder
    // serves this immediate load only.
    extra();
  });
}

void ShooterWorld::wall(glm::vec3 centre, glm::vec3 halfExtents) {
  auto& w = engine::GameObject::create("Wall");
  w.addComponent<engine::StaticGeometry>().addBox(centre, halfExtents);
}

ShooterWorld::Player ShooterWorld::player(glm::vec3 feet, float yaw) {
  Player p;
  engine::GameObject& go = engine::GameObject::create("Player");
  go.setTag("Player");
  go.transform().setPosition(feet);
  go.transform().setRotation(engine::Transform::fromEuler({0.0f, yaw, 0.0f}));
  // The object's origin is at the feet, so the controller's centre is raised by 1.
  go.addComponent<engine::CharacterController>().center = {0.0f, 1.0f, 0.0f};
  engine::GameObject& view = engine::GameObject::create("View", &go);
  view.transform().setLocalPosition({0.0f, 1.6f, 0.0f});
  view.addComponent<engine::Camera>();
  p.character = &go.addComponent<shooter::PlayerBody>();
  p.inventory = &go.addComponent<shooter::WeaponInventory>();
  // A child of the view, so the pistol moves and turns with the camera.
  engine::GameObject& pistol = engine::GameObject::create("Pistol", &view);
  p.pistol = &pistol.addComponent<shooter::Weapon>();
  p.pistol->weaponName = "Pistol";
  p.pistol->haveWeapon = true;
  p.pistol->permanent = true;
  p.pistol->damage = 25.0f;
  p.pistol->spread = 0.0f;
  // Sets both values at once: the pistol starts with a full magazine of 12.
  p.pistol->magazineSize = p.pistol->ammoInMagazine = 12;
  p.pistol->fireRate = 4.0f;
  p.pistol->reloadTime = 1.5f;
  p.pistol->automatic = false;
  p.inventory->weapons.emplace_back(p.pistol);
  p.shooting = &go.addComponent<shooter::PlayerShooting>();

  auto& keys = go.addComponent<touch::KeyMap>();
  keys.bind(si::kFire, KeyCode::F);
  keys.bind(si::kZoom, KeyCode::Z);
  keys.bind(si::kChangeWeapon, KeyCode::Q);
  keys.bind(si::kPickUp, KeyCode::E);
  keys.bind(si::kDrop, KeyCode::X);
  keys.bind(si::kJump, KeyCode::Space);
  keys.bind(si::kReload, KeyCode::R);
  keys.bind(si::kRun, KeyCode::LeftShift);
  keys.bind(si::kCrouch, KeyCode::C);
  keys.bind(si::kGrenade, KeyCode::G);
  keys.freeAreaClickButton = std::string(si::kFire);
  p.object = &go;
  return p;
}

shooter::EnemyHealth& ShooterWorld::target(glm::vec3 feet, const std::string& name) {
  engine::GameObject& go = engine::GameObject::create(name);
  go.setTag("Flesh");
  go.transform().setPosition(feet);
  auto& body = go.addComponent<engine::CapsuleCollider>();
  body.radius = 0.4f;
  body.height = 1.8f;
  // Half of the 1.8 height, so the capsule stands on `feet` instead of being centred there.
  body.center = {0.0f, 0.9f, 0.0f};
  return go.addComponent<shooter::EnemyHealth>();
}

shooter::EnemyAI& ShooterWorld::enemy(glm::vec3 feet, float yaw) {
  // Starts from a target, so an enemy shares its capsule, its "Flesh" tag and its health
  // component; only the name, the rotation and the AI differ.
  engine::GameObject& go = target(feet, "Enemy").gameObject();
  go.transform().setRotation(engine::Transform::fromEuler({0.0f, yaw, 0.0f}));
  return go.addComponent<shooter::EnemyAI>();
}

void ShooterWorld::key(KeyCode k, bool down) {
  input().queueKey(k, down);
}

// Advances the game by two frames, which a test that counts time has to include.
void ShooterWorld::tapKey(KeyCode k) {
  key(k, true);
  frame();
  key(k, false);
  frame();
}

}  // namespace testing_support
