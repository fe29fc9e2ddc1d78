// How an object moves: gravity and damping, the motor along its path and its stop points, the
// switch behaviours, the drag, the wood-plug push-back, the turning sprite and the pump pulse.
#include <gtest/gtest.h>

#include <cmath>

#include "ObjectStepFixture.h"

using Orvane::PropertyList;
using Orvane::Vector2;
using Zelvo::InteractiveObject;
using ZelvoTest::box;
using ZelvoTest::props;

namespace {

const float kPi = 3.14159265f;

// Speeds in these tests are per second and step counts are sixtieths of a second, so 30 steps at
// 90 degrees per second turn an object by 45 degrees.
class InteractiveObjectMotionTest : public ZelvoTest::ObjectStepTest {
protected:
  // An object on the path (0, 0) - (10, 0) in world coordinates.
  InteractiveObject& onPath(PropertyList extra = PropertyList()) {
    InteractiveObject& o = add();
    PropertyList list = props({{"PathIsGlobal", "1"}, {"PathPos0", "0 0"}, {"PathPos1", "10 0"}});
    // The extra values are written last and replace the defaults, so a test can bend the path by
    // giving its own PathPos1. Everything then reaches setProperties in one call.
    for (const auto& pair : extra) list[pair.first] = pair.second;
    o.setProperties(list);
    return o;
  }

  // Steps until the motor stops running or limit steps have passed; the steps taken.
  int runUntilStopped(InteractiveObject& o, int limit) {
    int n = 0;
    // The limit keeps a motor that never stops from hanging the test. Callers check that the
    // result is below the limit. A motor that is not running yet gives 0 at once.
    while (o.mMotorRunning && n < limit) {
      step(1);
      ++n;
    }
    return n;
  }

