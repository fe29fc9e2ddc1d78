// Scrollable groups driven through a real manager: limits from the sizes, the direction mask, the
// half-speed pull and its 200 pixel allowance, coasting and settling by halves, snaps, and the
// finger id a refused touch-down leaves behind.
#include "Graphics/GUI/Widget_ScrollableGroup.h"

#include <gtest/gtest.h>

#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_Group;
using Orvane::Widget_PushButton;
using Orvane::Widget_ScrollableGroup;
using namespace WidgetTest;

const float kWidgetScrollableGroupFrame = 1.0f / 60;
const Vector2 kOrigin(160, 240);

// A 200 x 400 scroller at (160, 240) (40..440 down the screen) over a 100 x 800 group: limits 0
// across, +-200 along. Two buttons in the group, one 60 below its centre (id 31) and one near its
// bottom end (id 32), are added with priority 2 as the scroll screens do.
struct Scroller {
  Scroller() {
    group = new Widget_Group(30, kOrigin, Vector2(100, 800));
    centre = new Widget_PushButton(31, kOrigin + Vector2(0, 60), Vector2(100, 40));
    end = new Widget_PushButton(32, kOrigin + Vector2(0, 360), Vector2(100, 40));
    group->addWidget(centre);
    group->addWidget(end);
    scroller = new Widget_ScrollableGroup(20, kOrigin, Vector2(200, 400));
    rig.manager.mMultiTouch = true;
    rig.manager.addWidget(group, 1);
    rig.manager.addWidget(centre, 2);
    rig.manager.addWidget(end, 2);
    rig.manager.addWidget(scroller, 0);
    scroller->setGroup(group);
  }
  // A finger put down at (x, y), handed to the scroller by a first movement of 10 down (which it
  // does not apply); it then sits at (x, y + 10).
  void grab(int finger, float x, float y) {
    rig.manager.touchDown(finger, Vector2(x, y));
    frame();
    rig.manager.touchMoved(finger, Vector2(x, y + 10), Vector2());
    frame();
  }
  void moveTo(int finger, float x, float y) {
    rig.manager.touchMoved(finger, Vector2(x, y), Vector2());
    frame();
  }
  void frame(float elapsed = kWidgetScrollableGroupFrame) { rig.manager.update(elapsed); }
  float offsetY() const { return scroller->mOffset.y; }

  Rig rig;
  Widget_Group* group;
  Widget_PushButton* centre;
  Widget_PushButton* end;
  Widget_ScrollableGroup* scroller;
};

TEST(Widget_ScrollableGroupTest, LimitsComeFromTheSizesAndASmallAxisHasNone) {
  Scroller s;
  EXPECT_EQ(s.scroller->mUpperLimit, Vector2(0, 200));
  EXPECT_EQ(s.scroller->mLowerLimit, Vector2(0, -200));
  EXPECT_EQ(s.scroller->mGroupSize, Vector2(100, 800));
  // A sideways drag on the axis without room only stretches, and settles back to the centre.
  s.grab(1, 160, 240);
  s.moveTo(1, 200, 250);
  EXPECT_FLOAT_EQ(s.scroller->mOffset.x, 20);
  s.moveTo(1, 200, 250);
  s.rig.manager.touchUp(1, Vector2());
  for (int i = 0; i < 20; ++i) s.frame();
  EXPECT_EQ(s.scroller->mOffset.x, 0);
  EXPECT_EQ(s.group->getWorldPosition().x, kOrigin.x);
}

TEST(Widget_ScrollableGroupTest, TheMaskHoldsAnAxisStill) {
  Scroller s;
  s.scroller->setDirectionMask(Vector2(0, 1));
  s.grab(1, 160, 240);
  s.moveTo(1, 220, 230);
  EXPECT_EQ(s.scroller->mOffset, Vector2(0, -20));
  EXPECT_EQ(s.scroller->mLastDelta, Vector2(0, -20));
  s.frame();
  EXPECT_EQ(s.group->getWorldPosition(), kOrigin + Vector2(0, -20));
}

TEST(Widget_ScrollableGroupTest, PullingPastALimitFollowsAtHalfSpeedUpTo200Pixels) {
  const struct {
    const char* name;
    std::vector<float> moves;  // finger travel per frame, downwards, starting at the upper limit
    float offset;
  } cases[] = {
      {"40 pixels past the limit move 20", {40}, 220},
      {"two steps add up", {40, 60}, 250},
      {"a step landing 200 past still follows", {200}, 300},
      {"a step that would go further does not move", {201}, 200},
      {"later steps are judged from where it stands", {200, 101}, 300},
      {"back inside at full speed", {100, -90}, 160},
  };
  for (const auto& c : cases) {
    Scroller s;
    s.scroller->snapTo(Vector2(0, -1));
    ASSERT_FLOAT_EQ(s.offsetY(), 200) << c.name;
    s.grab(1, 160, 50);
    float y = 60;
    for (float move : c.moves) s.moveTo(1, 160, y += move);
    EXPECT_FLOAT_EQ(s.offsetY(), c.offset) << c.name;
  }
}

