/*
 * Turns the text of an automation script into a list of typed commands, or into one error with its
 * line and reason. Each line goes through tokenize, then checkCommand, which finds the row for the
 * command's name in kCommands, settles names of two words and a leading "not", and checks the
 * argument count. The row's parser then reads the arguments through a Reader and stores a finished
 * cmd::Action in the command. For expect, parseExpect repeats the same lookup and count in
 * kChecks. Parsers index the arguments without testing their number, so the count check has to
 * come first. The first failure ends the parse and no partial script is returned.
 */
#include "app/script.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <limits>
#include <sstream>

#include "engine/core/number_text.h"
#include "engine/input/input_system.h"

namespace app {

// Accepts exactly the six spellings that toString gives back. Anything else, such as a single "=",
// yields nullopt, which Reader::op turns into an error.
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
    case Op::Eq:
      return "==";
    case Op::Ne:
      return "!=";
    case Op::Lt:
      return "<";
    case Op::Le:
      return "<=";
    case Op::Gt:
      return ">";
    case Op::Ge:
      return ">=";
  }
  // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
  // when a new operator is left out.
  return "?";
}

// Equality is exact, with no tolerance. A float 0.1 widened to double is not equal to the double
// 0.1, so a script value tested with == should be one that both types hold exactly, such as 0.5.
bool compare(double a, Op op, double b) {
  switch (op) {
    case Op::Eq:
      return a == b;
    case Op::Ne:
      return a != b;
    case Op::Lt:
      return a < b;
    case Op::Le:
      return a <= b;
    case Op::Gt:
      return a > b;
    case Op::Ge:
      return a >= b;
  }
  return false;
}

bool parseNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  const char* b = s.data();
  const char* e = s.data() + s.size();
  // One leading plus is skipped here, so "+5" is read as "5". parseInteger has no such step and
  // refuses "+5".
  if (*b == '+') ++b;
  return engine::parseGeneral(std::string_view(b, static_cast<std::size_t>(e - b)), out);
}

// The whole token must be digits with an optional minus: "12x" stops at the x and fails, and a
// value too large for long fails through ec. For "12x" the 12 has already been written to out, so
// callers must use out only after a true result.
bool parseInteger(const std::string& s, long& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// tokens and quoted grow together, one entry each per token, so quoted[i] describes tokens[i]. The
// one failure is a quote left open; tokens read before it stay in the vectors.
bool tokenize(const std::string& line, std::vector<std::string>& tokens, std::vector<bool>& quoted,
              std::string& error) {
  tokens.clear();
  quoted.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    // A carriage return counts as blank, so scripts with Windows line ends give the same tokens.
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    // Tested only where a token would start, so "a#b" stays one token while "a #b" ends after a.
    if (line[i] == '#') break;
    if (line[i] == '"') {
      std::string tok;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        // A backslash escapes just a quote or another backslash. Before any other character it is
        // kept, so "C:\dir" in quotes keeps its backslash, while "a\"b" becomes a"b.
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
      // An empty pair of quotes still adds a token, which lets a script pass an empty text.
      // Scanning resumes right after the closing quote, so "a"b gives two tokens, a and b.
      tokens.push_back(std::move(tok));
      quoted.push_back(true);
      continue;
    }
    // A bare token runs to the next blank; a quote inside it is an ordinary character.
    std::size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    tokens.push_back(line.substr(i, j - i));
    quoted.push_back(false);
    i = j;
  }
  return true;
}