  Orvane::Sprite* sprite(InteractiveObject& o, bool foreground = true,
                         InteractiveObject::DrawLayer layer = InteractiveObject::DL_Back) {
    // The returned pointer lets a test watch the sprite after the object has taken it. Index
    // properties such as BgRotateIndex count sprites in the order they were added, from 0.
    auto* s = new Orvane::Sprite("IO_Sprite", Vector2(0, 0), 0, Vector2(1, 1), 0);
    o.addSprite(s, Vector2(0, 0), 0, Vector2(1, 1), foreground, layer);
    return s;
  }
};

TEST_F(InteractiveObjectMotionTest, GravityFallsAndDampingLimitsTheSpeed) {
  struct Case {
    const char* damping;
    int steps;
    float speed;
    // Gravity at scale 1 is 10 units per second squared, so 60 undamped steps give -10. With 0.99
    // the speed settles where v = 0.99 * (v + 10 / 60), which is 16.5. Damping before adding
    // gravity would settle near 16.67, outside the tolerance.
    float tolerance;
  } cases[] = {{"1", 60, -10.0f, 1e-3f}, {"1", 120, -20.0f, 1e-3f}, {"0.99", 1200, -16.5f, 0.02f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damping);
    InteractiveObject& o = add(Vector2(0, 100));
    o.setProperties(props({{"GravityScale", "1"}, {"VelDamping", c.damping}}));
    step(c.steps);
    EXPECT_NEAR(c.speed, o.mVelocity.y, c.tolerance);
    EXPECT_EQ(0.0f, o.mVelocity.x);
    EXPECT_LT(o.getLocalPosition().y, 100.0f);
    // The world's list holds plain pointers and does not delete the object when cleared. It must
    // be emptied before the delete, or the next case would step a dead object.
    mWorld->mObjects.clear();
    delete &o;
  }
}

TEST_F(InteractiveObjectMotionTest, OpenPathEndsOnceWithABumpAndStaysSnapped) {
  countBumps();
  InteractiveObject& o = onPath(props({{"MotorMoveSpeed", "2"}, {"MotorOn", "1"}}));
  int steps = 0;
  // The loop waits for mMotorAtEnd because the motor still counts as running at the end of an open
  // path, so runUntilStopped would not notice the arrival. Ten units at speed 2 take 5 seconds, or
  // 300 steps.
  while (!o.mMotorAtEnd && steps < 400) {
    step(1);
    ++steps;
  }
  EXPECT_NEAR(300, steps, 2);
  EXPECT_EQ(Vector2(10, 0), o.getLocalPosition());
  EXPECT_EQ(1, bumps());
  step(120);
  EXPECT_EQ(Vector2(10, 0), o.getLocalPosition());
  EXPECT_TRUE(o.mMotorRunning);
  EXPECT_EQ(1, bumps());
  // Where the bump found it, a step short of the end.
  EXPECT_NEAR(10, o.mInitialPosition.x, 0.05f);
  // One step covers 2 / 60, about 0.033 units, which fits the tolerance of 0.05. Being strictly
  // below 10 shows that the position was taken before the snap to the end.
  EXPECT_LT(o.mInitialPosition.x, 10);
}

TEST_F(InteractiveObjectMotionTest, PingPongGoesBackAndForthWithoutEnd) {
  countBumps();
  InteractiveObject& o = onPath(props({{"MotorMoveSpeed", "2"}, {"MotorOn", "1"}, {"MotorPingPong", "1"}}));
  // Half-way points at 2.5 s (out), 7.5 s (back) and 12.5 s (out again).
  const struct {
    int steps;
    float x;
    int direction;
  } checks[] = {{150, 5, 1}, {300, 5, -1}, {300, 5, 1}};
  // The steps add up across the checks to 150, 450 and 750. Each leg of the path takes 300 steps,
  // so all three moments fall in the middle of a leg, well away from a turn.
  for (const auto& c : checks) {
    step(c.steps);
    EXPECT_NEAR(c.x, o.getLocalPosition().x, 0.2f);
    EXPECT_EQ(c.direction, o.mMotorDirection);
  }
  EXPECT_EQ(0, bumps());
}

TEST_F(InteractiveObjectMotionTest, StopPointsBlockTheMotorUntilTurnedOnAgain) {
  InteractiveObject& o = onPath(props({{"MotorMoveSpeed", "10"}, {"PathSegment", "4"}, {"MotorOn", "1"}}));
  // Four segments put stops at the quarters of the path. Each is 2.5 units long and takes about 15
  // steps at speed 10, so a limit of 120 leaves ample room.
  for (float stop : {0.25f, 0.5f, 0.75f}) {
    SCOPED_TRACE(stop);
    EXPECT_LT(runUntilStopped(o, 120), 120);
    EXPECT_TRUE(o.mMotorBlocked);
    EXPECT_FLOAT_EQ(stop, o.mMotorT);
    EXPECT_NEAR(10 * stop, o.getLocalPosition().x, 1e-4f);
    step(30);
    EXPECT_NEAR(10 * stop, o.getLocalPosition().x, 1e-4f);
    // A blocked motor waits for this request. The one made after the last stop carries the object
    // on to the end of the path.
    o.setMotorOn(true);
  }
  step(120);
  EXPECT_TRUE(o.mMotorAtEnd);
  EXPECT_EQ(Vector2(10, 0), o.getLocalPosition());
}

TEST_F(InteractiveObjectMotionTest, SwitchBehavioursByRequestCount) {
  // Requests in order, then the expected running flag and speed factor.
  struct Case {
    const char* behavior;
    std::vector<bool> requests;
    bool running;
    float factor;
  } cases[] = {
      {"", {true, true, false}, true, 1},
      {"", {true, false}, false, 1},
      {"Pause", {true}, false, 0},
      {"Pause", {true, false}, true, 1},
      {"ReverseDirection", {true}, true, -1},
      {"ReverseDirection", {true, true, false}, true, -1},
      {"ReverseDirection", {true, false}, true, 1},
      {"Gravity", {true}, true, 1},
      {"Gravity", {true, false}, true, -1},
  };
  // Requests are counted, not just remembered: two on and one off leave one on, so the plain motor
  // still runs. Pause turns the meaning round, with a factor of 0 while on. ReverseDirection keeps
  // running and flips the sign while on, and Gravity flips it when off.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.behavior) + " x" + std::to_string(c.requests.size()));
    InteractiveObject& o = add();
    PropertyList list = props({{"DegreesPerSecond", "90"}});
    // An empty name leaves the property out altogether, so those cases test the behaviour of an
    // object that sets none.
    if (*c.behavior) list["SwitchBehavior"] = Orvane::Property(c.behavior);
    o.setProperties(list);
    for (bool on : c.requests) o.setMotorOn(on);
    EXPECT_EQ(c.running, o.mMotorRunning);
    EXPECT_EQ(c.factor, o.mMotorSpeedFactor);
    mWorld->mObjects.clear();
    delete &o;
  }
}

