// Resumable routines as C++20 coroutines. A method returning Routine may `co_await
// WaitForSeconds{s}` (scaled game time: it stands still while the time scale is 0) or
// `co_await NextFrame{}`. Component::startRoutine runs the first step at once, up to the first
// wait; later steps run in phase 5 of the frame, never in the frame the wait began. A routine
// belongs to the component that started it and ends when that component's object is deactivated
// or destroyed, or its scene is left.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>
#include "engine/core/coroutine.h"

namespace engine {

struct WaitForSeconds {
  float seconds;
};
struct NextFrame {};

enum class RoutineState : std::uint8_t {
  Created,         // not started yet
  WaitingSeconds,  // suspended until the scaled time reaches resumeAt
  WaitingFrame,    // suspended until a later frame
  Done,
};

class Routine {
 public:
  struct promise_type {
    RoutineState state = RoutineState::Created;
    double resumeAt = 0.0;           // scaled time, WaitingSeconds
    std::uint64_t suspendFrame = 0;  // frame in which the current wait began
    std::exception_ptr exception;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept { state = RoutineState::Done; }
    void unhandled_exception() noexcept {
      exception = std::current_exception();
      state = RoutineState::Done;
    }
    std::suspend_always await_transform(WaitForSeconds w);
    std::suspend_always await_transform(NextFrame);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }

  explicit operator bool() const { return static_cast<bool>(h_); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

}  // namespace engine
