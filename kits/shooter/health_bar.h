// The player's hit points on a bar: every frame the fill image takes the share of hit points
// left (0 to 1), green when healthy, turning red as they run low.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {
class Image;
}

namespace shooter {

class PlayerBody;

class HealthBar : public engine::Component {
  VM_COMPONENT(HealthBar)

 public:
  engine::Ref<PlayerBody> player;
  engine::Ref<engine::Image> fill;
  glm::vec4 healthyColour{0.25f, 0.85f, 0.30f, 0.95f};
  glm::vec4 lowColour{0.90f, 0.15f, 0.10f, 0.95f};

  // The share shown (0..1) for these hit points.
  static float share(float hitPoints, float maxHitPoints);

  void lateUpdate() override;
};

}  // namespace shooter