TEST_F(InteractiveObjectMotionTest, PauseStopsATurningMotorAndResumesIt) {
  InteractiveObject& o = add();
  o.setProperties(props({{"DegreesPerSecond", "90"}, {"SwitchBehavior", "Pause"}}));
  // With Pause the motor turns before any request is made. Each block of 30 steps is worth 45
  // degrees, so the angle goes to 45, holds there while paused, and reaches 90 after the release.
  step(30);
  EXPECT_NEAR(kPi / 4, o.getLocalAngle(), 1e-4f);
  o.setMotorOn(true);
  step(30);
  EXPECT_NEAR(kPi / 4, o.getLocalAngle(), 1e-4f);
  o.setMotorOn(false);
  step(30);
  EXPECT_NEAR(kPi / 2, o.getLocalAngle(), 1e-4f);
}

TEST_F(InteractiveObjectMotionTest, DraggingAgainstTheSegmentReversesWithoutAJump) {
  InteractiveObject& o = onPath(
      props({{"Draggable", "1"}, {"Interactive", "1"}, {"MotorMoveSpeed", "10"}, {"PathSegment", "2"}}));
  o.handleTouchDown(Vector2(0, 0));
  o.handleTouchMoved(Vector2(0, 0), Vector2(0, 0));
  o.handleTouchMoved(Vector2(5, 0), Vector2(0, 0));
  o.handleTouchUp(Vector2(5, 0));
  // One step is taken first to give the drag a chance to start the motor, since runUntilStopped
  // returns immediately when it is not running. The two segments put the stop at x = 5.
  step(1);
  EXPECT_LT(runUntilStopped(o, 120), 120);
  ASSERT_TRUE(o.mMotorBlocked);
  ASSERT_NEAR(5, o.getLocalPosition().x, 1e-4f);

  // The second drag starts where the object now rests, and its first move goes nowhere, so the
  // pull comes solely from the move to x = 2.
  o.handleTouchDown(Vector2(5, 0));
  o.handleTouchMoved(Vector2(5, 0), Vector2(5, 0));
  o.handleTouchMoved(Vector2(2, 0), Vector2(5, 0));
  step(1);
  EXPECT_EQ(-1, o.mMotorDirection);
  EXPECT_TRUE(o.mMotorRunning);
  const float x = o.getLocalPosition().x;
  EXPECT_LT(x, 5.0f);
  // At speed 10 one step is about 0.167 units, which puts the object near 4.83. A jump to the
  // start of the segment or to the finger would land far below 4.8.
  EXPECT_GT(x, 4.8f);
  step(1);
  EXPECT_LT(o.getLocalPosition().x, x);
}

