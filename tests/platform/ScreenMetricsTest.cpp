#include "shell/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using ZelvoPlatform::pointsPerMillimetre;

// Millimetre sizes in layouts come out of this; a zero would make every such widget vanish.
TEST(ScreenMetrics, PointsPerMillimetreFromTheDisplayOrAPhonesDensity) {
  const struct {
    const char* name;
    float dpi;
    int scale;
    float expected;
  } cases[] = {
      {"unknown at scale 1", 0, 1, 160 / 25.4f},
      {"unknown at scale 2: the same points", 0, 2, 160 / 25.4f},
      {"a 96 dpi desktop at scale 1", 96, 1, 96 / 25.4f},
      {"a 192 dpi display at scale 2", 192, 2, 96 / 25.4f},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 1, 160 / 25.4f},
      {"a scale of 0", 0, 0, 160 / 25.4f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(pointsPerMillimetre(c.dpi, c.scale), c.expected) << c.name;
}

}  // namespace
