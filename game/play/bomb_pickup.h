// BombPickup: the bomb lying in a bomb level. When the player walks into it, the player carries
// it (it follows them) and the planting point starts to accept the player: planting needs the
// bomb in hand.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class ObjectiveTrigger;

class BombPickup : public engine::Component {
  VM_COMPONENT(BombPickup)
 public:
  // The planting point's zone: switched off in the scene, switched on once the bomb is carried.
  engine::Ref<ObjectiveTrigger> plantingZone;
  // Where the carried bomb sits, relative to the carrier's position.
  glm::vec3 carryOffset{0.3f, 1.0f, 0.3f};

  bool carried() const { return static_cast<bool>(carrier_); }

  void onTriggerEnter(engine::Collider& other) override;
  // Follows the carrier after everything has moved this frame.
  void lateUpdate() override;

 private:
  engine::Ref<engine::GameObject> carrier_;
};

}  // namespace game
