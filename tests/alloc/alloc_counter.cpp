// Replacement global operator new/delete that count allocations per thread and forward to
// malloc/free, and replacement malloc-family functions that count every thread's calls and
// forward to the C library's own. Linked into alloc_tests only (see CMakeLists.txt).
#include "tests/alloc/alloc_counter.h"

#include <cerrno>
#include <cstdlib>
#include <new>

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <string>

// These functions are the allocator: new and delete are malloc and free here by design.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace alloc {
namespace {

// Per thread, so a helper thread of a library cannot spoil a count taken on the test's thread.
thread_local std::uint64_t tCount = 0;

void* allocate(std::size_t size) {
  ++tCount;
  return std::malloc(size ? size : 1);
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  ++tCount;
  void* p = nullptr;
  const std::size_t a = static_cast<std::size_t>(align) < sizeof(void*)
                            ? sizeof(void*)
                            : static_cast<std::size_t>(align);
  return posix_memalign(&p, a, size ? size : 1) == 0 ? p : nullptr;
}

}  // namespace

std::uint64_t count() {
  return tCount;
}

namespace {

constexpr int kKeptStacks = 6;
constexpr int kStackDepth = 28;
std::atomic<bool> gArmed{false};
std::atomic<std::uint64_t> gCalls{0};
std::atomic<int> gKept{0};
void* gStacks[kKeptStacks][kStackDepth];
int gDepths[kKeptStacks];
thread_local bool tInHook = false;  // backtrace() may allocate: those calls are not noted

}  // namespace

// Called by every replaced malloc-family function.
[[gnu::noinline]] void noteMalloc();
void noteMalloc() {
  if (!gArmed.load(std::memory_order_relaxed) || tInHook) return;
  tInHook = true;
  gCalls.fetch_add(1, std::memory_order_relaxed);
  const int slot = gKept.fetch_add(1, std::memory_order_relaxed);
  if (slot < kKeptStacks) gDepths[slot] = backtrace(gStacks[slot], kStackDepth);
  tInHook = false;
}

bool countsMalloc() {
#if defined(VELMORA_SANITIZED)
  return false;
#else
  return true;
#endif
}

ProcessAllocations::ProcessAllocations() {
  // The first backtrace() loads the unwinder, which allocates: done here, before counting.
  void* warm[4];
  backtrace(warm, 4);
  gCalls = 0;
  gKept = 0;
  gArmed = true;
}

ProcessAllocations::~ProcessAllocations() {
  gArmed = false;
}

std::uint64_t ProcessAllocations::count() const {
  return gCalls.load();
}

std::string ProcessAllocations::where() const {
  const bool was = gArmed.exchange(false);
  std::string out;
  const int kept = std::min(gKept.load(), kKeptStacks);
  for (int i = 0; i < kept; ++i) {
    out += "allocation " + std::to_string(i + 1) + ":\n";
    char** names = backtrace_symbols(gStacks[i], gDepths[i]);
    // Frame 0 is noteMalloc and frame 1 the replaced function: the caller comes after them.
    for (int f = 2; names && f < gDepths[i]; ++f) out += std::string("  ") + names[f] + "\n";
    std::free(names);
  }
  gArmed = was;
  return out;
}

}  // namespace alloc

#if !defined(VELMORA_SANITIZED)
// The C library's allocator under its own names, which the replacements below forward to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t n, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t align, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  alloc::noteMalloc();
  return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
  alloc::noteMalloc();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
  alloc::noteMalloc();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t align, std::size_t size) {
  alloc::noteMalloc();
  return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
  alloc::noteMalloc();
  return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
  alloc::noteMalloc();
  void* p = __libc_memalign(align, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) {
  __libc_free(p);
}
}
#endif

void* operator new(std::size_t size) {
  if (void* p = alloc::allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = alloc::allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return alloc::allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return alloc::allocate(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = alloc::allocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  if (void* p = alloc::allocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return alloc::allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  return alloc::allocateAligned(size, align);
}

void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}
