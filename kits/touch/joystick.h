// An on-screen stick. A pointer that goes down inside it is tracked (by its finger id) until it is
// lifted: its offset from the stick's centre, divided by the radius and limited to length 1, is
// the stick's value; release recentres it. Other fingers do not disturb it, so the stick and a
// button work at once. TouchAxes publishes the value under the stick's two axis names.
#pragma once

#include <optional>
#include <span>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
class GameObject;
}

namespace touch {

class Joystick final : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IDragHandler {
  VM_COMPONENT(Joystick)
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  // Pixels from the centre for a full deflection; 0: half the smaller side of the rectangle.
  float radius = 0.0f;
  // Deflections shorter than this (0..1) read as 0.
  float deadZone = 0.0f;
  // Optional child with a RectTransform moved with the deflection (the thumb), for drawing.
  engine::Ref<engine::GameObject> knob;

  glm::vec2 value() const { return value_; }
  bool held() const { return finger_.has_value(); }
  // The tracked pointer (-1 the mouse), if any.
  std::optional<int> finger() const { return finger_; }

  // Enabled sticks in enabling order (TouchAxes reads them).
  static std::span<const engine::Ref<Joystick>> enabledSticks();

  void onEnable() override;
  void onDisable() override;

  void onPointerDown(const engine::PointerEventData& data) override;
  void onPointerUp(const engine::PointerEventData& data) override;
  void onDrag(const engine::PointerEventData& data) override;
  bool useDragThreshold() const override { return false; }

 private:
  void track(glm::vec2 position);
  void recentre();

  std::optional<int> finger_;
  glm::vec2 centre_{0.0f};
  glm::vec2 value_{0.0f};
};

}  // namespace touch
