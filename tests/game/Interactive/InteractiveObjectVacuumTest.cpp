// The vacuum polygon and its pull, the default fluid response, and the occlusion of the vacuum by
// terrain and objects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "fluids/Fluids.h"
#include "Graphics/Particles/BaseParticle.h"
#include "ObjectStepFixture.h"
#include "fluids/ParticleDescription.h"
#include "WorldPaintFixture.h"

using Orvane::PropertyList;
using Orvane::Vector2;
using Zelvo::InteractiveObject;
using ZelvoTest::box;
using ZelvoTest::props;

namespace {

// Factor from degrees to radians, pi / 180, for the cone angles.
const float kDegrees = 0.017453292f;

class InteractiveObjectVacuumTest : public ZelvoTest::FluidObjectTest {
protected:
  void SetUp() override {
    FluidObjectTest::SetUp();
    // A failed ASSERT in the base SetUp only returns from that function, so this one has to stop
    // by itself before it relies on the set-up.
    if (HasFatalFailure()) return;
    // The stagger counter is static and would carry over from the previous test. Tests that read
    // the countdowns need the first vacuum to get 0.
    InteractiveObject::mVacuumOcclusionStagger = 0;
  }

  // The order matters: the body polygon goes in first, so that the vacuum polygon is the last one,
  // and setProperties has to request the vacuum before _buildVaccuum can build it. The vacuum gets
  // index 0 without a body and 1 with one.
  InteractiveObject& vacuum(PropertyList list = props({{"VacuumOn", "1"}}), bool body = false) {
    InteractiveObject& o = add();
    if (body) o.addShape(box(-1, -1, 0, 1));
    o.setProperties(list);
    o._buildVaccuum();
    return o;
  }

