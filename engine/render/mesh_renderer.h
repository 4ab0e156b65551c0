// What a scene object looks like in the 3D view: one primitive mesh in one colour (or a simple
// texture). The renderer draws every active, enabled MeshRenderer; headless runs draw nothing,
// but the data is the same, so captures and tests see the same scene.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/active_list.h"
#include "engine/core/component.h"

namespace engine {

enum class Primitive : std::uint8_t { Box, Plane, Sphere, Capsule, Cylinder };

class MeshRenderer final : public Component {
  VM_COMPONENT(MeshRenderer)
 public:
  Primitive mesh = Primitive::Box;
  // Size of the primitive in local units before the transform's scale (a unit box by default;
  // a plane lies in XZ; capsule and cylinder stand along Y).
  glm::vec3 size{1.0f};
  glm::vec3 offset{0.0f};
  glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
  // Optional named texture the renderer knows ("checker", "bricks", "grass"...); empty: colour.
  std::string texture;
  // Light emitted in the colour (muzzle flashes, markers): drawn unlit.
  bool emissive = false;
  bool castShadows = true;

  // Every switched-on renderer, for the 3D pass.
  static ActiveList<MeshRenderer>& active();
  void onEnable() override;
  void onDisable() override;

 private:
  friend class ActiveList<MeshRenderer>;
  std::size_t activeSlot_ = ActiveList<MeshRenderer>::kNoSlot;
};

}  // namespace engine
