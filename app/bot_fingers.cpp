/*
 * Turns the wanted stick position, look swipe and button states into queued touch events,
 * remembering where each finger was left. For the stick and the held buttons, repeating a call
 * with the same state queues nothing, so callers may repeat it every frame. The remembered state
 * changes when an event is queued, not when the input system applies it.
 */
#include "app/bot_fingers.h"

#include <cmath>

#include "engine/input/input_system.h"

namespace app {

namespace {
using engine::PointerAction;
// How far the look finger may wander from where it came down before it is put down again.
constexpr float kLookReach = 220.0f;
}  // namespace

void BotFingers::stick(glm::vec2 centre, float radius, glm::vec2 value) {
  if (glm::length(value) < 1e-3f) {
    if (stickDown_) input_->queueTouch(kStickFinger, PointerAction::Up, stickAt_.x, stickAt_.y);
    stickDown_ = false;
    return;
  }
  const glm::vec2 at = centre + value * radius;
  if (!stickDown_) {
    input_->queueTouch(kStickFinger, PointerAction::Down, at.x, at.y);
    stickDown_ = true;
  } else if (at != stickAt_) {
    input_->queueTouch(kStickFinger, PointerAction::Move, at.x, at.y);
  }
  stickAt_ = at;
}

void BotFingers::look(glm::vec2 home, glm::vec2 pixels) {
  lookMoved_ = glm::vec2(0.0f);
  if (!lookDown_) {
    input_->queueTouch(kLookFinger, PointerAction::Down, home.x, home.y);
    lookDown_ = true;
    lookAt_ = home;
    // The press uses up this call: the swipe asked for is dropped and lookMoved_ stays zero.
    return;
  }
  if (glm::length(pixels) < 0.01f) return;
  const glm::vec2 to = lookAt_ + pixels;
  // With the finger 200 pixels right of home, 30 more makes 230, past the 220 limit.
  if (glm::length(to - home) > kLookReach) {
    // The edge of the swipe: lift, and come down again at home next frame.
    input_->queueTouch(kLookFinger, PointerAction::Up, lookAt_.x, lookAt_.y);
    lookDown_ = false;
    return;
  }
  input_->queueTouch(kLookFinger, PointerAction::Move, to.x, to.y);
  lookMoved_ = pixels;
  lookAt_ = to;
}

void BotFingers::liftLook() {
  if (lookDown_) input_->queueTouch(kLookFinger, PointerAction::Up, lookAt_.x, lookAt_.y);
  lookDown_ = false;
  lookMoved_ = glm::vec2(0.0f);
}

// A held finger stays where it was pressed; a changed `at` is ignored until it is let go.
void BotFingers::hold(int finger, glm::vec2 at, bool down) {
  if (finger < 0 || finger >= 8) return;
  if (down && !held_[finger]) {
    input_->queueTouch(finger, PointerAction::Down, at.x, at.y);
    heldAt_[finger] = at;
  } else if (!down && held_[finger]) {
    input_->queueTouch(finger, PointerAction::Up, heldAt_[finger].x, heldAt_[finger].y);
  }
  held_[finger] = down;
}

void BotFingers::tap(glm::vec2 at) {
  input_->queueTouch(kTapFinger, PointerAction::Down, at.x, at.y);
  input_->queueTouch(kTapFinger, PointerAction::Up, at.x, at.y);
}

void BotFingers::liftAll() {
  // The zero value returns before centre and radius are used.
  stick({}, 0.0f, glm::vec2(0.0f));
  liftLook();
  for (int f = 0; f < 8; ++f) hold(f, heldAt_[f], false);
}

}  // namespace app
