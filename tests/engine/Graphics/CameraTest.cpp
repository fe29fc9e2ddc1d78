/*
 * Steps a camera through moves, zooms and shakes with hand-picked time steps and checks where it
 * stands afterwards. A started move advances in update, and until the camera is idle again direct
 * changes of position and size are refused. Zooming takes its aspect from the global screen size,
 * so both fixtures set that to 320 x 480 and put the old value back. The first fixture works
 * without GL; the second reads the projection matrix back from a headless context.
 */
#include "Graphics/Camera.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "GLTestSupport.h"
#include "Utilities/ScreenCoord.h"

namespace {

using Orvane::Camera;
using Orvane::ScreenCoord;
using Orvane::Vector2;

::testing::AssertionResult near(const Vector2& actual, const Vector2& expected, float tolerance = 1e-4f) {
  // The tolerance is inclusive and applies to each axis by itself. A NaN coordinate fails, because
  // comparisons with NaN are false.
  if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}

class CameraTest : public testing::Test {
protected:
  void SetUp() override {
    mSavedScreen = ScreenCoord::sScreenSize;
    ScreenCoord::sScreenSize = Vector2(320, 480);
  }
  void TearDown() override { ScreenCoord::sScreenSize = mSavedScreen; }

  // Updates until the camera is idle, at most `limit` steps; returns the number of steps.
  static int runToIdle(Camera& camera, float dt, int limit = 1000) {
    int steps = 0;
    while (!camera.isIdle() && steps < limit) {
      camera.update(dt);
      ++steps;
    }
    return steps;
  }