TEST(Widget_ScrollableGroupTest, ReleasedPastALimitItSettlesByHalvesOntoIt) {
  Scroller s;
  s.scroller->snapTo(Vector2(0, -1));
  s.grab(1, 160, 50);
  s.moveTo(1, 160, 260);
  // At rest for a frame, so nothing coasts; the release leaves 100 past the upper limit.
  s.frame();
  s.rig.manager.touchUp(1, Vector2());
  ASSERT_FLOAT_EQ(s.offsetY(), 300);
  std::vector<float> offsets;
  for (int i = 0; i < 8; ++i) {
    s.frame();
    offsets.push_back(s.offsetY());
  }
  EXPECT_EQ(offsets, std::vector<float>({250, 225, 212.5f, 206.25f, 203.125f, 200, 200, 200}));
  EXPECT_EQ(s.scroller->mVelocity, Vector2(0, 0));
}

TEST(Widget_ScrollableGroupTest, AFrameAtRestBeforeTheLiftLeavesNothingToCoast) {
  Scroller s;
  s.grab(1, 160, 240);
  s.moveTo(1, 160, 200);
  ASSERT_FLOAT_EQ(s.scroller->mVelocity.y, -50 * 60);
  s.frame();
  EXPECT_EQ(s.scroller->mVelocity, Vector2(0, 0));
  s.rig.manager.touchUp(1, Vector2());
  for (int i = 0; i < 5; ++i) s.frame();
  EXPECT_FLOAT_EQ(s.offsetY(), -50);
}

TEST(Widget_ScrollableGroupTest, ADragThatLeavesTheRectangleCoastsOnWithFriction) {
  Scroller s;
  s.grab(1, 160, 240);
  s.moveTo(1, 160, 270);
  ASSERT_FLOAT_EQ(s.offsetY(), 20);
  // Below the rectangle: the scroller lets go, and coasts from 20 x 60 per second.
  s.moveTo(1, 160, 460);
  EXPECT_EQ(reportsOnly(s.rig.journal).back(), "FE_LEFT 20");
  EXPECT_NEAR(s.offsetY(), 20 + 1080 * kWidgetScrollableGroupFrame, 1e-3);
  s.frame();
  EXPECT_NEAR(s.offsetY(), 20 + (1080 + 972) * kWidgetScrollableGroupFrame, 1e-3);
  // The later moves of that finger go nowhere.
  s.moveTo(1, 160, 470);
  EXPECT_NEAR(s.scroller->mVelocity.y, 1200 * 0.9f * 0.9f * 0.9f, 1e-2);
}

TEST(Widget_ScrollableGroupTest, RelativeSnapsPutTheEndsOnTheWidgetsEdges) {
  const struct {
    Vector2 relative;
    float offset;
  } cases[] = {
      {Vector2(0, -1), 200},    {Vector2(0, 1), -200}, {Vector2(0, 0), 0},
      {Vector2(0, 0.5f), -100}, {Vector2(0, -3), 200}, {Vector2(5, 7), -200},
  };
  for (const auto& c : cases) {
    Scroller s;
    s.scroller->snapTo(c.relative);
    EXPECT_EQ(s.scroller->mOffset, Vector2(0, c.offset)) << c.relative.y;
    s.frame();
    EXPECT_EQ(s.group->getWorldPosition(), kOrigin + Vector2(0, c.offset)) << c.relative.y;
  }
  // At -1 the group's top edge lies on the scroller's.
  Scroller top;
  top.scroller->snapTo(Vector2(0, -1));
  top.frame();
  EXPECT_FLOAT_EQ(top.group->getWorldPosition().y - 400, top.scroller->mAABB.min.y);
}

TEST(Widget_ScrollableGroupTest, SnappingToAMemberCentresItAsFarAsTheLimitsAllow) {
  Scroller s;
  s.scroller->snapTo(31);
  EXPECT_EQ(s.scroller->mOffset, Vector2(0, -60));
  s.frame();
  EXPECT_EQ(s.centre->getWorldPosition(), kOrigin);
  // The member near the end would need -260: the limit holds it at -200.
  s.scroller->snapTo(32);
  EXPECT_EQ(s.scroller->mOffset, Vector2(0, -200));
  // The mask applies to snaps too.
  s.scroller->setDirectionMask(Vector2(1, 0));
  s.scroller->snapTo(31);
  EXPECT_EQ(s.scroller->mOffset, Vector2(0, 0));
}

