// The finger catcher, driven through a real widget manager: what the screen reads from it frame by
// frame.
#include "Graphics/GUI/Widget_FingerCatcher.h"

#include <gtest/gtest.h>

#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_FingerCatcher;
using namespace WidgetTest;

const float kWidgetFingerCatcherFrame = 1.0f / 60;

struct CatcherRig {
  CatcherRig() : handler(&journal), manager(&handler, kScreen) {
    manager.mMultiTouch = true;
    catcher = new Widget_FingerCatcher(220, Vector2(160, 240), Vector2(320, 400));
    manager.addWidget(catcher, 0);
  }
  ~CatcherRig() { manager.clearAndDestroyAllWidgets(); }
  Orvane::Widget::WidgetActionRet update() {
    handler.mEvents.clear();
    manager.update(kWidgetFingerCatcherFrame);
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
    rig.manager.update(kWidgetFingerCatcherFrame);
    rig.manager.touchMoved(1, Vector2(160, 200), Vector2(160, 20));
    rig.manager.update(kWidgetFingerCatcherFrame);
    EXPECT_EQ(rig.catcher->mCaughtFingers.count(1), catchEntered ? 1u : 0u) << catchEntered;
  }
}

}  // namespace
