// The engine's log: one line per message, to standard error and to a log file in the data folder.
// Tests capture lines exactly through LogCapture; the game's diagnostic texts are asserted
// verbatim.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : std::uint8_t { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

std::string_view toString(LogLevel level);
// Parses "debug", "info", "warning", "error" or "off"; false for anything else.
bool parseLogLevel(std::string_view text, LogLevel& out);

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void debug(std::string_view text) { write(LogLevel::Debug, text); }
  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Lines below this level are not echoed to standard error (captures and the file get all).
  static void setEchoLevel(LogLevel level);
  static LogLevel echoLevel();
  // Appends every line to this file from now on; an empty path closes it.
  static void setFile(const std::filesystem::path& path);
};

// Records every line written while it is alive. Captures nest; each sees every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  std::vector<std::string> texts() const;
  int count(std::string_view text) const;
  bool contains(std::string_view text) const { return count(text) > 0; }
  // Index of the first line equal to text at or after `from`, or -1.
  int indexOf(std::string_view text, std::size_t from = 0) const;
  void clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

}  // namespace engine
