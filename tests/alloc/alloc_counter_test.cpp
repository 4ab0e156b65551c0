// The allocation counter itself (compiled into alloc_tests by the build).

#include <gtest/gtest.h>

#include "tests/alloc/alloc_counter.h"

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Keeps the optimiser from dropping an allocation whose result is never read.
void* volatile gSink = nullptr;

TEST(AllocationCounter, CountsEveryFormOfNewOnThisThreadOnly) {
  alloc::AllocationScope scope;
  EXPECT_EQ(scope.count(), 0u);

  auto* one = new int(1);
  gSink = one;
  delete one;
  EXPECT_EQ(scope.count(), 1u);

  auto* many = new int[16];
  gSink = many;
  delete[] many;
  struct alignas(64) Wide {
    char bytes[64];
  };
  auto* wide = new Wide;
  gSink = wide;
  delete wide;
  EXPECT_EQ(scope.count(), 3u);

  std::vector<std::string> grown;
  for (int i = 0; i < 4; ++i) grown.emplace_back(100, 'x');  // 4 strings + vector growth
  EXPECT_GE(scope.count(), 3u + 4u + 1u);

  const std::uint64_t before = scope.count();
  std::thread other([] {
    auto p = std::make_unique<std::string>(200, 'y');
    gSink = p.get();
  });
  other.join();
  // std::thread allocates its state on this thread; the other thread's string is not ours.
  EXPECT_LE(scope.count() - before, 1u);
}

TEST(AllocationCounter, ScopesNestAndCountOnlyTheirOwnSpan) {
  alloc::AllocationScope outer;
  gSink = new int(1);
  delete static_cast<int*>(gSink);
  alloc::AllocationScope inner;
  EXPECT_EQ(inner.count(), 0u);
  gSink = new int(2);
  delete static_cast<int*>(gSink);
  EXPECT_EQ(inner.count(), 1u);
  EXPECT_EQ(outer.count(), 2u);
}

}  // namespace
