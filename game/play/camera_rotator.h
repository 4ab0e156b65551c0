// CameraRotator: turns an object about world up by horizontal swipes (the touch kit's "Mouse X"),
// or lets it spin slowly about its own up axis while untouched. A swipe frame sets the heading to
// -yaw outright, so the turn gained while idle, and any tilt, is dropped by the next swipe.
#pragma once

#include "engine/core/component.h"

namespace game {

class CameraRotator : public engine::Component {
  VM_COMPONENT(CameraRotator)
 public:
  float speedRotator = 0.0f;  // idle spin, degrees per second
  float speedTouch = 2.0f;    // degrees per unit of swipe axis, per frame
  float yaw = 0.0f;           // accumulated swipe angle, degrees

  void update() override;
};

}  // namespace game
