// Counts heap allocations made through the global operator new, which alloc_counter.cpp replaces
// in the alloc_tests binary. Tests assert counts that do not depend on the machine.
#pragma once

#include <cstdint>

namespace alloc {

// Allocations (every form of operator new and new[]) made by the calling thread so far.
std::uint64_t count();

// The allocations made by the calling thread between construction and count().
class AllocationScope {
 public:
  AllocationScope() : start_(alloc::count()) {}
  std::uint64_t count() const { return alloc::count() - start_; }

 private:
  std::uint64_t start_;
};

}  // namespace alloc
