// Automation scripts: one command a line, `#` starts a comment, blank lines are skipped. The
// whole script is parsed before anything runs; a script that does not parse is reported as
// FILE:LINE: reason (exit status 2).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/method_table.h"
#include "engine/input/gamepad.h"

namespace app {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
std::optional<Op> parseOp(const std::string& text);
const char* toString(Op op);
bool compare(double a, Op op, double b);

// Each command as the driver runs it: its values parsed, checked and bounded when the script is
// read, so a run never meets a bad number. One struct per command; the table in script.cpp
// gives each its name, usage and parser, and the driver has one run overload for each.
namespace cmd {
enum class Phase { Down, Move, Up };
struct Wait {
  double seconds;
};
struct Frames {
  long count;
};
struct Tap {
  std::string selector;
};
struct Drag {
  std::string selector;
  float x, y;
};
struct Pointer {
  Phase phase;
  float x, y;
};
struct Touch {
  int finger;
  Phase phase;
  float x, y;
};
struct Key {
  enum class Mode { Press, Down, Up };
  std::string name;
  Mode mode;
};
// The gamepad: the first pad command plugs a pad in (as if one were connected), so the headless
// game meets the same pad state the window's controllers feed.
struct PadButton {
  engine::PadButton button;
  bool down;
};
struct PadAxis {
  engine::PadAxis axis;
  float value;
};
struct Call {
  std::string selector, className, method;
  engine::MethodArg arg;
};
struct Damage {
  std::string selector;
  float amount;
};
struct Teleport {
  std::string selector;
  glm::vec3 position;
};
struct SetPref {
  std::string key;
  std::variant<int, float, std::string> value;
};
struct Screenshot {
  std::string file;
};
struct Quit {};
struct Dump {
  std::optional<std::string> selector;  // none: every active root
};
struct ExpectScene {
  std::string name;
};
struct ExpectActive {
  std::string selector;
};
struct ExpectInteractable {
  std::string selector;
};
struct ExpectLog {
  std::string text;
};
struct ExpectText {
  std::string selector, text;
};
struct ExpectCount {
  std::string selector;
  Op op;
  long count;
  std::string written;  // the value as the script wrote it, for messages
};
struct ExpectPref {
  std::string key;
  Op op;
  std::variant<double, std::string> value;  // a number, or a quoted text
  std::string written;
};
struct ExpectTimescale {
  Op op;
  double value;
  std::string written;
};
struct ExpectPosition {
  std::string selector;
  glm::vec3 position;
  double tolerance;
};
struct Expect {
  bool negated = false;
  std::variant<ExpectScene, ExpectActive, ExpectInteractable, ExpectLog, ExpectText, ExpectCount,
               ExpectPref, ExpectTimescale, ExpectPosition>
      check;
};
using Action = std::variant<Wait, Frames, Tap, Drag, Pointer, Touch, Key, PadButton, PadAxis, Call,
                            Damage, Teleport, SetPref, Screenshot, Quit, Dump, Expect>;
}  // namespace cmd

// The bounds values are checked against when a script is read.
inline constexpr double kMaxWaitSeconds = 1e6;
// World positions (teleport, expect position) and screen coordinates lie within this of 0.
inline constexpr double kMaxCoordinate = 1e6;

struct Command {
  int line = 0;
  std::string name;               // "tap", "expect", ...
  std::vector<std::string> args;  // tokens after the name (after "not" for expect)
  bool negated = false;           // expect not ...
  std::vector<bool> quoted;       // which args were double-quoted
  cmd::Action action;             // what the driver runs
};

struct Script {
  std::filesystem::path file;
  std::vector<Command> commands;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

// Splits a line into tokens; double-quoted tokens may hold spaces (\" and \\ escape).
bool tokenize(const std::string& line, std::vector<std::string>& tokens, std::vector<bool>& quoted,
              std::string& error);

// Parses and checks every line (command names, argument counts, numbers, selectors).
std::optional<Script> parseScript(const std::string& text, const std::filesystem::path& file,
                                  ScriptError& error);
std::optional<Script> loadScript(const std::filesystem::path& file, ScriptError& error);

// Selector syntax check (resolution happens when the command runs).
bool validSelector(const std::string& s, std::string& why);
bool parseNumber(const std::string& s, double& out);
bool parseInteger(const std::string& s, long& out);

}  // namespace app
