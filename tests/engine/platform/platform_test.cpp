// The platform layer: addresses reach the opener as one untouched argument and never pass through
// a shell; record-only mode starts nothing; the busy indicator lasts until the next scene loads.
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/application.h"
#include "engine/platform/platform_system.h"
#include "engine/platform/process_launcher.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

// Binary mode keeps the bytes as written. A file that cannot be opened yields an empty string
// instead of an exception, so a missing output shows up as a failed comparison.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Platform is used through static calls, so its settings and recorded addresses would carry over
// between tests. TearDown waits for launched processes first, then resets.
struct PlatformTest : ::testing::Test {
  void SetUp() override { Platform::reset(); }
  void TearDown() override {
    ProcessLauncher::waitAll();
    Platform::reset();
  }
};

TEST_F(PlatformTest, OpenUrlPassesTheAddressAsOneUnchangedArgumentWithoutAShell) {
  support::TempDir dir("platform");
  const auto out = dir / "argv.txt";
  const auto marker = dir / "pwned";
  // Stands in for the opener: writes its argument count, then each argument between brackets.
  const auto opener = dir / "fake-opener";
  {
    // The inner scope closes the stream before the script runs: that flushes the text, and Linux
    // refuses to execute a file still open for writing.
    std::ofstream s(opener);
    s << "#!/bin/sh\n"
      << "printf '%s\\n' \"$#\" > '" << out.string() << "'\n"
      << "for a in \"$@\"; do printf '[%s]' \"$a\" >> '" << out.string() << "'; done\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

  // Spaces, quotes, a semicolon, $( ) and backticks all mean something to a shell. If one parsed
  // this address, it would split it or run a touch, which creates the marker file.
  const std::string url = "https://example.test/a b?q=\"x\"&r='y'; touch " + marker.string() +
                          " $(touch " + marker.string() + ") `touch " + marker.string() + "`";
  Platform::setUrlProgram(opener.string());
  ASSERT_TRUE(Platform::openUrl(url));
  // The opener is a separate process, so its output is complete only after this wait.
  ProcessLauncher::waitAll();

  // The count comes first, then the bracketed arguments without a newline. An address split at its
  // space would start with 2 or more and show several bracket pairs.
  EXPECT_EQ(readFile(out), "1\n[" + url + "]");
  EXPECT_FALSE(std::filesystem::exists(marker));
  ASSERT_EQ(Platform::openedUrls().size(), 1u);
  EXPECT_EQ(Platform::openedUrls()[0], url);
}

TEST_F(PlatformTest, RecordOnlyStartsNothing) {
  // This path cannot be launched, so the true result below shows that record-only mode does not
  // need a working opener.
  Platform::setUrlProgram("/nonexistent/opener");
  Platform::setRecordOnly(true);
  EXPECT_TRUE(Platform::openUrl("https://example.test/?id=1"));
  EXPECT_EQ(ProcessLauncher::running(), 0u);
  EXPECT_EQ(Platform::openedUrls(), std::vector<std::string>{"https://example.test/?id=1"});
}

TEST_F(PlatformTest, UnsafeOrEmptyAddressesAndAMissingOpenerAreRefused) {
  LogCapture log;
  Platform::setRecordOnly(true);
  // The explicit length 3 keeps the embedded null; built from the bare literal, the string would
  // end after "a". Each refusal logs one line, hence the three expected below.
  for (const std::string& bad : {std::string(), std::string("--help"), std::string("a\0b", 3)}) {
    EXPECT_FALSE(Platform::openUrl(bad)) << bad;
  }
  EXPECT_TRUE(Platform::openedUrls().empty());
  EXPECT_EQ(log.lines().size(), 3u);

  // Recording has to be off here, or the missing program would never be tried.
  Platform::setRecordOnly(false);
  Platform::setUrlProgram("velmora-no-such-opener");
  EXPECT_FALSE(Platform::openUrl("https://example.test/"));
  EXPECT_EQ(log.lines().back().level, LogLevel::Error);
  EXPECT_EQ(ProcessLauncher::running(), 0u);
}

TEST_F(PlatformTest, ScreenSleepSettingReachesItsListener) {
  std::vector<SleepTimeout> seen;
  Platform::setScreenSleepListener([&](SleepTimeout t) { seen.push_back(t); });
  EXPECT_EQ(Platform::screenSleepTimeout(), SleepTimeout::SystemSetting);
  Platform::setScreenSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Platform::screenSleepTimeout(), SleepTimeout::NeverSleep);
  // Exactly one entry: registering the listener did not report the current value, only the change
  // did.
  EXPECT_EQ(seen, std::vector<SleepTimeout>{SleepTimeout::NeverSleep});
}

struct PlatformWorldTest : PlatformTest {
  testing_support::TestWorld world;
  // This replaces the base SetUp, while the inherited TearDown still runs, with world alive until
  // after it. Loading "first" at once gives the later async load a scene to leave.
  void SetUp() override {
    installPlatform(world.engine());
    SceneManager::registerScene("first", [] { GameObject::create("a"); });
    SceneManager::registerScene("next", [] { GameObject::create("b"); });
    SceneManager::loadNow("first");
  }
};

TEST_F(PlatformWorldTest, HeadlessEnginesOnlyRecordAddresses) {
  EXPECT_TRUE(Platform::recordOnly());
}

TEST_F(PlatformWorldTest, BusyIndicatorLastsUntilTheNextSceneHasLoaded) {
  Platform::startActivityIndicator();
  EXPECT_FALSE(Platform::activityIndicatorVisible()) << "no style set: nothing to show";

  Platform::setActivityIndicatorStyle(ActivityIndicatorStyle::Large);
  // Started again because the first call came before a style was set and showed nothing.
  Platform::startActivityIndicator();
  EXPECT_TRUE(Platform::activityIndicatorVisible());
  EXPECT_EQ(Platform::activityIndicatorStyle(), ActivityIndicatorStyle::Large);

  auto op = SceneManager::loadAsync("next");
  world.frames(3);
  // Fatal on purpose: had the load already finished, the "still loading" check would prove
  // nothing.
  ASSERT_FALSE(op->isDone());
  EXPECT_TRUE(Platform::activityIndicatorVisible()) << "still loading";
  // The extra 0.1 s carries the world past the configured load time. Nothing here stops the
  // indicator, so the finished load must have hidden it.
  world.seconds(world.engine().config().asyncLoadSeconds + 0.1);
  EXPECT_EQ(SceneManager::activeSceneName(), "next");
  EXPECT_FALSE(Platform::activityIndicatorVisible());
}

TEST_F(PlatformWorldTest, QuitAsksTheEngineToStop) {
  EXPECT_FALSE(Application::isQuitting());
  Application::quit();
  EXPECT_TRUE(Application::isQuitting());
  EXPECT_TRUE(world.engine().quitRequested());
}

}  // namespace
