/*
 * Checks that toScreen scales the relative part by the static sScreenSize and then adds the
 * absolute offset.
 */
#include "Utilities/ScreenCoord.h"

#include <gtest/gtest.h>

namespace {

using Orvane::ScreenCoord;
using Orvane::Vector2;

TEST(ScreenCoord, ToScreenScalesRelativePartByViewSize) {
  const Vector2 saved = ScreenCoord::sScreenSize;
  ScreenCoord::sScreenSize = Vector2(320, 480);
  const ScreenCoord coord(Vector2(0.5f, 0.25f), Vector2(-10, 4));
  // 0.5 * 320 - 10 = 150 and 0.25 * 480 + 4 = 124.
  EXPECT_EQ(coord.toScreen(), Vector2(150, 124));
  EXPECT_EQ(ScreenCoord::toScreen(ScreenCoord(Vector2(1, 1), Vector2::Zero)), Vector2(320, 480));
  ScreenCoord::sScreenSize = saved;
}

}  // namespace
