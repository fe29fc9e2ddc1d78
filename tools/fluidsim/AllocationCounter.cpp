// GCC takes the replaced pair for a mismatch wherever the standard allocators inline them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
long gAllocations = 0;
}

namespace ZelvoTools {
long allocationCount() {
  return gAllocations;
}
}  // namespace ZelvoTools

void* operator new(std::size_t size) {
  ++gAllocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
  std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
