// WheelMover: a constant spin about chosen local axes (x, then y, then z), by the same angle per
// frame, so the speed follows the frame rate (wheels of a vehicle, a spinning coin).
#pragma once

#include "engine/core/component.h"

namespace game {

class WheelMover : public engine::Component {
  VM_COMPONENT(WheelMover)
 public:
  float turnSpeed = 10.0f;  // degrees per frame
  bool X = false, Y = false, Z = false;
  float direction = 1.0f;  // -1 spins the other way

  void update() override;
};

}  // namespace game
