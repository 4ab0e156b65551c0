/*
 * Notes on the promise what a routine waits for and in which frame the wait began, just before
 * co_await suspends it.
 */
#include "engine/core/routine.h"

#include "engine/core/engine.h"

namespace engine {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  Engine& e = Engine::current();
  state = RoutineState::WaitingSeconds;
  // With zero seconds this is already due, so suspendFrame is what marks the current frame.
  resumeAt = e.time().time + static_cast<double>(w.seconds);
  suspendFrame = e.time().frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  state = RoutineState::WaitingFrame;
  suspendFrame = Engine::current().time().frameCount;
  return {};
}

}  // namespace engine
