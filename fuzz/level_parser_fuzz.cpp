// libFuzzer target for the level parser: any bytes must give a level or positioned errors, never
// a crash. Built only with clang (see CMakeLists.txt); seed it with content/levels/*.level:
//   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ && cmake --build build-fuzz \
//     --target level_parser_fuzz
//   build-fuzz/level_parser_fuzz -max_total_time=60 content/levels
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "content/level_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<content::ContentError> errors;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto level = content::parseLevel(text, "fuzz.level", errors);
  // A level comes back exactly when there is no error, and every error has a place.
  if (bool(level) == !errors.empty()) std::abort();
  for (const content::ContentError& e : errors) {
    if (e.line < 1 || e.column < 1 || e.message.empty()) std::abort();
  }
  if (level && (!level->spawn || int(level->rows.size()) != level->height)) std::abort();
  return 0;
}
