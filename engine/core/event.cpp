/*
 * Stores calls and fires them in the order they were added. bind() resolves the name and checks
 * the argument once, so invoke() goes straight through the stored method entry. The target is held
 * as a Ref, which gives null once the component is gone.
 */
#include "engine/core/event.h"

namespace engine {

void Event::bind(Component& target, std::string_view method, MethodArg arg) {
  const MethodEntry* e = target.methodTable().find(method);
  if (!e) {
    throw BindingError("cannot bind " + std::string(target.typeName()) + "." + std::string(method) +
                       ": " + std::string(target.typeName()) + " has no method '" +
                       std::string(method) + "'");
  }
  if (!e->accepts(arg)) {
    throw BindingError("cannot bind " + std::string(target.typeName()) + "." + e->name +
                       ": it takes " + std::string(toString(e->argType)) + ", the binding gives " +
                       std::string(toString(argTypeOf(arg))));
  }
  bindings_.push_back({Ref<Component>(&target), e, std::move(arg), {}});
}

void Event::add(std::function<void()> callback) {
  bindings_.push_back({{}, nullptr, {}, std::move(callback)});
}

void Event::invoke() const {
  // Index loop over a stable size: a handler may add bindings (they fire next time).
  const std::size_t n = bindings_.size();
  // The second test covers a handler that clears the list: with n = 3 and clear() called by the
  // first, the loop ends at i = 1 instead of reading past the end.
  for (std::size_t i = 0; i < n && i < bindings_.size(); ++i) {
    const Binding& b = bindings_[i];
    if (b.method) {
      Component* c = b.target.get();
      if (!c) continue;
      if (b.method->isRoutine) {
        c->startRoutine(b.method->routine(*c, b.arg), b.method->name);
      } else {
        b.method->call(*c, b.arg);
      }
    } else if (b.callback) {
      auto cb = b.callback;  // the binding list may change while it runs
      cb();
    }
  }
}

}  // namespace engine
