/*
 * Classifies the argument of a by-name call, checks it against the type a method declares, and
 * stores and searches the list of callable methods.
 */
#include "engine/core/method_table.h"

#include <cassert>

namespace engine {

std::string_view toString(ArgType t) {
  switch (t) {
    case ArgType::None:
      return "no argument";
    case ArgType::Int:
      return "int";
    case ArgType::Float:
      return "float";
    case ArgType::String:
      return "string";
  }
  return "?";
}

ArgType argTypeOf(const MethodArg& arg) {
  if (std::holds_alternative<int>(arg)) return ArgType::Int;
  if (std::holds_alternative<float>(arg)) return ArgType::Float;
  if (std::holds_alternative<std::string>(arg)) return ArgType::String;
  return ArgType::None;
}

std::string describe(const MethodArg& arg) {
  if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&arg)) return std::to_string(*f);
  if (auto* s = std::get_if<std::string>(&arg)) return '"' + *s + '"';
  return "";
}

bool MethodEntry::accepts(const MethodArg& arg) const {
  const ArgType given = argTypeOf(arg);
  if (given == argType) return true;
  // Int to float is the one mismatch convertArg can convert; for other pairs its std::get would
  // throw.
  return argType == ArgType::Float && given == ArgType::Int;
}

// The pointer refers into entries_, so adding another entry may invalidate it.
const MethodEntry* MethodTableBase::find(std::string_view name) const {
  for (const MethodEntry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

void MethodTableBase::addEntry(MethodEntry e) {
  // Entries copied by inherit pass through here too, so relisting a base class's method trips
  // this.
  assert(find(e.name) == nullptr && "a method is listed twice in a class's methods()");
  entries_.push_back(std::move(e));
}

}  // namespace engine
