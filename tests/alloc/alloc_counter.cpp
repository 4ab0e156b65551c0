// Replacement global operator new/delete that count allocations per thread and forward to
// malloc/free. Linked into alloc_tests only (through alloc_counter_test.cpp, see there).
#include "tests/alloc/alloc_counter.h"

#include <cstdlib>
#include <new>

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

}  // namespace alloc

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
