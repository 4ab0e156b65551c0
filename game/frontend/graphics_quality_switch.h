// The graphics-quality row of both settings panels: one button that switches "graphicsQuality"
// between high (1) and low (0) and shows which it is. The switch reaches the renderer at once, so
// shadows and lamps come and go in the paused level behind the panel.
#pragma once

#include "engine/core/component.h"
#include "engine/core/method_table.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

namespace game {

class GraphicsQualitySwitch final : public engine::Component {
  VM_COMPONENT(GraphicsQualitySwitch)
 public:
  engine::Ref<engine::Text> display;

  static void methods(engine::MethodTable<GraphicsQualitySwitch>& t) {
    t.add("GraphicsQuality", &GraphicsQualitySwitch::toggle);
  }

  // The stored quality held to 0 (low) or 1 (high); absent: high.
  static int value();
  // The handler "GraphicsQuality": high to low, low to high.
  void toggle();

  void awake() override { show(); }
  void update() override { show(); }

 private:
  void show();

  int shown_ = -1;
};

}  // namespace game
