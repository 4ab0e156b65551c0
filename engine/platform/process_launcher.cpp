// posix_spawnp with an argument vector; the child gets the default signal mask so a program we
// start does not inherit signals this process happens to block.
#include "engine/platform/process_launcher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "engine/core/log.h"

extern char** environ;

namespace engine {

namespace {
std::vector<pid_t>& children() {
  static std::vector<pid_t> list;
  return list;
}
}  // namespace

std::optional<pid_t> ProcessLauncher::spawn(const std::string& program,
                                            const std::vector<std::string>& args) {
#if defined(__EMSCRIPTEN__)
  // A page starts no programs; the browser layer opens addresses itself (Platform::setUrlOpener).
  (void)args;
  Log::error("PLATFORM: [" + program + "] could not be started: no programs in the browser");
  return std::nullopt;
#else
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    Log::error("PLATFORM: [" + program + "] could not be started: " + std::strerror(rc));
    return std::nullopt;
  }
  children().push_back(pid);
  return pid;
#endif
}

void ProcessLauncher::reapFinished() {
  auto& list = children();
  std::erase_if(list, [](pid_t pid) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // r == pid: ended now; r < 0: not our child any more (someone else reaped it).
    return r == pid || r < 0;
  });
}

void ProcessLauncher::waitAll() {
  for (pid_t pid : children()) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  children().clear();
}

std::size_t ProcessLauncher::running() {
  return children().size();
}

}  // namespace engine
