// TempDir: a fresh folder under /tmp for one test, removed with everything in it at the end.
#pragma once

#include <filesystem>
#include <string_view>

namespace support {

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "velmora");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& rel) const { return path_ / rel; }

 private:
  std::filesystem::path path_;
};

}  // namespace support
