// An on-screen button held by its own finger: it goes down with the first pointer pressed on it
// and up when that pointer is lifted (wherever it is by then), so it works while another finger
// holds the stick. With a buttonName, TouchAxes publishes it as Input::getButton(buttonName).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer_handlers.h"

namespace touch {

class TouchButton final : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
  VM_COMPONENT(TouchButton)
 public:
  std::string buttonName;

  bool pressed() const { return finger_.has_value(); }
  // Went down / up in the current frame (both, for a tap within one frame).
  bool pressedThisFrame() const;
  bool releasedThisFrame() const;
  std::optional<int> finger() const { return finger_; }

  static std::span<const engine::Ref<TouchButton>> enabledButtons();

  void onEnable() override;
  void onDisable() override;

  void onPointerDown(const engine::PointerEventData& data) override;
  void onPointerUp(const engine::PointerEventData& data) override;

 private:
  std::optional<int> finger_;
  std::uint64_t downFrame_ = 0;  // engine frame numbers; 0: never
  std::uint64_t upFrame_ = 0;
};

}  // namespace touch
