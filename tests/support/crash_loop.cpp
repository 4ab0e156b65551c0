#include "tests/support/crash_loop.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

namespace support {

void CrashReporter::report(int generation) {
  if (write(fd_, &generation, sizeof generation) != sizeof generation) _exit(4);
}

namespace {

// The last whole generation in the pipe (the child may die in the middle of nothing else: a
// write of 4 bytes to a pipe is atomic).
int lastReport(int fd, int previous) {
  int value = previous;
  int buffer[256];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    const auto whole = static_cast<std::size_t>(n) / sizeof(int);
    if (whole > 0) value = buffer[whole - 1];
  }
  return value;
}

}  // namespace

CrashLoopResult runCrashLoop(const CrashLoopOptions& options,
                             const std::function<void(CrashReporter&)>& child,
                             const std::function<std::string(int, int)>& check) {
  CrashLoopResult result;
  int kills = options.kills;
  bool soak = false;
  if (const char* env = std::getenv("VELMORA_SOAK_KILLS"); env && *env) {
    kills = std::atoi(env);
    soak = true;
  }
  result.seed = std::random_device{}();
  std::mt19937 rng(result.seed);
  std::uniform_int_distribution<int> killAfter(options.minKillMicros, options.maxKillMicros);
  const auto deadline = std::chrono::steady_clock::now() + options.budget;
  for (; result.rounds < kills; ++result.rounds) {
    if (!soak && std::chrono::steady_clock::now() > deadline) break;
    int fds[2];
    if (pipe(fds) != 0) {
      result.failure = std::string("pipe: ") + std::strerror(errno);
      return result;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      result.failure = std::string("fork: ") + std::strerror(errno);
      return result;
    }
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
      close(fds[0]);
      CrashReporter reporter(fds[1]);
      child(reporter);
      _exit(5);  // the child must be killed, never return
    }
    close(fds[1]);
    // One whole save first, then a kill at a random moment of what follows. The wait is
    // bounded, so a child that never gets going fails instead of hanging.
    pollfd ready{fds[0], POLLIN, 0};
    const int timeoutMs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(options.firstReport).count());
    if (poll(&ready, 1, timeoutMs) != 1) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      close(fds[0]);
      result.failure = "the child completed no save in time";
      return result;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(killAfter(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    const int reported = lastReport(fds[0], -1);
    close(fds[0]);
    if (!WIFSIGNALED(status)) {
      result.failure = "the child stopped by itself, status " + std::to_string(status);
      return result;
    }
    if (reported < 0) {
      result.failure = "no whole report from the child";
      return result;
    }
    result.failure = check(result.rounds, reported);
    if (!result.failure.empty()) {
      result.failure = "round " + std::to_string(result.rounds) + ": " + result.failure;
      return result;
    }
  }
  return result;
}

}  // namespace support