// Checks the form alone, without looking at any scene. why is written only when the result is
// false.
bool validSelector(const std::string& s, std::string& why) {
  if (s.empty()) {
    why = "empty selector";
    return false;
  }
  auto prefixed = [&](const char* p) { return s.rfind(p, 0) == 0; };
  // This branch returns on its own, so the colon and slash rules further down do not apply to what
  // follows "button:".
  if (prefixed("button:")) {
    const std::string rest = s.substr(7);
    const auto open = rest.find('(');
    // A parenthesis at position 0 means there is an argument but no handler name, as in
    // "button:(3)".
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
  // A colon is reserved for the known prefixes, so a plain name or path holding one, such as
  // "a/b:c", is refused as an unknown kind.
  if (s.find(':') != std::string::npos && !prefixed("component:") && !prefixed("tag:")) {
    why =
        "unknown selector kind in \"" + s + "\"; expected NAME, a/b/c, button:, component: or tag:";
    return false;
  }
  // Each part of a path must have a name: "/a", "a/" and "a//b" all fail. Selectors with
  // component: or tag: reach this test too.
  if (s.front() == '/' || s.back() == '/' || s.find("//") != std::string::npos) {
    why = "bad path \"" + s + "\"";
    return false;
  }
  return true;
}

namespace {

// The constant false result lets a checker report and stop in one statement, "return fail(...)".
bool fail(ScriptError& err, int line, std::string msg) {
  err = {line, std::move(msg)};
  return false;
}

// Ten digits keep the limits readable in messages: 1e6 prints as 1000000, where the stream's
// default of six digits would give 1e+06.
std::string fmtBound(double v) {
  std::ostringstream o;
  o << std::setprecision(10) << v;
  return o.str();
}

// Argument readers: each checks one token, writes the value, or fails with what was expected.
struct Reader {
  // Both members are references, so a Reader must not outlive the command and error it was built
  // from; checkCommand makes one just for the parser call.
  const Command& c;
  ScriptError& err;

  // Both limits are inclusive. The index is not checked here: the caller must know that args[i]
  // exists.
  bool number(std::size_t i, const char* what, double lo, double hi, double& out) const {
    if (!parseNumber(c.args[i], out))
      return fail(err, c.line,
                  std::string(what) + ": expected a number, found \"" + c.args[i] + "\"");
    if (out < lo || out > hi)
      return fail(err, c.line,
                  std::string(what) + ": expected a number from " + fmtBound(lo) + " to " +
                      fmtBound(hi) + ", found \"" + c.args[i] + "\"");
    return true;
  }
  bool coordinate(std::size_t i, const char* what, float& out) const {
    double v;
    // The range is tested on the double, before narrowing. Near the limit of 1e6 a float moves in
    // steps of 0.0625, so finer fractions are rounded there.
    if (!number(i, what, -kMaxCoordinate, kMaxCoordinate, v)) return false;
    out = static_cast<float>(v);
    return true;
  }
  // Reads three tokens from i on: teleport passes 1 and uses args 1, 2 and 3. Evaluation stops at
  // the first bad one, so the error names that token.
  bool position(std::size_t i, const char* what, glm::vec3& out) const {
    return coordinate(i, what, out.x) && coordinate(i + 1, what, out.y) &&
           coordinate(i + 2, what, out.z);
  }
  bool floatValue(std::size_t i, const char* what, float& out) const {
    double v;
    // Converting a double beyond float's range is undefined in C++, so the value is bounded to
    // that range before the cast.
    if (!number(i, what, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), v))
      return false;
    out = static_cast<float>(v);
    return true;
  }
  bool selector(std::size_t i, std::string& out) const {
    std::string why;
    if (!validSelector(c.args[i], why)) return fail(err, c.line, why);
    out = c.args[i];
    return true;
  }
  bool op(std::size_t i, Op& out) const {
    auto o = parseOp(c.args[i]);
    if (!o)
      return fail(err, c.line,
                  "expected an operator (== != < <= > >=), found \"" + c.args[i] + "\"");
    out = *o;
    return true;
  }
  // Shared by pointer and touch, so the message takes its prefix from the command's own name.
  bool phase(std::size_t i, cmd::Phase& out) const {
    const std::string& p = c.args[i];
    if (p == "down")
      out = cmd::Phase::Down;
    else if (p == "move")
      out = cmd::Phase::Move;
    else if (p == "up")
      out = cmd::Phase::Up;
    else
      return fail(err, c.line, c.name + ": expected down, move or up, found \"" + p + "\"");
    return true;
  }
  // Relies on the flag from tokenize, since the token itself no longer shows its quotes. A bare
  // word is refused even when it holds no spaces.
  bool quotedText(std::size_t i, const char* what, std::string& out) const {
    if (!c.quoted[i])
      return fail(err, c.line, std::string(what) + ": the text must be double-quoted");
    out = c.args[i];
    return true;
  }
};

// A command's row: its name, how many arguments it takes, its usage line and its parser. The
// parser reads the arguments (already counted) into the typed command.
using Parse = bool (*)(const Reader& r, cmd::Action& out);
// minArgs and maxArgs are inclusive and count what is left after checkCommand has removed the
// second word of a name such as "pad axis".
struct Row {
  const char* name;
  int minArgs;
  int maxArgs;
  const char* usage;
  Parse parse;
};

// Always true, so it can close a chain of && reads: the action is stored only when all the reads
// before it succeeded.
template <class T>
bool put(cmd::Action& out, T value) {
  out = std::move(value);
  return true;
}

bool parseWait(const Reader& r, cmd::Action& out) {
  double s;
  // The lower and upper limits are tested apart so that each has its own message: "-1" is told
  // that 0 or more is expected, "2000000" is told the maximum.
  if (!parseNumber(r.c.args[0], s) || s < 0)
    return fail(r.err, r.c.line,
                "wait: expected seconds (a number, 0 or more), found \"" + r.c.args[0] + "\"");
  if (s > kMaxWaitSeconds)
    return fail(r.err, r.c.line,
                "wait: expected at most " + fmtBound(kMaxWaitSeconds) + " seconds, found \"" +
                    r.c.args[0] + "\"");
  return put(out, cmd::Wait{s});
}

bool parseFrames(const Reader& r, cmd::Action& out) {
  long f;
  // "1.5" fails because parseInteger must use up the whole token. The upper limit is that of long.
  if (!parseInteger(r.c.args[0], f) || f < 0)
    return fail(r.err, r.c.line,
                "frames: expected a whole number, 0 or more, found \"" + r.c.args[0] + "\"");
  return put(out, cmd::Frames{f});
}

bool parseTap(const Reader& r, cmd::Action& out) {
  cmd::Tap t;
  return r.selector(0, t.selector) && put(out, std::move(t));
}

bool parseDrag(const Reader& r, cmd::Action& out) {
  cmd::Drag d;
  return r.selector(0, d.selector) && r.coordinate(1, "drag X", d.x) &&
         r.coordinate(2, "drag Y", d.y) && put(out, std::move(d));
}

bool parsePointer(const Reader& r, cmd::Action& out) {
  cmd::Pointer p;
  return r.phase(0, p.phase) && r.coordinate(1, "X", p.x) && r.coordinate(2, "Y", p.y) &&
         put(out, p);
}

bool parseTouch(const Reader& r, cmd::Action& out) {
  long f;
  if (!parseInteger(r.c.args[0], f) || f < 0)
    return fail(r.err, r.c.line, "touch: expected a finger number, found \"" + r.c.args[0] + "\"");
  // Checked while the number is still a long, so the cast to int below cannot change it.
  if (f > engine::InputSystem::kMaxFingerId)
    return fail(r.err, r.c.line,
                "touch: expected a finger number from 0 to " +
                    std::to_string(engine::InputSystem::kMaxFingerId) + ", found \"" + r.c.args[0] +
                    "\"");
  // Down and the zeros are placeholders that the reads on the next lines replace before the touch
  // is stored.
  cmd::Touch t{static_cast<int>(f), cmd::Phase::Down, 0, 0};
  return r.phase(1, t.phase) && r.coordinate(2, "X", t.x) && r.coordinate(3, "Y", t.y) &&
         put(out, t);
}

bool parseKey(const Reader& r, cmd::Action& out) {
  // The key name is stored as written, without a check here. With no second argument the mode
  // stays Press.
  cmd::Key k{r.c.args[0], cmd::Key::Mode::Press};
  if (r.c.args.size() == 2) {
    const std::string& m = r.c.args[1];
    if (m != "down" && m != "up")
      return fail(r.err, r.c.line,
                  "key: expected down or up after the key name, found \"" + m + "\"");
    k.mode = m == "down" ? cmd::Key::Mode::Down : cmd::Key::Mode::Up;
  }
  return put(out, std::move(k));
}

bool parsePadButton(const Reader& r, cmd::Action& out) {
  // args[0] is the button's name, because checkCommand has already folded "button" into the
  // command name.
  const std::optional<engine::PadButton> b = engine::padButtonFromName(r.c.args[0]);
  if (!b)
    return fail(r.err, r.c.line,
                "pad button: unknown button \"" + r.c.args[0] +
                    "\"; expected a, b, x, y, back, start, leftstick, rightstick, leftshoulder, "
                    "rightshoulder, dpup, dpdown, dpleft or dpright (the triggers are axes)");
  const std::string& m = r.c.args[1];
  if (m != "down" && m != "up")
    return fail(r.err, r.c.line,
                "pad button: expected down or up after the button name, found \"" + m + "\"");
  return put(out, cmd::PadButton{*b, m == "down"});
}

bool parsePadAxis(const Reader& r, cmd::Action& out) {
  const std::optional<engine::PadAxis> a = engine::padAxisFromName(r.c.args[0]);
  if (!a)
    return fail(r.err, r.c.line,
                "pad axis: unknown axis \"" + r.c.args[0] +
                    "\"; expected leftx, lefty, rightx, righty, lefttrigger or righttrigger");
  double v;
  // The lower limit is asked for the axis in question, while the upper one is 1 for all of them.
  if (!r.number(1, "pad axis", engine::padAxisMin(*a), 1.0, v)) return false;
  return put(out, cmd::PadAxis{*a, static_cast<float>(v)});
}

bool parseCall(const Reader& r, cmd::Action& out) {
  cmd::Call call;
  if (!r.selector(0, call.selector)) return false;
  const std::string& target = r.c.args[1];
  // Split at the first dot, so "A.b.c" gives class A and method "b.c".
  const auto dot = target.find('.');
  if (dot == std::string::npos)
    return fail(r.err, r.c.line, "call: expected CLASS.METHOD, found \"" + target + "\"");
  call.className = target.substr(0, dot);
  call.method = target.substr(dot + 1);
  if (r.c.args.size() == 3) {
    const std::string& a = r.c.args[2];
    long i;
    double d;
    // The argument's type follows from how it is written, tried in this order: "3" in quotes is
    // text, 3 is an int, 3.5 is a float, and a bare word is text. 3000000000 does not fit a 32-bit
    // int and becomes a float. The integer test must precede the number test, or whole numbers
    // would be passed as floats.
    if (r.c.quoted[2]) {
      call.arg = a;
    } else if (parseInteger(a, i) && i >= INT32_MIN && i <= INT32_MAX) {
      call.arg = static_cast<int>(i);
    } else if (parseNumber(a, d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
      call.arg = static_cast<float>(d);
    } else {
      call.arg = a;
    }
  }
  return put(out, std::move(call));
}

bool parseDamage(const Reader& r, cmd::Action& out) {
  cmd::Damage d;
  return r.selector(0, d.selector) && r.floatValue(1, "damage", d.amount) && put(out, std::move(d));
}

bool parseTeleport(const Reader& r, cmd::Action& out) {
  cmd::Teleport t;
  return r.selector(0, t.selector) && r.position(1, "teleport", t.position) &&
         put(out, std::move(t));
}

// The stated type decides how the value is read, unlike call, which infers it: "int" refuses 3.5,
// "float" stores 3 as a float, and "string" keeps 3 as text, quoted or not.
bool parseSetPref(const Reader& r, cmd::Action& out) {
  const std::string& type = r.c.args[0];
  cmd::SetPref p{r.c.args[1], {}};
  if (type == "int") {
    long v;
    if (!parseInteger(r.c.args[2], v) || v < INT32_MIN || v > INT32_MAX)
      return fail(r.err, r.c.line,
                  "set-pref int: expected a 32-bit whole number, found \"" + r.c.args[2] + "\"");
    p.value = static_cast<int>(v);
  } else if (type == "float") {
    float f;
    if (!r.floatValue(2, "set-pref float", f)) return false;
    p.value = f;
  } else if (type == "string") {
    p.value = r.c.args[2];
  } else {
    return fail(r.err, r.c.line, "set-pref: expected int, float or string, found \"" + type + "\"");
  }
  return put(out, std::move(p));
}

bool parseScreenshot(const Reader& r, cmd::Action& out) {
  return put(out, cmd::Screenshot{r.c.args[0]});
}

bool parseQuit(const Reader&, cmd::Action& out) {
  return put(out, cmd::Quit{});
}

bool parseDump(const Reader& r, cmd::Action& out) {
  cmd::Dump d;
  if (!r.c.args.empty()) {
    // Read into a local string because selector() needs one to write to; without an argument the
    // optional stays empty, which is how a dump of everything is told apart.
    std::string sel;
    if (!r.selector(0, sel)) return false;
    d.selector = sel;
  }
  return put(out, std::move(d));
}

// The checks of expect, one row each; their arguments follow the check's name.
using ParseCheck = bool (*)(const Reader& r, cmd::Expect& out);
// The counts leave out the check's own name, although it is still in args[0] when the parser runs.
struct CheckRow {
  const char* kind;
  int minArgs;
  int maxArgs;
  const char* usage;
  ParseCheck parse;
};

// The operands start at args[1], as args[0] holds the check's name: "expect count Enemy >= 3"
// gives count, Enemy, >= and 3. The lambdas capture nothing, so they convert to the plain function
// pointers that the row holds.
constexpr CheckRow kChecks[] = {
    {"scene", 1, 1, "expect [not] scene NAME",
     [](const Reader& r, cmd::Expect& e) {
       e.check = cmd::ExpectScene{r.c.args[1]};
       return true;
     }},
    {"active", 1, 1, "expect [not] active SELECTOR",
     [](const Reader& r, cmd::Expect& e) {
       cmd::ExpectActive a;
       if (!r.selector(1, a.selector)) return false;
       e.check = std::move(a);
       return true;
     }},
    {"interactable", 1, 1, "expect [not] interactable SELECTOR",
     [](const Reader& r, cmd::Expect& e) {
       cmd::ExpectInteractable a;
       if (!r.selector(1, a.selector)) return false;
       e.check = std::move(a);
       return true;
     }},
    {"log", 1, 1, "expect [not] log \"TEXT\"",
     [](const Reader& r, cmd::Expect& e) {
       cmd::ExpectLog l;
       if (!r.quotedText(1, "expect log", l.text)) return false;
       e.check = std::move(l);
       return true;
     }},
    {"text", 2, 2, "expect [not] text SELECTOR \"TEXT\"",
     [](const Reader& r, cmd::Expect& e) {
       cmd::ExpectText t;
       if (!r.selector(1, t.selector) || !r.quotedText(2, "expect text", t.text)) return false;
       e.check = std::move(t);
       return true;
     }},
    {"count", 3, 3, "expect [not] count SELECTOR OP N",
     [](const Reader& r, cmd::Expect& e) {
       cmd::ExpectCount n;
       double v;
       // v is used just for its check: this read rejects text that is no number and values outside
       // the range. parseInteger then reads the same token exactly, so 2.5 passes here but fails
       // there.
       if (!r.selector(1, n.selector) || !r.op(2, n.op) || !r.number(3, "count", -1e18, 1e18, v))
         return false;
       if (!parseInteger(r.c.args[3], n.count))
         return fail(r.err, r.c.line,
                     "count: expected a whole number, found \"" + r.c.args[3] + "\"");
       n.written = r.c.args[3];
       e.check = std::move(n);
       return true;
     }},
    {"pref", 3, 3, "expect [not] pref KEY OP VALUE",
     [](const Reader& r, cmd::Expect& e) {
       cmd::ExpectPref p{r.c.args[1], Op::Eq, 0.0, r.c.args[3]};
       if (!r.op(2, p.op)) return false;
       // Quotes choose the kind of comparison: "5" in quotes is kept as text and a bare 5 as a
       // number. A bare word is an error, not text.
       if (r.c.quoted[3]) {
         p.value = r.c.args[3];
       } else {
         double v;
         if (!r.number(3, "pref", -std::numeric_limits<double>::max(),
                       std::numeric_limits<double>::max(), v))
           return false;
         p.value = v;
       }
       e.check = std::move(p);
       return true;
     }},
    {"timescale", 2, 2, "expect [not] timescale OP VALUE",
     [](const Reader& r, cmd::Expect& e) {
       cmd::ExpectTimescale t{Op::Eq, 0.0, r.c.args[2]};
       // There is no selector, so the operator is at 1 and the value at 2.
       if (!r.op(1, t.op) || !r.number(2, "timescale", -std::numeric_limits<double>::max(),
                                       std::numeric_limits<double>::max(), t.value))
         return false;
       e.check = t;
       return true;
     }},
    {"position", 4, 5, "expect [not] position SELECTOR X Y Z [TOLERANCE]",
     [](const Reader& r, cmd::Expect& e) {
       cmd::ExpectPosition p{{}, {}, 0.01};
       if (!r.selector(1, p.selector) || !r.position(2, "position", p.position)) return false;
       // Six arguments are the check's name, the selector, X, Y, Z and the tolerance. With five,
       // the tolerance stays at 0.01.
       if (r.c.args.size() == 6 && !r.number(5, "position", 0.0, kMaxCoordinate, p.tolerance))
         return false;
       e.check = std::move(p);
       return true;
     }},
};

bool parseExpect(const Reader& r, cmd::Action& out) {
  // "not" has been taken off by checkCommand.
  const Command& c = r.c;
  // Both a bare "expect" and "expect not" end up here with no arguments, since checkCommand leaves
  // the count for expect to this function.
  if (c.args.empty())
    return fail(r.err, c.line, "expect: expected what to check, as in expect scene MainMenu");
  const CheckRow* row = nullptr;
  for (const auto& k : kChecks)
    if (c.args[0] == k.kind) row = &k;
  if (!row)
    return fail(r.err, c.line,
                "expect: unknown check \"" + c.args[0] +
                    "\"; expected scene, active, interactable, log, text, count, pref, timescale "
                    "or position");
  // The check's name is not counted: "position Player 1 2 3" has five tokens and n = 4, the least
  // that its row allows.
  const int n = static_cast<int>(c.args.size()) - 1;
  if (n < row->minArgs || n > row->maxArgs)
    return fail(r.err, c.line, "wrong number of arguments: usage " + std::string(row->usage));
  cmd::Expect e;
  e.negated = c.negated;
  if (!row->parse(r, e)) return false;
  return put(out, std::move(e));
}

// Every command the driver knows.
constexpr Row kCommands[] = {
    {"wait", 1, 1, "wait SECONDS", parseWait},
    {"frames", 1, 1, "frames N", parseFrames},
    {"tap", 1, 1, "tap SELECTOR", parseTap},
    {"drag", 3, 3, "drag SELECTOR X Y", parseDrag},
    {"pointer", 3, 3, "pointer down|move|up X Y", parsePointer},
    {"touch", 4, 4, "touch FINGER down|move|up X Y", parseTouch},
    {"key", 1, 2, "key NAME [down|up]", parseKey},
    {"pad button", 2, 2, "pad button NAME down|up", parsePadButton},
    {"pad axis", 2, 2, "pad axis NAME VALUE", parsePadAxis},
    {"call", 2, 3, "call SELECTOR CLASS.METHOD [ARG]", parseCall},
    {"damage", 2, 2, "damage SELECTOR AMOUNT", parseDamage},
    {"teleport", 4, 4, "teleport SELECTOR X Y Z", parseTeleport},
    {"set-pref", 3, 3, "set-pref int|float|string KEY VALUE", parseSetPref},
    {"expect", 1, 6,
     "expect [not] scene|active|interactable|log|text|count|pref|timescale|position ...",
     parseExpect},
    {"screenshot", 1, 1, "screenshot FILE", parseScreenshot},
    {"quit", 0, 0, "quit", parseQuit},
    {"dump", 0, 1, "dump [SELECTOR]", parseDump},
};

// Changes c as it goes: the name, args, quoted and negated are brought to their final form before
// the parser sees them.
bool checkCommand(Command& c, ScriptError& err) {
  // A command of two words ("pad axis") is named by both; its arguments follow the second.
  const Row* row = nullptr;
  // Set when the first word belongs to a command of two words, even if the second word is missing
  // or wrong. It separates "pad" or "pad foo", which get the usages of the pad commands, from a
  // name that matches nothing.
  bool known = false;
  for (const auto& r : kCommands) {
    const std::string_view name = r.name;
    const auto space = name.find(' ');
    if (space == std::string_view::npos) {
      if (c.name == name) row = &r;
      continue;
    }
    if (c.name != name.substr(0, space)) continue;
    known = true;
    if (!c.args.empty() && c.args[0] == name.substr(space + 1)) row = &r;
  }
  if (!row && known) {
    std::string usages;
    // For "pad" this gives "pad button NAME down|up or pad axis NAME VALUE". The added space makes
    // the whole first word match, not just its start.
    for (const auto& r : kCommands)
      if (std::string_view(r.name).starts_with(c.name + " "))
        usages += (usages.empty() ? "" : " or ") + std::string(r.usage);
    return fail(err, c.line, c.name + ": expected " + usages);
  }
  if (!row) return fail(err, c.line, "unknown command \"" + c.name + "\"");
  if (std::string_view(row->name).find(' ') != std::string_view::npos) {
    // "pad axis leftx 0.5" arrives as the name pad with three arguments and leaves as the name
    // "pad axis" with leftx and 0.5. quoted loses its first entry as well, to stay in step with
    // args.
    c.name = row->name;
    c.args.erase(c.args.begin());
    c.quoted.erase(c.quoted.begin());
  }
  // One "not" is removed. A second one would remain as args[0] and be reported by parseExpect as
  // an unknown check.
  if (c.name == "expect" && !c.args.empty() && c.args[0] == "not") {
    c.negated = true;
    c.args.erase(c.args.begin());
    c.quoted.erase(c.quoted.begin());
  }
  const int n = static_cast<int>(c.args.size());
  // This must stay ahead of the parser call, because the parsers index args directly. expect is
  // exempt as its count depends on the check, which parseExpect looks up.
  if (c.name != "expect" && (n < row->minArgs || n > row->maxArgs))
    return fail(err, c.line, "wrong number of arguments: usage " + std::string(row->usage));
  return row->parse(Reader{c, err}, c.action);
}

}  // namespace

// On success err is left as it was, so the returned optional is what tells the outcome. Text
// without commands is valid and gives an empty list.
std::optional<Script> parseScript(const std::string& text, const std::filesystem::path& file,
                                  ScriptError& err) {
  Script script;
  script.file = file;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so reported numbers match the lines in
    // the file, starting at 1.
    ++lineNo;
    Command c;
    c.line = lineNo;
    std::vector<std::string> tokens;
    std::string why;
    if (!tokenize(line, tokens, c.quoted, why)) {
      err = {lineNo, why};
      return std::nullopt;
    }
    // Also guards the lines below, which take the first token and erase the first flag; on empty
    // vectors both would be undefined.
    if (tokens.empty()) continue;
    c.name = tokens.front();
    c.args.assign(tokens.begin() + 1, tokens.end());
    // tokenize filled quoted for the command name too. Dropping that entry lines quoted[i] up with
    // args[i].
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
  // For an empty file this insertion sets the stream's fail bit, but str() still returns an empty
  // string, so the result is a script with no commands.
  ss << in.rdbuf();
  return parseScript(ss.str(), file, err);
}

}  // namespace app