  // Speed isn't stored; it is the position minus the previous position. Passing the same point
  // twice makes a resting particle.
  Zelvo::ParticleDescription particle(int fluid, Vector2 position, Vector2 previous) {
    const int index = mFluids->addParticle(fluid, 1.0f, position, previous, 0.0f);
    return Zelvo::ParticleDescription(fluid, index);
  }
  // Looks the particle up by its index each time. Use the reference before particles are added or
  // removed, as that may shift the container.
  Orvane::FluidParticle& of(const Zelvo::ParticleDescription& d) {
    return mFluids->getParticlesForFluid(d.fluid)->mParticles[size_t(d.index)];
  }
};

TEST_F(InteractiveObjectVacuumTest, DefaultConeHasTwentyArcPointsOnItsReach) {
  InteractiveObject& o = vacuum();
  ASSERT_EQ(0, o.mVacuumShapeIndex);
  const std::vector<Vector2>& w = o.mGlobalShapes[0];
  ASSERT_EQ(21u, w.size());
  EXPECT_EQ(20, o.mWindRayCount);
  EXPECT_EQ(1, o.mVacuumBasePoints);
  EXPECT_EQ(Vector2(0, 0), w[0]);
  for (size_t i = 1; i < w.size(); ++i) {
    // Twenty points have nineteen gaps, so the 90 degrees from +45 down to -45 are divided by 19,
    // about 4.74 degrees each. Point 0 is the apex at the object itself.
    const float angle = (45.0f - 90.0f * float(i - 1) / 19.0f) * kDegrees;
    EXPECT_NEAR(8 * std::cos(angle), w[i].x, 1e-4f);
    EXPECT_NEAR(8 * std::sin(angle), w[i].y, 1e-4f);
  }
}

TEST_F(InteractiveObjectVacuumTest, PullFallsWithDistanceAndPushesWhenBlowing) {
  // The pull is 50 per unit of mass from close by up to 4 units and reaches 0 at the cone's reach
  // of 8. In between it isn't linear: halfway, at 6, it is 15.56 and not 25. Blowing only flips
  // the sign.
  struct Case {
    float distance;
    float mass;
    const char* blows;
    float force;
  } cases[] = {{4, 1, "0", 50},  {8, 1, "0", 0},         {6, 1, "0", 15.5556f}, {6, 2, "0", 31.111f},
               {4, 1, "1", -50}, {6, 1, "1", -15.5556f}, {12, 1, "0", 0},       {0.001f, 1, "0", 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    InteractiveObject& o = vacuum(props({{"VacuumOn", "1"}, {"VacuumBlows", c.blows}}));
    Orvane::BaseParticle p;
    // Equal positions mean no speed, so friction can't add to the measured force.
    p.mPosition = p.mPreviousPosition = Vector2(c.distance, 0);
    p.mMass = c.mass;
    o.applyVacuumForce(&p);
    EXPECT_NEAR(-c.force, p.mForce.x, 1e-3f);
    EXPECT_NEAR(0.0f, p.mForce.y, 1e-4f);
    // The world holds plain pointers, so its list is emptied before the object is deleted.
    // Otherwise it would keep a dangling pointer into the next case.
    mWorld->mObjects.clear();
    delete &o;
  }
}

TEST_F(InteractiveObjectVacuumTest, FrictionTakesAShareOfTheSidewaysSpeed) {
  InteractiveObject& o = vacuum();
  Orvane::BaseParticle p;
  p.mMass = 1;
  p.mPosition = Vector2(6, 0);
  // The speed is 0.1 upward, across the pull along x. Friction acts on the position difference,
  // not on the force, and takes 0.5 percent here: 0.1 becomes 0.0995.
  p.mPreviousPosition = Vector2(6, -0.1f);
  o.applyVacuumForce(&p);
  EXPECT_NEAR(0.1f * (1 - 0.005f), (p.mPosition - p.mPreviousPosition).y, 1e-6f);
}

TEST_F(InteractiveObjectVacuumTest, WhichParticlesThePolygonsPull) {
  // The vacuum polygon pulls water, and only while it is on; oil passes through unaffected. On the
  // body polygon it is the other way round for oil: it is pulled at full strength whether the
  // vacuum is on or off.
  struct Case {
    int fluid;
    int shape;  // 0 the body, 1 the vacuum polygon
    bool on;
    float force;
  } cases[] = {{ZC::FT_OIL, 1, true, 0},
               {ZC::FT_WATER, 1, true, -50},
               {ZC::FT_WATER, 1, false, 0},
               {ZC::FT_OIL, 0, true, -50},
               {ZC::FT_OIL, 0, false, -50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fluid) + " on shape " + std::to_string(c.shape));
    InteractiveObject& o = vacuum(props({{"VacuumOn", c.on ? "1" : "0"}}), true);
    ASSERT_EQ(1, o.mVacuumShapeIndex);
    const Zelvo::ParticleDescription d = particle(c.fluid, Vector2(4, 0), Vector2(4, 0));
    bool remove = true;
    // The shape index is passed in by hand, so the particle needn't lie in the body polygon, which
    // ends at x = 0. Starting remove as true proves that the call clears it.
    o.particleHasCollided(mFluids.get(), d, c.shape, remove);
    EXPECT_FALSE(remove);
    EXPECT_NEAR(c.force, of(d).mForce.x, 1e-3f);
    mFluids->removeParticle(d);
    mWorld->mObjects.clear();
    delete &o;
  }
}

TEST_F(InteractiveObjectVacuumTest, PortalsLetParticlesSinkTwoUnitsIn) {
  struct Case {
    int type;
    float x;
    // The nearest side is x = 5. At x = 2 the particle is 3 deep, beyond the portal's depth of 2,
    // and stays where it is. At 3.5 it is only 1.5 deep and is put back on the side. A plain
    // object pushes it out from 3 deep as well.
    float expected;
  } cases[] = {
      {Zelvo::IOT_Portal, 2.0f, 2.0f}, {Zelvo::IOT_Portal, 3.5f, 5.0f}, {Zelvo::IOT_Object, 2.0f, 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    InteractiveObject& o = add();
    o.mType = c.type;
    o.addShape(box(-5, -5, 5, 5));
    // The collision works on the world polygons, so they have to be made current after the shape
    // is added.
    o.updateShapes();
    const Zelvo::ParticleDescription d = particle(ZC::FT_WATER, Vector2(c.x, 0), Vector2(c.x - 0.1f, 0));
    bool remove = true;
    o.particleHasCollided(mFluids.get(), d, 0, remove);
    EXPECT_NEAR(c.expected, of(d).mPosition.x, 1e-5f);
    mFluids->removeParticle(d);
    mWorld->mObjects.clear();
    delete &o;
  }
}

TEST_F(InteractiveObjectVacuumTest, BounceKeepsTheSlideAndFivePercentOfTheImpact) {
  struct Case {
    const char* name;
    Vector2 previous, position;
    // Head-on, a speed of -0.2 comes back as 0.2 * 0.05 = 0.01. When sliding, the 0.5 along the
    // side stays and only the -0.02 into it turns into 0.001. A particle already moving out isn't
    // bounced: it is lifted to 5 while its previous position stays at 4.8, which leaves 0.2.
    Vector2 leaving;
  } cases[] = {{"head-on", Vector2(0, 5.1f), Vector2(0, 4.9f), Vector2(0, 0.01f)},
               {"sliding", Vector2(0.5f, 5.01f), Vector2(1, 4.99f), Vector2(0.5f, 0.001f)},
               {"moving out", Vector2(1, 4.8f), Vector2(1, 4.9f), Vector2(0, 0.2f)}};
  InteractiveObject& o = add();
  o.addShape(box(-5, -5, 5, 5));
  o.updateShapes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Zelvo::ParticleDescription d = particle(ZC::FT_WATER, c.position, c.previous);
    bool remove = true;
    o.particleHasCollided(mFluids.get(), d, 0, remove);
    const Orvane::FluidParticle& p = of(d);
    EXPECT_NEAR(5.0f, p.mPosition.y, 1e-5f);
    EXPECT_NEAR(c.leaving.x, (p.mPosition - p.mPreviousPosition).x, 1e-5f);
    EXPECT_NEAR(c.leaving.y, (p.mPosition - p.mPreviousPosition).y, 1e-5f);
    mFluids->removeParticle(d);
  }
}

TEST_F(InteractiveObjectVacuumTest, SuccessiveVacuumsStaggerTheirOcclusionUpdates) {
  std::vector<InteractiveObject*> made;
  for (int i = 0; i < 6; ++i) made.push_back(&vacuum());
  // The start values run from 0 to 4 and then wrap, which spreads the ray casts of many vacuums
  // over five steps.
  const int expected[] = {0, 1, 2, 3, 4, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], made[size_t(i)]->mVacuumOcclusionCountdown);
  step(1);
  // A vacuum at 0 casts its rays in this step and goes back to 4; the others count down by one.
  // Each is therefore updated every fifth step.
  EXPECT_EQ(4, made[0]->mVacuumOcclusionCountdown);
  EXPECT_EQ(0, made[1]->mVacuumOcclusionCountdown);
  step(1);
  EXPECT_EQ(4, made[1]->mVacuumOcclusionCountdown);
}

