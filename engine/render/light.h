// The scene's one directional light (the sun, which casts the shadows) and its ambient term,
// and the lamps. The light shines along the object's
// forward (+Z) direction.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/active_list.h"
#include "engine/core/component.h"

namespace engine {

class DirectionalLight final : public Component {
  VM_COMPONENT(DirectionalLight)
 public:
  glm::vec3 color{1.0f, 0.97f, 0.9f};
  float intensity = 1.0f;
  glm::vec3 ambient{0.35f, 0.38f, 0.45f};

  static DirectionalLight* main();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class ActiveList<DirectionalLight>;
  std::size_t activeSlot_ = ActiveList<DirectionalLight>::kNoSlot;
};

// A lamp: light from a point, fading to nothing at `range`. The 3D pass lights with the few
// nearest the camera (night levels hang them along their walls).
class PointLight final : public Component {
  VM_COMPONENT(PointLight)
 public:
  glm::vec3 color{1.0f, 0.8f, 0.55f};
  float intensity = 1.0f;
  float range = 9.0f;

  static ActiveList<PointLight>& active();
  void onEnable() override;
  void onDisable() override;

 private:
  friend class ActiveList<PointLight>;
  std::size_t activeSlot_ = ActiveList<PointLight>::kNoSlot;
};

}  // namespace engine
