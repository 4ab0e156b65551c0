// A process killed at any moment of its flush loop leaves the last completed flush readable: the
// reopened store holds one whole generation of keys, never a mix of two.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"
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
// one flush per generation, until it is killed. After each completed flush it writes one byte to
// `done`, so the parent can wait for progress instead of guessing how fast a loaded machine runs.
[[noreturn]] void flushLoop(const std::filesystem::path& dir, int done) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
  engine::Log::setEchoLevel(engine::LogLevel::Off);
  auto store = PreferenceStore::open(dir);
  for (int gen = store->getInt(intKey(0)) + 1;; ++gen) {
    for (int i = 0; i < kIntKeys; ++i) store->setInt(intKey(i), gen);
    for (int i = 0; i < kStringKeys; ++i) store->setString(stringKey(i), stringValue(gen, i));
    store->setFloat("gen", static_cast<float>(gen));
    if (!store->flush()) _exit(3);
    const char byte = 1;
    if (write(done, &byte, 1) != 1) _exit(4);
  }
}

TEST(PreferenceStoreCrash, AKilledFlushLoopAlwaysLeavesOneWholeGeneration) {
  support::TempDir tmp("store-crash");
  const auto dir = tmp / "data";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> killAfterUs(500, 25000);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int lastGen = 0;
  int rounds = 0;
  for (; rounds < 30 && std::chrono::steady_clock::now() < deadline; ++rounds) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      flushLoop(dir, pipeFds[1]);
    }
    close(pipeFds[1]);
    // One whole flush first, then a kill at a random moment of the flushes that follow. The wait
    // is bounded, so a child that never gets going fails the test instead of hanging it.
    pollfd ready{pipeFds[0], POLLIN, 0};
    const bool flushed = poll(&ready, 1, 30000) == 1;
    char byte = 0;
    if (!flushed || read(pipeFds[0], &byte, 1) != 1) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      close(pipeFds[0]);
      FAIL() << "the flush loop completed no flush within 30 s";
    }
    std::this_thread::sleep_for(std::chrono::microseconds(killAfterUs(rng)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    close(pipeFds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the flush loop stopped by itself, status " << status;

    engine::LogCapture log;
    auto store = PreferenceStore::open(dir);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front().text;
    const int gen = store->getInt(intKey(0));
    SCOPED_TRACE("round " + std::to_string(rounds) + ", generation " + std::to_string(gen));
    for (int i = 0; i < kIntKeys; ++i) ASSERT_EQ(store->getInt(intKey(i)), gen);
    for (int i = 0; i < kStringKeys; ++i)
      ASSERT_EQ(store->getString(stringKey(i)), stringValue(gen, i));
    ASSERT_EQ(store->getFloat("gen"), static_cast<float>(gen));
    ASSERT_GT(gen, lastGen) << "a completed flush was lost";
    lastGen = gen;
  }
  EXPECT_GE(rounds, 10);
}

}  // namespace
