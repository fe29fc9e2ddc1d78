/*
 * Checks the transition that closes a ring of turning blades over the view. Setup places the
 * blades around the centre; each update adds a clamped frame time, from which the common angle and
 * scale follow, and _bladePlacement combines these with a blade's own anchor and base angle.
 * Because of the clamp, the tests reach a given moment through many short frames, not one long
 * one.
 */
#include "ScreenManagement/Transition_Iris.h"

#include <gtest/gtest.h>

#include <cmath>

#include "TransitionTestSupport.h"

using namespace Orvane;

namespace {

class IrisTest : public TransitionTest::ViewSizeTest {};

TEST_F(IrisTest, BladesRingTheViewCentre) {
  Transition_Iris iris;
  iris.setup(1.0f, PropertyList());
  const float radius = Transition_Iris::_radius();
  // Half the view's diagonal: sqrt(320² + 480²) / 2 is about 288.4.
  EXPECT_NEAR(radius, 288.4f, 0.05f);
  ASSERT_EQ(iris.mBlades.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    const float a = float(i) * 3.14159265f / 4;  // 45-degree steps from the positive x axis
    EXPECT_NEAR(iris.mBlades[i].anchor.x, 160 + radius * std::cos(a), 1e-3f) << i;
    EXPECT_NEAR(iris.mBlades[i].anchor.y, 240 + radius * std::sin(a), 1e-3f) << i;
    // Comparing cosines lets angles a whole turn apart count as equal.
    EXPECT_NEAR(std::cos(iris.mBlades[i].baseAngle), std::cos(a), 1e-5f) << i;
    const int grey = 128 + 16 * int(i);
    EXPECT_EQ(Transition_Iris::_bladeGrey(i), Color(grey, grey, grey, 255)) << i;
  }
  EXPECT_EQ(Transition_Iris::_bladeGrey(8), Color(0, 0, 0, 255));  // the 8-bit grey wraps
  // Blade size: 1.8 x R open, R at full cover.
  iris.update(0.0f);
  EXPECT_NEAR(radius * iris.mBladeScale, 519.1f, 0.1f);
  // 16 frames of 1/32 s make exactly 0.5 s, the end of the cover; each is below the 1/30 s limit,
  // so it counts in full.
  for (int i = 0; i < 16; ++i) iris.update(1.0f / 32);
  EXPECT_NEAR(radius * iris.mBladeScale, 288.4f, 0.05f);
  EXPECT_FLOAT_EQ(iris.mBladeAngle, 90);
}

TEST_F(IrisTest, BladesTurnAndCloseWithTheClampedFrameTime) {
  Transition_Iris iris;
  iris.setup(2.0f, PropertyList());
  iris.update(0.5f);  // counts as 1/30 s
  EXPECT_FLOAT_EQ(iris.mElapsed, 1.0f / 30);
  // The cover lasts 1 s of the 2 s and turns 90 degrees, so 1/30 s gives 3.
  EXPECT_NEAR(iris.mBladeAngle, 3.0f, 1e-4f);
  // A negative frame time leaves the clock where it was.
  iris.update(-1.0f);
  EXPECT_FLOAT_EQ(iris.mElapsed, 1.0f / 30);
  for (int i = 0; i < 14; ++i) iris.update(1.0f / 30);
  EXPECT_NEAR(iris.mBladeAngle, 45.0f, 1e-3f);  // half way to the cover
  // With the first frame that makes 15 / 30 = 0.5 s, so the scale is midway between 1.8 and 1.
  EXPECT_NEAR(iris.mBladeScale, 1.4f, 1e-4f);
  // The blade's centre: half the blade size off its anchor, turned with it.
  Vector2 centre;
  float angle = 0;
  iris._bladePlacement(0, centre, angle);
  const float half = Transition_Iris::_radius() * 1.4f / 2;
  EXPECT_NEAR(angle, 3.14159265f / 4, 1e-4f);
  // This is the offset (half, half) rotated by the angle, in radians here; at 45 degrees x nearly
  // cancels out and y is about 285.5.
  EXPECT_NEAR(centre.x, iris.mBlades[0].anchor.x + half * (std::cos(angle) - std::sin(angle)), 1e-2f);
  EXPECT_NEAR(centre.y, iris.mBlades[0].anchor.y + half * (std::sin(angle) + std::cos(angle)), 1e-2f);
}

TEST_F(IrisTest, KeysSetTheBladesAndTheirTurn) {
  PropertyList list;
  list.setValueForKey("irisBladeCount", Property(0));
  list.setValueForKey("irisMaxAngle", Property(-90.0f));
  Transition_Iris iris;
  iris.setup(1.0f, list);
  EXPECT_TRUE(iris.mBlades.empty());
  iris.update(0.25f);  // clamped to 1/30 s
  // 1/30 s is a fifteenth of the 0.5 s cover; the negative maximum turns the blades the other way,
  // to -6 degrees.
  EXPECT_NEAR(iris.mBladeAngle, -90.0f / 15, 1e-3f);
  EXPECT_EQ(TransitionTest::phases(iris, 1.0f / 30).back(), unsigned(Transition::TP_Done));
}

}  // namespace
