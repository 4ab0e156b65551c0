/*
 * Compares the axes with their state in the previous update, so a held axis raises the event once;
 * an axis start and a button press in the same frame also raise it just once.
 */
#include "kits/touch/input_action.h"

#include "engine/input/input.h"

namespace touch {

void InputAction::update() {
  bool moving = false;
  for (const std::string& axis : axisNames) moving = moving || engine::Input::getAxis(axis) != 0.0f;
  const bool started = moving && !axesMoving_;
  axesMoving_ = moving;
  const bool pressed = !buttonName.empty() && engine::Input::getButtonDown(buttonName);
  if (started || pressed) onAction.invoke();
}

}  // namespace touch
