/*
 * Answers input queries from the active InputSystem and falls back to a released, zero or empty
 * result when there is none. Key, mouse-button and pad-button reads come down to one KeyState,
 * fetched by keyState() or padState(). Named buttons get their down and up edges here, from this
 * frame's published flags and last frame's hold, so publishers must run before readers within a
 * frame.
 */
#include "engine/input/input.h"

#include "engine/input/input_system.h"

namespace engine {
namespace {

const InputSystem::KeyState kNoKey{};

// Count equals the size of the key array, so letting it through would index one past the end.
const InputSystem::KeyState& keyState(KeyCode k) {
  const InputSystem* s = InputSystem::active();
  if (!s || k == KeyCode::Count) return kNoKey;
  return s->key(k);
}

// Other numbers map to None, whose slot stays released because queueKey() drops None;
// getMouseButton(7) therefore reads false.
KeyCode mouseKey(int button) {
  switch (button) {
    case 0:
      return KeyCode::Mouse0;
    case 1:
      return KeyCode::Mouse1;
    case 2:
      return KeyCode::Mouse2;
    default:
      return KeyCode::None;
  }
}

}  // namespace

bool Input::getKey(KeyCode key) {
  return keyState(key).held;
}
bool Input::getKeyDown(KeyCode key) {
  return keyState(key).down;
}
bool Input::getKeyUp(KeyCode key) {
  return keyState(key).up;
}

bool Input::anyKey() {
  const InputSystem* s = InputSystem::active();
  if (!s) return false;
  // Starts at 1 to skip None. Mouse buttons are key codes too, so a click counts; pad buttons do
  // not.
  for (std::size_t i = 1; i < kKeyCodeCount; ++i)
    if (s->key(static_cast<KeyCode>(i)).held) return true;
  return false;
}

bool Input::getMouseButton(int button) {
  return keyState(mouseKey(button)).held;
}
bool Input::getMouseButtonDown(int button) {
  return keyState(mouseKey(button)).down;
}
bool Input::getMouseButtonUp(int button) {
  return keyState(mouseKey(button)).up;
}

glm::vec2 Input::mousePosition() {
  const InputSystem* s = InputSystem::active();
  return s ? s->primaryPosition() : glm::vec2(0.0f);
}

glm::vec2 Input::mouseDelta() {
  const InputSystem* s = InputSystem::active();
  return s ? s->mouseDelta() : glm::vec2(0.0f);
}

namespace {
const InputSystem::KeyState& padState(PadButton b) {
  const InputSystem* s = InputSystem::active();
  if (!s || b == PadButton::Count) return kNoKey;
  return s->padButton(b);
}
}  // namespace

bool Input::getPadButton(PadButton button) {
  return padState(button).held;
}
bool Input::getPadButtonDown(PadButton button) {
  return padState(button).down;
}
bool Input::getPadButtonUp(PadButton button) {
  return padState(button).up;
}
float Input::getPadAxis(PadAxis axis) {
  const InputSystem* s = InputSystem::active();
  return s && axis != PadAxis::Count ? s->padAxis(axis) : 0.0f;
}
bool Input::padConnected() {
  const InputSystem* s = InputSystem::active();
  return s && s->padConnected();
}

int Input::touchCount() {
  return static_cast<int>(touches().size());
}

// A bad index yields a default Touch with finger id 0 and phase Began, which looks like a real
// one, so compare with touchCount() first.
Touch Input::touch(int index) {
  const std::span<const Touch> all = touches();
  if (index < 0 || index >= static_cast<int>(all.size())) return Touch{};
  return all[static_cast<std::size_t>(index)];
}

// The pointer aims into the system's touch list, which the next input phase edits, so don't keep
// it across frames.
const Touch* Input::touchById(int fingerId) {
  for (const Touch& t : touches())
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

std::span<const Touch> Input::touches() {
  const InputSystem* s = InputSystem::active();
  if (!s) return {};
  return s->touches();
}

std::span<const PointerEvent> Input::pointerEvents() {
  const InputSystem* s = InputSystem::active();
  if (!s) return {};
  return s->pointerEvents();
}

float Input::getAxis(std::string_view name) {
  const InputSystem* s = InputSystem::active();
  return s ? s->axis(name) : 0.0f;
}

float Input::getAxisRaw(std::string_view name) {
  return getAxis(name);
}

bool Input::getButton(std::string_view name) {
  const InputSystem* s = InputSystem::active();
  const InputSystem::NamedButton* b = s ? s->button(name) : nullptr;
  return b && b->held;
}

bool Input::getButtonDown(std::string_view name) {
  const InputSystem* s = InputSystem::active();
  const InputSystem::NamedButton* b = s ? s->button(name) : nullptr;
  // A tap published as held false, down true, up true reads as down here and as up in
  // getButtonUp() in the same frame. A name held last frame gives no new down, even if a source
  // reports one.
  return b && !b->heldLastFrame && (b->down || b->held);
}

bool Input::getButtonUp(std::string_view name) {
  const InputSystem* s = InputSystem::active();
  const InputSystem::NamedButton* b = s ? s->button(name) : nullptr;
  // A hold can end simply by nobody publishing it: beginFrame() moves held into heldLastFrame, and
  // that alone gives the up.
  return b && !b->held && (b->up || b->heldLastFrame);
}

void Input::setAxis(std::string_view name, float value) {
  if (InputSystem* s = InputSystem::active()) s->setAxis(name, value);
}

void Input::setButton(std::string_view name, bool held, bool downThisFrame, bool upThisFrame) {
  if (InputSystem* s = InputSystem::active()) s->setButton(name, held, downThisFrame, upThisFrame);
}

}  // namespace engine
