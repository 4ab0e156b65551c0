#include "app/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/number_text.h"

namespace app {

std::optional<Op> parseOp(const std::string& t) {
  if (t == "==") return Op::Eq;
  if (t == "!=") return Op::Ne;
  if (t == "<") return Op::Lt;
  if (t == "<=") return Op::Le;
  if (t == ">") return Op::Gt;
  if (t == ">=") return Op::Ge;
  return std::nullopt;
}

const char* toString(Op op) {
  switch (op) {
    case Op::Eq: return "==";
    case Op::Ne: return "!=";
    case Op::Lt: return "<";
    case Op::Le: return "<=";
    case Op::Gt: return ">";
    case Op::Ge: return ">=";
  }
  return "?";
}

bool compare(double a, Op op, double b) {
  switch (op) {
    case Op::Eq: return a == b;
    case Op::Ne: return a != b;
    case Op::Lt: return a < b;
    case Op::Le: return a <= b;
    case Op::Gt: return a > b;
    case Op::Ge: return a >= b;
  }
  return false;
}

bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  if (*b == '+') ++b;
  return engine::parseGeneral(std::string_view(b, static_cast<std::size_t>(e - b)), out);
}

bool parseInteger(const std::string& s, long& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

bool tokenize(const std::string& line, std::vector<std::string>& tokens, std::vector<bool>& quoted,
              std::string& error) {
  tokens.clear();
  quoted.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    if (line[i] == '"') {
      std::string tok;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
          tok += line[i++];
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          tok += c;
        }
      }
      if (!closed) {
        error = "unterminated string: expected a closing \"";
        return false;
      }
      tokens.push_back(std::move(tok));
      quoted.push_back(true);
      continue;
    }
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    tokens.push_back(line.substr(i, j - i));
    quoted.push_back(false);
    i = j;
  }
  return true;
}

bool validSelector(const std::string& s, std::string& why) {
  if (s.empty()) {
    why = "empty selector";
    return false;
  }
  auto prefixed = [&](const char* p) { return s.rfind(p, 0) == 0; };
  if (prefixed("button:")) {
    const std::string rest = s.substr(7);
    const auto open = rest.find('(');
    if (rest.empty() || open == 0) {
      why = "button: needs a handler name, as in button:btn_Play or button:btnSelectLevel(3)";
      return false;
    }
    if (open != std::string::npos && rest.back() != ')') {
      why = "button:" + rest + ": expected ')' at the end";
      return false;
    }
    return true;
  }
  for (const char* p : {"component:", "tag:"}) {
    if (prefixed(p) && s.size() == std::string(p).size()) {
      why = std::string(p) + " needs a name after the colon";
      return false;
    }
  }
  if (s.find(':') != std::string::npos && !prefixed("component:") && !prefixed("tag:")) {
    why = "unknown selector kind in \"" + s + "\"; expected NAME, a/b/c, button:, component: or tag:";
    return false;
  }
  if (s.front() == '/' || s.back() == '/' || s.find("//") != std::string::npos) {
    why = "bad path \"" + s + "\"";
    return false;
  }
  return true;
}

