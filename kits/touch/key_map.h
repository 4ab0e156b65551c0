// The desktop's half of a scene's controls: keys and gamepad buttons that hold named buttons (R or
// the pad's X for "Reload", Space or A for "Jump"; a trigger counts as a button), and a button the
// left mouse button holds when it is pressed on the free screen area (where no UI element is), so
// clicking into the view fires. TouchAxes publishes every enabled KeyMap's buttons each frame,
// beside the on-screen controls of the same names.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"

namespace touch {

class KeyMap final : public engine::Component {
  VM_COMPONENT(KeyMap)
 public:
  struct Binding {
    std::string button;
    engine::KeyCode key;
  };
  std::vector<Binding> bindings;
  struct PadBinding {
    std::string button;
    engine::PadButton pad;
  };
  std::vector<PadBinding> padBindings;
  // Held by the left mouse button pressed on the free screen area (or anywhere while the pointer
  // is captured); empty: none.
  std::string freeAreaClickButton;

  void bind(std::string_view button, engine::KeyCode key) {
    bindings.push_back({std::string(button), key});
  }

  void bindPad(std::string_view button, engine::PadButton pad) {
    padBindings.push_back({std::string(button), pad});
  }

  // Enabled maps in enabling order (TouchAxes reads them).
  static std::span<const engine::Ref<KeyMap>> enabledMaps();

  void onEnable() override;
  void onDisable() override;
};

}  // namespace touch
