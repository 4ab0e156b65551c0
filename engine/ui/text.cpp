#include "engine/ui/text.h"

namespace engine {

// Out of line: inlined at -O3, GCC 12 reports a false -Wrestrict inside std::string::assign.
void Text::setText(std::string_view text) {
  text_.assign(text.data(), text.size());
}

}  // namespace engine
