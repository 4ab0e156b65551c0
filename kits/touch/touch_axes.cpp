#include "kits/touch/touch_axes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "kits/touch/joystick.h"
#include "kits/touch/key_map.h"
#include "kits/touch/touch_button.h"

namespace touch {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::PadAxis;

float keyAxis(KeyCode negA, KeyCode negB, KeyCode posA, KeyCode posB) {
  float v = 0.0f;
  if (Input::getKey(negA) || Input::getKey(negB)) v -= 1.0f;
  if (Input::getKey(posA) || Input::getKey(posB)) v += 1.0f;
  return v;
}

void addClamped(std::string_view axis, float v) {
  if (axis.empty()) return;
  Input::setAxis(axis, std::clamp(Input::getAxis(axis) + v, -1.0f, 1.0f));
}

}  // namespace

void TouchAxes::bindKey(std::string buttonName, KeyCode key) {
  keyBindings_.push_back({std::move(buttonName), key});
}

glm::vec2 TouchAxes::padStick(glm::vec2 raw, float deadZone) {
  const float length = glm::length(raw);
  if (!(length > deadZone) || deadZone >= 1.0f) return glm::vec2(0.0f);
  const float scaled = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
  return raw / length * scaled;
}

void TouchAxes::onInput(engine::Engine& engine) {
  // The input in use: a finger's press (a tap that comes and goes within the frame included), or
  // a key's or mouse button's (the mouse's buttons are keys). The window drops the mouse copies
  // it gets of touches, so a finger never counts as the mouse; nor do the pad focus's own taps.
  for (const engine::PointerEvent& e : Input::pointerEvents())
    if (e.pointerId != engine::kMousePointerId && e.pointerId != PadFocus::kFingerId &&
        e.action == engine::PointerAction::Down)
      inputKind_ = InputKind::Touch;
  for (std::size_t i = 1; i < engine::kKeyCodeCount; ++i)
    if (Input::getKeyDown(static_cast<KeyCode>(i))) {
      inputKind_ = InputKind::Desktop;
      break;
    }
  for (std::size_t i = 0; i < engine::kPadButtonCount; ++i)
    if (Input::getPadButtonDown(static_cast<engine::PadButton>(i))) {
      inputKind_ = InputKind::Pad;
      break;
    }
  // A stick counts as it leans over, not while it stays there, so a finger or key used meanwhile
  // takes over.
  bool leaned = false;
  for (PadAxis a : {PadAxis::LeftX, PadAxis::LeftY, PadAxis::RightX, PadAxis::RightY})
    leaned = leaned || std::abs(Input::getPadAxis(a)) >= kPadInUse;
  if (leaned && !padLeaned_) inputKind_ = InputKind::Pad;
  padLeaned_ = leaned;

  controlsOnScreen_ = false;
  for (const engine::Ref<Joystick>& ref : Joystick::enabledSticks())
    if (const Joystick* stick = ref.get()) controlsOnScreen_ |= stick->isActiveAndEnabled();
  for (const engine::Ref<TouchButton>& ref : TouchButton::enabledButtons())
    if (const TouchButton* b = ref.get()) controlsOnScreen_ |= b->isActiveAndEnabled();
  // Before anything is published, so a press the focus takes reaches no binding.
  padFocus_.update(engine, controlsOnScreen_);

  // Look: fingers that went down on the free screen area, and the mouse with its right button.
  const engine::EventSystem* events = engine::EventSystem::active();
  glm::vec2 swipe{0.0f};
  bool fingerLooks = false;
  for (const engine::Touch& t : Input::touches()) {
    if (events && events->pressBeganOnElement(t.fingerId)) continue;
    swipe += t.delta * swipeSensitivity;
    // A finger put down on the look pad counts at once, before it moves.
    fingerLooks = fingerLooks || t.phase == engine::TouchPhase::Began || t.delta != glm::vec2(0.0f);
  }
  glm::vec2 mouse{0.0f};
  if (pointerCaptured_ || Input::getMouseButton(1)) mouse = Input::mouseDelta() * mouseSensitivity;
  // The pad's right stick, a turn rate: like the mouse, never a finger's look.
  const glm::vec2 padTilt = padStick(
      {Input::getPadAxis(PadAxis::RightX), Input::getPadAxis(PadAxis::RightY)}, padDeadZone);
  const glm::vec2 pad =
      padTilt * glm::length(padTilt) * padLookSpeed * engine::Time::unscaledDeltaTime();
  if (fingerLooks) lookByTouch_ = true;
  if (mouse != glm::vec2(0.0f) || pad != glm::vec2(0.0f)) lookByTouch_ = false;
  const float scale = std::isfinite(touchLookScale) ? std::max(touchLookScale, 0.0f) : 1.0f;
  glm::vec2 look = swipe * scale + mouse + pad;
  look *= aiming ? aimLookSensitivity : lookSensitivity;
  if (invertLook) look.y = -look.y;
  Input::setAxis(kMouseX, look.x);
  Input::setAxis(kMouseY, look.y);

  Input::setAxis(kHorizontal,
                 keyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow));
  Input::setAxis(kVertical, keyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow));
  const glm::vec2 walk =
      padStick({Input::getPadAxis(PadAxis::LeftX), Input::getPadAxis(PadAxis::LeftY)}, padDeadZone);
  addClamped(kHorizontal, walk.x);
  addClamped(kVertical, walk.y);
  for (const engine::Ref<Joystick>& ref : Joystick::enabledSticks()) {
    const Joystick* stick = ref.get();
    if (!stick || !stick->isActiveAndEnabled()) continue;
    addClamped(stick->horizontalAxis, stick->value().x);
    addClamped(stick->verticalAxis, stick->value().y);
  }

  for (const engine::Ref<TouchButton>& ref : TouchButton::enabledButtons()) {
    const TouchButton* b = ref.get();
    if (!b || b->buttonName.empty()) continue;
    Input::setButton(b->buttonName, b->pressed(), b->pressedThisFrame(), b->releasedThisFrame());
  }
  for (const KeyBinding& k : keyBindings_)
    Input::setButton(k.name, Input::getKey(k.key), Input::getKeyDown(k.key),
                     Input::getKeyUp(k.key));

  // The left mouse button in the view: pressed where no UI element is (or anywhere while the
  // pointer is captured), it holds the maps' free-area button until it is let go.
  // Where the press began counts, also for a click within one frame: its element may have been
  // hidden by that click before this runs.
  const bool mouseInView =
      pointerCaptured_ || !events || !events->lastPressBeganOnElement(engine::kMousePointerId);
  for (const engine::Ref<KeyMap>& ref : KeyMap::enabledMaps()) {
    const KeyMap* map = ref.get();
    if (!map || !map->isActiveAndEnabled()) continue;
    for (const KeyMap::Binding& b : map->bindings)
      Input::setButton(b.button, Input::getKey(b.key), Input::getKeyDown(b.key),
                       Input::getKeyUp(b.key));
    for (const KeyMap::PadBinding& b : map->padBindings)
      Input::setButton(b.button, Input::getPadButton(b.pad), Input::getPadButtonDown(b.pad),
                       Input::getPadButtonUp(b.pad));
    if (!map->freeAreaClickButton.empty())
      Input::setButton(map->freeAreaClickButton, Input::getMouseButton(0) && mouseInView,
                       Input::getMouseButtonDown(0) && mouseInView,
                       Input::getMouseButtonUp(0) && mouseInView);
  }
}

TouchAxes& installTouch(engine::Engine& engine) {
  engine::installUi(engine);
  if (TouchAxes* s = engine.system<TouchAxes>()) return *s;
  return engine.addSystem(std::make_unique<TouchAxes>());
}

}  // namespace touch
