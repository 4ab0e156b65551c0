// The demo that `make run` falls back to without a display: it plays the way in and out of a
// level through the event system, the way a player's taps would, and prints each scene it
// passes. Exit status 0 when it got there and back, 1 when a step failed (with the reason).
#pragma once

#include <functional>
#include <iosfwd>

namespace engine {
class Engine;
}

namespace app {

// `step` advances one frame (headless or windowed).
int runDemo(engine::Engine& engine, const std::function<void()>& step, std::ostream& out);

}  // namespace app
