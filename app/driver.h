// The automation driver: carries out a parsed script against the running game, one command at a
// time, and checks what it sees. Commands before the first `wait` or `frames` run before the
// first frame; `tap` and `drag` advance the frames their input needs.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/script.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class Driver {
 public:
  // `step` advances one frame (headless: Engine::frame; window: frame and draw).
  // `screenshot` writes the current frame to a file, or is empty when there is no window.
  Driver(engine::Engine& engine, std::function<void()> step, std::ostream& out,
         std::function<bool(const std::string&, std::string&)> screenshot = {});

  // 0 when every command succeeded; 1 at the first failure, after printing FILE:LINE: reason.
  int run(const Script& script);

  // Resolution of a selector to active objects; `why` explains an empty result or an ambiguity.
  std::vector<engine::GameObject*> resolve(const std::string& selector, std::string& why) const;
  engine::GameObject* resolveOne(const std::string& selector, std::string& why) const;
  bool quitRequested() const { return quit_; }

 private:
  bool exec(const Command& c, std::string& why);
  bool expect(const Command& c, std::string& why);
  // Pointer down at the centre of the selected element (checked as a tap target), one frame.
  bool press(const std::string& selector, glm::vec2& at, std::string& why);
  bool tap(const std::string& selector, std::string& why);
  bool drag(const std::string& selector, float x, float y, std::string& why);
  bool tapTarget(engine::GameObject& g, glm::vec2& center, std::string& why) const;
  void frames(long n);
  void dump(const engine::GameObject& g, int depth) const;

  engine::Engine& engine_;
  std::function<void()> step_;
  std::ostream& out_;
  std::function<bool(const std::string&, std::string&)> screenshot_;
  std::size_t logMark_ = 0;  // `expect log` looks at lines after the last match
  bool quit_ = false;
};

}  // namespace app
