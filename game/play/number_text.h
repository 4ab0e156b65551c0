// Numbers on text displays: plain decimal digits, a leading minus sign for a negative value, no
// grouping. Formatted on the stack, so displays refreshed every frame allocate nothing.
#pragma once

#include <charconv>
#include <string_view>

#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace game {

inline void showNumber(engine::Text* text, int value) {
  if (!text) return;
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  text->setText(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

inline void showNumber(const engine::Ref<engine::Text>& text, int value) {
  showNumber(text.get(), value);
}

}  // namespace game
