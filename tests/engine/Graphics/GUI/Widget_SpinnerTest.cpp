// The knob, driven through a real widget manager: its round hit area, the turn of a finger step
// (signed, at most a quarter turn), the spin after release, and the held disc drawn at once.
#include "Graphics/GUI/Widget_Spinner.h"

#include <gtest/gtest.h>

#include "Graphics/GLCalls.h"
#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_Spinner;
using namespace WidgetTest;

// With a tenth of a second per update, a turn of 90 degrees means a speed of 90 / 0.1 = 900
// degrees per second.
const float kWidgetSpinnerFrame = 0.1f;

struct KnobRig : Rig {
  KnobRig() {
    knob = new Widget_Spinner(3, Vector2(160, 240), Vector2(100, 100));
    manager.addWidget(knob, 0);
  }
  // The events are cleared first, so the result tells whether this very update reported, and
  // back() is then its report.
  bool update() {
    handler.mEvents.clear();
    manager.update(kWidgetSpinnerFrame);
    return !handler.mEvents.empty();
  }
  Widget_Spinner* knob;
};

TEST(Widget_SpinnerTest, OnlyFingersInsideTheCircleAreTaken) {
  KnobRig corner;
  // 45 pixels right and 45 down is inside the 100 x 100 square but about 63.6 from the centre,
  // outside the circle of radius 50.
  corner.manager.touchDown(1, Vector2(205, 285));
  corner.update();
  EXPECT_EQ(corner.knob->mFinger, nullptr);
  KnobRig inside;
  inside.manager.mMultiTouch = true;
  inside.manager.touchDown(1, Vector2(160, 200));
  inside.manager.touchDown(2, Vector2(170, 250));
  inside.update();
  EXPECT_NE(inside.knob->mFinger, nullptr);
  // The second finger is only about 14 pixels from the centre, so its place is not the reason: the
  // knob already holds the first finger and leaves this one without an owner.
  EXPECT_EQ(inside.manager.getFingers().at(2)->owner, nullptr);
}

TEST(Widget_SpinnerTest, AFingerStepTurnsByItsAngleUpToAQuarter) {
  // Every row starts straight above the centre, and clockwise is positive. (188, 268) lies 135
  // degrees round and is cut to 90, while (188, 212) is 28 right and 28 up, which makes 45.
  const struct {
    const char* name;
    Vector2 to;
    float turn;
  } cases[] = {
      {"quarter clockwise", Vector2(200, 240), 90},
      {"quarter anticlockwise", Vector2(120, 240), -90},
      {"three eighths still 90", Vector2(188, 268), 90},
      {"an eighth", Vector2(188, 212), 45},
  };
  for (const auto& c : cases) {
    KnobRig rig;
    rig.manager.touchDown(1, Vector2(160, 200));
    EXPECT_TRUE(rig.update()) << c.name;
    rig.manager.touchMoved(1, c.to, Vector2());
    ASSERT_TRUE(rig.update()) << c.name;
    EXPECT_NEAR(rig.handler.mEvents.back().float1, c.turn, 1e-3f) << c.name;
    EXPECT_NEAR(rig.handler.mEvents.back().float2, c.turn / kWidgetSpinnerFrame, 1e-2f) << c.name;
    // Held still: no further turn, the speed drops to 0, and it still reports.
    ASSERT_TRUE(rig.update()) << c.name;
    EXPECT_NEAR(rig.handler.mEvents.back().float1, c.turn, 1e-3f) << c.name;
    EXPECT_EQ(rig.handler.mEvents.back().float2, 0) << c.name;
  }
}

TEST(Widget_SpinnerTest, ReleasedItSpinsOnWithDampingAndReportsNothing) {
  Widget_Spinner knob(1, Vector2(0, 0), Vector2(10, 10));
  knob.mSpeed = 100;
  knob.mAngle = 10;
  Orvane::Widget::WidgetActionRet ret{};
  // The speed is damped before it turns the knob: 100 drops to 95, then the angle gains 95 * 0.5 =
  // 47.5. Using the old speed would give 60 instead of 57.5.
  EXPECT_FALSE(knob.update(0.5f, ret));
  EXPECT_FLOAT_EQ(knob.mSpeed, 95);
  EXPECT_FLOAT_EQ(knob.mAngle, 10 + 95 * 0.5f);
}

TEST(Widget_SpinnerTest, AFingerOnTheCentreOrAFrameOfNoTimeTurnsNothingIntoNaN) {
  KnobRig rig;
  rig.manager.touchDown(1, Vector2(160, 200));
  rig.update();
  // On the centre the finger has no direction to measure an angle from, so the knob must stay at
  // exactly 0, a check that NaN would fail.
  rig.manager.touchMoved(1, Vector2(160, 240), Vector2());
  rig.update();
  EXPECT_EQ(rig.knob->mAngle, 0);
  rig.knob->mSpeed = 7;
  Orvane::Widget::WidgetActionRet ret{};
  // A held knob reports even when no time has passed, but a speed cannot be had by dividing by 0,
  // so the old 7 stays.
  EXPECT_TRUE(rig.knob->update(0, ret));
  EXPECT_EQ(rig.knob->mSpeed, 7);
}

TEST(Widget_SpinnerTest, TheKnobTurnsWithItsAngleAndTheHeldDiscIsOneImmediateDraw) {
  Widget_Spinner knob(1, Vector2(50, 60), Vector2(40, 40));
  knob.setTexture(testTexture(9, Vector2(0.25f, 0), Vector2(0.75f, 0.5f)));
  // The texture is given by two corners, while the knob keeps a corner and a size: 0.75 - 0.25 =
  // 0.5 wide.
  EXPECT_EQ(knob.mUVRect, Orvane::Rect(0.25f, 0, 0.5f, 0.5f));
  knob.mAngle = 90;
  // Counting without forwarding keeps the draw calls away from GL, as this test sets up no
  // context.
  Orvane::GLCalls::beginCounting(false);
  std::vector<QueuedQuad> quads = drawnQuads(knob);
  EXPECT_EQ(Orvane::GLCalls::counts().drawCalls, 0u);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture, 9u);
  EXPECT_NEAR(quads[0].centre.x, 50, 1e-4f);
  EXPECT_NEAR(quads[0].centre.y, 60, 1e-4f);
  Orvane::FingerInfo finger{Orvane::FingerInfo::FS_HELD, Vector2(50, 50), Vector2(50, 50), nullptr};
  ASSERT_TRUE(knob.acceptNewFingerDown(1, &finger));
  Orvane::GLCalls::beginCounting(false);
  quads = drawnQuads(knob);
  // Held, the knob makes one draw call of its own at once, and its quad is still queued in the
  // batch as before.
  EXPECT_EQ(Orvane::GLCalls::counts().drawCalls, 1u);
  Orvane::GLCalls::endCounting();
  EXPECT_EQ(quads.size(), 1u);
}

}  // namespace
