/*
 * Collects input events in a queue and turns them once per frame into the state that Input reads.
 * The queue functions filter and pack events; onInput() then resets the per-frame state with
 * beginFrame() and replays the queue through apply(), which hands each event to the handler for
 * its kind. Held state changes only during that replay, while the connected flag, taken presses
 * and named values are written directly. Named axes and buttons bypass the queue, so they must be
 * published after onInput() has cleared the old ones.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/engine.h"

namespace engine {
namespace {

InputSystem* gActive = nullptr;

constexpr KeyCode kMouseKeys[3] = {KeyCode::Mouse0, KeyCode::Mouse1, KeyCode::Mouse2};

}  // namespace

InputSystem::InputSystem() {
  // Room for a busy frame, so steady play never grows these.
  queue_.reserve(64);
  applying_.reserve(64);
  touches_.reserve(10);
  pointerEvents_.reserve(64);
  gActive = this;
}

// The check matters when a newer system has taken over gActive: destroying the older one must not
// unhook it.
InputSystem::~InputSystem() {
  if (gActive == this) gActive = nullptr;
}

InputSystem* InputSystem::active() {
  return gActive;
}

void InputSystem::queueKey(KeyCode key, bool down) {
  if (key == KeyCode::None || key == KeyCode::Count) return;
  // Mouse keys take the mouse-button path, so a Mouse0 queued as a key also produces the pointer
  // events that drive the UI.
  for (int b = 0; b < 3; ++b)
    if (key == kMouseKeys[b]) return queueMouseButton(b, down, mousePosition_.x, mousePosition_.y);
  queue_.push_back({Queued::Kind::Key, key, 0, PointerAction::Move, down, {}});
}

void InputSystem::queueMouseMove(float x, float y) {
  queue_.push_back({Queued::Kind::MouseMove, KeyCode::None, 0, PointerAction::Move, false, {x, y}});
}

void InputSystem::queueMouseButton(int button, bool down, float x, float y) {
  if (button < 0 || button > 2) return;
  queue_.push_back(
      {Queued::Kind::MouseButton, KeyCode::None, button, PointerAction::Move, down, {x, y}});
}

void InputSystem::queueTouch(int fingerId, PointerAction action, float x, float y) {
  queue_.push_back({Queued::Kind::Touch, KeyCode::None, fingerId, action, false, {x, y}});
}

// The two trigger buttons are turned away because applyPadAxis() derives them from the axis value.
void InputSystem::queuePadButton(PadButton button, bool down) {
  if (static_cast<std::size_t>(button) >= kPadRealButtonCount) return;
  Queued q{Queued::Kind::PadButton};
  q.id = static_cast<int>(button);
  q.down = down;
  queue_.push_back(q);
}

void InputSystem::queuePadAxis(PadAxis axis, float value) {
  // This test must precede the clamp, which would let a NaN through. Infinities are dropped too,
  // not clamped to the range.
  if (axis == PadAxis::Count || !std::isfinite(value)) return;
  value = std::clamp(value, padAxisMin(axis), 1.0f);
  Queued q{Queued::Kind::PadAxis};
  q.id = static_cast<int>(axis);
  // Pad axis events carry their value in position.x; apply() reads it back from there.
  q.position.x = value;
  queue_.push_back(q);
}

void InputSystem::setPadConnected(bool connected) {
  if (connected == padConnected_) return;
  padConnected_ = connected;
  if (connected) return;
  // The pad went away with whatever was held on it: let go of all of it, as focus loss does.
  for (std::size_t i = 0; i < kPadRealButtonCount; ++i)
    if (padButtons_[i].held || padTaken_[i]) queuePadButton(static_cast<PadButton>(i), false);
  // Zeroing a trigger axis also releases its button, since 0 is below kTriggerRelease; that is why
  // the button loop can stop at the real buttons.
  for (std::size_t i = 0; i < kPadAxisCount; ++i)
    if (padAxes_[i] != 0.0f) queuePadAxis(static_cast<PadAxis>(i), 0.0f);
}

// Marks only a button that is held, so the mark cannot swallow a later press. applyPadButton()
// removes it on release.
void InputSystem::takePadButton(PadButton b) {
  const auto i = static_cast<std::size_t>(b);
  if (i < kPadButtonCount && padButtons_[i].held) padTaken_[i] = true;
}

// The stored state stays held while a press is taken; only this view hides it. The release code
// therefore still sees what has to be let go.
const InputSystem::KeyState& InputSystem::padButton(PadButton b) const {
  static const KeyState kReleased{};
  const auto i = static_cast<std::size_t>(b);
  return i >= kPadButtonCount || padTaken_[i] ? kReleased : padButtons_[i];
}

void InputSystem::onInput(Engine&) {
  // Has to run before the replay, or it would wipe the down and up flags that the new events set.
  beginFrame();
  // Swap first: a handler of this frame that queues more input gets it applied next frame.
  applying_.swap(queue_);
  for (const Queued& q : applying_) apply(q);
  // Leaves an empty buffer for the next swap while keeping its capacity, so the two vectors trade
  // places without reallocating.
  applying_.clear();
}

void InputSystem::onFocusLost(Engine&) {
  // Keys held when the window goes away would otherwise stay down forever: release them next
  // frame, and lift every finger.
  for (std::size_t i = 1; i < kKeyCodeCount; ++i)
    if (keys_[i].held) queueKey(static_cast<KeyCode>(i), false);
  for (std::size_t i = 0; i < kPadRealButtonCount; ++i)
    if (padButtons_[i].held || padTaken_[i]) queuePadButton(static_cast<PadButton>(i), false);
  for (std::size_t i = 0; i < kPadAxisCount; ++i)
    if (padAxes_[i] != 0.0f) queuePadAxis(static_cast<PadAxis>(i), 0.0f);
  for (const Touch& t : touches_)
    if (t.phase != TouchPhase::Ended)
      queueTouch(t.fingerId, PointerAction::Up, t.position.x, t.position.y);
}

void InputSystem::beginFrame() {
  for (KeyState& k : keys_) k.down = k.up = false;
  for (KeyState& k : padButtons_) k.down = k.up = false;
  mouseDelta_ = {0.0f, 0.0f};
  // Ended touches go first, so the loop below resets only fingers still down. Each Ended touch has
  // been readable for one frame by now.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = {0.0f, 0.0f};
  }
  pointerEvents_.clear();
  // Entries are zeroed, not erased, so a name published every frame keeps its map node and its
  // string.
  for (auto& [name, value] : axes_) value = 0.0f;
  for (auto& [name, b] : buttons_) {
    // Must be saved before held is cleared; getButtonDown() and getButtonUp() find their edges by
    // comparing the two.
    b.heldLastFrame = b.held;
    b.held = b.down = b.up = false;
  }
}

void InputSystem::apply(const Queued& q) {
  switch (q.kind) {
    case Queued::Kind::Key:
      applyKey(q.key, q.down);
      break;
    case Queued::Kind::MouseMove:
      moveMouse(q.position);
      break;
    case Queued::Kind::MouseButton: {
      // Moving first puts the Move event ahead of the Down or Up, so the UI has the pointer in
      // place when the button changes.
      moveMouse(q.position);
      // A copy, not a reference: applyKey() changes this state, and the test below needs the old
      // held value.
      const KeyState before = key(kMouseKeys[q.id]);
      applyKey(kMouseKeys[q.id], q.down);
      // Only the left button drives the UI; a repeated down or up changes nothing.
      if (q.id == 0 && before.held != q.down)
        pointerEvents_.push_back(
            {kMousePointerId, q.down ? PointerAction::Down : PointerAction::Up, q.position});
      break;
    }
    case Queued::Kind::Touch:
      applyTouch(q.id, q.action, q.position);
      break;
    case Queued::Kind::PadButton:
      applyPadButton(static_cast<PadButton>(q.id), q.down);
      break;
    case Queued::Kind::PadAxis:
      applyPadAxis(static_cast<PadAxis>(q.id), q.position.x);
      break;
  }
}

// Flags add up within a frame: a down followed by an up leaves held false with both down and up
// true, so a quick tap is not lost.
void InputSystem::applyKey(KeyCode k, bool down) {
  KeyState& s = keys_[static_cast<std::size_t>(k)];
  if (down == s.held) return;  // a repeat, or an up without a down
  s.held = down;
  if (down)
    s.down = true;
  else
    s.up = true;
}

void InputSystem::applyPadButton(PadButton b, bool down) {
  const auto i = static_cast<std::size_t>(b);
  KeyState& s = padButtons_[i];
  if (down == s.held) return;
  s.held = down;
  // A taken press ends unseen, as it began.
  if (!down && std::exchange(padTaken_[i], false)) return;
  (down ? s.down : s.up) = true;
}

void InputSystem::applyPadAxis(PadAxis a, float value) {
  padAxes_[static_cast<std::size_t>(a)] = value;
  const PadButton trigger = a == PadAxis::LeftTrigger    ? PadButton::LeftTrigger
                            : a == PadAxis::RightTrigger ? PadButton::RightTrigger
                                                         : PadButton::Count;
  if (trigger == PadButton::Count) return;
  // Read once, before either call changes it. Going 0.5, 0.45, 0.39, a trigger is pressed, stays
  // pressed, then releases; rising from 0 to 0.45 does not press it.
  const bool held = padButtons_[static_cast<std::size_t>(trigger)].held;
  if (!held && value >= kTriggerPress) applyPadButton(trigger, true);
  if (held && value < kTriggerRelease) applyPadButton(trigger, false);
}

// Deltas add up across a frame: x going 10, 14, 12 gives a delta of 2 but two Move events.
void InputSystem::moveMouse(glm::vec2 to) {
  if (to == mousePosition_) return;
  mouseDelta_ += to - mousePosition_;
  mousePosition_ = to;
  pointerEvents_.push_back({kMousePointerId, PointerAction::Move, to});
}

// The search skips Ended touches, so a finger id that lifts and lands again in one frame gets a
// second entry instead of reviving the first.
void InputSystem::applyTouch(int fingerId, PointerAction action, glm::vec2 position) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
    return t.fingerId == fingerId && t.phase != TouchPhase::Ended;
  });
  if (it == touches_.end()) {
    // A move or lift of a finger we never saw come down is dropped; a down starts a touch.
    if (action != PointerAction::Down) return;
    touches_.push_back({fingerId, position, {0.0f, 0.0f}, TouchPhase::Began});
    pointerEvents_.push_back({fingerId, PointerAction::Down, position});
    return;
  }
  Touch& t = *it;
  const glm::vec2 delta = position - t.position;
  // Added before the Up check, so the last stretch of movement before a lift still counts in
  // delta.
  t.delta += delta;
  t.position = position;
  if (action == PointerAction::Up) {
    t.phase = TouchPhase::Ended;
    pointerEvents_.push_back({fingerId, PointerAction::Up, position});
    return;
  }
  // A second down for a finger that is already down is a move.
  if (delta == glm::vec2(0.0f)) return;
  // A touch that lands and moves in one frame stays Began, so readers don't miss its start; the
  // movement shows in delta.
  if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
  pointerEvents_.push_back({fingerId, PointerAction::Move, position});
}

// New touches are appended, so the front is the oldest. A lifted finger still supplies the
// position during its Ended frame.
glm::vec2 InputSystem::primaryPosition() const {
  return touches_.empty() ? mousePosition_ : touches_.front().position;
}

float InputSystem::axis(std::string_view name) const {
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

// The pointer stays valid when other names are added, because unordered_map does not move its
// elements, but beginFrame() resets what it points to.
const InputSystem::NamedButton* InputSystem::button(std::string_view name) const {
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

void InputSystem::setAxis(std::string_view name, float value) {
  // The transparent hash lets find() take the string_view directly; a std::string is built only
  // the first time a name appears.
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(std::string(name), 0.0f).first;
  it->second = value;
}

void InputSystem::setButton(std::string_view name, bool held, bool down, bool up) {
  auto it = buttons_.find(name);
  if (it == buttons_.end()) it = buttons_.emplace(std::string(name), NamedButton{}).first;
  NamedButton& b = it->second;
  // Passing false cannot cancel another source's hold: a key reporting false after an on-screen
  // button reported true leaves the name held.
  b.held = b.held || held;
  b.down = b.down || down;
  b.up = b.up || up;
}

// Looking for an existing system first keeps its state and avoids a second one taking over
// gActive.
InputSystem& installInput(Engine& engine) {
  if (InputSystem* s = engine.system<InputSystem>()) return *s;
  return engine.addSystem(std::make_unique<InputSystem>());
}

}  // namespace engine
