// Fatal assertions of the engine: print the failed condition and stop. Unlike <cassert> they stay on in
// release builds, since a null dereference or a missing key would only crash later and less clearly.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace Orvane {

// Out of line and cold: the checks stay small enough to inline into the accessors that make them.
[[noreturn]] __attribute__((noinline, cold)) inline void assertionFailed(const char* text, const char* file,
                                                                         int line) {
  std::fprintf(stderr, "Assertion failed: %s (%s:%d)\n", text, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace Orvane

#define ORVANE_ASSERT(condition, text)                                     \
  do {                                                                     \
    if (!(condition)) ::Orvane::assertionFailed(text, __FILE__, __LINE__); \
  } while (0)
