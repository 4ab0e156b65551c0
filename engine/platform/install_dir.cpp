/*
 * Derives the data folder from the program's path by going up two levels: /opt/bin/game gives
 * /opt/share/velmora.
 */
#include "engine/platform/install_dir.h"

#include <system_error>

namespace engine {

std::filesystem::path installedDataDir(const std::filesystem::path& program) {
  if (program.empty()) return {};
  std::error_code ec;
  const std::filesystem::path dir = program.parent_path().parent_path() / "share" / "velmora";
  // With an error_code, a missing or unreadable folder counts as false instead of throwing.
  return std::filesystem::is_directory(dir, ec) ? dir : std::filesystem::path{};
}

std::filesystem::path installedDataDir() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : installedDataDir(program);
}

}  // namespace engine
