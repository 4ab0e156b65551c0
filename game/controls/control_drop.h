// The play side of the control layout: names one of the real touch controls of the heads-up
// display and puts it where the player dragged its preview. It restores every frame, so a drag
// made in the play scene's own panel moves the real control within that frame.
#pragma once

#include "engine/core/method_table.h"
#include "game/controls/control_layout.h"

namespace game {

class ControlDrop : public ControlLayout {
 public:
  static void methods(engine::MethodTable<ControlDrop>& t) {
    t.add("GetKey", &ControlDrop::GetKey);
  }

  // Applies the stored position to the object field (see ControlLayout::restore).
  void GetKey();

  void start() override { GetKey(); }
  void update() override { GetKey(); }

 protected:
  using ControlLayout::ControlLayout;
  ControlDrop(const ControlDrop&) = default;
};

}  // namespace game
