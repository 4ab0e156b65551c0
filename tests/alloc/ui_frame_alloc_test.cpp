// Steady-state frames of a busy UI screen allocate nothing: 200 UI elements, the mouse moving
// across them every frame, a finger holding the stick and another the fire button.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "kits/touch/touch_axes.h"
#include "tests/alloc/alloc_counter.h"
#include "tests/support/ui_stress_scene.h"
#include "tests/support/ui_world.h"

namespace {

using engine::PointerAction;

TEST(UiFrameAllocations, PointerMovingOverTwoHundredElementsAllocatesNothing) {
  testing_support::UiWorld w;
  touch::installTouch(w.engine());  // as the app's composition root does
  testing_support::UiStressScene s;
  w.loadScene("stress", [&] { s = testing_support::buildUiStressScene(200); });
  ASSERT_GE(s.path.size(), 90u);
  w.touchDown(1, s.stick);
  w.touchDown(2, s.button);

  auto lap = [&] {
    for (std::size_t i = 0; i < s.path.size(); ++i) {
      const glm::vec2 p = s.path[i];
      w.input().queueMouseMove(p.x, p.y);
      // The stick finger circles a little, so drags run every frame too.
      w.input().queueTouch(1, PointerAction::Move, s.stick.x + (i % 2 ? 30.0f : -30.0f), s.stick.y);
      w.frame();
    }
  };
  lap();  // warm-up: every buffer reaches its working size
  alloc::AllocationScope scope;
  lap();
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_TRUE(engine::Input::getButton("Fire"));
  EXPECT_NE(engine::Input::getAxis("Horizontal"), 0.0f);
}

}  // namespace
