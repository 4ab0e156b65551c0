// The program itself in a window: a short run exits 0. In the sanitized build this covers the
// leak check at exit, which libdbus's process-lifetime buffer and the GL driver's allocations
// used to fail (the program now excuses them itself, as the test binaries do).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(ProgramWindow, AShortRunInAWindowExitsZero) {
  support::TempDir data("program-window");
  // No sound device on the test machines: the dummy driver, as the window fixture uses.
  const std::string command = std::string("SDL_AUDIODRIVER=dummy '") + VELMORA_BINARY +
                              "' --frames 30 --log-level error" + " --data-dir '" +
                              data.path().string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

}  // namespace