TEST_F(InteractiveObjectMotionTest, DraggedIntoAPlugGoesBackInTheSameStep) {
  countBumps();
  InteractiveObject& plug = add(Vector2(3, 0));
  plug.addShape(box(-0.5f, -0.5f, 0.5f, 0.5f));
  plug.setProperties(props({{"WoodPlug", "1"}}));
  plug.updateShapes();
  InteractiveObject& o = onPath(props({{"Draggable", "1"}, {"Interactive", "1"}, {"MotorMoveSpeed", "10"}}));
  o.addShape(box(-0.5f, -0.5f, 0.5f, 0.5f));
  o.updateShapes();
  o.handleTouchDown(Vector2(0, 0));
  o.handleTouchMoved(Vector2(0, 0), Vector2(0, 0));
  o.handleTouchMoved(Vector2(9, 0), Vector2(0, 0));
  step(1);
  runUntilStopped(o, 120);
  EXPECT_TRUE(o.mCollidedWithPlug);
  EXPECT_TRUE(o.mMotorBlocked);
  EXPECT_FALSE(o.mMotorRunning);
  const float x = o.getLocalPosition().x;
  // Its right side is short of the plug's left side (a plug's polygon is shrunk to 0.99).
  EXPECT_LT(x + 0.5f, 3 - 0.5f * 0.99f);
  // The plug's left side is at 3 - 0.495 = 2.505, so the object must be left of 2.005. This lower
  // bound limits the push-back to roughly three steps of 0.167 units.
  EXPECT_GT(x, 1.5f);
  // Going back moves the polygons again, and this checks that they are replaced and not added to
  // the old ones.
  EXPECT_EQ(o.mShapes.size(), o.mGlobalShapes.size());
  EXPECT_EQ(1, bumps());
  step(30);
  // Exact equality is meant: a blocked object must not creep towards the plug or hit it again,
  // which would also raise the bump count.
  EXPECT_EQ(x, o.getLocalPosition().x);
  EXPECT_EQ(1, bumps());
}

