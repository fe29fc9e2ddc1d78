// The scrollable camera over stops at x = 0, 300 and 600 on a 320-pixel screen: the view measured in
// stops, the stop a release settles on, the settling steps, and what it moves along.
#include "Graphics/GUI/Widget_ScrollableCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Graphics/Camera.h"
#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "SceneGraph/Node.h"
#include "ScopedRestore.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"
#include "WidgetDrawTestSupport.h"
#include "WidgetManagerTestSupport.h"

namespace {

using Orvane::Vector2;
using Orvane::Widget_ScrollableCamera;
using namespace WidgetTest;

// Seconds per update, which is also what the drag velocities below are divided by.
const float kWidgetScrollableCameraFrame = 0.1f;

// Drives one camera widget through a real manager. The offset is what everything is shifted by, so
// it becomes negative as the view moves right: at -300 the stop at x = 300 is the current one.
class Widget_ScrollableCameraTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Screen size and log severity are global. The members declared last have already saved the
    // old values, since they are initialised before SetUp runs, and put them back when the fixture
    // is destroyed.
    Orvane::ScreenCoord::sScreenSize = Vector2(320, 480);
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    for (int i = 0; i < 3; ++i) mStops[i].setLocalPosition(Vector2(300.0f * i, 0));
    mCamera = new Widget_ScrollableCamera(19, Vector2(160, 240), Vector2(320, 480));
    // The manager takes the widget over; mCamera is just a way to reach it.
    mRig.manager.addWidget(mCamera, 0);
  }
  // Kept out of SetUp so that a test can run without stops or add its own.
  void addStops() {
    for (Orvane::Node& stop : mStops) ASSERT_TRUE(mCamera->addStop(&stop));
  }
  void update() { mRig.manager.update(kWidgetScrollableCameraFrame); }

  Orvane::Node mStops[3];
  Rig mRig;
  Widget_ScrollableCamera* mCamera;
  ZelvoTest::ScopedRestore<Orvane::Vector2> mScreenBefore{Orvane::ScreenCoord::sScreenSize};
  ZelvoTest::ScopedRestore<int> mSeverityBefore{Orvane::Logger::mMinimalSeverityToLog};
};

// Between stops the unit is their distance: 450 / 300 = 1.5. Past either end it is half the screen
// width: 80 / 160 gives -0.5, and 600 + 80 gives 2.5. The index is the nearest stop, with halves
// going up, kept between 0 and 2.
TEST_F(Widget_ScrollableCameraTest, TheViewIsMeasuredInStops) {
  addStops();
  const struct {
    float offset;
    float fractional;
    int index;
  } cases[] = {
      {0, 0, 0},      {-450, 1.5f, 2}, {-300, 1, 1},    {-120, 0.4f, 0},
      {80, -0.5f, 0}, {-600, 2, 2},    {-680, 2.5f, 2},
  };
  for (const auto& c : cases) {
    // The offset is written directly, so an update is needed before the indices follow it.
    mCamera->mOffset = c.offset;
    update();
    EXPECT_NEAR(mCamera->mFractionalIndex, c.fractional, 1e-5f) << c.offset;
    EXPECT_EQ(mCamera->mIndex, c.index) << c.offset;
  }
}

// Released at 1.5, a drag to the left goes on to stop 2, one to the right goes back to stop 1, and
// a release without speed takes the nearest, which is 2.
TEST_F(Widget_ScrollableCameraTest, AReleaseTargetsTheStopTheDragPointsTo) {
  addStops();
  const struct {
    float velocity;
    int target;
  } cases[] = {{-10, 2}, {10, 1}, {0, 2}};
  for (const auto& c : cases) {
    // Back to idle first, so that the update measures the offset without dragging or settling
    // changing it.
    mCamera->mState = Widget_ScrollableCamera::S_IDLE;
    mCamera->mOffset = -450;
    update();
    mCamera->mState = Widget_ScrollableCamera::S_DRAGGING;
    mCamera->mVelocity = c.velocity;
    mCamera->releaseFingerUp(1, nullptr);
    EXPECT_EQ(mCamera->mTarget, c.target) << c.velocity;
    EXPECT_EQ(mCamera->mState, Widget_ScrollableCamera::S_SETTLING) << c.velocity;
  }
  // Far past either end the target stays a stop.
  mCamera->mState = Widget_ScrollableCamera::S_IDLE;
  // Here the view is at -500 / 160, more than three units before the first stop. The fling to the
  // left would round to a negative index, so the target has to be limited to 0.
  mCamera->mOffset = 500;
  update();
  mCamera->mState = Widget_ScrollableCamera::S_DRAGGING;
  mCamera->mVelocity = -10;
  mCamera->releaseFingerUp(1, nullptr);
  EXPECT_EQ(mCamera->mTarget, 0);
}

