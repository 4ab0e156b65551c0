// Where an installed game keeps its read-only data: PREFIX/share/velmora beside the program in
// PREFIX/bin, found from the program's own place (not a path fixed when it was built), so the
// prefix can be moved and the source tree removed. The levels and the font are looked up there.
#pragma once

#include <filesystem>

namespace engine {

// The data folder of the program at `program`, or empty when there is none beside it.
std::filesystem::path installedDataDir(const std::filesystem::path& program);
// The same for the running program (empty where it cannot name itself, as in a browser).
std::filesystem::path installedDataDir();

}  // namespace engine
