// A list of calls fired together: a button's on-click, a character's death event. Scene builders
// bind listed methods by name (checked at once: an unknown name or a wrong argument throws a
// BindingError naming the class and the method); code may add plain callbacks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class Event {
 public:
  struct Binding {
    Ref<Component> target;
    const MethodEntry* method = nullptr;  // null for a plain callback
    MethodArg arg;
    std::function<void()> callback;
  };

  void bind(Component& target, std::string_view method, MethodArg arg = {});
  void add(std::function<void()> callback);
  void clear() { bindings_.clear(); }
  // Calls every binding in order; bindings whose target is gone are skipped.
  void invoke() const;

  const std::vector<Binding>& bindings() const { return bindings_; }
  bool empty() const { return bindings_.empty(); }

 private:
  std::vector<Binding> bindings_;
};

}  // namespace engine
