// The play-test bot's hands on the touch screen: it queues touches into the input system the way
// fingers would make them, one finger per control, so the stick, the look pad and the buttons
// see exactly what a player's thumbs give them. Events queued during a frame are applied at the
// start of the next one.
#pragma once

#include <glm/glm.hpp>

namespace engine {
class InputSystem;
}

namespace app {

class BotFingers {
 public:
  // Finger ids: one each for the stick and the look pad, the others for buttons.
  static constexpr int kStickFinger = 1;
  static constexpr int kLookFinger = 2;
  static constexpr int kTapFinger = 3;
  static constexpr int kFireFinger = 4;
  static constexpr int kRunFinger = 5;

  explicit BotFingers(engine::InputSystem& input) : input_(&input) {}

  // Holds the stick whose centre and radius are given at `value` (each axis -1..1); a zero value
  // lifts the finger.
  void stick(glm::vec2 centre, float radius, glm::vec2 value);
  // Swipes the look finger by `pixels` this frame. The finger comes down at `home` and, when a
  // swipe would take it too far, is lifted and put down there again (that frame does not turn).
  void look(glm::vec2 home, glm::vec2 pixels);
  void liftLook();
  // Holds or lets go of a button with its own finger.
  void hold(int finger, glm::vec2 at, bool down);
  // A tap within one frame: down and up at the same point.
  void tap(glm::vec2 at);
  // Lifts every finger.
  void liftAll();

  bool lookDown() const { return lookDown_; }
  // Pixels the look finger really moved in the frame just queued (0 on a re-press).
  glm::vec2 lookMoved() const { return lookMoved_; }

 private:
  engine::InputSystem* input_;
  bool stickDown_ = false;
  glm::vec2 stickAt_{0.0f};
  bool lookDown_ = false;
  glm::vec2 lookAt_{0.0f};
  glm::vec2 lookMoved_{0.0f};
  bool held_[8] = {};
  glm::vec2 heldAt_[8] = {};
};

}  // namespace app
