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
  bool perform(const cmd::Wait& c, std::string& why);
  bool perform(const cmd::Frames& c, std::string& why);
  bool perform(const cmd::Tap& c, std::string& why);
  bool perform(const cmd::Drag& c, std::string& why);
  bool perform(const cmd::Pointer& c, std::string& why);
  bool perform(const cmd::Touch& c, std::string& why);
  bool perform(const cmd::Key& c, std::string& why);
  bool perform(const cmd::PadButton& c, std::string& why);
  bool perform(const cmd::PadAxis& c, std::string& why);
  bool perform(const cmd::Call& c, std::string& why);
  bool perform(const cmd::Damage& c, std::string& why);
  bool perform(const cmd::Teleport& c, std::string& why);
  bool perform(const cmd::SetPref& c, std::string& why);
  bool perform(const cmd::Screenshot& c, std::string& why);
  bool perform(const cmd::Quit& c, std::string& why);
  bool perform(const cmd::Dump& c, std::string& why);
  bool perform(const cmd::Expect& c, std::string& why);
  struct Seen;
  Seen check(const cmd::ExpectScene& c, bool negated);
  Seen check(const cmd::ExpectActive& c, bool negated);
  Seen check(const cmd::ExpectInteractable& c, bool negated);
  Seen check(const cmd::ExpectLog& c, bool negated);
  Seen check(const cmd::ExpectText& c, bool negated);
  Seen check(const cmd::ExpectCount& c, bool negated);
  Seen check(const cmd::ExpectPref& c, bool negated);
  Seen check(const cmd::ExpectTimescale& c, bool negated);
  Seen check(const cmd::ExpectPosition& c, bool negated);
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
