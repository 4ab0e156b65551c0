// Counts heap allocations made through the global operator new, which alloc_counter.cpp replaces
// in the alloc_tests binary, and every malloc-family call of the whole process (every thread,
// every library), which it replaces too outside the sanitized build. Tests assert counts that do
// not depend on the machine.
#pragma once

#include <cstdint>
#include <string>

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

// Notes one malloc-family call (the replacements call it).
void noteMalloc();

// Whether malloc and friends are counted: not in the sanitized build, whose runtime owns them.
bool countsMalloc();

// Every malloc, calloc, realloc and aligned allocation made on any thread while it lives (operator
// new goes through malloc here, so it is counted too). The first few calls keep their call stack,
// so a failing test can say who allocated. One at a time.
class ProcessAllocations {
 public:
  ProcessAllocations();
  ~ProcessAllocations();
  ProcessAllocations(const ProcessAllocations&) = delete;
  ProcessAllocations& operator=(const ProcessAllocations&) = delete;

  std::uint64_t count() const;
  // The kept call stacks, symbolised, one block per allocation ("" when there were none).
  std::string where() const;
};

}  // namespace alloc
