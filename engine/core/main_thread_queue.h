// Work posted from anywhere (simulated ad callbacks, platform events) that must run on the main
// thread. The frame loop drains it once per frame, right after input (phase 1); game code never
// runs on another thread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
 public:
  // Thread-safe. A callback posted while draining runs in the next frame.
  void post(std::function<void()> fn);
  // Main thread: runs everything posted before this call, in posting order.
  void drain();
  std::size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};

}  // namespace engine
