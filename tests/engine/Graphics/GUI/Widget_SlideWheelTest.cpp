// The slide wheel: movement along its downward axis only, coasting after release, and the flat and
// drum drawings over the same padded box.
#include "Graphics/GUI/Widget_SlideWheel.h"

#include <gtest/gtest.h>

#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_SlideWheel;
using namespace WidgetTest;

// A tenth of a second makes the speeds easy to check: a drag of 20 in one frame is 200 per second,
// and 80 % of that is the 160 expected in float2.
const float kWidgetSlideWheelFrame = 0.1f;

TEST(Widget_SlideWheelTest, ADragMovesItAlongItsAxisOnly) {
  const struct {
    const char* name;
    float degrees;
    Vector2 drag;
    float moved;
  } cases[] = {
      {"down", 0, Vector2(0, 20), 20},
      {"sideways", 0, Vector2(20, 0), 0},
      {"up and across", 0, Vector2(7, -15), -15},
      {"turned a quarter, left is its down", 90, Vector2(-20, 0), 20},
  };
  for (const auto& c : cases) {
    // A new rig for each case, so position, speed and recorded events never carry over from the
    // case before.
    Rig rig;
    Widget_SlideWheel* wheel = new Widget_SlideWheel(2, Vector2(160, 240), Vector2(200, 200));
    wheel->setRotation(c.degrees);
    rig.manager.addWidget(wheel, 0);
    rig.manager.touchDown(1, Vector2(160, 240));
    // The press gets an update of its own, so the whole drag falls into the single frame that
    // follows.
    rig.manager.update(kWidgetSlideWheelFrame);
    rig.manager.touchMoved(1, Vector2(160, 240) + c.drag, Vector2());
    rig.manager.update(kWidgetSlideWheelFrame);
    EXPECT_NEAR(wheel->mPosition, c.moved, 1e-4f) << c.name;
    // Stops here when nothing was reported, since back() on an empty vector is undefined.
    ASSERT_FALSE(rig.handler.mEvents.empty()) << c.name;
    EXPECT_NEAR(rig.handler.mEvents.back().float1, c.moved, 1e-4f) << c.name;
    // The speed closes 80 % of the way to the step's speed.
    EXPECT_NEAR(rig.handler.mEvents.back().float2, 0.8f * c.moved / kWidgetSlideWheelFrame, 1e-3f) << c.name;
  }
}

TEST(Widget_SlideWheelTest, ReleasedItCoastsWithDampingWithoutEvents) {
  Rig rig;
  Widget_SlideWheel* wheel = new Widget_SlideWheel(2, Vector2(160, 240), Vector2(200, 200));
  rig.manager.addWidget(wheel, 0);
  rig.manager.touchDown(1, Vector2(160, 240));
  rig.manager.update(kWidgetSlideWheelFrame);
  rig.manager.touchUp(1, Vector2());
  // Set by hand after the lift is queued but before the update that handles it, so the coasting
  // starts from round numbers.
  wheel->mSpeed = 100;
  wheel->mPosition = 0;
  // Drops what the press reported; the check for no events then covers the release frame alone.
  rig.handler.mEvents.clear();
  rig.manager.update(kWidgetSlideWheelFrame);
  EXPECT_TRUE(rig.handler.mEvents.empty());
  EXPECT_FLOAT_EQ(wheel->mSpeed, 95);
  // The damped speed does the moving: 95 x 0.1 = 9.5, where the speed before damping would give
  // 10.
  EXPECT_FLOAT_EQ(wheel->mPosition, 9.5f);
  // Held again, a frame of no time leaves the speed as it was.
  rig.manager.touchDown(2, Vector2(160, 240));
  // With no elapsed time a step has no speed to measure, yet the held wheel still reports.
  rig.manager.update(0);
  EXPECT_FLOAT_EQ(wheel->mSpeed, 95);
  ASSERT_FALSE(rig.handler.mEvents.empty());
  EXPECT_FLOAT_EQ(rig.handler.mEvents.back().float2, 95);
}

TEST(Widget_SlideWheelTest, FlatAndDrumCoverTheSamePaddedBox) {
  Widget_SlideWheel wheel(1, Vector2(100, 100), Vector2(60, 80));
  wheel.mTexture = testTexture(4);
  wheel.setPadding(4, 2, 10, 6);
  // The total is the sum of each pair, 4 + 2 and 10 + 6; the offset is half the difference, (4 -
  // 2) / 2 and (10 - 6) / 2.
  EXPECT_EQ(wheel.mPaddingTotal, Vector2(6, 16));
  EXPECT_EQ(wheel.mPaddingOffset, Vector2(1, 2));
  wheel.mPosition = 5;
  wheel.mUVPerPixel = 0.1f;
  wheel.mUVScale = Vector2(0.5f, 2);
  wheel.mWarpUV = false;
  const std::vector<QueuedQuad> flat = drawnQuads(wheel);
  ASSERT_EQ(flat.size(), 1u);
  // The padding moves the centre by its offset and takes its total off the size: 60 - 6 = 54 and
  // 80 - 16 = 64.
  EXPECT_EQ(flat[0].centre, Vector2(101, 102));
  EXPECT_EQ(flat[0].size, Vector2(54, 64));
  EXPECT_NEAR(flat[0].uv.upperLeft.y, 0.5f, 1e-6f);
  EXPECT_NEAR(flat[0].uv.size.x, 0.5f, 1e-6f);

  wheel.mWarpUV = true;
  const std::vector<QueuedQuad> drum = drawnQuads(wheel);
  ASSERT_EQ(drum.size(), static_cast<size_t>(Widget_SlideWheel::WARP_SLICES));
  const QueuedQuad box = boundsOf(drum);
  // Both drawings run from 102 - 32 = 70 down to 102 + 32 = 134.
  EXPECT_NEAR(box.top(), flat[0].top(), 1e-3f);
  EXPECT_NEAR(box.bottom(), flat[0].bottom(), 1e-3f);
  EXPECT_NEAR(box.left(), flat[0].left(), 1e-3f);
  // Thin slices at the ends, tall ones in the middle, each an equal share of the texture.
  EXPECT_LT(drum.front().size.y, drum[7].size.y / 5);
  EXPECT_NEAR(drum.front().size.y, drum.back().size.y, 1e-3f);
  // The literal 16 here and the middle index 7 above go with WARP_SLICES and must change along
  // with it.
  for (size_t k = 0; k < drum.size(); ++k) {
    EXPECT_NEAR(drum[k].uv.upperLeft.y, -2.0f * k / 16 - 0.5f, 1e-5f) << k;
    EXPECT_NEAR(drum[k].uv.size.y, 2.0f / 16, 1e-5f) << k;
  }
}

TEST(Widget_SlideWheelTest, NothingIsDrawnWithoutATexture) {
  Widget_SlideWheel wheel(1, Vector2(100, 100), Vector2(60, 80));
  EXPECT_TRUE(drawnQuads(wheel).empty());
}

}  // namespace