// From 40 pixels away, each update covers a quarter of what is left: 40, 30, 22.5 and so on.
// Quarters alone would never arrive, so the last step has to jump onto the stop for the exact
// comparison below to hold.
TEST_F(Widget_ScrollableCameraTest, AMiddleStopIsApproachedByQuartersAndLandedOnExactly) {
  addStops();
  mCamera->mOffset = -340;
  mCamera->mState = Widget_ScrollableCamera::S_SETTLING;
  mCamera->mTarget = 1;
  std::vector<float> remaining;
  // The limit of 100 keeps a camera that never lands from hanging the test.
  for (int i = 0; i < 100 && mCamera->mState == Widget_ScrollableCamera::S_SETTLING; ++i) {
    update();
    remaining.push_back(-300 - mCamera->mOffset);
  }
  ASSERT_GE(remaining.size(), 3u);
  EXPECT_NEAR(remaining[0], 30, 1e-4f);
  EXPECT_NEAR(remaining[1], 22.5f, 1e-4f);
  EXPECT_EQ(mCamera->mState, Widget_ScrollableCamera::S_IDLE);
  EXPECT_EQ(mCamera->mOffset, -300);
  EXPECT_EQ(mCamera->mIndex, 1);
  // Quarters while more than a pixel remains (truncated), then one step onto the stop.
  const size_t landed = std::find(remaining.begin(), remaining.end(), 0.0f) - remaining.begin();
  // These two have to hold before the entries in front of the landing can be read.
  ASSERT_LT(landed, remaining.size());
  ASSERT_GE(landed, 2u);
  // Truncated, anything under 2 pixels counts as one or less, so the step before the landing is
  // the first to get that near.
  EXPECT_LE(std::trunc(remaining[landed - 1]), 1);
  EXPECT_GT(std::trunc(remaining[landed - 2]), 1);
  for (size_t i = 1; i < landed; ++i) EXPECT_NEAR(remaining[i], remaining[i - 1] * 0.75f, 1e-3f) << i;
}

TEST_F(Widget_ScrollableCameraTest, DraggingPastTheFirstStopMovesAtHalfSpeed) {
  addStops();
  mRig.manager.touchDown(1, Vector2(100, 240));
  update();
  EXPECT_EQ(mCamera->mState, Widget_ScrollableCamera::S_DRAGGING);
  // The touch-down starts a drag but leaves the finger without an owner, so other widgets can
  // still take it.
  EXPECT_EQ(mRig.manager.getFingers().at(1)->owner, nullptr);
  // Moving, the finger is taken as it enters; from then on each step counts.
  mRig.manager.touchMoved(1, Vector2(140, 240), Vector2());
  update();
  EXPECT_EQ(mRig.manager.getFingers().at(1)->owner, mCamera);
  mRig.manager.touchMoved(1, Vector2(300, 240), Vector2());
  update();
  // The step from 140 to 300 is 160 pixels; past the first stop half of it counts, giving 80. The
  // earlier move from 100 to 140 brought the finger in and added nothing.
  EXPECT_FLOAT_EQ(mCamera->mOffset, 80);
  EXPECT_FLOAT_EQ(mCamera->mFractionalIndex, -0.5f);
  EXPECT_EQ(mCamera->mIndex, 0);
  // Resting before the lift keeps the last step, so the release is still a fling to the right.
  update();
  // The velocity comes from the whole step of the finger, 160 / 0.1 = 1600, and not from the
  // halved movement.
  EXPECT_FLOAT_EQ(mCamera->mVelocity, 160 / kWidgetScrollableCameraFrame);
  // An update of no time must not divide by zero or wipe the stored velocity.
  mRig.manager.update(0);
  EXPECT_FLOAT_EQ(mCamera->mVelocity, 160 / kWidgetScrollableCameraFrame);
  mRig.manager.touchUp(1, Vector2());
  // At -0.5 a fling to the right points to a stop before the first one, which is limited to 0.
  EXPECT_EQ(mCamera->mTarget, 0);
  // Near 0 the coasting keeps it a hair off the stop until the velocity has died away.
  for (int i = 0; i < 400; ++i) update();
  EXPECT_EQ(mCamera->mState, Widget_ScrollableCamera::S_IDLE);
  EXPECT_EQ(mCamera->mOffset, 0);
}

// With no stop to settle on, a drag could never end properly, so the widget neither follows nor
// owns the finger and the offset stays put.
TEST_F(Widget_ScrollableCameraTest, WithoutStopsFingersAreIgnored) {
  mRig.manager.touchDown(1, Vector2(100, 240));
  update();
  mRig.manager.touchMoved(1, Vector2(200, 240), Vector2());
  update();
  EXPECT_EQ(mCamera->mState, Widget_ScrollableCamera::S_IDLE);
  EXPECT_EQ(mCamera->mFingerId, -1);
  EXPECT_EQ(mRig.manager.getFingers().at(1)->owner, nullptr);
  EXPECT_EQ(mCamera->mOffset, 0);
}

