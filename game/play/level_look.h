// LevelLook: the shown level's sky and fog colours. When its level root is shown it paints them
// on the main camera, so each level keeps its own sky instead of the camera's default one, and
// sets the renderer's quality from the stored "graphicsQuality" setting.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace game {

class LevelLook : public engine::Component {
  VM_COMPONENT(LevelLook)
 public:
  glm::vec3 skyColor{0.53f, 0.74f, 0.92f};  // top of the sky
  glm::vec3 fogColor{0.75f, 0.82f, 0.90f};  // the horizon, which distant geometry fades into

  // Paints the colours on the main camera (without a camera it does nothing) and applies the
  // graphics quality (headless: nothing to apply).
  void apply() const;

  void onEnable() override;
  void start() override;
};

}  // namespace game