  Vector2 mSavedScreen;
};

TEST_F(CameraTest, DirectChangesAreRefusedWhileMoving) {
  Camera camera(Vector2(1, 2), Vector2(10, 15));
  EXPECT_TRUE(camera.setPosition(Vector2(3, 3)));
  EXPECT_TRUE(camera.changePosition(Vector2(1, -1)));
  EXPECT_EQ(camera.getPosition(), Vector2(4, 2));

  camera.dollyToPosition(Vector2(0, 0), 1);
  EXPECT_FALSE(camera.setPosition(Vector2(9, 9)));
  EXPECT_FALSE(camera.changePosition(Vector2(9, 9)));
  EXPECT_FALSE(camera.setSize(Vector2(9, 9)));
  EXPECT_EQ(camera.getPosition(), Vector2(4, 2));
  EXPECT_EQ(camera.getSize(), Vector2(10, 15));

  runToIdle(camera, 0.25f);
  EXPECT_TRUE(camera.setPosition(Vector2(9, 9)));
  EXPECT_TRUE(camera.setSize(Vector2(2, 3)));
  EXPECT_EQ(camera.getPosition(), Vector2(9, 9));
  EXPECT_EQ(camera.getSize(), Vector2(2, 3));
}

// The last step would reach 120 % of the way; the move stops on its target instead.
TEST_F(CameraTest, LinearDollyVisitsFortyAndEightyPercentThenEndsOnTheTarget) {
  Camera camera(Vector2(0, 0), Vector2(10, 15));
  camera.linearDollyToPosition(Vector2(10, -5), 1);
  const Vector2 expected[] = {{4, -2}, {8, -4}, {10, -5}};
  for (const Vector2& point : expected) {
    // Checked before each step, so the move must still be alive at 80 % and disappear only in the
    // third update.
    EXPECT_FALSE(camera.isIdle());
    camera.update(0.4f);
    EXPECT_TRUE(near(camera.getPosition(), point));
  }
  EXPECT_TRUE(camera.isIdle()) << "the finished move is removed";
  // Exact comparison: the end must be the target itself, not an interpolated value close to it.
  EXPECT_EQ(camera.getPosition(), Vector2(10, -5));
}

TEST_F(CameraTest, MovesEndExactlyOnTheirTargets) {
  struct Case {
    float duration;
    float dt;
  };
  // The steps don't divide the durations evenly: 0.3 passes 1 on the fourth step, at 1.2.
  // Sixtieths add up rounding errors over some 42 steps, and a duration of 0 must reach the target
  // without a division by zero spoiling the result.
  const Case cases[] = {{1, 0.3f}, {0.7f, 1.0f / 60}, {2, 0.45f}, {0, 0.1f}};
  for (const Case& k : cases) {
    Camera camera(Vector2(-3, 7), Vector2(4, 6));
    camera.dollyToPosition(Vector2(12.5f, -0.25f), k.duration);
    camera.zoomToWidth(30, k.duration);
    EXPECT_LT(runToIdle(camera, k.dt), 1000);
    EXPECT_EQ(camera.getPosition(), Vector2(12.5f, -0.25f)) << k.duration << " " << k.dt;
    // The height follows from the screen: 30 * 480 / 320 = 45.
    EXPECT_EQ(camera.getSize(), Vector2(30, 45)) << k.duration << " " << k.dt;
  }
}

TEST_F(CameraTest, EasedDollyStartsAndEndsSlowly) {
  Camera camera(Vector2(0, 0), Vector2(1, 1));
  camera.dollyToPosition(Vector2(100, 0), 1);
  camera.update(0.25f);
  // The cosine easing gives about 14.6 after a quarter of the time, where a linear move would be
  // at 25. Both meet at 50 halfway.
  EXPECT_NEAR(camera.getPosition().x, 100 * (0.5 - 0.5 * std::cos(M_PI * 0.25)), 1e-3);
  camera.update(0.25f);
  EXPECT_NEAR(camera.getPosition().x, 50, 1e-3);
}

TEST_F(CameraTest, ZoomToWidthKeepsTheScreensAspect) {
  // A square view, so the old aspect would give a height of 10 and the screen's gives 15.
  Camera camera(Vector2(0, 0), Vector2(20, 20));
  camera.zoomToWidth(10, 1);
  runToIdle(camera, 0.1f);
  EXPECT_EQ(camera.getSize(), Vector2(10, 15));
  // 320 / 10 and 480 / 15 are both 32 pixels per unit, hence 1 x 3 units become 32 x 96.
  EXPECT_EQ(camera.worldSizeToScreenSize(Vector2(1, 3)), Vector2(32, 96));
}

TEST_F(CameraTest, AShakeMovesOnlyYAndComesBackToWhereItStarted) {
  Camera camera(Vector2(5, 6), Vector2(10, 15));
  camera.shake(2, 3, 1);
  // Both extremes begin at the resting height, so the range measured below includes it.
  float lowest = 6, highest = 6;
  while (!camera.isIdle()) {
    camera.update(0.03f);
    EXPECT_EQ(camera.getPosition().x, 5.0f);
    lowest = std::min(lowest, camera.getPosition().y);
    highest = std::max(highest, camera.getPosition().y);
  }
  EXPECT_GT(highest - lowest, 2.0f) << "the camera did shake";
  EXPECT_NEAR(camera.getPosition().y, 6.0f, 1e-5f);
}

// isAnimating leaves shakes out, while the refusal of direct changes counts them. Code that wants
// to know whether setPosition will work has to ask isIdle.
TEST_F(CameraTest, AShakeAloneIsNotAnimatingButStillBlocksDirectChanges) {
  Camera camera(Vector2(5, 6), Vector2(10, 15));
  camera.shake(2, 3, 1);
  EXPECT_FALSE(camera.isAnimating());
  EXPECT_FALSE(camera.setPosition(Vector2(0, 0)));
  camera.dollyToPosition(Vector2(0, 0), 1);
  EXPECT_TRUE(camera.isAnimating());
}

TEST_F(CameraTest, JumpingToTheEndAppliesEveryTargetAndTheShakeOrigin) {
  Camera camera(Vector2(5, 6), Vector2(10, 15));
  camera.shake(2, 3, 1);
  camera.update(0.1f);
  // The shake must have displaced the camera first, or the check after the jump would pass with
  // nothing restored.
  EXPECT_NE(camera.getPosition().y, 6.0f);
  camera.endAnimations(true);
  EXPECT_EQ(camera.getPosition(), Vector2(5, 6));
  EXPECT_TRUE(camera.isIdle());

  camera.dollyToPosition(Vector2(1, 1), 1);
  camera.zoomToWidth(20, 1);
  camera.update(0.1f);
  camera.endAnimations(true);
  EXPECT_EQ(camera.getPosition(), Vector2(1, 1));
  EXPECT_EQ(camera.getSize(), Vector2(20, 30));
  // Accepted again at once, with no further update needed after the jump.
  EXPECT_TRUE(camera.setPosition(Vector2(2, 2)));
}

TEST_F(CameraTest, HurryingFinishesFourTimesFasterUntilIdle) {
  Camera camera(Vector2(0, 0), Vector2(1, 1));
  camera.linearDollyToPosition(Vector2(8, 0), 1);
  camera.endAnimations(false);
  EXPECT_FALSE(camera.isIdle());
  camera.update(0.1f);
  // A step of 0.1 counts as 0.4 while hurrying: 8 * 0.4 = 3.2. Two more steps reach 0.8 and 1.2,
  // which ends the move.
  EXPECT_TRUE(near(camera.getPosition(), Vector2(3.2f, 0)));
  EXPECT_EQ(runToIdle(camera, 0.1f), 2);
  // Idle again, so the next move runs at normal speed.
  camera.linearDollyToPosition(Vector2(0, 0), 1);
  camera.update(0.1f);
  // One normal step covers a tenth of the way from 8 to 0. If the hurry had stuck, this would be
  // 4.8.
  EXPECT_TRUE(near(camera.getPosition(), Vector2(7.2f, 0)));
}

TEST_F(CameraTest, ClearingLeavesTheCameraWhereItStands) {
  Camera camera(Vector2(0, 0), Vector2(1, 1));
  camera.linearDollyToPosition(Vector2(10, 0), 1);
  camera.update(0.5f);
  camera.clearAnimations();
  EXPECT_TRUE(camera.isIdle());
  EXPECT_TRUE(near(camera.getPosition(), Vector2(5, 0)));
  // A move that was merely paused would go on to 10 here.
  camera.update(0.5f);
  EXPECT_TRUE(near(camera.getPosition(), Vector2(5, 0)));
}

TEST_F(CameraTest, MovesFinishingInTheSameFrameAreAllAppliedAndRemoved) {
  Camera camera(Vector2(0, 0), Vector2(2, 3));
  camera.linearDollyToPosition(Vector2(4, 4), 0.5f);
  camera.animate(Camera::CM_LINEAR_DOLLY, Vector2(0, 0), Vector2(-4, 2), 0.5f);
  camera.zoomToWidth(8, 0.5f);
  camera.update(0.3f);
  // All three moves pass 0.5 in this one update, so removing a finished move must not make the
  // loop skip the next.
  camera.update(0.3f);
  EXPECT_TRUE(camera.isIdle());
  EXPECT_EQ(camera.getPosition(), Vector2(-4, 2)) << "the later dolly is applied last";
  EXPECT_EQ(camera.getSize(), Vector2(8, 12));
}

TEST_F(CameraTest, AHalfShakeRunsTwiceItsDurationFromHalfASecondIn) {
  Camera camera(Vector2(0, 0), Vector2(1, 1));
  camera.halfShake(1, 2, 1);
  // Starting at 0.5 of 2 seconds leaves 1.5 to run. Fourteen steps reach 1.9; two more go to 2.1,
  // so rounding at exactly 2.0 can't decide the result.
  for (int i = 0; i < 14; ++i) camera.update(0.1f);
  EXPECT_FALSE(camera.isIdle());
  camera.update(0.1f);
  camera.update(0.1f);
  EXPECT_TRUE(camera.isIdle());
}

class CameraViewportTest : public ZelvoTest::HeadlessGLTest {
protected:
  void SetUp() override {
    HeadlessGLTest::SetUp();
    mSavedScreen = ScreenCoord::sScreenSize;
    ScreenCoord::sScreenSize = Vector2(320, 480);
  }
  void TearDown() override {
    ScreenCoord::sScreenSize = mSavedScreen;
    HeadlessGLTest::TearDown();
  }
  // Where GL's projection puts a point, in normalised device coordinates.
  static Vector2 project(float x, float y, float z) {
    GLfloat m[16];
    glGetFloatv(GL_PROJECTION_MATRIX, m);
    // GL stores the matrix by columns, so the row for x is m[0], m[4], m[8], m[12]. There is no
    // division by w, which is 1 in an orthographic projection.
    return Vector2(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13]);
  }
  static GLint matrixMode() {
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    return mode;
  }
  Vector2 mSavedScreen;
};

