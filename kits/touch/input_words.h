// A text that tells the player what to press in the words of the input in use: one wording for
// the touch screen, one for the desktop's keys and mouse, one for a gamepad (the desktop's words
// stand for a text without a pad wording). It follows the touch kit's publisher
// (TouchAxes::inputKind), so a player who picks up a finger after the mouse reads touch words
// from the next frame on. Without the publisher the touch wording stands.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "kits/touch/touch_axes.h"

namespace engine {
class Text;
}

namespace touch {

class InputWords final : public engine::Component {
  VM_COMPONENT(InputWords)
 public:
  static void methods(engine::MethodTable<InputWords>&) {}

  engine::Ref<engine::Text> text;
  std::string touchText;
  std::string desktopText;
  std::string padText;

  // The wording for `kind`.
  const std::string& words(InputKind kind) const {
    if (kind == InputKind::Pad && !padText.empty()) return padText;
    return kind == InputKind::Touch ? touchText : desktopText;
  }

  // Applied as the text comes into view and on every frame while it shows (a hidden tip costs
  // nothing).
  void onEnable() override;
  void update() override;

 private:
  void apply();
};

}  // namespace touch
