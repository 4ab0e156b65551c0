// A settings slider: a track that takes a tap or a drag anywhere along it, a fill and a knob up to
// the value, and the value as text ("1.25x" for a factor, "80%" for a share). The value lives in
// the store under the slider's key; it is read held to the slider's range (a damaged value shows
// and acts as the nearest one in range, not-a-number as the key's absent value), and every change
// is stored at once, on the grid of `step`. The gamepad's focus stops on it: left and right step
// it by `step`.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/method_table.h"
#include "engine/core/object.h"
#include "engine/store/prefs.h"
#include "engine/ui/pointer_handlers.h"
#include "kits/touch/pad_focus.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class SettingSlider final : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IDragHandler,
                            public touch::PadStepper {
  VM_COMPONENT(SettingSlider)
 public:
  enum class Format : std::uint8_t { Factor, Percent };

  const engine::PrefKey<float>* storeKey = nullptr;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float step = 0.01f;
  Format format = Format::Percent;
  engine::Ref<engine::Image> fill;          // filled from the left up to the value
  engine::Ref<engine::RectTransform> knob;  // anchored at the value along the track
  engine::Ref<engine::Text> display;
  // Called after each stored change with the new value (the mixer's gain, the layout's size).
  std::function<void(float)> changed;

  static void methods(engine::MethodTable<SettingSlider>& t) {
    t.add("SliderSet", &SettingSlider::set);
  }

  // The stored value held to the range.
  float value() const;
  // Stores `v` held to the range and on the step grid (not-a-number is refused).
  void set(float v);
  // The value as the slider shows it.
  std::string text() const;

  void onPointerDown(const engine::PointerEventData& data) override;
  void onDrag(const engine::PointerEventData& data) override;
  bool useDragThreshold() const override { return false; }
  // One step of the grid (a twentieth of the range without one), held to the range.
  bool padStep(int direction) override;

  void awake() override { show(); }
  void onEnable() override { listStepper(gameObject()); }
  void onDisable() override { unlistStepper(); }
  void update() override { show(); }

 private:
  void setAt(float screenX);
  void show();

  float shown_ = -1.0f;
};

}  // namespace game