TEST(Widget_ScrollableGroupTest, SnapsWithoutAGroupOrMemberChangeNothingAndLog) {
  Scroller s;
  s.scroller->snapTo(Vector2(0, -1));
  ::testing::internal::CaptureStderr();
  s.scroller->snapTo(99);
  s.scroller->snapTo(30);
  Widget_ScrollableGroup bare(21, kOrigin, Vector2(200, 400));
  bare.snapTo(Vector2(0, 1));
  bare.snapTo(31);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(s.scroller->mOffset, Vector2(0, 200));
  EXPECT_EQ(bare.mOffset, Vector2(0, 0));
  EXPECT_NE(log.find("snapTo(99)"), std::string::npos) << log;
  EXPECT_NE(log.find("snapTo before setGroup"), std::string::npos) << log;
  Orvane::Widget::WidgetActionRet ret = {false, 0, 0, 0, 0};
  EXPECT_FALSE(bare.update(kWidgetScrollableGroupFrame, ret));
}

// Coasting after a flick of 30 pixels in a frame.
void startCoasting(Scroller& s, int finger) {
  s.grab(finger, 160, 200);
  s.moveTo(finger, 160, 230);
  s.rig.manager.touchUp(finger, Vector2());
  s.frame();
  ASSERT_GT(s.scroller->mVelocity.y, 1000);
}

TEST(Widget_ScrollableGroupTest, ATouchDownStopsTheCoastingUnlessDisabled) {
  Scroller s;
  startCoasting(s, 1);
  s.rig.manager.touchDown(2, Vector2(80, 240));
  s.frame();
  EXPECT_EQ(s.scroller->mVelocity, Vector2(0, 0));
  EXPECT_EQ(s.scroller->mFingerId, 2);

  Scroller disabled;
  startCoasting(disabled, 1);
  disabled.scroller->setEnabled(false);
  disabled.rig.manager.touchDown(2, Vector2(80, 240));
  disabled.frame();
  EXPECT_GT(disabled.scroller->mVelocity.y, 0);
  EXPECT_EQ(disabled.scroller->mFingerId, -1);
}

TEST(Widget_ScrollableGroupTest, AfterATapOnAMemberALaterTouchDownStillStopsTheCoasting) {
  // A tap taken by a member leaves its id with the scroller, which never held the finger and is
  // never told it went; later fingers, of new ids or of the same one again, must still be seen.
  for (int later : {2, 1}) {
    Scroller s;
    s.rig.manager.touchDown(1, Vector2(160, 300));
    s.frame();
    ASSERT_EQ(reportsOnly(s.rig.journal).front(), "FE_DOWN 31");
    EXPECT_EQ(s.scroller->mFingerId, 1);
    s.rig.manager.touchUp(1, Vector2());
    s.frame();
    s.scroller->mVelocity = Vector2(0, 900);
    s.rig.manager.touchDown(later, Vector2(80, 240));
    s.frame();
    EXPECT_EQ(s.scroller->mVelocity, Vector2(0, 0)) << later;
    EXPECT_EQ(s.scroller->mFingerId, later) << later;
  }
}

TEST(Widget_ScrollableGroupTest, AFingerStillOnAMemberKeepsItsId) {
  Scroller s;
  s.rig.manager.touchDown(1, Vector2(160, 300));
  s.frame();
  s.scroller->mVelocity = Vector2(0, 900);
  s.rig.manager.touchDown(2, Vector2(80, 240));
  s.frame();
  EXPECT_EQ(s.scroller->mFingerId, 1);
  EXPECT_GT(s.scroller->mVelocity.y, 0);
}

TEST(Widget_ScrollableGroupTest, AFrameOfNoLengthKeepsTheMeasuredVelocity) {
  for (float elapsed : {0.0f, -kWidgetScrollableGroupFrame}) {
    Scroller s;
    s.grab(1, 160, 240);
    s.moveTo(1, 160, 260);
    const Vector2 measured = s.scroller->mVelocity;
    s.rig.manager.touchMoved(1, Vector2(160, 290), Vector2());
    s.frame(elapsed);
    EXPECT_EQ(s.scroller->mVelocity, measured) << elapsed;
    EXPECT_FLOAT_EQ(s.offsetY(), 40) << elapsed;
  }
}

TEST(Widget_ScrollableGroupTest, TheFirstMoveOfAMembersFingerHandsItToTheScroller) {
  Scroller s;
  s.rig.manager.touchDown(1, Vector2(160, 300));
  s.frame();
  s.moveTo(1, 160, 280);
  const Journal reports = reportsOnly(s.rig.journal);
  EXPECT_EQ(reports, Journal({"FE_DOWN 31", "FE_LOST 31", "FE_ENTERED 20"}));
  // The hand-over itself moves nothing; the next movement does.
  EXPECT_EQ(s.offsetY(), 0);
  s.moveTo(1, 160, 270);
  EXPECT_FLOAT_EQ(s.offsetY(), -10);
  EXPECT_EQ(s.centre->mPressPending, false);
}

}  // namespace
