#include "engine/core/scheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {
constexpr double kTimeEpsilon = 1e-6;  // float-accumulated time reaches 3.0 as 2.9999999
}  // namespace

Scheduler::Scheduler(const TimeState& time) : time_(time) {
  routines_.reserve(64);
  resuming_.reserve(16);
  invokes_.reserve(64);
}

Scheduler::~Scheduler() {
  clear();
}

void Scheduler::clear() {
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
  invokes_.clear();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Timed calls

bool Scheduler::schedule(Component& c, std::string_view method, float delay, float period) {
  const MethodEntry* e = c.methodTable().find(method);
  if (!e || e->isRoutine || e->argType != ArgType::None) {
    Log::error("INVOKE: [" + std::string(c.typeName()) + "] has no method '" + std::string(method) +
               "' without arguments");
    return false;
  }
  InvokeEntry entry;
  entry.owner = Ref<Component>(&c);
  entry.method = e;
  entry.due = time_.time + std::max(0.0f, delay);
  entry.period = period;
  entry.scheduledFrame = time_.frameCount;
  invokes_.push_back(entry);
  return true;
}

void Scheduler::cancelSome(const Component& c, std::string_view method) {
  for (auto& e : invokes_) {
    if (e.owner.get() == &c && (method.empty() || e.method->name == method)) e.cancelled = true;
  }
}

bool Scheduler::isInvoking(const Component& c, std::string_view method) const {
  for (const auto& e : invokes_) {
    if (!e.cancelled && e.owner.get() == &c && (method.empty() || e.method->name == method))
      return true;
  }
  return false;
}

void Scheduler::runDueCalls() {
  // Calls may schedule or cancel others: index loop, new entries wait for a later frame.
  const std::size_t n = invokes_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (invokes_[i].cancelled) continue;
    Component* c = invokes_[i].owner.get();
    if (!c || c->destroyed_) {
      invokes_[i].cancelled = true;
      continue;
    }
    if (invokes_[i].scheduledFrame >= time_.frameCount) continue;
    if (time_.time + kTimeEpsilon < invokes_[i].due) continue;
    const MethodEntry* m = invokes_[i].method;
    if (invokes_[i].period < 0.0f) {
      invokes_[i].cancelled = true;
    } else {
      // A zero period repeats every frame; a long stall fires once, then catches up in steps.
      invokes_[i].due += std::max(invokes_[i].period, 0.0f);
      if (invokes_[i].period <= 0.0f) invokes_[i].scheduledFrame = time_.frameCount;
    }
    m->call(*c, MethodArg{});
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Routines

void Scheduler::start(Component& c, Routine routine, std::string_view name) {
  Routine::Handle h = routine.release();
  if (!h) return;
  if (c.destroyed_ || !c.gameObject().activeInHierarchy()) {
    // Like a routine whose object is switched off: it never runs.
    h.destroy();
    return;
  }
  routines_.push_back({Ref<Component>(&c), h, std::string(name)});
  // The first step runs now. Resuming may start other routines and grow the vector, so work on
  // the entry by index.
  const std::size_t index = routines_.size() - 1;
  resume(index);
  RoutineEntry& again = routines_[index];
  if (again.handle && again.handle.promise().state == RoutineState::Done) finish(again);
}

void Scheduler::resume(std::size_t index) {
  Routine::Handle h = routines_[index].handle;
  // While a routine runs it may end itself (it hides its own object) or start others (the vector
  // may grow): its frame is freed only after it has suspended again.
  resuming_.push_back({h, routines_[index].owner, false});
  h.resume();
  const bool stopped = resuming_.back().stopped;
  resuming_.pop_back();
  auto& p = h.promise();
  if (p.exception) {
    const std::string& name = routines_[index].name;
    try {
      std::rethrow_exception(p.exception);
    } catch (const std::exception& ex) {
      Log::error("ROUTINE: [" + name + "] ended by an exception: " + ex.what());
    } catch (...) {
      Log::error("ROUTINE: [" + name + "] ended by an exception");
    }
    p.exception = nullptr;
    p.state = RoutineState::Done;
  }
  if (stopped) h.destroy();  // its entry was already cleared by finish
}

void Scheduler::finish(RoutineEntry& e) {
  if (!e.handle) return;
  for (auto& r : resuming_) {
    if (r.handle == e.handle) {
      r.stopped = true;  // running right now: resume frees it once it has suspended
      e.handle = {};
      return;
    }
  }
  e.handle.destroy();
  e.handle = {};
}

void Scheduler::stopSome(const Component& c, std::string_view name) {
  for (auto& e : routines_) {
    if (e.handle && e.owner.get() == &c && (name.empty() || e.name == name)) finish(e);
  }
}

int Scheduler::running(const Component& c) const {
  int n = 0;
  for (const auto& e : routines_)
    if (e.handle && e.owner.get() == &c) ++n;
  return n;
}

void Scheduler::runDueRoutines() {
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!routines_[i].handle) continue;
    Component* owner = routines_[i].owner.get();
    if (!owner || owner->destroyed_ || !owner->gameObject().activeInHierarchy()) {
      finish(routines_[i]);
      continue;
    }
    auto& p = routines_[i].handle.promise();
    if (p.suspendFrame >= time_.frameCount) continue;  // never in the frame the wait began
    bool due = false;
    if (p.state == RoutineState::WaitingFrame) due = true;
    if (p.state == RoutineState::WaitingSeconds) due = time_.time + kTimeEpsilon >= p.resumeAt;
    if (!due) continue;
    resume(i);
    if (routines_[i].handle && routines_[i].handle.promise().state == RoutineState::Done)
      finish(routines_[i]);
  }
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

}  // namespace engine
