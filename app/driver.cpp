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
  static engine::LogCapture capture;
  return capture;
}

std::string paths(const std::vector<engine::GameObject*>& list) {
  std::string s;
  for (std::size_t i = 0; i < list.size() && i < 8; ++i) s += (i ? ", " : "") + list[i]->path();
  if (list.size() > 8) s += ", ...";
  return s;
}

bool isUnder(const engine::GameObject* g, const engine::GameObject* ancestor) {
  for (; g; g = g->parent())
    if (g == ancestor) return true;
  return false;
}

std::string fmt(double v) {
  std::ostringstream o;
  o << std::setprecision(6) << v;
  return o.str();
}

double num(const std::string& s) {
  double v = 0;
  parseNumber(s, v);
  return v;
}

}  // namespace

Driver::Driver(engine::Engine& engine, std::function<void()> step, std::ostream& out,
               std::function<bool(const std::string&, std::string&)> screenshot)
    : engine_(engine), step_(std::move(step)), out_(out), screenshot_(std::move(screenshot)) {
  captured();
}

void Driver::frames(long n) {
  for (long i = 0; i < n && !engine_.quitRequested(); ++i) step_();
}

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
    if (auto open = handler.find('('); open != std::string::npos) {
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
        return;
      }
    });
    if (out.empty()) why = "no active button is bound to " + sel.substr(7);
    return out;
  }
  if (sel.find('/') != std::string::npos) {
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
  if (!top || !(isUnder(top, &g) || isUnder(&g, top))) {
    why = g.path() + " is covered at (" + fmt(center.x) + ", " + fmt(center.y) + ") by " +
          (top ? top->path() : std::string("nothing that takes taps"));
    return false;
  }
  return true;
}

bool Driver::press(const std::string& sel, glm::vec2& at, std::string& why) {
  engine::GameObject* g = resolveOne(sel, why);
  if (!g || !tapTarget(*g, at, why)) return false;
  engine::InputSystem::active()->queueMouseButton(0, true, at.x, at.y);
  frames(1);
  return true;
}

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
  for (int i = 1; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    input->queueMouseMove(c.x + (x - c.x) * t, c.y + (y - c.y) * t);
    frames(1);
  }
  input->queueMouseButton(0, false, x, y);
  frames(1);
  return true;
}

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

