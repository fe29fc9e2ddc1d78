// The fuzz targets the seed program holds, each under its own entry point, named as its file.
#pragma once

#include <cstddef>
#include <cstdint>

struct SeedTarget {
  const char* name;
  int (*testOneInput)(const uint8_t* data, size_t size);
};

extern const SeedTarget kSeedTargets[];
extern const size_t kSeedTargetCount;
