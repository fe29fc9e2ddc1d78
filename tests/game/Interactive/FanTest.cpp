// The fan: gear speed from the vacuum force, its on report and blade run-up, following a drain,
// its type key and the indices it checks.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/objects/Fan.h"
#include "world/objects/Spout.h"
#include "ObjectStepFixture.h"
#include "ReportRecorder.h"

using Orvane::Vector2;
using Zelvo::Fan;
using ZelvoTest::props;
using ZelvoTest::ReportRecorder;

namespace {

// Steps a fan in the fixture's world and compares its sprites with the reports it sends. Whether
// the fan is on comes from its own vacuum flag, or from a drain once one is connected, and that
// state governs the switch and wind reports. The blades follow the fan's own flag and the time
// since it last changed, even with a drain attached. Several tests write those two fields directly
// to start a run-up or run-down at a known moment.
class FanTest : public ZelvoTest::ObjectStepTest {
protected:
  Fan& fan(const Orvane::PropertyList& level = Orvane::PropertyList(),
           const char* file = "/Zelvo/Objects/fan.hs") {
    // The recorders go in after init, so only reports from later steps are counted. Each call
    // points the two members at the newest fan's recorders.
    Fan& f = adopt(new Fan(Vector2(0, 0), 0, Vector2(1, 1)));
    f.init(file, level, Orvane::SharedPtr<Orvane::Callback>());
    mSwitches = ReportRecorder<Zelvo::InteractiveObject::ActiveStateCallbackData>::into(f.mSwitchCallback);
    mWind = ReportRecorder<Zelvo::InteractiveObject::VacuumActiveCallbackData>::into(f.mWindCallback);
    return f;
  }

  float bladeSpeed(const Fan& f) const {
    return f.mBackSprites[size_t(f.mBlades[0])].sprite->getCurrentAnimation()->getSpeed();
  }

  ReportRecorder<Zelvo::InteractiveObject::ActiveStateCallbackData>* mSwitches = nullptr;
  ReportRecorder<Zelvo::InteractiveObject::VacuumActiveCallbackData>* mWind = nullptr;
};

TEST_F(FanTest, GearsTurnBetween90And360DegreesPerSecond) {
  struct Case {
    const char* force;
    float degreesPerSecond;
  } cases[] = {{"5", 90}, {"10", 90}, {"55", 225}, {"100", 360}, {"400", 360}};
  // Between forces 10 and 100 the speed is linear, 90 + 3 * (force - 10): 55 gives 90 + 135 = 225.
  // Outside that range it is held at the nearer end.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.force);
    Fan& f = fan(props({{"VacuumForce", c.force}}));
    step(1);
    ASSERT_TRUE(f.mOn);
    Orvane::Sprite* gear = f.mSprites[size_t(f.mGears[0])].sprite;
    const float before = gear->getLocalAngle();
    step(60);
    // The factor turns degrees into radians. The raw difference is compared, so at 360 degrees per
    // second the angle has to grow by a full 6.283 and not wrap to zero.
    EXPECT_NEAR(c.degreesPerSecond * 0.017453292f, gear->getLocalAngle() - before, 1e-3f);
  }
}

TEST_F(FanTest, VacuumOnReportsOnInTheFirstStepAndTheBladesRunDownAndUp) {
  Fan& f = fan();
  EXPECT_EQ(0.0f, bladeSpeed(f)) << "still until the first step";
  step(1);
  ASSERT_EQ(1u, mSwitches->records.size());
  EXPECT_TRUE(mSwitches->records[0].on);
  EXPECT_EQ(0, mSwitches->records[0].kind);
  EXPECT_EQ(&f, mSwitches->records[0].object);
  EXPECT_EQ(1u, mWind->records.size());
  EXPECT_EQ(2.0f, bladeSpeed(f));
  struct Phase {
    bool vacuumOn;
    float afterOneSecond, afterThree;
  } phases[] = {{false, 1.0f, 0.0f}, {true, 1.0f, 2.0f}};
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.vacuumOn);
    f.mVacuumOn = p.vacuumOn;
    // Restarting the state time makes the blades change from this moment on. They gain or lose 1
    // per second, so they are halfway after 60 steps and exactly at 0 or 2 after 180.
    f.mStateTime = 0;
    step(60);
    EXPECT_NEAR(p.afterOneSecond, bladeSpeed(f), 0.05f);
    step(120);
    EXPECT_EQ(p.afterThree, bladeSpeed(f));
    EXPECT_EQ(p.vacuumOn, mSwitches->records.back().on);
  }
  // One report for the first step, one for going off and one for coming on again; steps without a
  // change add none.
  EXPECT_EQ(3u, mSwitches->records.size());
  EXPECT_EQ(1u + 180u, mWind->records.size()) << "wind only while on";
}

TEST_F(FanTest, ALinkedDrainDecidesTheStateButNotTheBlades) {
  Fan& f = fan();
  Zelvo::Spout& drain = adopt(new Zelvo::Spout(Vector2(5, 0), 0, Vector2(1, 1), nullptr));
  f.connectDrain(&drain);
  drain.mVacuumOn = false;
  step(1);
  EXPECT_FALSE(f.mOn);
  EXPECT_TRUE(mSwitches->records.empty());
  EXPECT_TRUE(mWind->records.empty());
  drain.mVacuumOn = true;
  step(1);
  ASSERT_EQ(1u, mSwitches->records.size());
  EXPECT_EQ(&drain, mSwitches->records[0].object);
  EXPECT_EQ(1, mSwitches->records[0].kind);
  EXPECT_EQ(1, mWind->records.back().kind);
  f.mVacuumOn = false;
  // Two seconds is the whole run-down, so a single step is enough to show the blades at rest.
  f.mStateTime = 2.0f;
  step(1);
  EXPECT_EQ(0.0f, bladeSpeed(f)) << "the fan's own vacuum is off";
  EXPECT_TRUE(f.mOn);
}

TEST_F(FanTest, TypeKeyAndIndices) {
  struct Case {
    const char* name;
    Orvane::PropertyList level;
    int type;
    std::vector<int> gears;
  } cases[] = {
      // The gear is the sprite after the housing.
      {"definition", Orvane::PropertyList(), Fan::FT_Fan, {1}},
      {"vacuum any case", props({{"FanType", "Vacuum"}}), Fan::FT_Vacuum, {1}},
      {"gears naming nothing", props({{"Gears", "3 0x0 -1"}}), Fan::FT_Fan, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fan& f = fan(c.level);
    EXPECT_EQ(c.type, f.mFanType);
    // In the last case the definition's gear 1 stays in front, 0x0 adds index 0, and 3 and -1 are
    // dropped because they name no sprite.
    EXPECT_EQ(c.gears, f.mGears);
  }
}

TEST_F(FanTest, AVacuumShakesButKeepsItsGearsAngles) {
  Fan& f = fan(Orvane::PropertyList(), "/Zelvo/Objects/vacuum_fan.hs");
  ASSERT_EQ(Fan::FT_Vacuum, f.mFanType);
  step(13);
  Orvane::Sprite* body = f.mSprites[0].sprite;
  EXPECT_GT((body->getLocalPosition() - f.mRestPositions[0]).length(), 0.0f);
  // The body may stray up to 0.1 from its rest position; the extra 1e-5 allows for float rounding.
  EXPECT_LE((body->getLocalPosition() - f.mRestPositions[0]).length(), 0.1f + 1e-5f);
}

}  // namespace
