// An action of the player seen as one event: onAction is raised in the frame a named button goes
// down, or in the frame one of the named axes starts to move after a frame in which all of them
// were at rest. Scenes bind handlers to it by name, so "the player moved" or "the player fired"
// can drive a behaviour without that behaviour reading the input itself.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace touch {

class InputAction final : public engine::Component {
  VM_COMPONENT(InputAction)
 public:
  std::string buttonName;              // empty: no button
  std::vector<std::string> axisNames;  // e.g. the stick's "Horizontal" and "Vertical"
  engine::Event onAction;

  void update() override;
  void onDisable() override { axesMoving_ = false; }

 private:
  bool axesMoving_ = false;  // some axis was off zero last frame
};

}  // namespace touch
