// The finger catcher and the canvas, driven through a real widget manager: what the screen reads
// from them frame by frame.
#include "Graphics/GUI/Widget_FingerCatcher.h"

#include <gtest/gtest.h>

#include "Graphics/GUI/Widget_Canvas.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_Canvas;
using Orvane::Widget_FingerCatcher;
using namespace WidgetTest;

const float kFrame = 1.0f / 60;

struct CatcherRig {
  CatcherRig() : handler(&journal), manager(&handler, kScreen) {
    manager.mMultiTouch = true;
    catcher = new Widget_FingerCatcher(220, Vector2(160, 240), Vector2(320, 400));
    manager.addWidget(catcher, 0);
  }
  ~CatcherRig() { manager.clearAndDestroyAllWidgets(); }
  Orvane::Widget::WidgetActionRet update() {
    handler.mEvents.clear();
    manager.update(kFrame);
    EXPECT_EQ(handler.mEvents.size(), 1u);
    return handler.mEvents.empty() ? Orvane::Widget::WidgetActionRet() : handler.mEvents.back();
  }

  Journal journal;
  RecordingHandler handler;
  Orvane::WidgetManager manager;
  Widget_FingerCatcher* catcher;
};

TEST(Widget_FingerCatcherTest, AFingerIsCaughtAgesAndIsLostWithItsLastPosition) {
  CatcherRig rig;
  rig.manager.touchDown(1, Vector2(10, 100));
  Orvane::Widget::WidgetActionRet ret = rig.update();
  EXPECT_EQ(ret.int1, 1);
  EXPECT_EQ(ret.int2, 0);
  EXPECT_EQ(rig.catcher->mCaughtFingers.at(1).age, 0);
  EXPECT_EQ(rig.catcher->mCaughtFingers.at(1).finger->position, Vector2(10, 100));

  ret = rig.update();
  EXPECT_EQ(rig.catcher->mCaughtFingers.at(1).age, 1);
  const Orvane::FingerInfo* finger = rig.catcher->mCaughtFingers.at(1).finger;
  EXPECT_EQ(finger->position, finger->previousPosition);

  rig.manager.touchMoved(1, Vector2(30, 120), Vector2(10, 100));
  rig.update();
  EXPECT_EQ(rig.catcher->mCaughtFingers.at(1).age, 2);
  rig.manager.touchUp(1, Vector2(30, 120));
  ret = rig.update();
  EXPECT_EQ(ret.int1, 0);
  EXPECT_EQ(ret.int2, 1);
  EXPECT_EQ(rig.catcher->getLostFingerPosition(1), Vector2(30, 120));

  rig.catcher->lostFingerHandled(1);
  EXPECT_EQ(rig.update().int2, 0);
  // Handled and not caught again: its position is forgotten, as for a finger never seen.
  EXPECT_EQ(rig.catcher->getLostFingerPosition(1), Vector2(0, 0));
  EXPECT_TRUE(rig.catcher->mLastPositions.empty());
  rig.catcher->lostFingerHandled(99);
}

TEST(Widget_FingerCatcherTest, LossesByLeavingByBeingCoveredAndByCatchingAgain) {
  CatcherRig rig;
  rig.manager.touchDown(1, Vector2(100, 100));
  rig.manager.touchDown(2, Vector2(200, 200));
  rig.update();
  // Off the catcher's rectangle (y above 40) the finger is lost at once.
  rig.manager.touchMoved(1, Vector2(100, 10), Vector2(100, 100));
  Orvane::Widget::WidgetActionRet ret = rig.update();
  EXPECT_EQ(ret.int1, 1);
  EXPECT_EQ(ret.int2, 1);
  EXPECT_EQ(rig.catcher->getLostFingerPosition(1), Vector2(100, 10));

  // Covered: every held finger becomes a lost one, reported at the next update.
  rig.manager._clearFingers();
  EXPECT_TRUE(rig.catcher->mCaughtFingers.empty());
  EXPECT_EQ(rig.catcher->mLostFingers, (std::list<int>{1, 2}));

  // A finger caught again before its loss is handled keeps its position entry.
  rig.manager.touchDown(2, Vector2(50, 60));
  rig.update();
  rig.catcher->lostFingerHandled(2);
  EXPECT_EQ(rig.catcher->getLostFingerPosition(2), Vector2(50, 60));
  EXPECT_EQ(rig.catcher->mLostFingers, (std::list<int>{1}));
}

TEST(Widget_FingerCatcherTest, EnteredFingersOnlyWhenAsked) {
  for (bool catchEntered : {false, true}) {
    CatcherRig rig;
    rig.catcher->mCatchEntered = catchEntered;
    // A button above the catcher takes the finger and lets it go when it leaves.
    rig.manager.addWidget(new ScriptedWidget(&rig.journal, 7, Vector2(160, 20), Vector2(100, 40), button()),
                          0);
    rig.manager.touchDown(1, Vector2(160, 20));
    rig.manager.update(kFrame);
    rig.manager.touchMoved(1, Vector2(160, 200), Vector2(160, 20));
    rig.manager.update(kFrame);
    EXPECT_EQ(rig.catcher->mCaughtFingers.count(1), catchEntered ? 1u : 0u) << catchEntered;
  }
}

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
  EXPECT_FLOAT_EQ(rig.last().float1, 30);
  // A third finger is refused.
  rig.manager.touchDown(3, Vector2(50, 50));
  rig.update();
  EXPECT_EQ(rig.manager.getFingers().at(3)->owner, nullptr);
  // The first lifted far away: no release, and the second finger carries on as a drag.
  rig.manager.touchMoved(1, Vector2(160, 300), Vector2(100, 100));
  rig.manager.touchUp(1, Vector2(160, 300));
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
  EXPECT_FLOAT_EQ(rig.canvas->mPressTime, -1);
  for (int i = 0; i < 4; ++i) rig.update(0.25f);
  EXPECT_FLOAT_EQ(rig.canvas->mPressTime, -1);
  rig.manager.touchUp(2, Vector2(100, 95));
  EXPECT_EQ(rig.update(), Widget_Canvas::G_TAP);
}

}  // namespace
