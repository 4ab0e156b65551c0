// The scene's one directional light and its ambient term. The light shines along the object's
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

}  // namespace engine