TEST_F(CameraViewportTest, WorldProjectionIsCentredOnTheCameraWithYUp) {
  // Starts in the other mode, so the check below proves that updateViewport switches it.
  // Projection stays current afterwards, and later modelview code must switch back.
  glMatrixMode(GL_MODELVIEW);
  Camera camera(Vector2(10, 20), Vector2(8, 12));
  camera.updateViewport();
  EXPECT_EQ(matrixMode(), GL_PROJECTION);
  EXPECT_TRUE(near(project(10, 20, 0), Vector2(0, 0)));
  // Half of 8 x 12 on either side of (10, 20) gives the corners (6, 14) and (14, 26).
  EXPECT_TRUE(near(project(6, 14, 0), Vector2(-1, -1)));
  EXPECT_TRUE(near(project(14, 26, 0), Vector2(1, 1)));
  GLfloat m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  // This entry is -2 / (far - near), so it pins the distance between the planes, not where each
  // one lies.
  EXPECT_NEAR(m[10], -2 / (5 - 0.05f), 1e-5) << "near plane 0.05, far plane 5";
}

TEST_F(CameraViewportTest, ScreenProjectionHasItsOriginTopLeft) {
  glMatrixMode(GL_MODELVIEW);
  // The same camera as in the world test, but its position and size must not affect this
  // projection, which spans the screen in pixels.
  Camera camera(Vector2(10, 20), Vector2(8, 12));
  camera.restoreViewport();
  EXPECT_EQ(matrixMode(), GL_PROJECTION);
  EXPECT_TRUE(near(project(0, 0, 0), Vector2(-1, 1)));
  EXPECT_TRUE(near(project(320, 480, 0), Vector2(1, -1)));
}

}  // namespace
