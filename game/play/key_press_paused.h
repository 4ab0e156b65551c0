// KeyPressPaused: keyboard keys that set the global time scale (a developer's slow motion). Each
// frame the first of the four keys that went down wins; with none pressed nothing changes. While
// the pause panel is up the keys do nothing, so a paused game stays paused.
#pragma once

#include "engine/core/component.h"
#include "engine/input/key_code.h"

namespace game {

class KeyPressPaused : public engine::Component {
  VM_COMPONENT(KeyPressPaused)
 public:
  engine::KeyCode motionSlow0 = engine::KeyCode::Alpha7;   // time scale 0
  engine::KeyCode motionSlow1 = engine::KeyCode::Alpha8;   // 0.05
  engine::KeyCode motionMedium = engine::KeyCode::Alpha9;  // 0.3
  engine::KeyCode motionFast = engine::KeyCode::Alpha0;    // 1.0

  void update() override;
};

}  // namespace game
