// Base of everything drawn in the UI: a colour, and whether it catches pointers. A raycast target
// on an active object blocks every element beneath it, so a panel over buttons covers them.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  glm::vec4 color() const { return color_; }
  void setColor(glm::vec4 rgba) { color_ = rgba; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  RectTransform* rectTransform() const;

 protected:
  Graphic() = default;
  explicit Graphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}
  Graphic(const Graphic&) = default;

 private:
  glm::vec4 color_{1.0f};
  bool raycastTarget_ = true;
};

}  // namespace engine
