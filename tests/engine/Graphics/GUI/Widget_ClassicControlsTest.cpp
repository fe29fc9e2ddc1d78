// The two-finger pad, driven through a real widget manager: the side of the first finger per
// orientation and the change of the fingers' distance.
#include "Graphics/GUI/Widget_ClassicControls.h"

#include <gtest/gtest.h>

#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_ClassicControls;
using namespace WidgetTest;

struct PadRig : Rig {
  PadRig() {
    manager.mMultiTouch = true;
    pad = new Widget_ClassicControls(4, Vector2(160, 240), Vector2(300, 300));
    manager.addWidget(pad, 0);
  }
  // The pad's report of one update; it reports every frame.
  Orvane::Widget::WidgetActionRet update() {
    handler.mEvents.clear();
    manager.update(1.0f / 60);
    EXPECT_EQ(handler.mEvents.size(), 1u);
    return handler.mEvents.empty() ? Orvane::Widget::WidgetActionRet{} : handler.mEvents.back();
  }
  Widget_ClassicControls* pad;
};

TEST(Widget_ClassicControlsTest, TheFirstFingersSideAlongTheOrientation) {
  const struct {
    Orvane::WidgetOrientation orientation;
    Vector2 finger;
    float side;
  } cases[] = {
      {Orvane::WO_PORTRAIT, Vector2(200, 240), 1},       {Orvane::WO_PORTRAIT, Vector2(100, 240), -1},
      {Orvane::WO_PORTRAIT_DOWN, Vector2(200, 240), -1}, {Orvane::WO_LANDSCAPE_UP, Vector2(160, 300), 1},
      {Orvane::WO_LANDSCAPE_UP, Vector2(200, 200), -1},  {Orvane::WO_LANDSCAPE_DOWN, Vector2(160, 300), -1},
      {Orvane::WO_LANDSCAPE_DOWN, Vector2(100, 200), 1},
  };
  for (const auto& c : cases) {
    PadRig rig;
    rig.pad->mOrientation = c.orientation;
    EXPECT_EQ(rig.update().float1, 0) << c.orientation;
    rig.manager.touchDown(1, c.finger);
    for (int frame = 0; frame < 3; ++frame) {
      const Orvane::Widget::WidgetActionRet ret = rig.update();
      EXPECT_EQ(ret.float1, c.side) << c.orientation << " frame " << frame;
      EXPECT_EQ(ret.float2, 0) << c.orientation;
    }
  }
}

TEST(Widget_ClassicControlsTest, TwoFingersReportTheChangeOfTheirDistance) {
  PadRig rig;
  rig.manager.touchDown(1, Vector2(100, 240));
  rig.manager.touchDown(2, Vector2(200, 240));
  rig.update();
  rig.manager.touchMoved(2, Vector2(210, 240), Vector2());
  EXPECT_FLOAT_EQ(rig.update().float2, 10);
  EXPECT_FLOAT_EQ(rig.update().float2, 0);
  // A third finger is refused.
  rig.manager.touchDown(3, Vector2(150, 300));
  rig.update();
  EXPECT_EQ(rig.manager.getFingers().at(3)->owner, nullptr);
  // The first lifted: the second moves up and decides the side.
  rig.manager.touchUp(1, Vector2());
  const Orvane::Widget::WidgetActionRet ret = rig.update();
  EXPECT_EQ(ret.float1, 1);
  EXPECT_EQ(ret.float2, 0);
  EXPECT_EQ(rig.pad->mFinger2, nullptr);
  rig.manager._clearFingers();
  EXPECT_EQ(rig.pad->mFinger1, nullptr);
  EXPECT_FALSE(rig.pad->mCustomizable);
}

}  // namespace