bool Driver::exec(const Command& c, std::string& why) {
  const auto& a = c.args;
  const std::string& cmd = c.name;
  if (cmd == "wait") {
    frames(std::lround(num(a[0]) / engine_.config().frameDelta));
    return true;
  }
  if (cmd == "frames") {
    long n = 0;
    parseInteger(a[0], n);
    frames(n);
    return true;
  }
  if (cmd == "tap") return tap(a[0], why);
  if (cmd == "drag") return drag(a[0], static_cast<float>(num(a[1])), static_cast<float>(num(a[2])), why);
  if (cmd == "pointer" || cmd == "touch") {
    auto* input = engine::InputSystem::active();
    const std::size_t at = cmd == "touch" ? 1 : 0;
    const std::string& phase = a[at];
    const float x = static_cast<float>(num(a[at + 1]));
    const float y = static_cast<float>(num(a[at + 2]));
    if (cmd == "pointer") {
      if (phase == "move") input->queueMouseMove(x, y);
      else input->queueMouseButton(0, phase == "down", x, y);
    } else {
      const auto action = phase == "down"   ? engine::PointerAction::Down
                          : phase == "move" ? engine::PointerAction::Move
                                            : engine::PointerAction::Up;
      input->queueTouch(static_cast<int>(num(a[0])), action, x, y);
    }
    frames(1);
    return true;
  }
  if (cmd == "key") {
    auto key = engine::keyCodeFromName(a[0]);
    if (!key) {
      why = "unknown key \"" + a[0] + "\"";
      return false;
    }
    auto* input = engine::InputSystem::active();
    if (a.size() == 1 || a[1] == "down") input->queueKey(*key, true);
    if (a.size() == 1) {
      frames(1);
      input->queueKey(*key, false);
    }
    if (a.size() == 2 && a[1] == "up") input->queueKey(*key, false);
    frames(1);
    return true;
  }
  if (cmd == "call") {
    engine::GameObject* g = resolveOne(a[0], why);
    if (!g) return false;
    const auto dot = a[1].find('.');
    const std::string cls = a[1].substr(0, dot);
    const std::string method = a[1].substr(dot + 1);
    engine::MethodArg arg;
    if (a.size() == 3) {
      long i;
      double d;
      if (c.quoted[2]) arg = a[2];
      else if (parseInteger(a[2], i)) arg = static_cast<int>(i);
      else if (parseNumber(a[2], d)) arg = static_cast<float>(d);
      else arg = a[2];
    }
    for (const auto& comp : g->components()) {
      if (comp->typeName() != cls) continue;
      const engine::MethodEntry* m = comp->methodTable().find(method);
      if (!m) {
        why = cls + " has no method '" + method + "' that can be called by name";
        return false;
      }
      if (!m->accepts(arg)) {
        why = cls + "." + method + " takes " + std::string(engine::toString(m->argType)) +
              ", given " + std::string(engine::toString(engine::argTypeOf(arg)));
        return false;
      }
      comp->call(method, arg);
      return true;
    }
    why = g->path() + " carries no " + cls + " component";
    return false;
  }
  if (cmd == "teleport") {
    engine::GameObject* g = resolveOne(a[0], why);
    if (!g) return false;
    g->transform().setPosition({num(a[1]), num(a[2]), num(a[3])});
    return true;
  }
  if (cmd == "set-pref") {
    if (a[0] == "int") engine::PrefsByName::setInt(a[1], static_cast<int>(num(a[2])));
    else if (a[0] == "float") engine::PrefsByName::setFloat(a[1], static_cast<float>(num(a[2])));
    else engine::PrefsByName::setString(a[1], a[2]);
    engine::Prefs::save();
    return true;
  }
  if (cmd == "damage") {
    auto targets = resolve(a[0], why);
    if (targets.empty()) return false;
    int hit = 0;
    for (engine::GameObject* g : targets) hit += shooter::Damage::apply(*g, static_cast<float>(num(a[1])));
    if (hit == 0) {
      why = "nothing selected by " + a[0] + " can take damage (" + paths(targets) + ")";
      return false;
    }
    return true;
  }
  if (cmd == "expect") return expect(c, why);
  if (cmd == "screenshot") {
    if (!screenshot_) {
      why = "screenshot needs the window; this run is headless";
      return false;
    }
    return screenshot_(a[0], why);
  }
  if (cmd == "quit") {
    quit_ = true;
    return true;
  }
  if (cmd == "dump") {
    if (a.empty()) {
      for (engine::GameObject* r : engine_.roots())
        if (r->activeInHierarchy()) dump(*r, 0);
      return true;
    }
    auto found = resolve(a[0], why);
    if (found.empty()) return false;
    for (auto* g : found) dump(*g, 0);
    return true;
  }
  why = "command \"" + cmd + "\" is not available in this build";
  return false;
}

