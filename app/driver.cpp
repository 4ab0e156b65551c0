/*
 * Carries out script commands by visiting each one into its perform overload, which returns false
 * with a reason in `why` when it cannot do its job. Selectors become active objects through
 * resolve, and commands that need a single target go through resolveOne. Input commands queue
 * events and then step a frame, because queued events take effect only at the start of a frame.
 * Expectations make a second visit, into the check overloads, and their answer is negated in one
 * place afterwards. The log capture is shared by all drivers in the process, while each driver
 * keeps its own mark into it.
 */
#include "app/driver.h"

#include <cmath>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/input/key_code.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "kits/shooter/damage.h"

namespace app {
namespace {

// Every line the game logs while the driver runs, so `expect log` can search them.
engine::LogCapture& captured() {
  // Built on the first call and kept until the program exits, so a second driver also sees lines
  // logged during the first one's run.
  static engine::LogCapture capture;
  return capture;
}

// Lists at most eight paths to keep messages readable: ten objects give eight paths followed by ",
// ...".
std::string paths(const std::vector<engine::GameObject*>& list) {
  std::string s;
  for (std::size_t i = 0; i < list.size() && i < 8; ++i) s += (i ? ", " : "") + list[i]->path();
  if (list.size() > 8) s += ", ...";
  return s;
}

// An object counts as under itself, and a null start gives false, so callers need no separate
// equality test.
bool isUnder(const engine::GameObject* g, const engine::GameObject* ancestor) {
  for (; g; g = g->parent())
    if (g == ancestor) return true;
  return false;
}

// The precision counts significant digits, not decimals: 0.25 prints as 0.25, but 1234567 prints
// as 1.23457e+06.
std::string fmt(double v) {
  std::ostringstream o;
  o << std::setprecision(6) << v;
  return o.str();
}

}  // namespace

// The bare captured() call builds the log capture before any command runs. Left to the first
// `expect log`, it would start too late to hold the lines logged before that.
Driver::Driver(engine::Engine& engine, std::function<void()> step, std::ostream& out,
               std::function<bool(const std::string&, std::string&)> screenshot)
    : engine_(engine), step_(std::move(step)), out_(out), screenshot_(std::move(screenshot)) {
  captured();
}

// Quit is checked before each step, so a long wait ends as soon as the game asks to close. A count
// of zero or less runs nothing.
void Driver::frames(long n) {
  for (long i = 0; i < n && !engine_.quitRequested(); ++i) step_();
}

// The form of the selector is decided in a fixed order: a known prefix, then a slash for a path,
// then a plain name. `why` is written only when the result is empty, so callers must not read it
// as an error otherwise.
std::vector<engine::GameObject*> Driver::resolve(const std::string& sel, std::string& why) const {
  std::vector<engine::GameObject*> out;
  auto prefixed = [&](const char* p) { return sel.rfind(p, 0) == 0; };
  if (prefixed("tag:")) {
    engine::GameObject::findGameObjectsWithTag(sel.substr(4), out);
    if (out.empty()) why = "no active object tagged \"" + sel.substr(4) + "\"";
    return out;
  }
  if (prefixed("component:")) {
    const std::string cls = sel.substr(10);
    // An object with two components of the class should be listed once. Only the last entry is
    // compared, so this relies on one object's components being visited in a row.
    engine_.forEachComponent([&](engine::Component& c) {
      if (c.typeName() == cls && c.gameObject().activeInHierarchy() &&
          (out.empty() || out.back() != &c.gameObject()))
        out.push_back(&c.gameObject());
    });
    if (out.empty()) why = "no active object carries a " + cls + " component";
    return out;
  }
  if (prefixed("button:")) {
    std::string handler = sel.substr(7);
    std::string arg;
    bool withArg = false;
    // Without brackets the argument is ignored, so button:btnSelectLevel matches the buttons of
    // all levels; with them it must match as well.
    if (auto open = handler.find('('); open != std::string::npos) {
      // Cuts out what lies between the brackets, taking the last character to be the closing one.
      // For btnSelectLevel(1), open is 14 and the size 17, so one character is taken from index
      // 15: "1".
      arg = handler.substr(open + 1, handler.size() - open - 2);
      handler = handler.substr(0, open);
      withArg = true;
    }
    engine_.forEachComponent([&](engine::Component& c) {
      auto* b = dynamic_cast<engine::Button*>(&c);
      if (!b || !b->gameObject().activeInHierarchy()) return;
      for (const auto& binding : b->onClick.bindings()) {
        if (!binding.method || binding.method->name != handler) continue;
        if (withArg && engine::describe(binding.arg) != arg) continue;
        out.push_back(&b->gameObject());
        // Leaves the lambda for this button only, so a button with two matching bindings is still
        // listed once.
        return;
      }
    });
    if (out.empty()) why = "no active button is bound to " + sel.substr(7);
    return out;
  }
  if (sel.find('/') != std::string::npos) {
    // A path lookup yields at most one object, so a path is the way to name a target whose plain
    // name is ambiguous.
    if (engine::GameObject* g = engine::GameObject::find(sel)) out.push_back(g);
    if (out.empty()) why = "no active object at path \"" + sel + "\"";
    return out;
  }
  engine_.forEachObject([&](engine::GameObject& g) {
    if (g.name() == sel && g.activeInHierarchy()) out.push_back(&g);
  });
  if (out.empty()) why = "no active object named \"" + sel + "\"";
  return out;
}

// Gives null both for no match and for several, with `why` filled in either case. Refusing several
// keeps a script from acting on whichever object happened to come first.
engine::GameObject* Driver::resolveOne(const std::string& sel, std::string& why) const {
  auto found = resolve(sel, why);
  if (found.empty()) return nullptr;
  if (found.size() > 1) {
    why = "\"" + sel + "\" is ambiguous: " + std::to_string(found.size()) + " active objects (" +
          paths(found) + ")";
    return nullptr;
  }
  return found.front();
}

bool Driver::tapTarget(engine::GameObject& g, glm::vec2& center, std::string& why) const {
  auto* rt = g.getComponent<engine::RectTransform>();
  if (!rt) {
    why = g.path() + " is not a user-interface element";
    return false;
  }
  // A Selectable is optional: an element without one passes here and is judged by the hit test
  // alone.
  if (auto* s = g.getComponent<engine::Selectable>(); s && (!s->interactable() || !s->enabled())) {
    why = g.path() + " is not interactable";
    return false;
  }
  center = rt->screenRect().center();
  engine::EventSystem* es = engine::EventSystem::active();
  if (!es) {
    why = "no UI event system is installed";
    return false;
  }
  engine::GameObject* top = es->hitTest(center);
  // Accepts a hit in either direction: a button's label may be the topmost object, or the selected
  // element may be a label whose parent takes the tap. Only the centre point is tested.
  if (!top || !(isUnder(top, &g) || isUnder(&g, top))) {
    why = g.path() + " is covered at (" + fmt(center.x) + ", " + fmt(center.y) + ") by " +
          (top ? top->path() : std::string("nothing that takes taps"));
    return false;
  }
  return true;
}

// The target is checked before anything is queued, so a refused press leaves no button held down.
// The point goes back through `at` for the caller's release.
bool Driver::press(const std::string& sel, glm::vec2& at, std::string& why) {
  engine::GameObject* g = resolveOne(sel, why);
  if (!g || !tapTarget(*g, at, why)) return false;
  engine::InputSystem::active()->queueMouseButton(0, true, at.x, at.y);
  frames(1);
  return true;
}

// Press and release get a frame each. The release reuses the pressed point instead of resolving
// again, since the press itself may have moved or hidden the element.
bool Driver::tap(const std::string& sel, std::string& why) {
  glm::vec2 c;
  if (!press(sel, c, why)) return false;
  engine::InputSystem::active()->queueMouseButton(0, false, c.x, c.y);
  frames(1);
  return true;
}

bool Driver::drag(const std::string& sel, float x, float y, std::string& why) {
  glm::vec2 c;
  if (!press(sel, c, why)) return false;
  auto* input = engine::InputSystem::active();
  constexpr int kSteps = 6;
  // Moves in a straight line over six frames, so the game sees a gradual drag and not a jump. From
  // x 100 to 400 the pointer passes 150, 200, 250 and so on; with press and release the drag takes
  // eight frames.
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    input->queueMouseMove(c.x + (x - c.x) * t, c.y + (y - c.y) * t);
    frames(1);
  }
  input->queueMouseButton(0, false, x, y);
  frames(1);
  return true;
}

