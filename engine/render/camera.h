// The view the 3D pass draws from: the active camera with the highest depth.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/active_list.h"
#include "engine/core/component.h"

namespace engine {

class Camera final : public Component {
  VM_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 300.0f;
  int depth = 0;
  glm::vec4 skyTop{0.36f, 0.55f, 0.85f, 1.0f};
  glm::vec4 skyHorizon{0.80f, 0.87f, 0.95f, 1.0f};
  float fogStart = 40.0f;
  float fogEnd = 160.0f;

  // The camera the renderer uses this frame, or null.
  static Camera* main();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class ActiveList<Camera>;
  std::size_t activeSlot_ = ActiveList<Camera>::kNoSlot;
};

}  // namespace engine
