#include "game/play/camera_rotator.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "kits/touch/touch_axes.h"

namespace game {

void CameraRotator::update() {
  const float a = engine::Input::getAxis(touch::kMouseX);
  engine::Transform& t = transform();
  if (a != 0.0f) {
    // The swipe part is per frame; only the rotation's x term is scaled by the frame time.
    yaw += a * speedTouch + t.rotation().x * engine::Time::deltaTime();
    t.setEulerAngles({0.0f, -yaw, 0.0f});
  } else {
    t.rotate({0.0f, 1.0f, 0.0f}, speedRotator * engine::Time::deltaTime(), engine::Space::Self);
  }
}

}  // namespace game
