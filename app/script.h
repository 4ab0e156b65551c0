// Automation scripts: one command a line, `#` starts a comment, blank lines are skipped. The
// whole script is parsed before anything runs; a script that does not parse is reported as
// FILE:LINE: reason (exit status 2).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
std::optional<Op> parseOp(const std::string& text);
const char* toString(Op op);
bool compare(double a, Op op, double b);

struct Command {
  int line = 0;
  std::string name;               // "tap", "expect", ...
  std::vector<std::string> args;  // tokens after the name (after "not" for expect)
  bool negated = false;           // expect not ...
  std::vector<bool> quoted;       // which args were double-quoted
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