bool Driver::expect(const Command& c, std::string& why) {
  const auto& a = c.args;
  const std::string& kind = a[0];
  bool ok = false;
  std::string found;  // what was seen, for the message
  std::string wanted;
  if (kind == "scene") {
    found = "scene " + engine_.activeSceneName();
    wanted = "scene " + a[1];
    ok = engine_.activeSceneName() == a[1];
  } else if (kind == "active") {
    std::string w;
    auto list = resolve(a[1], w);
    ok = !list.empty();
    wanted = a[1] + " active";
    found = ok ? std::to_string(list.size()) + " active (" + paths(list) + ")" : w;
  } else if (kind == "interactable") {
    std::string w;
    engine::GameObject* g = resolveOne(a[1], w);
    wanted = a[1] + " interactable";
    if (!g) {
      found = w;
    } else {
      auto* s = g->getComponent<engine::Selectable>();
      ok = s && s->interactable() && s->enabled();
      found = s ? (ok ? "interactable" : "not interactable") : "not a button";
    }
  } else if (kind == "log") {
    const auto& lines = captured().lines();
    wanted = "a log line \"" + a[1] + "\"";
    found = "no such line since the last match";
    for (std::size_t i = logMark_; i < lines.size(); ++i) {
      if (lines[i].text == a[1]) {
        ok = true;
        if (!c.negated) logMark_ = i + 1;
        found = "it at line " + std::to_string(i + 1) + " of the log";
        break;
      }
    }
  } else if (kind == "text") {
    std::string w;
    engine::GameObject* g = resolveOne(a[1], w);
    wanted = "text \"" + a[2] + "\"";
    if (!g) {
      found = w;
    } else if (auto* t = g->getComponent<engine::Text>()) {
      ok = t->text() == a[2];
      found = "text \"" + t->text() + "\"";
    } else if (auto* t2 = g->getComponentInChildren<engine::Text>()) {
      ok = t2->text() == a[2];
      found = "text \"" + t2->text() + "\"";
    } else {
      found = g->path() + " has no Text";
    }
  } else if (kind == "count") {
    std::string w;
    const auto n = static_cast<double>(resolve(a[1], w).size());
    const Op op = *parseOp(a[2]);
    ok = compare(n, op, num(a[3]));
    wanted = "count " + std::string(toString(op)) + " " + a[3];
    found = "count " + fmt(n);
  } else if (kind == "pref") {
    const Op op = *parseOp(a[2]);
    wanted = a[1] + " " + toString(op) + " " + a[3];
    if (c.quoted[3]) {
      const std::string v(engine::PrefsByName::getString(a[1]));
      ok = op == Op::Eq ? v == a[3] : op == Op::Ne ? v != a[3] : compare(v.compare(a[3]), op, 0);
      found = a[1] + " = \"" + v + "\"";
    } else {
      // A number: compare the int, else the float value the key holds (absent reads as 0).
      const int i = engine::PrefsByName::getInt(a[1]);
      const float f = engine::PrefsByName::getFloat(a[1]);
      const double v = f != 0.0f ? static_cast<double>(f) : static_cast<double>(i);
      ok = compare(v, op, num(a[3]));
      found = a[1] + " = " + fmt(v);
    }
  } else if (kind == "timescale") {
    const Op op = *parseOp(a[1]);
    const double v = engine_.time().timeScale;
    ok = compare(v, op, num(a[2]));
    wanted = "time scale " + std::string(toString(op)) + " " + a[2];
    found = "time scale " + fmt(v);
  } else if (kind == "position") {
    std::string w;
    engine::GameObject* g = resolveOne(a[1], w);
    const glm::vec3 want(num(a[2]), num(a[3]), num(a[4]));
    const double tol = a.size() == 6 ? num(a[5]) : 0.01;
    wanted = "position (" + fmt(want.x) + ", " + fmt(want.y) + ", " + fmt(want.z) + ") within " + fmt(tol);
    if (!g) {
      found = w;
    } else {
      const glm::vec3 p = g->transform().position();
      ok = std::fabs(p.x - want.x) <= tol && std::fabs(p.y - want.y) <= tol &&
           std::fabs(p.z - want.z) <= tol;
      found = "(" + fmt(p.x) + ", " + fmt(p.y) + ", " + fmt(p.z) + ")";
    }
  }
  if (c.negated) ok = !ok;
  if (!ok) why = "expected " + std::string(c.negated ? "not " : "") + wanted + ", found " + found;
  return ok;
}

int Driver::run(const Script& script) {
  for (const Command& c : script.commands) {
    std::string why;
    if (!exec(c, why)) {
      out_ << script.file.string() << ":" << c.line << ": " << why << "\n";
      return 1;
    }
    if (quit_ || engine_.quitRequested()) break;
  }
  return 0;
}

}  // namespace app
