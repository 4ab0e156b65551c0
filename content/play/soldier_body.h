// The body an enemy is drawn with: a figure of parts under its model object (torso, head and
// headgear, upper and lower arms, thighs and shins, the gun in its hands), each kind in its own
// outfit, and the limb clips that move it (idle, walk, run, aim, shoot, hit, death) cross-faded
// by a pose component that watches what the enemy does. The body is only what is seen: the
// enemy's collider and behaviour are built elsewhere and do not depend on it.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {
class Animation;
class MeshRenderer;
}  // namespace engine
namespace shooter {
class EnemyAI;
class EnemyHealth;
}  // namespace shooter

namespace content {

// Who the figure is: a fighter of an ordinary level, a soldier of a kill mission, or one of the
// campaign's kinds of enemy. Each wears its own colours and headgear.
enum class SoldierOutfit : std::uint8_t { Fighter, Soldier, Guard, Heavy, Marksman, Officer };

struct SoldierBody {
  engine::GameObject* torso = nullptr;
  engine::GameObject* gun = nullptr;  // its muzzle is at kGunMuzzle in the gun's space
  int parts = 0;                      // drawn pieces
};

// The point at the gun's muzzle, in the gun's own space.
inline constexpr glm::vec3 kGunMuzzle{0.0f, 0.02f, 0.5f};

// Builds the figure under `model` (its origin at the enemy's feet, facing +Z) and gives the model
// the limb clips and the pose that plays them.
SoldierBody buildSoldierBody(engine::GameObject& model, SoldierOutfit outfit);

// Picks the limb clip from what the enemy does (read from the model's parent): dead, just hit,
// shooting, moving fast or slow, facing a target, or standing; and cross-fades into it.
class SoldierPose final : public engine::Component {
  VM_COMPONENT(SoldierPose)
 public:
  float runSpeed = 3.0f;  // units a second from which it runs rather than walks
  float fadeSeconds = 0.18f;
  float hitSeconds = 0.35f;  // how long a hit reaction shows
  // Beyond this distance from the camera the figure's small pieces are left out.
  float detailDistance = 16.0f;

  // The small pieces left out at a distance (the body builder hands them over).
  void setDetail(std::vector<engine::Ref<engine::MeshRenderer>> pieces);
  bool detailShown() const { return detailShown_; }

  // The clip it last chose ("idle", "walk", "run", "aim", "shoot", "hit", "death").
  const char* pose() const { return pose_; }

  void start() override;
  void update() override;
  void remapRefs(const engine::RefRemap& map) override {
    for (auto& piece : detail_) map.remap(piece);
  }

 private:
  engine::Ref<engine::Animation> limbs_;
  engine::Ref<engine::Animation> body_;  // the enemy's own clips (its shot is seen there)
  engine::Ref<shooter::EnemyHealth> health_;
  engine::Ref<shooter::EnemyAI> ai_;
  glm::vec3 lastPosition_{0.0f};
  float lastHitPoints_ = 0.0f;
  double hitUntil_ = -1.0;
  const char* pose_ = "idle";
  std::vector<engine::Ref<engine::MeshRenderer>> detail_;
  bool detailShown_ = true;

  void showDetailFrom(glm::vec3 eye);
};

}  // namespace content
