// A process killed at any moment of its flush loop leaves the last completed flush readable: the
// reopened store holds one whole generation of keys, never a mix of two, and never one older
// than the last flush that completed. `make soak` runs it for 1,000 kills.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "tests/support/crash_loop.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::PreferenceStore;

constexpr int kIntKeys = 20;
constexpr int kStringKeys = 4;  // long values, so one generation spans several pages

std::string intKey(int i) {
  return "k" + std::to_string(i);
}
std::string stringKey(int i) {
  return "s" + std::to_string(i);
}
std::string stringValue(int gen, int i) {
  return std::string(1500, static_cast<char>('a' + (gen + i) % 26)) + std::to_string(gen);
}

// The child: continues from the stored generation and rewrites every key with the next one,
// one flush per generation, reporting each completed flush, until it is killed.
[[noreturn]] void flushLoop(const std::filesystem::path& dir, support::CrashReporter& reporter) {
  engine::Log::setEchoLevel(engine::LogLevel::Off);
  auto store = PreferenceStore::open(dir);
  for (int gen = store->getInt(intKey(0)) + 1;; ++gen) {
    for (int i = 0; i < kIntKeys; ++i) store->setInt(intKey(i), gen);
    for (int i = 0; i < kStringKeys; ++i) store->setString(stringKey(i), stringValue(gen, i));
    store->setFloat("gen", static_cast<float>(gen));
    if (!store->flush()) _exit(3);
    reporter.report(gen);
  }
}

TEST(PreferenceStoreCrash, AKilledFlushLoopAlwaysLeavesOneWholeGeneration) {
  support::TempDir tmp("store-crash");
  const auto dir = tmp / "data";
  support::CrashLoopOptions options;
  options.kills = 30;
  options.budget = std::chrono::seconds(20);
  int lastGen = 0;
  const support::CrashLoopResult result = support::runCrashLoop(
      options, [&](support::CrashReporter& r) { flushLoop(dir, r); },
      [&](int, int reported) -> std::string {
        engine::LogCapture log;
        auto store = PreferenceStore::open(dir);
        if (!log.lines().empty()) return "reopening logged: " + log.lines().front().text;
        const int gen = store->getInt(intKey(0));
        const std::string at = "generation " + std::to_string(gen) + ": ";
        for (int i = 0; i < kIntKeys; ++i)
          if (store->getInt(intKey(i)) != gen) return at + intKey(i) + " is of another";
        for (int i = 0; i < kStringKeys; ++i)
          if (store->getString(stringKey(i)) != stringValue(gen, i))
            return at + stringKey(i) + " is of another";
        if (store->getFloat("gen") != static_cast<float>(gen)) return at + "gen is of another";
        // The child reports a flush once it returned: the file holds that one or the next.
        if (gen < reported || gen > reported + 1)
          return at + "the last completed flush was " + std::to_string(reported);
        if (gen <= lastGen) return at + "no progress since the last round";
        lastGen = gen;
        return {};
      });
  SCOPED_TRACE("seed " + std::to_string(result.seed));
  EXPECT_EQ(result.failure, "");
  EXPECT_GE(result.rounds, 10);
}

}  // namespace
