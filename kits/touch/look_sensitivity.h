// The look-sensitivity setting: a factor on how far a swipe or a mouse movement turns the view,
// kept in the preference store under the key the scene names, raised and lowered in steps by
// settings buttons bound by name, shown on a text. Every frame it applies the stored value to the
// touch kit's publisher, so a change made in one scene's settings holds in every other scene.
#pragma once

#include <cstdint>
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
  // Which of the publisher's two sensitivities it sets: the normal one, or the one used while
  // the view is zoomed in.
  enum class Applies : std::uint8_t { Look, Aim };
  Applies applies = Applies::Look;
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

// The invert-look setting: up and down of the look swapped, kept under the key the scene names
// (0 off, 1 on; anything else is held to that range), switched by a settings button bound by name
// and shown on a text. Applied to the publisher every frame, as LookSensitivity is.
class LookInvert final : public engine::Component {
  VM_COMPONENT(LookInvert)
 public:
  const engine::PrefKey<int>* storeKey = nullptr;
  engine::Ref<engine::Text> display;

  static void methods(engine::MethodTable<LookInvert>& t) {
    t.add("LookInvert", &LookInvert::toggle);
  }

  bool value() const;
  // The handler "LookInvert": on to off, off to on.
  void toggle();

  void awake() override { apply(); }
  void update() override { apply(); }

 private:
  void apply();

  int shown_ = -1;
};

}  // namespace touch
