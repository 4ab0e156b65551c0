/*
 * Fans each message out to the live captures, standard error and the log file. All three hang off
 * one LogState, shared by the static Log calls and by LogCapture, whose objects register
 * themselves while they live so that write can append to their lines directly. The echo level
 * filters standard error alone.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {

struct LogState {
  LogLevel echo = LogLevel::Info;
  std::unique_ptr<std::ofstream> file;
  std::vector<LogCapture*> captures;
};

LogState& state() {
  static LogState s;
  return s;
}

}  // namespace

std::string_view toString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
    case LogLevel::Off:
      return "off";
  }
  return "?";
}

// Matches the exact lowercase names from toString, so "Info" fails and leaves out untouched.
bool parseLogLevel(std::string_view text, LogLevel& out) {
  for (LogLevel l :
       {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Off}) {
    if (text == toString(l)) {
      out = l;
      return true;
    }
  }
  return false;
}

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
  // The second test matters for a line written at level Off, which would otherwise pass when echo
  // is Off too (4 >= 4).
  if (level >= s.echo && s.echo != LogLevel::Off) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(toString(level).size()),
                 toString(level).data(), static_cast<int>(text.size()), text.data());
  }
  if (s.file && *s.file) {
    *s.file << '[' << toString(level) << "] " << text << '\n';
    // Flushed per line, so lines already written are not lost in the stream's buffer if the
    // program crashes.
    s.file->flush();
  }
}

void Log::setEchoLevel(LogLevel level) {
  state().echo = level;
}
LogLevel Log::echoLevel() {
  return state().echo;
}

void Log::setFile(const std::filesystem::path& path) {
  LogState& s = state();
  // The old file closes first, so the warning below cannot land in it and a failed open leaves no
  // file set.
  s.file.reset();
  if (path.empty()) return;
  auto f = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*f) {
    Log::warning("LOG: [" + path.string() +
                 "] cannot be opened for writing; logging to stderr only");
    return;
  }
  s.file = std::move(f);
}

LogCapture::LogCapture() {
  state().captures.push_back(this);
}

// The captures list holds raw pointers; left in, this one would make the next write touch a dead
// object.
LogCapture::~LogCapture() {
  auto& c = state().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

std::vector<std::string> LogCapture::texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

int LogCapture::count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::indexOf(std::string_view text, std::size_t from) const {
  for (std::size_t i = from; i < lines_.size(); ++i)
    if (lines_[i].text == text) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