// Prints the object without checking whether it is active, which is left to the caller. An
// inactive child is skipped along with its whole subtree.
void Driver::dump(const engine::GameObject& g, int depth) const {
  out_ << std::string(static_cast<std::size_t>(depth) * 2, ' ') << g.name();
  if (g.tag() != "Untagged") out_ << " [" << g.tag() << "]";
  out_ << " (";
  bool first = true;
  for (const auto& c : g.components()) {
    out_ << (first ? "" : ", ") << c->typeName() << (c->enabled() ? "" : " off");
    first = false;
  }
  out_ << ")";
  if (auto* t = g.getComponent<engine::Text>()) out_ << " \"" << t->text() << "\"";
  out_ << "\n";
  for (const engine::GameObject* ch : g.children())
    if (ch->activeInHierarchy()) dump(*ch, depth + 1);
}

// One run overload per typed command (script.h); std::visit picks it, so a command without one
// does not compile.
bool Driver::exec(const Command& c, std::string& why) {
  return std::visit([&](const auto& command) { return perform(command, why); }, c.action);
}

bool Driver::perform(const cmd::Wait& w, std::string&) {
  // Waits in game frames, not wall-clock time. Rounding guards against a quotient such as 29.9999
  // losing a frame; a wait shorter than half a frame runs none.
  frames(std::lround(w.seconds / engine_.config().frameDelta));
  return true;
}

