// The canvas, driven through a real widget manager: the gestures it reports update by update.
#include "Graphics/GUI/Widget_Canvas.h"

#include <gtest/gtest.h>

#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_Canvas;
using namespace WidgetTest;

// Each test makes touches on a real manager, steps it with update() and reads the events that the
// canvas sent through the recording handler. Touches made before one update are judged together in
// it, so the order of touch calls and updates is part of each case. An event has its gesture in
// int1, and its floats change meaning with that: a position for down, tap and release, the
// movement for a drag, the change of distance for two fingers.
const float kFrame = 1.0f / 60;

// The handler keeps a pointer to the journal and the manager one to the handler, so the members
// are declared in that order. The destructor removes the widgets while all three still live,
// because a scripted widget notes its own deletion in the journal.
struct CanvasRig {
  CanvasRig() : handler(&journal), manager(&handler, kScreen) {
    manager.mMultiTouch = true;
    canvas = new Widget_Canvas(5, Vector2(160, 240), Vector2(320, 480));
    manager.addWidget(canvas, 0);
  }
  ~CanvasRig() { manager.clearAndDestroyAllWidgets(); }
  // The gesture codes reported by one update, 0 for none.
  int update(float elapsed = kFrame) {
    handler.mEvents.clear();
    manager.update(elapsed);
    return handler.mEvents.empty() ? 0 : handler.mEvents.back().int1;
  }
  // Needs an update that reported something, as back() on an empty list is undefined.
  const Orvane::Widget::WidgetActionRet& last() const { return handler.mEvents.back(); }

  Journal journal;
  RecordingHandler handler;
  Orvane::WidgetManager manager;
  Widget_Canvas* canvas;
};

TEST(Widget_CanvasTest, TapOrReleaseByDistanceAndTime) {
  const struct {
    const char* name;
    Vector2 up;
    float held;
    int gesture;
  } cases[] = {
      {"4 px: tap", Vector2(104, 100), 0, Widget_Canvas::G_TAP},
      {"10 px: release", Vector2(110, 100), 0, Widget_Canvas::G_RELEASE},
      {"held 0.3 s: release", Vector2(101, 100), 0.3f, Widget_Canvas::G_RELEASE},
      {"held 0.2 s: tap", Vector2(101, 100), 0.2f, Widget_Canvas::G_TAP},
  };
  for (const auto& c : cases) {
    CanvasRig rig;
    rig.manager.touchDown(3, Vector2(100, 100));
    EXPECT_EQ(rig.update(), Widget_Canvas::G_DOWN) << c.name;
    EXPECT_EQ(rig.last().int2, 3) << c.name;
    EXPECT_EQ(Vector2(rig.last().float1, rig.last().float2), Vector2(100, 100)) << c.name;
    for (float t = 0; t < c.held; t += 0.05f) EXPECT_EQ(rig.update(0.05f), Widget_Canvas::G_DRAG) << c.name;
    rig.manager.touchMoved(3, c.up, Vector2(100, 100));
    rig.manager.touchUp(3, c.up);
    EXPECT_EQ(rig.update(), c.gesture) << c.name;
    EXPECT_EQ(Vector2(rig.last().float1, rig.last().float2), c.up) << c.name;
    EXPECT_EQ(rig.update(), 0) << c.name;
  }
}

TEST(Widget_CanvasTest, TwoFingersReportTheirDistanceAndTheSecondMovesUp) {
  CanvasRig rig;
  rig.manager.touchDown(1, Vector2(100, 100));
  rig.manager.touchDown(2, Vector2(200, 100));
  rig.update();
  EXPECT_EQ(rig.canvas->mFinger2Id, 2);
  rig.manager.touchMoved(2, Vector2(230, 100), Vector2(200, 100));
  EXPECT_EQ(rig.update(), Widget_Canvas::G_DISTANCE);
  // The distance grew from 100 to 130, and the report is the difference.
  EXPECT_FLOAT_EQ(rig.last().float1, 30);
  // A third finger is refused.
  rig.manager.touchDown(3, Vector2(50, 50));
  rig.update();
  EXPECT_EQ(rig.manager.getFingers().at(3)->owner, nullptr);
  // The first lifted far away: no release, and the second finger carries on as a drag.
  rig.manager.touchMoved(1, Vector2(160, 300), Vector2(100, 100));
  rig.manager.touchUp(1, Vector2(160, 300));
  // The first finger ends about 209 px from its down point, which for a single finger would be a
  // release. Here finger 2 takes over the first slot instead.
  EXPECT_EQ(rig.update(), Widget_Canvas::G_DRAG);
  EXPECT_EQ(rig.last().int2, 2);
  EXPECT_EQ(rig.canvas->mFinger1Id, 2);
  EXPECT_EQ(rig.canvas->mFinger2, nullptr);
  rig.manager.touchMoved(2, Vector2(240, 110), Vector2(230, 100));
  EXPECT_EQ(rig.update(), Widget_Canvas::G_DRAG);
  EXPECT_EQ(rig.last().int2, 2);
  EXPECT_EQ(Vector2(rig.last().float1, rig.last().float2), Vector2(10, 10));
}

TEST(Widget_CanvasTest, AnEnteredFingerTapsByDistanceAloneWhateverItsTime) {
  CanvasRig rig;
  rig.manager.addWidget(new ScriptedWidget(&rig.journal, 7, Vector2(100, 20), Vector2(100, 40), button()),
                        -1);
  rig.manager.touchDown(1, Vector2(100, 100));
  rig.update();
  rig.manager.touchUp(1, Vector2(100, 100));
  rig.update();
  // Put down on the button, slid onto the canvas near the last down point, held a second.
  rig.manager.touchDown(2, Vector2(100, 30));
  rig.update();
  rig.manager.touchMoved(2, Vector2(100, 95), Vector2(100, 30));
  rig.update();
  // -1 marks a press without a clock: finger 2 was not put down on the canvas, and the four
  // updates of 0.25 s below leave the value alone.
  EXPECT_FLOAT_EQ(rig.canvas->mPressTime, -1);
  for (int i = 0; i < 4; ++i) rig.update(0.25f);
  EXPECT_FLOAT_EQ(rig.canvas->mPressTime, -1);
  rig.manager.touchUp(2, Vector2(100, 95));
  // (100, 95) is 5 px from finger 1's down point but 65 px from where finger 2 went down, so the
  // tap shows that the canvas measures from the last down point it saw itself.
  EXPECT_EQ(rig.update(), Widget_Canvas::G_TAP);
}

}  // namespace