namespace {

struct Rule {
  const char* name;
  int minArgs;
  int maxArgs;
  const char* usage;
};

// Every command the driver knows, with its argument counts (expect is checked per kind).
constexpr Rule kRules[] = {
    {"wait", 1, 1, "wait SECONDS"},
    {"frames", 1, 1, "frames N"},
    {"tap", 1, 1, "tap SELECTOR"},
    {"drag", 3, 3, "drag SELECTOR X Y"},
    {"pointer", 3, 3, "pointer down|move|up X Y"},
    {"touch", 4, 4, "touch FINGER down|move|up X Y"},
    {"key", 1, 2, "key NAME [down|up]"},
    {"call", 2, 3, "call SELECTOR CLASS.METHOD [ARG]"},
    {"damage", 2, 2, "damage SELECTOR AMOUNT"},
    {"teleport", 4, 4, "teleport SELECTOR X Y Z"},
    {"set-pref", 3, 3, "set-pref int|float|string KEY VALUE"},
    {"expect", 1, 6, "expect [not] scene|active|interactable|log|text|count|pref|timescale|position ..."},
    {"screenshot", 1, 1, "screenshot FILE"},
    {"quit", 0, 0, "quit"},
    {"dump", 0, 1, "dump [SELECTOR]"},
};

struct ExpectRule {
  const char* kind;
  int minArgs;
  int maxArgs;
  const char* usage;
};
constexpr ExpectRule kExpectRules[] = {
    {"scene", 1, 1, "expect [not] scene NAME"},
    {"active", 1, 1, "expect [not] active SELECTOR"},
    {"interactable", 1, 1, "expect [not] interactable SELECTOR"},
    {"log", 1, 1, "expect [not] log \"TEXT\""},
    {"text", 2, 2, "expect [not] text SELECTOR \"TEXT\""},
    {"count", 3, 3, "expect [not] count SELECTOR OP N"},
    {"pref", 3, 3, "expect [not] pref KEY OP VALUE"},
    {"timescale", 2, 2, "expect [not] timescale OP VALUE"},
    {"position", 4, 5, "expect [not] position SELECTOR X Y Z [TOLERANCE]"},
};

bool fail(ScriptError& err, int line, std::string msg) {
  err = {line, std::move(msg)};
  return false;
}

bool needNumber(const Command& c, std::size_t i, const char* what, ScriptError& err) {
  double v;
  if (!parseNumber(c.args[i], v))
    return fail(err, c.line, std::string(what) + ": expected a number, found \"" + c.args[i] + "\"");
  return true;
}

bool needSelector(const Command& c, std::size_t i, ScriptError& err) {
  std::string why;
  if (!validSelector(c.args[i], why)) return fail(err, c.line, why);
  return true;
}

bool checkExpect(Command& c, ScriptError& err) {
  if (!c.args.empty() && c.args[0] == "not") {
    c.negated = true;
    c.args.erase(c.args.begin());
    c.quoted.erase(c.quoted.begin());
  }
  if (c.args.empty()) return fail(err, c.line, "expect: expected what to check, as in expect scene MainMenu");
  const std::string kind = c.args[0];
  const ExpectRule* rule = nullptr;
  for (const auto& r : kExpectRules)
    if (kind == r.kind) rule = &r;
  if (!rule)
    return fail(err, c.line,
                "expect: unknown check \"" + kind +
                    "\"; expected scene, active, interactable, log, text, count, pref, timescale or "
                    "position");
  const int n = static_cast<int>(c.args.size()) - 1;
  if (n < rule->minArgs || n > rule->maxArgs)
    return fail(err, c.line, "wrong number of arguments: usage " + std::string(rule->usage));
  if (kind == "active" || kind == "interactable" || kind == "text" || kind == "count" ||
      kind == "position") {
    if (!needSelector(c, 1, err)) return false;
  }
  if (kind == "log" && !c.quoted[1])
    return fail(err, c.line, "expect log: the text must be double-quoted");
  if (kind == "text" && !c.quoted[2])
    return fail(err, c.line, "expect text: the text must be double-quoted");
  if (kind == "count" || kind == "pref" || kind == "timescale") {
    const std::size_t opAt = kind == "timescale" ? 1 : 2;
    if (!parseOp(c.args[opAt]))
      return fail(err, c.line, "expected an operator (== != < <= > >=), found \"" + c.args[opAt] + "\"");
    const std::size_t valueAt = opAt + 1;
    if (!(kind == "pref" && c.quoted[valueAt]) && !needNumber(c, valueAt, kind.c_str(), err))
      return false;
    if (kind == "count") {
      long v;
      if (!parseInteger(c.args[valueAt], v))
        return fail(err, c.line, "count: expected a whole number, found \"" + c.args[valueAt] + "\"");
    }
  }
  if (kind == "position") {
    for (std::size_t i = 2; i < c.args.size(); ++i)
      if (!needNumber(c, i, "position", err)) return false;
  }
  return true;
}

bool checkCommand(Command& c, ScriptError& err) {
  const Rule* rule = nullptr;
  for (const auto& r : kRules)
    if (c.name == r.name) rule = &r;
  if (!rule) return fail(err, c.line, "unknown command \"" + c.name + "\"");
  if (c.name == "expect") return checkExpect(c, err);
  const int n = static_cast<int>(c.args.size());
  if (n < rule->minArgs || n > rule->maxArgs)
    return fail(err, c.line, "wrong number of arguments: usage " + std::string(rule->usage));
  const std::string& cmd = c.name;
  if (cmd == "wait") {
    double s;
    if (!parseNumber(c.args[0], s) || s < 0)
      return fail(err, c.line, "wait: expected seconds (a number, 0 or more), found \"" + c.args[0] + "\"");
  } else if (cmd == "frames") {
    long f;
    if (!parseInteger(c.args[0], f) || f < 0)
      return fail(err, c.line, "frames: expected a whole number, 0 or more, found \"" + c.args[0] + "\"");
  } else if (cmd == "tap" || cmd == "damage" || cmd == "teleport" || cmd == "drag" || cmd == "call") {
    if (!needSelector(c, 0, err)) return false;
    if (cmd == "damage" && !needNumber(c, 1, "damage", err)) return false;
    if (cmd == "drag" && (!needNumber(c, 1, "drag X", err) || !needNumber(c, 2, "drag Y", err)))
      return false;
    if (cmd == "teleport")
      for (std::size_t i = 1; i < 4; ++i)
        if (!needNumber(c, i, "teleport", err)) return false;
    if (cmd == "call" && c.args[1].find('.') == std::string::npos)
      return fail(err, c.line, "call: expected CLASS.METHOD, found \"" + c.args[1] + "\"");
  } else if (cmd == "pointer" || cmd == "touch") {
    const std::size_t at = cmd == "touch" ? 1 : 0;
    if (cmd == "touch") {
      long f;
      if (!parseInteger(c.args[0], f) || f < 0)
        return fail(err, c.line, "touch: expected a finger number, found \"" + c.args[0] + "\"");
    }
    const std::string& phase = c.args[at];
    if (phase != "down" && phase != "move" && phase != "up")
      return fail(err, c.line, cmd + ": expected down, move or up, found \"" + phase + "\"");
    if (!needNumber(c, at + 1, "X", err) || !needNumber(c, at + 2, "Y", err)) return false;
  } else if (cmd == "key") {
    if (c.args.size() == 2 && c.args[1] != "down" && c.args[1] != "up")
      return fail(err, c.line, "key: expected down or up after the key name, found \"" + c.args[1] + "\"");
  } else if (cmd == "set-pref") {
    const std::string& type = c.args[0];
    if (type != "int" && type != "float" && type != "string")
      return fail(err, c.line, "set-pref: expected int, float or string, found \"" + type + "\"");
    if (type == "int") {
      long v;
      if (!parseInteger(c.args[2], v) || v < INT32_MIN || v > INT32_MAX)
        return fail(err, c.line, "set-pref int: expected a 32-bit whole number, found \"" + c.args[2] + "\"");
    }
    if (type == "float" && !needNumber(c, 2, "set-pref float", err)) return false;
  } else if (cmd == "dump" && !c.args.empty()) {
    if (!needSelector(c, 0, err)) return false;
  }
  return true;
}

}  // namespace

std::optional<Script> parseScript(const std::string& text, const std::filesystem::path& file,
                                  ScriptError& err) {
  Script script;
  script.file = file;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    Command c;
    c.line = lineNo;
    std::vector<std::string> tokens;
    std::string why;
    if (!tokenize(line, tokens, c.quoted, why)) {
      err = {lineNo, why};
      return std::nullopt;
    }
    if (tokens.empty()) continue;
    c.name = tokens.front();
    c.args.assign(tokens.begin() + 1, tokens.end());
    c.quoted.erase(c.quoted.begin());
    if (!checkCommand(c, err)) return std::nullopt;
    script.commands.push_back(std::move(c));
  }
  return script;
}

std::optional<Script> loadScript(const std::filesystem::path& file, ScriptError& err) {
  std::ifstream in(file);
  if (!in) {
    err = {0, "cannot open the script"};
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parseScript(ss.str(), file, err);
}

}  // namespace app
