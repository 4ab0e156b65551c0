// The allocation counter itself (compiled into alloc_tests by the build).

#include <gtest/gtest.h>

#include "tests/alloc/alloc_counter.h"

#include <cstdlib>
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

// Outside the unnamed namespace, so its name is in the symbol table the call stacks are named from.
namespace alloc_test {
void* volatile gKept = nullptr;
[[gnu::noinline]] void allocateInCode();
void allocateInCode() {
  gKept = std::malloc(24);
  std::free(gKept);
}
}  // namespace alloc_test

namespace {

// The process-wide count sees every malloc-family call on every thread, C and C++ alike, and
// names the caller of the first ones.
TEST(ProcessAllocations, CountsMallocCallocReallocAndNewOnEveryThreadAndSaysWhere) {
  if (!alloc::countsMalloc()) GTEST_SKIP() << "the sanitizer's runtime owns malloc";
  std::thread other;
  {
    alloc::ProcessAllocations all;
    EXPECT_EQ(all.count(), 0u);
    alloc_test::allocateInCode();
    void* c = std::calloc(4, 8);
    gSink = c;
    void* r = std::realloc(c, 128);
    gSink = r;
    std::free(r);
    void* a = nullptr;
    ASSERT_EQ(posix_memalign(&a, 64, 256), 0);
    std::free(a);
    EXPECT_EQ(all.count(), 4u);
    other = std::thread([] {
      gSink = std::malloc(32);
      std::free(gSink);
    });
    other.join();
    EXPECT_GE(all.count(), 5u);  // the thread's own start may allocate too
    EXPECT_NE(all.where().find("allocateInCode"), std::string::npos) << all.where();
  }
  alloc::ProcessAllocations after;
  auto* one = new int(1);
  gSink = one;
  delete one;
  EXPECT_EQ(after.count(), 1u);
}

}  // namespace
