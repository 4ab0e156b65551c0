// Fixture for the shooter kit's tests and benchmark: a headless engine with input, UI events,
// physics and the touch kit's publisher installed, and builders for a floor, walls, a player with
// a camera, a pistol, the action keys and grenades, and enemies that take damage and fight back.
// The player is driven through real key events, the way the desktop plays it.
#pragma once

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/key_code.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_health.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/player_shooting.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_inventory.h"
#include "tests/support/ui_world.h"

namespace engine {
class GameObject;
class PhysicsWorld;
}  // namespace engine

namespace testing_support {

class ShooterWorld : public UiWorld {
 public:
  ShooterWorld();

  struct Player {
    engine::GameObject* object = nullptr;
    shooter::PlayerBody* character = nullptr;
    shooter::PlayerShooting* shooting = nullptr;
    shooter::WeaponInventory* inventory = nullptr;
    shooter::Weapon* pistol = nullptr;
  };

  // Builds a one-off scene with a floor (top at y 0), calling `extra` inside the builder.
  void scene(const std::function<void()>& extra);

  // Inside a builder: a wall box of the level's static geometry.
  static void wall(glm::vec3 centre, glm::vec3 halfExtents);
  // Inside a builder: the player standing at `feet`, looking along `yaw` degrees (0: +Z), with a
  // pistol (damage 25, spread 0) and the action keys of the desktop bound.
  static Player player(glm::vec3 feet, float yaw = 0.0f);
  // Inside a builder: an enemy (capsule body, damage component, AI hunting "Player").
  static shooter::EnemyAI& enemy(glm::vec3 feet, float yaw = 0.0f);
  // Inside a builder: a target that only takes damage (an enemy's body without its AI).
  static shooter::EnemyHealth& target(glm::vec3 feet, const std::string& name = "Target");

  // Holds or lets go of a key; the change applies in the next frame.
  void key(engine::KeyCode key, bool down);
  // Presses a key for one frame, releasing it in the next.
  void tapKey(engine::KeyCode key);

  engine::PhysicsWorld& physics() { return *physics_; }

 private:
  engine::PhysicsWorld* physics_;
};

}  // namespace testing_support
