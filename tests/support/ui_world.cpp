/*
 * Plays pointer and touch input into the engine one event at a time. Each helper queues its event
 * first and then runs a frame, so the event has been handed to the engine's frame by the time the
 * helper returns. Clicks are built from the mouse helpers and therefore take two frames.
 */
#include "tests/support/ui_world.h"

#include "engine/ui/rect_transform.h"

namespace testing_support {

using engine::PointerAction;

UiWorld::UiWorld(engine::EngineConfig config) : TestWorld(config) {
  events_ = &engine::installUi(engine());
  input_ = engine().system<engine::InputSystem>();
}

void UiWorld::mouseDown(glm::vec2 at) {
  input_->queueMouseButton(0, true, at.x, at.y);
  frame();
}

void UiWorld::mouseUp(glm::vec2 at) {
  input_->queueMouseButton(0, false, at.x, at.y);
  frame();
}

void UiWorld::mouseMove(glm::vec2 to) {
  input_->queueMouseMove(to.x, to.y);
  frame();
}

void UiWorld::touchDown(int finger, glm::vec2 at) {
  input_->queueTouch(finger, PointerAction::Down, at.x, at.y);
  frame();
}

void UiWorld::touchMove(int finger, glm::vec2 to) {
  input_->queueTouch(finger, PointerAction::Move, to.x, to.y);
  frame();
}

void UiWorld::touchUp(int finger, glm::vec2 at) {
  input_->queueTouch(finger, PointerAction::Up, at.x, at.y);
  frame();
}

void UiWorld::click(glm::vec2 at) {
  mouseDown(at);
  mouseUp(at);
}

void UiWorld::click(const engine::GameObject& object) {
  // The centre is worked out once, before the press, so the release lands on the same point even
  // if the object moves in between.
  click(centre(object));
}

glm::vec2 UiWorld::centre(const engine::GameObject& object) {
  const auto* rt = object.getComponent<engine::RectTransform>();
  // Records a failure without stopping: the fallback is (0, 0), and click() would still press
  // there.
  EXPECT_NE(rt, nullptr) << object.name() << " has no RectTransform";
  return rt ? rt->screenRect().center() : glm::vec2(0.0f);
}

}  // namespace testing_support