bool Driver::perform(const cmd::Frames& f, std::string&) {
  frames(f.count);
  return true;
}

bool Driver::perform(const cmd::Tap& t, std::string& why) {
  return tap(t.selector, why);
}

bool Driver::perform(const cmd::Drag& d, std::string& why) {
  return drag(d.selector, d.x, d.y, why);
}

bool Driver::perform(const cmd::Pointer& p, std::string&) {
  auto* input = engine::InputSystem::active();
  // Raw pointer input skips the target checks of `tap`, and a Down stays held until the script
  // sends its own Up.
  if (p.phase == cmd::Phase::Move)
    input->queueMouseMove(p.x, p.y);
  else
    input->queueMouseButton(0, p.phase == cmd::Phase::Down, p.x, p.y);
  frames(1);
  return true;
}

bool Driver::perform(const cmd::Touch& t, std::string&) {
  const auto action = t.phase == cmd::Phase::Down   ? engine::PointerAction::Down
                      : t.phase == cmd::Phase::Move ? engine::PointerAction::Move
                                                    : engine::PointerAction::Up;
  engine::InputSystem::active()->queueTouch(t.finger, action, t.x, t.y);
  frames(1);
  return true;
}

// Press queues down, runs a frame, queues up and runs another, so the game has one frame with the
// key held. Down and Up each queue one event and run one frame, which lets a script hold a key
// across other commands.
bool Driver::perform(const cmd::Key& k, std::string& why) {
  auto key = engine::keyCodeFromName(k.name);
  if (!key) {
    why = "unknown key \"" + k.name + "\"";
    return false;
  }
  auto* input = engine::InputSystem::active();
  if (k.mode != cmd::Key::Mode::Up) input->queueKey(*key, true);
  if (k.mode == cmd::Key::Mode::Press) {
    frames(1);
    input->queueKey(*key, false);
  }
  if (k.mode == cmd::Key::Mode::Up) input->queueKey(*key, false);
  frames(1);
  return true;
}

bool Driver::perform(const cmd::PadButton& b, std::string&) {
  auto* input = engine::InputSystem::active();
  // The pad is marked connected before its input is queued, and the driver never disconnects it
  // again.
  input->setPadConnected(true);
  input->queuePadButton(b.button, b.down);
  frames(1);
  return true;
}

bool Driver::perform(const cmd::PadAxis& a, std::string&) {
  auto* input = engine::InputSystem::active();
  input->setPadConnected(true);
  input->queuePadAxis(a.axis, a.value);
  frames(1);
  return true;
}

bool Driver::perform(const cmd::Call& call, std::string& why) {
  engine::GameObject* g = resolveOne(call.selector, why);
  if (!g) return false;
  // The first component of the named class settles the outcome; a second one of the same class is
  // not tried.
  for (const auto& comp : g->components()) {
    if (comp->typeName() != call.className) continue;
    const engine::MethodEntry* m = comp->methodTable().find(call.method);
    if (!m) {
      why = call.className + " has no method '" + call.method + "' that can be called by name";
      return false;
    }
    // The argument type is checked before the call, so a mismatch stops the script with a message
    // naming both types.
    if (!m->accepts(call.arg)) {
      why = call.className + "." + call.method + " takes " +
            std::string(engine::toString(m->argType)) + ", given " +
            std::string(engine::toString(engine::argTypeOf(call.arg)));
      return false;
    }
    comp->call(call.method, call.arg);
    return true;
  }
  why = g->path() + " carries no " + call.className + " component";
  return false;
}

