// The program as a newcomer meets it: --version, --help with the exit statuses and the scene
// names, a wrong --start-scene, and the README's own examples run exactly as written.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/scenes.h"
#include "tests/support/temp_dir.h"

namespace {

struct Outcome {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// Runs a shell command line with the data folder in `dataDir` (through the environment, so the
// command stays as written).
Outcome run(const std::string& command, const std::filesystem::path& dataDir) {
  const std::string line =
      "VELMORA_DATA_DIR='" + dataDir.string() + "' VELMORA_TEST=1 " + command + " 2>&1";
  Outcome r;
  FILE* pipe = popen(line.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  while (std::size_t n = std::fread(buf.data(), 1, buf.size(), pipe))
    r.output.append(buf.data(), n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string binary() {
  return VELMORA_BINARY;
}

TEST(CommandLine, VersionPrintsTheNameAndVersionAndExitsZero) {
  support::TempDir dir;
  const Outcome r = run(binary() + " --version", dir.path());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.rfind("Velmora Strike ", 0), 0u) << r.output;
  EXPECT_NE(r.output.find_first_of("0123456789"), std::string::npos) << r.output;
}

TEST(CommandLine, HelpListsTheExitStatusesAndEverySceneName) {
  support::TempDir dir;
  const Outcome r = run(binary() + " --help", dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.output.find("Exit status"), std::string::npos) << r.output;
  for (const char* status : {"  0  ", "  1  ", "  2  ", "  3  "})
    EXPECT_NE(r.output.find(status), std::string::npos) << status;
  for (const std::string& scene : content::sceneNames())
    EXPECT_NE(r.output.find(scene), std::string::npos) << scene;
  EXPECT_NE(r.output.find("--version"), std::string::npos);
}

TEST(CommandLine, AWrongStartSceneListsTheValidNames) {
  support::TempDir dir;
  const Outcome r = run(binary() + " --headless --frames 1 --start-scene Nowhere", dir.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find("\"Nowhere\""), std::string::npos) << r.output;
  for (const std::string& scene : content::sceneNames())
    EXPECT_NE(r.output.find(scene), std::string::npos) << scene << " in " << r.output;
}

// By default the terminal gets the program's own lines and warnings, not the info chatter; with
// --log-level info it gets that too, in the order it was written even through a pipe (the demo's
// lines are not held back until the end).
TEST(CommandLine, TheTerminalGetsTheProgramsOwnLinesInOrder) {
  support::TempDir dir;
  const Outcome quiet = run(binary() + " --headless --demo", dir.path());
  EXPECT_EQ(quiet.status, 0) << quiet.output;
  EXPECT_NE(quiet.output.find("demo: scene MainMenu"), std::string::npos) << quiet.output;
  EXPECT_EQ(quiet.output.find("[info]"), std::string::npos) << quiet.output;

  const Outcome chatty = run(binary() + " --headless --demo --log-level info", dir.path());
  EXPECT_EQ(chatty.status, 0);
  const std::size_t menu = chatty.output.find("demo: scene MainMenu");
  const std::size_t play = chatty.output.find("demo: scene GamePlay");
  ASSERT_NE(menu, std::string::npos);
  ASSERT_NE(play, std::string::npos);
  const std::size_t between = chatty.output.find("[info]", menu);
  EXPECT_LT(between, play) << "the log's lines between the scenes come between them";
}

// `cmake --install` puts the game, its levels and its font under a prefix; the installed game
// finds its levels from its own place, so it still runs after the prefix is moved, and it reads
// its own copy (not the source tree's).
TEST(Install, AnInstalledAndMovedGamePassesTheContentCheck) {
  namespace fs = std::filesystem;
  support::TempDir dir;
  const fs::path build = fs::path(VELMORA_BINARY).parent_path();
  const fs::path first = dir.path() / "first", moved = dir.path() / "moved";
  const Outcome install =
      run("cmake --install '" + build.string() + "' --prefix '" + first.string() + "' >/dev/null",
          dir.path() / "data");
  ASSERT_EQ(install.status, 0) << install.output;
  fs::rename(first, moved);
  EXPECT_TRUE(fs::exists(moved / "bin" / "velmora"));
  EXPECT_TRUE(fs::exists(moved / "share" / "velmora" / "levels" / "01.level"));
  EXPECT_TRUE(fs::exists(moved / "share" / "velmora" / "fonts" / "DejaVuSans.ttf"));

  const std::string game = (moved / "bin" / "velmora").string();
  const Outcome check = run("'" + game + "' --check-content", dir.path() / "data");
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("40 levels OK"), std::string::npos) << check.output;
  fs::remove(moved / "share" / "velmora" / "levels" / "40.level");
  const Outcome own = run("'" + game + "' --check-content", dir.path() / "data");
  EXPECT_NE(own.output.find("39 levels OK"), std::string::npos) << own.output;
  const Outcome plays = run("'" + game + "' --headless --frames 30", dir.path() / "data");
  EXPECT_EQ(plays.status, 0) << plays.output;
}

// The fenced blocks of the README of one language under one heading.
std::vector<std::string> readmeBlocks(const std::string& heading, const std::string& language) {
  std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/README.md");
  std::vector<std::string> blocks;
  std::string line, section;
  bool inBlock = false, wanted = false;
  while (std::getline(in, line)) {
    if (!inBlock && line.rfind("## ", 0) == 0) section = line.substr(3);
    if (line.rfind("```", 0) == 0) {
      if (!inBlock) {
        inBlock = true;
        wanted = section == heading && line == "```" + language;
        if (wanted) blocks.emplace_back();
      } else {
        inBlock = false;
      }
      continue;
    }
    if (inBlock && wanted) blocks.back() += line + "\n";
  }
  return blocks;
}

TEST(Readme, TheAutomationExampleExitsZeroAsWritten) {
  const std::vector<std::string> blocks = readmeBlocks("Automation", "text");
  ASSERT_EQ(blocks.size(), 1u);
  support::TempDir dir;
  const std::filesystem::path script = dir.path() / "example.vms";
  std::ofstream(script) << blocks[0];
  const Outcome r = run(binary() + " --headless --script " + script.string(), dir.path() / "data");
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(Readme, TheHeadlessExamplesRunAsWritten) {
  const std::vector<std::string> blocks = readmeBlocks("Headless use", "sh");
  ASSERT_EQ(blocks.size(), 1u);
  std::istringstream lines(blocks[0]);
  std::string line;
  int ran = 0;
  while (std::getline(lines, line)) {
    const std::string prefix = "build/velmora";
    if (line.rfind(prefix, 0) != 0) continue;
    const std::string command = line.substr(0, line.find('#'));
    SCOPED_TRACE(command);
    support::TempDir dir;
    const Outcome r = run(binary() + command.substr(prefix.size()), dir.path());
    EXPECT_EQ(r.status, 0) << r.output;
    ++ran;
  }
  EXPECT_GE(ran, 4);
}

}  // namespace
