// The program itself in a window: a short run exits 0. In the sanitized build this covers the
// leak check at exit, which a system library's process-lifetime buffer used to fail (the
// program carries its own narrow suppression, as the test binaries do).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(ProgramWindow, AShortRunInAWindowExitsZero) {
  support::TempDir data("program-window");
  const std::string command = std::string("'") + VELMORA_BINARY +
                              "' --frames 30 --log-level error" + " --data-dir '" +
                              data.path().string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << command;
}

}  // namespace
