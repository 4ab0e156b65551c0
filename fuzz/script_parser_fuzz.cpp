// libFuzzer target for the automation script parser: any bytes give a script or one error with
// its line, never a crash or a hang; commands come in line order with their line numbers.
// `make fuzz` builds and runs it with the seed corpus in fuzz/corpus/script_parser.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int lines = int(std::count(text.begin(), text.end(), '\n')) + 1;
  app::ScriptError error;
  const auto script = app::parseScript(text, "fuzz.vms", error);
  if (!script) {
    if (error.line < 0 || error.line > lines || error.message.empty()) std::abort();
    return 0;
  }
  int previous = 0;
  for (const app::Command& c : script->commands) {
    if (c.line <= previous || c.line > lines || c.name.empty()) std::abort();
    if (c.quoted.size() != c.args.size()) std::abort();
    previous = c.line;
  }
  return 0;
}
