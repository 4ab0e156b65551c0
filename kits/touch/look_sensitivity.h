// The look-sensitivity setting: a factor on how far a swipe or a mouse movement turns the view,
// kept in the preference store under the key the scene names, raised and lowered in steps by
// settings buttons bound by name, shown on a text. Every frame it applies the stored value to the
// touch kit's publisher, so a change made in one scene's settings holds in every other scene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/store/prefs.h"

namespace engine {
class Text;
}

namespace touch {

class LookSensitivity final : public engine::Component {
  VM_COMPONENT(LookSensitivity)
 public:
  // The store key (the game declares it; its absent value is the default); null: nothing is
  // stored and the value stays at defaultValue.
  const engine::PrefKey<float>* storeKey = nullptr;
  float defaultValue = 1.0f;
  float step = 0.25f;
  float minValue = 0.25f;
  float maxValue = 3.0f;
  engine::Ref<engine::Text> display;

  static void methods(engine::MethodTable<LookSensitivity>& t) {
    t.add("LookSensitivityUp", &LookSensitivity::LookSensitivityUp);
    t.add("LookSensitivityDown", &LookSensitivity::LookSensitivityDown);
  }

  // The stored value, held within the range (a damaged or absent value reads as the default).
  float value() const;
  void set(float v);
  void LookSensitivityUp() { set(value() + step); }
  void LookSensitivityDown() { set(value() - step); }

  void awake() override;
  void update() override;

 private:
  void apply();

  float shown_ = -1.0f;
};

}  // namespace touch
