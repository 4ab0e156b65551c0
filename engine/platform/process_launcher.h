// Starts helper programs of the desktop (the address opener) without a shell: the program is
// looked up on PATH and every argument reaches it as one argv entry, unchanged. Children are not
// waited for; the platform system reaps the finished ones at the end of each frame.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace engine {

class ProcessLauncher {
 public:
  // Starts `program` with `args` (argv[0] is the program's name). Returns the child's pid, or
  // nothing (with an error line) when it could not be started. Main thread only.
  static std::optional<pid_t> spawn(const std::string& program,
                                    const std::vector<std::string>& args);
  // Collects children that have ended, without blocking.
  static void reapFinished();
  // Blocks until every child started here has ended (tests, shutdown of a test run).
  static void waitAll();
  // Children started here that have not been reaped yet.
  static std::size_t running();
};

}  // namespace engine
