// The methods of a component class that may be called by name: button handlers bound in scene
// builders, timed calls (invoke, invokeRepeating), sendMessage and routines started by name.
// Each class lists them once in `static void methods(MethodTable<T>&)`; binding a name the class
// does not list is an error when the scene is built, never a silent no-op.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;

// The argument a by-name call carries: none, an int (an index, an amount), a float or a text.
using MethodArg = std::variant<std::monostate, int, float, std::string>;

enum class ArgType { None, Int, Float, String };
std::string_view toString(ArgType t);
ArgType argTypeOf(const MethodArg& arg);
std::string describe(const MethodArg& arg);

// Raised while building a scene for a binding that cannot work; names the class and the method.
class BindingError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct MethodEntry {
  std::string name;
  ArgType argType = ArgType::None;
  bool isRoutine = false;
  std::function<void(Component&, const MethodArg&)> call;        // plain methods
  std::function<Routine(Component&, const MethodArg&)> routine;  // routine methods
  // Whether `arg` can be passed to this method (an int widens to a float parameter).
  bool accepts(const MethodArg& arg) const;
};

class MethodTableBase {
 public:
  explicit MethodTableBase(std::string_view className) : className_(className) {}
  std::string_view className() const { return className_; }
  const MethodEntry* find(std::string_view name) const;
  const std::vector<MethodEntry>& entries() const { return entries_; }

 protected:
  void addEntry(MethodEntry e);
  std::string_view className_;
  std::vector<MethodEntry> entries_;
};

namespace detail {
template <class P>
P convertArg(const MethodArg& a) {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, int>) {
    return std::get<int>(a);
  } else if constexpr (std::is_same_v<D, float>) {
    return std::holds_alternative<int>(a) ? static_cast<float>(std::get<int>(a))
                                          : std::get<float>(a);
  } else {
    static_assert(std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>,
                  "by-name methods take no argument, or one int, float or string");
    return std::get<std::string>(a);
  }
}
template <class P>
constexpr ArgType argTypeFor() {
  using D = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<D, int>)
    return ArgType::Int;
  else if constexpr (std::is_same_v<D, float>)
    return ArgType::Float;
  else
    return ArgType::String;
}
}  // namespace detail

template <class T>
class MethodTable : public MethodTableBase {
 public:
  explicit MethodTable(std::string_view className) : MethodTableBase(className) {}

  // A plain method of T (or of a base class of T) with no argument or one.
  template <class C, class... A>
  requires std::is_base_of_v<C, T> &&
      (sizeof...(A) <= 1) void add(std::string name, void (C::*m)(A...)) {
    MethodEntry e;
    e.name = std::move(name);
    if constexpr (sizeof...(A) == 1) e.argType = detail::argTypeFor<A...>();
    e.call = [m](Component& c, const MethodArg& arg) {
      T& self = static_cast<T&>(c);
      if constexpr (sizeof...(A) == 0) {
        (void)arg;
        (self.*m)();
      } else {
        (self.*m)(detail::convertArg<A...>(arg));
      }
    };
    addEntry(std::move(e));
  }

  // A routine method: calling it by name starts the routine on the component.
  template <class C, class... A>
  requires std::is_base_of_v<C, T> &&
      (sizeof...(A) <= 1) void add(std::string name, Routine (C::*m)(A...)) {
    MethodEntry e;
    e.name = std::move(name);
    e.isRoutine = true;
    if constexpr (sizeof...(A) == 1) e.argType = detail::argTypeFor<A...>();
    e.routine = [m](Component& c, const MethodArg& arg) -> Routine {
      T& self = static_cast<T&>(c);
      if constexpr (sizeof...(A) == 0) {
        (void)arg;
        return (self.*m)();
      } else {
        return (self.*m)(detail::convertArg<A...>(arg));
      }
    };
    addEntry(std::move(e));
  }

  // Takes over every method a base class lists (a kit component the game extends).
  template <class Base>
  requires std::is_base_of_v<Base, T>
  void inherit() {
    MethodTable<Base> base(className());
    Base::methods(base);
    for (const MethodEntry& e : base.entries()) addEntry(e);
  }
};

template <class T>
concept HasMethodList = requires(MethodTable<T>& t) {
  T::methods(t);
};

template <class T>
const MethodTableBase& methodTableFor() {
  static const MethodTable<T> table = [] {
    MethodTable<T> t(T::kTypeName);
    if constexpr (HasMethodList<T>) T::methods(t);
    return t;
  }();
  return table;
}

}  // namespace engine
