#include "tests/support/ui_stress_scene.h"

#include <cstdio>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "kits/touch/joystick.h"
#include "kits/touch/touch_button.h"

namespace testing_support {
namespace {

using namespace engine::ui::layout;

// Rewrites its label every frame, as the coin labels of a menu do; longer than a small-string
// buffer, so a label that reallocated would show.
class Counter : public engine::Component {
  VM_COMPONENT(Counter)
 public:
  engine::Ref<engine::Text> label;
  int n = 0;
  char buf[48] = {};
  void update() override {
    if (engine::Text* t = label.get()) {
      const int len =
          std::snprintf(buf, sizeof buf, "coins %07d, kills %04d", n % 10000000, n % 10000);
      ++n;
      t->setText(std::string_view(buf, static_cast<std::size_t>(len)));
    }
  }
};

}  // namespace

UiStressScene buildUiStressScene(int elements) {
  UiStressScene s;
  engine::GameObject& root = canvas("StressCanvas");
  s.canvas = &root;
  engine::GameObject& counter = label(root, "counter", Anchor::TopLeft, {10, -10}, {200, 40}, "0");
  counter.addComponent<Counter>().label = counter.getComponent<engine::Text>();
  engine::GameObject& stick =
      image(root, "stick", Anchor::BottomLeft, {40, 40}, {200, 200}, glm::vec4(1));
  stick.addComponent<touch::Joystick>();
  s.stick = {140, 140};
  engine::GameObject& fire =
      image(root, "fire", Anchor::BottomRight, {-40, 40}, {120, 120}, glm::vec4(1));
  fire.addComponent<touch::TouchButton>().buttonName = "Fire";
  s.button = {1180, 100};

  // Buttons with captions, two rectangles each, 20 to a row of 60x40 cells from (100, 260).
  const int buttons = (elements - 4) / 2;  // the label, stick, button and grid are four
  engine::GameObject& grid = group(root, "grid", Anchor::BottomLeft, {100, 260}, {1200, 440});
  for (int i = 0; i < buttons; ++i) {
    const glm::vec2 at{(i % 20) * 54.0f, (i / 20) * 44.0f};
    // Appended rather than "b" + to_string(i): GCC 12 at -O3 warns falsely (-Wrestrict) on that.
    std::string name = "b";
    name += std::to_string(i);
    button(grid, std::move(name), Anchor::BottomLeft, at, {50, 40}, "b");
    s.path.push_back(glm::vec2(100, 260) + at + glm::vec2(25, 20));
  }
  return s;
}

}  // namespace testing_support