TEST_F(InteractiveObjectMotionTest, MotorSettingsThatCannotProgressStaySafe) {
  // Without the path constraint, which would pull the object onto a path far away.
  struct Case {
    const char* name;
    PropertyList list;
    int command;
    Vector2 position;
  } cases[] = {
      {"speed 0",
       props({{"PathIsGlobal", "1"},
              {"PathPos0", "0 0"},
              {"PathPos1", "10 0"},
              {"MotorMoveSpeed", "0"},
              {"MotorOn", "1"}}),
       0, Vector2(0, 0)},
      {"zero-length segment",
       props({{"PathIsGlobal", "1"}, {"PathPos0", "0 0"}, {"PathPos1", "0 0"}, {"MotorOn", "1"}}), 0,
       Vector2(0, 0)},
      {"one point", props({{"PathIsGlobal", "1"}, {"PathPos0", "0 0"}, {"MotorOn", "1"}}), -1, Vector2(0, 0)},
      {"path out of reach",
       props({{"PathIsGlobal", "1"},
              {"PathPos0", "400 0"},
              {"PathPos1", "410 0"},
              {"MotorOn", "1"},
              {"Draggable", "1"}}),
       -1, Vector2(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InteractiveObject& o = add();
    o.setProperties(c.list);
    o.handleTouchDown(Vector2(0, 0));
    o.handleTouchMoved(Vector2(0, 0), Vector2(0, 0));
    o.handleTouchMoved(Vector2(5, 0), Vector2(0, 0));
    o.mConstraintType = 0;
    step(60);
    // A command of -1 means that none was taken, as with a single point or a path 400 units away.
    // Zero speed and a zero-length segment do take command 0, but they must neither move the
    // object nor leave a NaN or infinite angle.
    EXPECT_EQ(c.command, o.mMotorCommand);
    EXPECT_EQ(c.position, o.getLocalPosition());
    EXPECT_TRUE(std::isfinite(o.mMotorToAngle));
    EXPECT_TRUE(std::isfinite(o.getLocalAngle()));
    mWorld->mObjects.clear();
    delete &o;
  }
}

TEST_F(InteractiveObjectMotionTest, RatesOfZeroSpeedZeroWaitAndZeroLength) {
  InteractiveObject& o = onPath(props({{"MotorMoveSpeed", "0"}}));
  o._applyCommand(0, false);
  EXPECT_EQ(0.0f, o.mMotorRate);
  // No MotorOn was given to this object, so the running flag is set by hand before the motor is
  // updated directly.
  o.mMotorRunning = true;
  o._applyCommand(0, true);
  // A wait of zero seconds gives an infinite rate, so any positive time step finishes it. The
  // update then goes over to moving along command 0 at rate 0, which leaves the object at the
  // start.
  EXPECT_TRUE(std::isinf(o.mMotorRate));
  o._updateMotor(kDt);
  EXPECT_FALSE(o.mMotorWaiting);
  EXPECT_EQ(0, o.mMotorCommand);
  EXPECT_EQ(0.0f, o.mMotorT);
  EXPECT_EQ(Vector2(0, 0), o.getLocalPosition());
}

TEST_F(InteractiveObjectMotionTest, TurningSpriteRestsAtItsStopAngles) {
  InteractiveObject& o = add();
  Orvane::Sprite* wheel = sprite(o);
  o.setProperties(props({{"BgRotateIndex", "0"}}));
  step(30);
  EXPECT_NEAR(kPi / 4, wheel->getLocalAngle(), 0.01f);
  step(30);
  EXPECT_NEAR(kPi / 4, wheel->getLocalAngle(), 0.01f);
  // One step's turn past the rest, as a push would leave it.
  wheel->setLocalAngle(kPi / 4 + kPi / 120);
  // The stops are at 45 and 135 degrees. The wheel turns 1.5 degrees a step, so about 59 steps
  // cover the rest of the way and the spare ones show that it halts again. In continuous mode it
  // leaves the stop unaided, 22.5 degrees in 15 steps.
  step(70);
  EXPECT_NEAR(3 * kPi / 4, wheel->getLocalAngle(), 0.01f);
  o.mBgRotateContinuous = true;
  step(15);
  EXPECT_NEAR(3 * kPi / 4 + kPi / 8, wheel->getLocalAngle(), 0.01f);
}

TEST_F(InteractiveObjectMotionTest, GearAndTurningIndicesPastTheSpritesAreIgnored) {
  InteractiveObject& o = add();
  Orvane::Sprite* only = sprite(o);
  // The object has one sprite, so indices 3 and 7 point past its list. The unchanged angle and
  // alpha show that neither index falls back to the sprite that exists.
  o.setProperties(props({{"GearIndex", "3"}, {"BgRotateIndex", "7"}, {"DegreesPerSecond", "0"}}));
  o.setMotorOn(true);
  step(30);
  EXPECT_EQ(0.0f, only->getLocalAngle());
  EXPECT_EQ(255, only->getTint().a);
}

TEST_F(InteractiveObjectMotionTest, MotorContentShowsItsGearBreathingAndTurnsItsWheel) {
  InteractiveObject& o = add();
  o.init("/Zelvo/Objects/motor.hs", PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
  ASSERT_EQ(0, o.mPendingLoads);
  ASSERT_EQ(3u, o.mSprites.size());
  // These positions follow the order of the sprites in motor.hs, so reordering that file breaks
  // the test.
  Orvane::Sprite* gear = o.mSprites[1].sprite;
  Orvane::Sprite* wheel = o.mSprites[2].sprite;
  o.setProperties(props({{"MaxAlpha", "0.5"}}));
  o.setMotorOn(true);
  ASSERT_TRUE(gear->getCurrentAnimation());
  EXPECT_EQ("IDLE_ON", gear->getCurrentAnimation()->getName());
  step(30);
  EXPECT_NEAR(0.5f, o.mBreathAlpha, 1e-4f);
  // After half a second the alpha has reached MaxAlpha and turned downwards. Half of 255 is 127.5,
  // which is cut to 127 in the tint.
  EXPECT_EQ(-1, o.mBreathDirection);
  EXPECT_EQ(127, gear->getTint().a);
  EXPECT_NEAR(kPi / 4, wheel->getLocalAngle(), 0.01f);
  o.setMotorOn(false);
  EXPECT_EQ("IDLE", gear->getCurrentAnimation()->getName());
  // Switching off changes the animation at once, but the full alpha comes back with the next step.
  step(1);
  EXPECT_EQ(255, gear->getTint().a);
}

TEST_F(InteractiveObjectMotionTest, PumpPivotsPulseAQuarterPeriodApart) {
  InteractiveObject& o = add();
  sprite(o);
  sprite(o);
  o.setProperties(props({{"PumpIndices", "0 1"}}));
  ASSERT_EQ(2u, o.mPumpNodes.size());
  o.mIsOn = true;
  for (int steps : {7, 13, 40}) {
    step(steps);
    // The time is read after the steps, so the expected scale uses the same moment as the object.
    // At time 0 the first pivot would be 1 by 1 and the second, a quarter period ahead, 1.2 by
    // 0.8.
    const float t = o.mStateTime;
    for (size_t k = 0; k < 2; ++k) {
      const float s = 0.2f * std::sin(10 * t + float(k) * kPi / 2);
      EXPECT_NEAR(1 + s, o.mPumpNodes[k].node->getLocalScale().x, 1e-4f);
      EXPECT_NEAR(1 - s, o.mPumpNodes[k].node->getLocalScale().y, 1e-4f);
    }
  }
}

TEST_F(InteractiveObjectMotionTest, PinKeepsTheObjectOnItsArcWithinLimits) {
  InteractiveObject& o = add(Vector2(10, 10));
  o.setProperties(
      props({{"PinOffset", "0 2"}, {"PinMinAngle", "-30"}, {"PinMaxAngle", "30"}, {"GravityScale", "1"}}));
  // A speed of 20 on an arm of length 2 is 10 radians per second, enough to pass 30 degrees within
  // a few steps, so the limit is really put to use.
  o.mVelocity = Vector2(20, 0);
  step(60);
  const Vector2 arm = o.getLocalPosition() - o.mPinPoint;
  EXPECT_NEAR(2.0f, arm.length(), 1e-4f);
  EXPECT_GE(o.mPinAngle, -30 * 0.017453292f - 1e-5f);
  EXPECT_LE(o.mPinAngle, 30 * 0.017453292f + 1e-5f);
  EXPECT_NEAR(o.mPinAngle, o.getLocalAngle(), 1e-5f);
}

TEST_F(InteractiveObjectMotionTest, PathConstraintHoldsAFallingObjectOnItsPath) {
  InteractiveObject& o = onPath(props({{"GravityScale", "1"}, {"PathPos1", "10 -10"}}));
  step(60);
  const Vector2 p = o.getLocalPosition();
  // The path runs down at 45 degrees, so y must equal -x. The velocity is checked too, because a
  // constraint that corrected the position alone would let the falling speed grow across the path.
  EXPECT_NEAR(-p.x, p.y, 1e-4f);
  EXPECT_GT(p.x, 0.5f);
  EXPECT_NEAR(o.mVelocity.x, -o.mVelocity.y, 1e-3f);
}

TEST_F(InteractiveObjectMotionTest, TimerAdvancesOneEntryPerStep) {
  InteractiveObject& o = add();
  o.setProperties(props({{"Timer0", "1 0.5"}, {"Timer1", "0 0.25"}}));
  // The second number of an entry is its length in seconds. Thirty steps make 0.5, and the extra
  // one gets safely past it to entry 1. Fifteen more use up the 0.25 of that entry, and the index
  // wraps to 0.
  step(31);
  EXPECT_EQ(1, o.mTimerIndex);
  step(15);
  EXPECT_EQ(0, o.mTimerIndex);
}

}  // namespace