bool Driver::perform(const cmd::Teleport& t, std::string& why) {
  engine::GameObject* g = resolveOne(t.selector, why);
  if (!g) return false;
  // No frame runs here, so a script that wants the game to react to the new position must wait
  // before checking.
  g->transform().setPosition(t.position);
  return true;
}

bool Driver::perform(const cmd::SetPref& p, std::string&) {
  // The type of the written value picks the setter, and a string is what remains after int and
  // float. Saving follows at once, without waiting for the game to do it.
  if (const int* i = std::get_if<int>(&p.value))
    engine::PrefsByName::setInt(p.key, *i);
  else if (const float* f = std::get_if<float>(&p.value))
    engine::PrefsByName::setFloat(p.key, *f);
  else
    engine::PrefsByName::setString(p.key, std::get<std::string>(p.value));
  engine::Prefs::save();
  return true;
}

bool Driver::perform(const cmd::Damage& d, std::string& why) {
  // Unlike most commands this one accepts several targets. It succeeds if at least one takes
  // damage, and fails only when the results add up to zero.
  auto targets = resolve(d.selector, why);
  if (targets.empty()) return false;
  int hit = 0;
  for (engine::GameObject* g : targets) hit += shooter::Damage::apply(*g, d.amount);
  if (hit == 0) {
    why = "nothing selected by " + d.selector + " can take damage (" + paths(targets) + ")";
    return false;
  }
  return true;
}

bool Driver::perform(const cmd::Screenshot& s, std::string& why) {
  if (!screenshot_) {
    why = "screenshot needs the window; this run is headless";
    return false;
  }
  return screenshot_(s.file, why);
}

bool Driver::perform(const cmd::Quit&, std::string&) {
  // Only sets the driver's flag; the engine is not asked to quit. run() stops after this command
  // with status 0.
  quit_ = true;
  return true;
}

bool Driver::perform(const cmd::Dump& d, std::string& why) {
  if (!d.selector) {
    for (engine::GameObject* r : engine_.roots())
      if (r->activeInHierarchy()) dump(*r, 0);
    return true;
  }
  auto found = resolve(*d.selector, why);
  if (found.empty()) return false;
  // Each match is printed as its own tree, so a match nested under another appears twice.
  for (auto* g : found) dump(*g, 0);
  return true;
}

// Each check fills what it wanted and what it found, for the message, and says whether it holds.
struct Driver::Seen {
  bool ok = false;
  std::string wanted, found;
};

bool Driver::perform(const cmd::Expect& e, std::string& why) {
  Seen seen = std::visit([&](const auto& check) { return this->check(check, e.negated); }, e.check);
  // Flipping happens here alone, so the checks report the plain truth. A check whose selector
  // finds nothing reports false, which means its negated form holds.
  if (e.negated) seen.ok = !seen.ok;
  if (!seen.ok)
    why =
        "expected " + std::string(e.negated ? "not " : "") + seen.wanted + ", found " + seen.found;
  return seen.ok;
}

Driver::Seen Driver::check(const cmd::ExpectScene& c, bool) {
  return {engine_.activeSceneName() == c.name, "scene " + c.name,
          "scene " + engine_.activeSceneName()};
}

Driver::Seen Driver::check(const cmd::ExpectActive& c, bool) {
  std::string w;
  auto list = resolve(c.selector, w);
  const bool ok = !list.empty();
  return {ok, c.selector + " active",
          ok ? std::to_string(list.size()) + " active (" + paths(list) + ")" : w};
}

Driver::Seen Driver::check(const cmd::ExpectInteractable& c, bool) {
  std::string w;
  engine::GameObject* g = resolveOne(c.selector, w);
  // `found` starts as the resolver's reason, so a missing or ambiguous target is explained in the
  // failure message.
  Seen s{false, c.selector + " interactable", w};
  if (g) {
    auto* sel = g->getComponent<engine::Selectable>();
    s.ok = sel && sel->interactable() && sel->enabled();
    s.found = sel ? (s.ok ? "interactable" : "not interactable") : "not a button";
  }
  return s;
}

// A line must equal the text in full. A match at index 4 moves the mark to 5, so expecting the
// same text again needs a later line. A miss, or a match under `not`, leaves the mark where it
// was.
Driver::Seen Driver::check(const cmd::ExpectLog& c, bool negated) {
  const auto& lines = captured().lines();
  Seen s{false, "a log line \"" + c.text + "\"", "no such line since the last match"};
  for (std::size_t i = logMark_; i < lines.size(); ++i) {
    if (lines[i].text == c.text) {
      s.ok = true;
      if (!negated) logMark_ = i + 1;
      s.found = "it at line " + std::to_string(i + 1) + " of the log";
      break;
    }
  }
  return s;
}