TEST_F(InteractiveObjectVacuumTest, SettingsThatMakeNoVacuum) {
  const struct {
    const char* key;
    const char* value;
  } cases[] = {{"VacuumMaxD", "nan"},
               {"VacuumForce", "inf"},
               {"VacuumMinAngle", "-inf"},
               {"VacuumMaxD", "0"},
               {"VacuumMaxD", "-3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    // Capturing starts before the helper runs, because the error is logged while the vacuum is
    // being set up.
    testing::internal::CaptureStderr();
    InteractiveObject& o = vacuum(props({{"VacuumOn", "1"}, {c.key, c.value}}));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(-1, o.mVacuumShapeIndex);
    EXPECT_TRUE(o.mShapes.empty());
    EXPECT_EQ(1u, countLines(log, "ERROR")) << log;
    // The object must also get through its updates without a polygon, with the index at -1.
    step(2);
    mWorld->mObjects.clear();
    delete &o;
  }
}

TEST_F(InteractiveObjectVacuumTest, WideConeIsCappedAtSeventyTwoSteps) {
  testing::internal::CaptureStderr();
  InteractiveObject& o =
      vacuum(props({{"VacuumOn", "1"}, {"VacuumMinAngle", "-1e30"}, {"VacuumMaxAngle", "400"}}));
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_EQ(0, o.mVacuumShapeIndex);
  // One apex and 74 arc points. The default 90 degrees give 20 points, which fits 18 steps of 5
  // degrees plus 2, and the cap of 72 steps plus 2 gives 74. Without a cap, an angle of -1e30
  // would ask for a polygon of absurd size.
  EXPECT_EQ(1u + 74u, o.mShapes[0].size());
  EXPECT_EQ(74, o.mWindRayCount);
  // The message about the cap is looked for at WARN, so that level has to be let through before
  // the second vacuum is built.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  testing::internal::CaptureStderr();
  InteractiveObject& again = vacuum(props({{"VacuumOn", "1"}, {"VacuumMaxAngle", "400"}}));
  EXPECT_EQ(1u, countLines(testing::internal::GetCapturedStderr(), "capped")) << log;
  EXPECT_EQ(1u + 74u, again.mShapes[0].size());
}

TEST_F(InteractiveObjectVacuumTest, TimerSwitchesTheVacuum) {
  // Half a second is 30 steps of 1/60 s. After 10 steps the first entry still holds; after 35 the
  // second has run for 5 steps, about 0.08 s; after 65 the queue has wrapped to the first entry.
  InteractiveObject& o = vacuum(props({{"VacuumOn", "1"}, {"Timer0", "1 0.5"}, {"Timer1", "0 0.5"}}));
  step(10);
  EXPECT_TRUE(o.mVacuumOn);
  step(25);
  EXPECT_FALSE(o.mVacuumOn);
  EXPECT_LT(o.mStateTime, 0.1f);
  step(30);
  EXPECT_TRUE(o.mVacuumOn);
}

TEST_F(InteractiveObjectVacuumTest, FilterPassesOverItselfItsCarrierPoppersAndOpenGrates) {
  InteractiveObject& o = vacuum();
  InteractiveObject& carrier = add();
  InteractiveObject& popper = add();
  popper.mPopsBalloons = true;
  InteractiveObject& wall = add();
  carrier.addChild(&o);
  // Stands for an object that lets the vacuum through by its own choice, where the base class
  // answers true.
  struct Grille : InteractiveObject {
    Grille() : InteractiveObject(Vector2(0, 0), 0, Vector2(1, 1), true, false) {}
    bool shouldOccludeVacuums() override { return false; }
  };
  InteractiveObject& open = adopt(new Grille());
  const struct {
    InteractiveObject* object;
    bool skip;
  } cases[] = {{&o, true}, {&carrier, true}, {&popper, true}, {&wall, false}, {&open, true}};
  for (const auto& c : cases) {
    // skip starts as the opposite of the expected answer, so the callback has to write it in both
    // directions and can't pass by leaving it alone.
    Zelvo::World::RaycastFilterData data = {c.object, !c.skip};
    o.vacuumRaycastFilterCallback(&data);
    EXPECT_EQ(c.skip, data.skip);
  }
  // Unlinked before the clean-up, so that the vacuum isn't reached both through its carrier and on
  // its own.
  carrier.removeChild(&o);
}

// A vacuum in a painted level, looking along +x at a rock wall.
class VacuumOcclusionTest : public ZelvoTest::WorldPaintTest {
protected:
  void SetUp() override {
    WorldPaintTest::SetUp();
    if (HasFatalFailure()) return;
    InteractiveObject::mVacuumOcclusionStagger = 0;
    mBase = pos(20, 32);
  }

  // The object is given its world by hand and entered in the list, since the occlusion casts its
  // rays through the world. Its countdown starts at 0, so the very first update casts them.
  InteractiveObject& vacuum() {
    auto* o = new InteractiveObject(mBase, 0, Vector2(1, 1), true, false);
    o->mWorld = mWorld.get();
    mWorld->mObjects.push_back(o);
    o->setProperties(props({{"VacuumOn", "1"}}));
    o->_buildVaccuum();
    return *o;
  }

  Vector2 mBase;
};

TEST_F(VacuumOcclusionTest, ArcStopsTwoUnitsPastARockWall) {
  // Cell centres 4 cells (3.2 units) ahead, far wider than the cone.
  fill(24, 10, 1, 44, 'r');
  InteractiveObject& o = vacuum();
  o.update(1.0f / 60.0f);
  const std::vector<Vector2>& w = o.mGlobalShapes[size_t(o.mVacuumShapeIndex)];
  for (size_t j = 1; j < w.size(); ++j) {
    const Vector2 d = w[j] - mBase;
    const float angle = std::atan2(d.y, d.x);
    SCOPED_TRACE(angle);
    // A ray at an angle meets the flat wall later, at 3.2 / cos(angle), and the arc point goes 2
    // further, but not past 8. At 45 degrees that is 4.53 + 2 = 6.53. The tolerance of 0.8 is one
    // cell.
    EXPECT_NEAR(std::min(8.0f, 3.2f / std::cos(angle) + 2), d.length(), 0.8f);
  }
  // Point 10 is nearly on the axis, at 45 - 90 * 9 / 19 = 2.4 degrees, so the plain 3.2 + 2 holds
  // for it.
  EXPECT_NEAR(5.2f, w[10].distance(mBase), 0.05f);
  // 4 units ahead is behind the rock face at 3.2 but still within the 2 units the vacuum reaches
  // into it; 6 is past the end at 5.2.
  EXPECT_TRUE(o.shapeContains(mBase + Vector2(4, 0), o.mVacuumShapeIndex));
  EXPECT_FALSE(o.shapeContains(mBase + Vector2(6, 0), o.mVacuumShapeIndex));
}

TEST_F(VacuumOcclusionTest, ObjectsBlockUnlessTheyOpenUp) {
  InteractiveObject& o = vacuum();
  auto* wall = new InteractiveObject(mBase + Vector2(4, 0), 0, Vector2(1, 1), true, false);
  wall->addShape(box(-0.25f, -10, 0.25f, 10));
  wall->updateShapes();
  mWorld->mObjects.push_back(wall);
  o.update(1.0f / 60.0f);
  const std::vector<Vector2>& w = o.mGlobalShapes[size_t(o.mVacuumShapeIndex)];
  // The wall's centre is 4 away and it is 0.25 thick to each side, so the ray stops at 3.75.
  EXPECT_NEAR(3.75f + 2, w[10].distance(mBase), 0.05f);
  wall->mPopsBalloons = true;
  // After the first update the countdown stands at 4. Setting it to 0 makes the next update cast
  // again at once, now with the popper skipped. w refers to the live polygon and shows the new
  // points.
  o.mVacuumOcclusionCountdown = 0;
  o.update(1.0f / 60.0f);
  EXPECT_NEAR(8.0f, w[10].distance(mBase), 0.05f);
}

}  // namespace
