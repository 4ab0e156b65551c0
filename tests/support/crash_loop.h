// CrashLoop: kills a child process with SIGKILL at random moments, again and again, and checks
// what it left behind. The child (forked, so it shares nothing the parent builds afterwards)
// reports every completed save with report(generation) once the save is on disk; the parent waits
// for the first report, kills the child a random time later, and hands the last generation the
// child reported to `check`, which reopens the data and compares.
//
// The number of kills is the caller's, or VELMORA_SOAK_KILLS when set (`make soak` sets 1,000).
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace support {

class CrashReporter {
 public:
  explicit CrashReporter(int fd) : fd_(fd) {}
  // Tells the parent that `generation` is completely saved. Exits the child if the pipe broke.
  void report(int generation);

 private:
  int fd_;
};

struct CrashLoopOptions {
  int kills = 10;                        // rounds, unless VELMORA_SOAK_KILLS says otherwise
  std::chrono::seconds budget{60};       // stop early after this long (not with VELMORA_SOAK_KILLS)
  int minKillMicros = 500;               // the kill comes this long after the first report...
  int maxKillMicros = 25000;             // ...or up to this long
  std::chrono::seconds firstReport{60};  // a child that reports nothing this long fails
};

struct CrashLoopResult {
  int rounds = 0;
  unsigned seed = 0;
  std::string failure;  // empty when every round passed
};

// `child` runs in the child process and must never return (it saves and reports until killed).
// `check(round, lastReported)` runs in the parent after each kill; it returns an empty string
// when the data is sound, else what is wrong, which ends the loop.
CrashLoopResult runCrashLoop(const CrashLoopOptions& options,
                             const std::function<void(CrashReporter&)>& child,
                             const std::function<std::string(int round, int lastReported)>& check);

}  // namespace support