Driver::Seen Driver::check(const cmd::ExpectText& c, bool) {
  std::string w;
  engine::GameObject* g = resolveOne(c.selector, w);
  Seen s{false, "text \"" + c.text + "\"", w};
  if (!g) return s;
  const engine::Text* t = g->getComponent<engine::Text>();
  // Falls back to a Text below the object, so a script can name a button and check its label.
  if (!t) t = g->getComponentInChildren<engine::Text>();
  if (t) {
    s.ok = t->text() == c.text;
    s.found = "text \"" + t->text() + "\"";
  } else {
    s.found = g->path() + " has no Text";
  }
  return s;
}

Driver::Seen Driver::check(const cmd::ExpectCount& c, bool) {
  std::string w;
  // No match is a valid count of zero here, so the resolver's reason is dropped.
  const auto n = static_cast<double>(resolve(c.selector, w).size());
  return {compare(n, c.op, static_cast<double>(c.count)),
          "count " + std::string(toString(c.op)) + " " + c.written, "count " + fmt(n)};
}

Driver::Seen Driver::check(const cmd::ExpectPref& c, bool) {
  Seen s;
  if (const std::string* text = std::get_if<std::string>(&c.value)) {
    s.wanted = c.key + " " + toString(c.op) + " " + c.written;
    const std::string v(engine::PrefsByName::getString(c.key));
    // For ordering, compare() of the strings gives a negative, zero or positive number, which is
    // then held against 0: "b" against "a" is positive, so "greater" holds.
    s.ok = c.op == Op::Eq   ? v == *text
           : c.op == Op::Ne ? v != *text
                            : compare(v.compare(*text), c.op, 0);
    s.found = c.key + " = \"" + v + "\"";
    return s;
  }
  const double want = std::get<double>(c.value);
  s.wanted = c.key + " " + toString(c.op) + " " + c.written;
  // A number: compare the int, else the float value the key holds (absent reads as 0).
  const int i = engine::PrefsByName::getInt(c.key);
  const float f = engine::PrefsByName::getFloat(c.key);
  // The float reading wins whenever it is not 0; otherwise the int reading is used, and the wanted
  // number is then left unrounded.
  const double v = f != 0.0f ? static_cast<double>(f) : static_cast<double>(i);
  // A float key holds the written number rounded to a float, so 1.2 is compared as 1.2f (else
  // `expect pref layoutScale == 1.2` could never hold).
  const double wantAsStored = f != 0.0f ? static_cast<double>(static_cast<float>(want)) : want;
  s.ok = compare(v, c.op, wantAsStored);
  s.found = c.key + " = " + fmt(v);
  return s;
}

Driver::Seen Driver::check(const cmd::ExpectTimescale& c, bool) {
  const double v = engine_.time().timeScale;
  return {compare(v, c.op, c.value), "time scale " + std::string(toString(c.op)) + " " + c.written,
          "time scale " + fmt(v)};
}

Driver::Seen Driver::check(const cmd::ExpectPosition& c, bool) {
  std::string w;
  engine::GameObject* g = resolveOne(c.selector, w);
  const glm::vec3 want = c.position;
  Seen s{false,
         "position (" + fmt(want.x) + ", " + fmt(want.y) + ", " + fmt(want.z) + ") within " +
             fmt(c.tolerance),
         w};
  if (g) {
    // The tolerance applies to each axis separately, a box and not a distance: with 0.5, being off
    // by 0.5 on all three axes still passes.
    const glm::vec3 p = g->transform().position();
    s.ok = std::fabs(p.x - want.x) <= c.tolerance && std::fabs(p.y - want.y) <= c.tolerance &&
           std::fabs(p.z - want.z) <= c.tolerance;
    s.found = "(" + fmt(p.x) + ", " + fmt(p.y) + ", " + fmt(p.z) + ")";
  }
  return s;
}

int Driver::run(const Script& script) {
  for (const Command& c : script.commands) {
    std::string why;
    if (!exec(c, why)) {
      out_ << script.file.string() << ":" << c.line << ": " << why << "\n";
      return 1;
    }
    // A quit from the script or the game skips the remaining commands, expectations included, and
    // still counts as success. The flag is never cleared, so running another script on this driver
    // would stop after its first command.
    if (quit_ || engine_.quitRequested()) break;
  }
  return 0;
}

}  // namespace app
