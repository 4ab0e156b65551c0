/*
 * Turns the object by direction * turnSpeed per update; with several flags set, a later turn uses
 * axes the earlier ones moved.
 */
#include "game/play/wheel_mover.h"

#include "engine/core/transform.h"

namespace game {

void WheelMover::update() {
  const float angle = direction * turnSpeed;
  engine::Transform& t = transform();
  if (X) t.rotate({1.0f, 0.0f, 0.0f}, angle, engine::Space::Self);
  if (Y) t.rotate({0.0f, 1.0f, 0.0f}, angle, engine::Space::Self);
  if (Z) t.rotate({0.0f, 0.0f, 1.0f}, angle, engine::Space::Self);
}

}  // namespace game