// The camera follows a finger from its touch-down without owning it, so no release call comes when
// that finger lifts. It has to notice in update that the finger is gone, or it would stay in the
// dragging state for good.
TEST_F(Widget_ScrollableCameraTest, ATouchDownItNeverHeldSettlesOnceThatFingerIsGone) {
  addStops();
  mCamera->mOffset = -200;
  mRig.manager.touchDown(1, Vector2(100, 240));
  update();
  EXPECT_EQ(mCamera->mState, Widget_ScrollableCamera::S_DRAGGING);
  // A resting finger that is still down must not be taken for one that is gone.
  update();
  EXPECT_EQ(mCamera->mState, Widget_ScrollableCamera::S_DRAGGING);
  mRig.manager.touchUp(1, Vector2());
  update();
  EXPECT_EQ(mCamera->mFingerId, -1);
  // 200 / 300 is about 0.67 and there was no speed, so the nearest stop is 1.
  EXPECT_EQ(mCamera->mTarget, 1);
  for (int i = 0; i < 100; ++i) update();
  EXPECT_EQ(mCamera->mOffset, -300);
  // It takes touch-downs again; one taken by a button over it ends the same way.
  mRig.add(WidgetSpec{7, Vector2(100, 240), Vector2(40, 40), 1, button()});
  // The message looked for is not logged at ERROR, so the severity is lowered for this one touch
  // and raised again before the checks.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::DEBUG;
  testing::internal::CaptureStderr();
  mRig.manager.touchDown(2, Vector2(100, 240));
  update();
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  EXPECT_NE(testing::internal::GetCapturedStderr().find("acceptNewFingerDown(2)"), std::string::npos);
  EXPECT_EQ(mRig.manager.getFingers().at(2)->owner->getWidgetNameAsInt(), 7);
  // Already on its stop, the release settles at once.
  EXPECT_EQ(mCamera->mState, Widget_ScrollableCamera::S_IDLE);
  // The camera has let go of finger 2, although it is still down and held by the button.
  EXPECT_EQ(mCamera->mFingerId, -1);
  EXPECT_EQ(mCamera->mTarget, 1);
}

// Everything handed to the widget moves by the opposite of the offset, here 600, and stays in
// place on the screen. Only x changes: the view goes from (0, 50) to (600, 50), the group from 100
// to 700 and the labels from 40 and 340 to 640 and 940.
TEST_F(Widget_ScrollableCameraTest, ItMovesTheCameraGroupsAndLabelsAndMarksTheCurrentLabel) {
  addStops();
  Orvane::Camera view(Vector2(0, 50), Vector2(320, 480));
  mCamera->setCamera(&view);
  Orvane::Widget_Group* group = new Orvane::Widget_Group(30, Vector2(100, 400), Vector2(10, 10));
  Orvane::Widget_Label* first = new Orvane::Widget_Label(31, Vector2(40, 20), Vector2(60, 20));
  Orvane::Widget_Label* second = new Orvane::Widget_Label(32, Vector2(340, 20), Vector2(60, 20));
  mRig.manager.addWidget(group, 0);
  mRig.manager.addWidget(first, 0);
  mRig.manager.addWidget(second, 0);
  mCamera->addGroup(group);
  mCamera->addLabel(first);
  // The null holds the place of stop 1, which has no label, so the second label belongs to stop 2.
  // Moving and drawing have to step over it.
  mCamera->addLabel(nullptr);
  mCamera->addLabel(second);
  const Orvane::SharedPtr<Orvane::Texture> normal = testTexture(1);
  const Orvane::SharedPtr<Orvane::Texture> selected = testTexture(2);
  mCamera->setLabelTextures(normal, selected);
  mCamera->mOffset = -290;
  mCamera->mState = Widget_ScrollableCamera::S_SETTLING;
  mCamera->mTarget = 2;
  for (int i = 0; i < 100; ++i) update();
  EXPECT_EQ(mCamera->mOffset, -600);
  EXPECT_EQ(view.getPosition(), Vector2(600, 50));
  EXPECT_EQ(group->getLocalPosition(), Vector2(700, 400));
  EXPECT_EQ(first->getLocalPosition(), Vector2(640, 20));
  EXPECT_EQ(second->getLocalPosition(), Vector2(940, 20));
  // The last update left the camera on stop 2, so its label has the selected texture and the other
  // the normal one.
  EXPECT_EQ(first->mBGTexture, normal);
  EXPECT_EQ(second->mBGTexture, selected);
  // Drawn by the widget: the two labels' backgrounds.
  EXPECT_EQ(drawnQuads(*mCamera).size(), 2u);
}

// The indices are worked out from neighbouring stops, so the stops must be in rising order with
// some distance between them.
TEST_F(Widget_ScrollableCameraTest, StopsMustGoLeftToRight) {
  Orvane::Node back;
  back.setLocalPosition(Vector2(-10, 0));
  EXPECT_TRUE(mCamera->addStop(&mStops[1]));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(mCamera->addStop(&back));
  // The same stop again is refused as well: at an equal x the distance between the two would be
  // zero.
  EXPECT_FALSE(mCamera->addStop(&mStops[1]));
  EXPECT_FALSE(mCamera->addStop(nullptr));
  // The refusal is logged even though the fixture lets nothing below ERROR through.
  EXPECT_NE(testing::internal::GetCapturedStderr().find("right of the last one"), std::string::npos);
  // None of the three refused calls may leave a stop behind.
  EXPECT_EQ(mCamera->mStopCount, 1);
}

}  // namespace
