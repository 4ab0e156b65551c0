// dynamic_cast<T*> of a component, answered from the component's own type once that type has been
// seen. A failed dynamic_cast walks the type's bases comparing their names, and finding a
// component by type fails on most of the components it meets, every frame. What the cast gives
// depends only on the component's most-derived type (its layout is fixed), so the answer, the
// offset to the T inside it or none, is kept per type, per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

// C is Component; a parameter of the template, so this header needs it only where it is used.
template <class T, class C>
T* componentCast(C* c) {
  if (!c) return nullptr;
  struct Known {
    const std::type_info* type;
    std::ptrdiff_t offset;
  };
  constexpr std::size_t kKept = 24;  // types past these are cast each time
  constexpr std::ptrdiff_t kNone = PTRDIFF_MIN;
  thread_local Known known[kKept];
  thread_local std::size_t count = 0;
  const std::type_info* type = &typeid(*c);
  for (std::size_t i = 0; i < count; ++i)
    if (known[i].type == type)
      return known[i].offset == kNone
                 ? nullptr
                 : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + known[i].offset);
  T* t = dynamic_cast<T*>(c);
  if (count < kKept)
    known[count++] = {type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNone};
  return t;
}

}  // namespace engine
