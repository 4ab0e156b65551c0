/*
 * Passes a component's requests to the engine's parts: switching on and off goes to the object
 * world, timed calls and routines to the scheduler, each with this component as owner. call() and
 * the by-name startRoutine() look the method up in the class's table and check the argument first,
 * so a mismatch is logged and returned as false before anything runs.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
  return owner_->transform();
}
const std::string& Component::name() const {
  return owner_->name();
}

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  // Without an owner, as in a fresh clone, there is no object to be active in, so the flag is all
  // that changes.
  if (owner_) {
    Engine::current().world().setComponentEnabled(*this, on);
  } else {
    enabled_ = on;
  }
}

bool Component::call(std::string_view method, const MethodArg& arg) {
  const MethodEntry* e = methodTable().find(method);
  if (!e) {
    Log::error("CALL: [" + std::string(typeName()) + "] has no method '" + std::string(method) +
               "'");
    return false;
  }
  if (!e->accepts(arg)) {
    Log::error("CALL: [" + std::string(typeName()) + "." + e->name + "] takes " +
               std::string(toString(e->argType)) + ", given " +
               std::string(toString(argTypeOf(arg))));
    return false;
  }
  if (e->isRoutine) {
    startRoutine(e->routine(*this, arg), e->name);
  } else {
    e->call(*this, arg);
  }
  return true;
}

void Component::invoke(std::string_view method, float delay) {
  // invokeRepeating() raises a negative period to 0, so -1 comes only from here and sets a single
  // call apart.
  Engine::current().scheduler().schedule(*this, method, delay, -1.0f);
}

void Component::invokeRepeating(std::string_view method, float delay, float period) {
  Engine::current().scheduler().schedule(*this, method, delay, period < 0.0f ? 0.0f : period);
}

void Component::cancelInvoke() {
  Engine::current().scheduler().cancel(*this, {});
}
void Component::cancelInvoke(std::string_view method) {
  // An empty name is how the overload above cancels everything, so an empty argument must not get
  // through.
  if (!method.empty()) Engine::current().scheduler().cancel(*this, method);
}
bool Component::isInvoking(std::string_view method) const {
  return Engine::current().scheduler().isInvoking(*this, method);
}

void Component::startRoutine(Routine routine, std::string_view name) {
  Engine::current().scheduler().start(*this, std::move(routine), name);
}

bool Component::startRoutine(std::string_view method, const MethodArg& arg) {
  const MethodEntry* e = methodTable().find(method);
  // Plain methods are refused here, while call() takes both kinds.
  if (!e || !e->isRoutine) {
    Log::error("ROUTINE: [" + std::string(typeName()) + "] has no routine '" + std::string(method) +
               "'");
    return false;
  }
  if (!e->accepts(arg)) {
    Log::error("ROUTINE: [" + std::string(typeName()) + "." + e->name + "] takes " +
               std::string(toString(e->argType)));
    return false;
  }
  startRoutine(e->routine(*this, arg), e->name);
  return true;
}

void Component::stopRoutine(std::string_view name) {
  // Same guard as cancelInvoke(): an empty name would stop every routine of this component.
  if (!name.empty()) Engine::current().scheduler().stop(*this, name);
}
void Component::stopAllRoutines() {
  Engine::current().scheduler().stop(*this, {});
}
int Component::runningRoutines() const {
  return Engine::current().scheduler().running(*this);
}

}  // namespace engine
