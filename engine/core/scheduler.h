// The scheduler: timed calls (invoke, invokeRepeating) and routines, each owned by a component.
// Engine::frame runs what is due in phase 5, timed calls first; the object world tells the
// scheduler when a component is switched off (its routines end) or freed (everything it owns
// ends). Time is the engine's scaled game time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
struct MethodEntry;
struct TimeState;

class Scheduler {
 public:
  explicit Scheduler(const TimeState& time);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Timed calls by method name; an unknown name, a routine or a method with an argument is an
  // error (logged, nothing scheduled). A period below 0 calls once.
  bool schedule(Component& c, std::string_view method, float delay, float period);
  // An empty method cancels all. Inline when there is nothing to cancel: every teardown asks.
  void cancel(const Component& c, std::string_view method) {
    if (!invokes_.empty()) cancelSome(c, method);
  }
  bool isInvoking(const Component& c, std::string_view method) const;

  // The first step runs now, up to the first wait.
  void start(Component& c, Routine routine, std::string_view name);
  // An empty name stops all. Inline when nothing runs: every switch-off asks.
  void stop(const Component& c, std::string_view name) {
    if (!routines_.empty()) stopSome(c, name);
  }
  int running(const Component& c) const;

  // The component is being freed: its routines end and its timed calls are dropped.
  void forget(const Component& c) {
    stop(c, {});
    cancel(c, {});
  }
  // Phase 5.
  void runDueCalls();
  void runDueRoutines();
  // Engine teardown: every routine frame is freed, nothing runs again.
  void clear();

  std::size_t routineCount() const { return routines_.size(); }
  std::size_t invokeCount() const { return invokes_.size(); }
  // Whether `f` holds for the owner of a routine that is running right now: freeing such a
  // component (destroyImmediate) would pull the routine's object out from under it.
  template <class F>
  bool anyRunningOwner(F&& f) const {
    for (const Resuming& r : resuming_)
      if (Component* c = r.owner.get(); c && f(*c)) return true;
    return false;
  }

 private:
  struct InvokeEntry {
    Ref<Component> owner;
    const MethodEntry* method = nullptr;
    double due = 0.0;
    float period = -1.0f;  // < 0: once
    std::uint64_t scheduledFrame = 0;
    bool cancelled = false;
  };
  struct RoutineEntry {
    Ref<Component> owner;
    Routine::Handle handle;
    std::string name;
  };
  struct Resuming {
    Routine::Handle handle;
    Ref<Component> owner;
    bool stopped = false;
  };

  void cancelSome(const Component& c, std::string_view method);
  void stopSome(const Component& c, std::string_view name);
  void resume(std::size_t index);
  void finish(RoutineEntry& e);

  const TimeState& time_;
  std::vector<InvokeEntry> invokes_;
  std::vector<RoutineEntry> routines_;
  std::vector<Resuming> resuming_;  // routines running right now, innermost last
};

}  // namespace engine
