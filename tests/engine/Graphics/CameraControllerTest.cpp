/*
 * Drives a camera controller and its camera frame by frame and checks when queued shots start,
 * hold and leave the queue. The controller starts a move on the camera, the camera carries it out
 * over its own updates, and the controller waits until it is idle again. The fixture replaces the
 * global screen size for each test, because the height of a shot is derived from it.
 */
#include "Graphics/CameraController.h"

#include <gtest/gtest.h>

#include "Utilities/ScreenCoord.h"

namespace {

using Orvane::Camera;
using Orvane::CameraController;
using Orvane::ScreenCoord;
using Orvane::Vector2;

class CameraControllerTest : public testing::Test {
protected:
  void SetUp() override {
    mSavedScreen = ScreenCoord::sScreenSize;
    ScreenCoord::sScreenSize = Vector2(320, 480);
    // The camera's position and size at this point, (1, 2) and (10, 15), are what restoreOrig
    // returns to.
    mController.initCamera(&mCamera);
  }
  void TearDown() override { ScreenCoord::sScreenSize = mSavedScreen; }

  // One frame as a screen runs it: the controller first, then the camera.
  void frame(float dt) {
    // The order decides the frame counts below. A move started by the controller advances in the
    // same frame, while an arrival is only noticed by the controller in the next one.
    mController.update(dt);
    mCamera.update(dt);
  }

  Vector2 mSavedScreen;
  Camera mCamera{Vector2(1, 2), Vector2(10, 15)};
  CameraController mController;
};

TEST_F(CameraControllerTest, DelayCountsBeforeTheMoveAndHoldCountsAfterArrival) {
  // After position and size come the duration, the delay and the hold, in seconds. Steps of 0.25
  // add up exactly in binary, so the frame counts are free of rounding.
  mController.queueMovement(Vector2(5, 5), Vector2(20, 0), 1, 1, 2, true);
  EXPECT_TRUE(mController.isAnimating());
  int frames = 0;
  while (mCamera.isIdle()) {
    frame(0.25f);
    ++frames;
    ASSERT_LT(frames, 100);
  }
  EXPECT_EQ(frames, 5) << "four frames count the 1 s delay, the fifth starts the move";
  while (!mCamera.isIdle()) frame(0.25f);
  EXPECT_EQ(mCamera.getPosition(), Vector2(5, 5));
  // The height follows the screen's shape: 20 * 480 / 320 = 30, and the 0 passed in is ignored.
  EXPECT_EQ(mCamera.getSize(), Vector2(20, 30)) << "only the width is taken";
  EXPECT_EQ(mController.getQueuedShotCount(), 1u);

  frames = 0;
  while (mController.getQueuedShotCount() > 0) {
    frame(0.25f);
    ++frames;
    ASSERT_LT(frames, 100);
  }
  EXPECT_EQ(frames, 9) << "eight frames count the 2 s hold, the ninth removes the shot";
  EXPECT_FALSE(mController.isAnimating());
}

TEST_F(CameraControllerTest, ShotsPlayInTurnAndWaitsPauseWhileTheCameraMoves) {
  mController.queueMovement(Vector2(5, 0), Vector2(10, 0), 0.5f, 0, 0, false);
  mController.queueMovement(Vector2(-5, 0), Vector2(10, 0), 0.5f, 0.5f, 0, true);
  frame(0.1f);
  EXPECT_FALSE(mCamera.isIdle());
  // While the camera moves the controller counts nothing.
  for (int i = 0; i < 3; ++i) frame(0.1f);
  // At most 0.4 s of the 0.5 s move have passed, and a shot stays in the queue while it plays, so
  // both are still counted.
  EXPECT_EQ(mController.getQueuedShotCount(), 2u);
  int frames = 0;
  while (mController.isAnimating() && frames < 100) {
    frame(0.1f);
    ++frames;
  }
  EXPECT_EQ(mController.getQueuedShotCount(), 0u);
  EXPECT_EQ(mCamera.getPosition(), Vector2(-5, 0));
}

TEST_F(CameraControllerTest, RestoreOrigStopsEverythingAndPutsTheCameraBack) {
  mController.queueMovement(Vector2(5, 5), Vector2(20, 0), 1, 0, 0, false);
  frame(0.1f);
  frame(0.1f);
  // Makes sure the camera has really left its start, otherwise the checks after restoreOrig would
  // pass without it doing anything.
  EXPECT_NE(mCamera.getPosition(), Vector2(1, 2));
  mController.restoreOrig();
  EXPECT_FALSE(mController.isAnimating());
  EXPECT_EQ(mCamera.getPosition(), Vector2(1, 2));
  EXPECT_EQ(mCamera.getSize(), Vector2(10, 15));
  EXPECT_EQ(mController.getQueuedShotCount(), 0u);
}

TEST_F(CameraControllerTest, ClearQueueLeavesTheCameraWhereItStands) {
  mController.queueMovement(Vector2(5, 5), Vector2(20, 0), 1, 0, 0, true);
  frame(0.1f);
  frame(0.1f);
  const Vector2 reached = mCamera.getPosition();
  mController.clearQueue();
  EXPECT_FALSE(mController.isAnimating());
  // One more frame shows that the camera's own move was stopped too, not just the queue emptied.
  frame(0.1f);
  EXPECT_EQ(mCamera.getPosition(), reached);
}

TEST_F(CameraControllerTest, SetMovementIsRefusedByAMovingCamera) {
  mController.setMovement(Vector2(3, 3), Vector2(4, 6));
  EXPECT_EQ(mCamera.getPosition(), Vector2(3, 3));
  EXPECT_EQ(mCamera.getSize(), Vector2(4, 6));
  // The move has started but no update follows, so the camera still stands at (3, 3) when the
  // second setMovement is refused. endMovement(true) then takes it straight to the target (0, 0).
  mCamera.dollyToPosition(Vector2(0, 0), 1);
  mController.setMovement(Vector2(9, 9), Vector2(9, 9));
  EXPECT_EQ(mCamera.getPosition(), Vector2(3, 3));
  EXPECT_TRUE(mController.isAnimating()) << "a moving camera counts although the queue is empty";
  mController.endMovement(true);
  EXPECT_EQ(mCamera.getPosition(), Vector2(0, 0));
  EXPECT_FALSE(mController.isAnimating());
}

}  // namespace
