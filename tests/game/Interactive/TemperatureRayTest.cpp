// The temperature ray in a blank stepped level: where its beam ends, what it does to what it
// ends on, its keys and sounds, crossings with sludge beams and touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FloaterFixture.h"
#include "world/objects/Bomb.h"
#include "world/objects/WaterBalloon.h"
#include "RayFixture.h"
#include "ReportRecorder.h"

using Orvane::PropertyList;
using Orvane::Vector2;
using Zelvo::TemperatureRay;
using ZelvoTest::box;
using ZelvoTest::props;

namespace {

// Traces rays in a blank world and compares the beam's points, the kind stored for each point and
// the effects on what the beam meets. preUpdate does the tracing and fills mBeamPoints;
// rayIntersectCheck then works on beams already traced, so rays that should cross all need their
// preUpdate first. Expected lengths follow from a beam radius of 0.8 and a reach of 500 per leg.
// Unless a property says otherwise, the beam leaves kStart along +x and is cold, which kinds()
// writes as 0; sludge is 3.
const Vector2 kStart(20, 20);

// A plain object with a box polygon.
Zelvo::InteractiveObject& wall(Zelvo::World& w, float x0, float y0, float x1, float y1) {
  // Placed at the origin with unit scale, so the box corners passed in are world coordinates. The
  // world polygons are refreshed by hand because the shape was added without loading.
  auto* o = new Zelvo::InteractiveObject(Vector2(), 0, Vector2(1, 1), true, false);
  o->addShape(box(x0, y0, x1, y1));
  o->_updateGlobalShape(true);
  o->mWorld = &w;
  w.mObjects.push_back(o);
  return *o;
}

// Edge 0 runs at 45 degrees through (x, kStart.y), so a beam along +x turns to +y there.
std::vector<Vector2> slantedFace(float x) {
  // With x = 30 the edge runs from (29, 19) to (31, 21) and meets the beam's line y = 20 at
  // exactly x = 30. Mirrored about the direction (1, 1), a beam along (1, 0) leaves along (0, 1).
  return {Vector2(x - 1, kStart.y - 1), Vector2(x + 1, kStart.y + 1), Vector2(x + 3, kStart.y + 1),
          Vector2(x + 3, kStart.y - 1)};
}

// Adds balloons to the ray fixture.
class TemperatureRayTest : public ZelvoTest::RayTest {
protected:
  // The corners lie on a circle of radius 1, s being the sine and cosine of 45 degrees, and run
  // clockwise like those of slantedFace. The nearest corner to a beam along +x is therefore 1
  // short of the balloon's centre.
  Zelvo::WaterBalloon& balloonAt(Vector2 at) {
    const float s = 0.70710677f;
    const std::vector<Vector2> octagon = {Vector2(0, -1), Vector2(-s, -s), Vector2(-1, 0), Vector2(-s, s),
                                          Vector2(0, 1),  Vector2(s, s),   Vector2(1, 0),  Vector2(s, -s)};
    auto* b = ZelvoTest::buildFloater<Zelvo::WaterBalloon>(octagon, PropertyList(), at);
    b->mWorld = &world();
    world().mObjects.push_back(b);
    return *b;
  }
};

struct LegCase {
  const char* name;
  float wallAt;  // distance of a wall's near face along the beam; 0: none
  float end;     // distance of the beam's end from its start
};

TEST_F(TemperatureRayTest, ALegEndsItsRadiusShortOfWhatItHitsOr500AwayOnAMiss) {
  // The beam stops 0.8 before the wall: 10 - 0.8 = 9.2. A wall at 0.6 would give -0.2, which is
  // held at 0 so that the beam never ends behind its start.
  const LegCase cases[] = {
      {"miss", 0, 500.0f}, {"wall at 10", 10, 9.2f}, {"wall within the radius", 0.6f, 0}};
  for (const LegCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    if (c.wallAt > 0) wall(world(), kStart.x + c.wallAt, kStart.y - 2, kStart.x + c.wallAt + 1, kStart.y + 2);
    TemperatureRay& r = ray();
    r.preUpdate(rate());
    ASSERT_EQ(2u, r.mBeamPoints.size());
    EXPECT_EQ(kStart, r.mBeamPoints[0]);
    EXPECT_NEAR(c.end, (r.mBeamPoints[1] - kStart).length(), 1e-3f);
    EXPECT_NEAR(kStart.y, r.mBeamPoints[1].y, 1e-4f);
    EXPECT_EQ("00", kinds(r));
  }
}

// The trace is capped at twelve legs, giving 13 points with the start, or the two mirrors would
// pass the beam on far longer. At 45 degrees it moves as far along x as along y, about 33 in all,
// so it is still well within the slabs when the cap ends it.
TEST_F(TemperatureRayTest, ParallelMirrorsHoldA45DegreeBeamForTwelveLegs) {
  // The lower slab reflects with its top edge (1), the upper with its bottom edge (3).
  mirror(box(-100, kStart.y - 3, 100, kStart.y - 2), props({{"MirrorStartPoint", "1"}}));
  mirror(box(-100, kStart.y + 2, 100, kStart.y + 3), props({{"MirrorStartPoint", "3"}}));
  TemperatureRay& r = ray(props({{"RayAngle", "45"}}));
  r.preUpdate(rate());
  ASSERT_EQ(13u, r.mBeamPoints.size());
  EXPECT_TRUE(r.mReflected);
  for (size_t i = 1; i < r.mBeamPoints.size(); ++i) {
    const Vector2 leg = r.mBeamPoints[i] - r.mBeamPoints[i - 1];
    EXPECT_GT(leg.x, 0) << i;
    // Up, down, up...: every leg after the first crosses the whole gap less twice the radius.
    EXPECT_EQ(i % 2 == 1, leg.y > 0) << i;
    if (i > 1) {
      // A leg stops 0.8 short measured along the beam, which is 0.8 / sqrt(2) = 0.566 in y. Losing
      // that at both ends leaves 4 - 1.131 = 2.869 of the gap. The first leg starts midway between
      // the slabs and is shorter, so it is left out.
      EXPECT_NEAR(4.0f - 0.8f * std::sqrt(2.0f), std::fabs(leg.y), 1e-3f) << i;
    }
  }
}

// One row of the mirror table; points counts the start, so 2 means the beam ended at the mirror
// and 3 that it went on for another leg.
struct StopCase {
  const char* name;
  int startPoint;  // of the mirror's reflective edge
  std::vector<Vector2> shape;
  size_t points;
  bool reflected;
};

TEST_F(TemperatureRayTest, HeadOnHitsAndOtherFacesEndTheBeamAtTheMirror) {
  // Edge 0 of a box is the left side, facing the beam, and edge 2 the right side, turned away from
  // it. Head on, the hit still counts as a reflection, but the beam would run back over itself, so
  // no leg is added.
  const StopCase cases[] = {
      {"head on", 0, box(kStart.x + 10, kStart.y - 2, kStart.x + 11, kStart.y + 2), 2, true},
      {"a face that does not reflect", 2, box(kStart.x + 10, kStart.y - 2, kStart.x + 11, kStart.y + 2), 2,
       false},
      {"a slanted face", 0, slantedFace(kStart.x + 10), 3, true},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    mirror(c.shape, props({{"MirrorStartPoint", std::to_string(c.startPoint)}}));
    TemperatureRay& r = ray();
    r.preUpdate(rate());
    ASSERT_EQ(c.points, r.mBeamPoints.size());
    EXPECT_EQ(c.reflected, r.mReflected);
    EXPECT_NEAR(9.2f, r.mBeamPoints[1].x - kStart.x, 1e-3f);
  }
}

// The first leg has no length, as 0.6 is less than the radius, yet its end is stored as a point of
// its own. The second leg then runs the full 500 up from the start instead of from the mirror's
// face.
TEST_F(TemperatureRayTest, AMirrorWithinTheRadiusOfTheLegStartStillTurnsTheBeam) {
  mirror(slantedFace(kStart.x + 0.6f));
  TemperatureRay& r = ray();
  r.preUpdate(rate());
  ASSERT_EQ(3u, r.mBeamPoints.size());
  EXPECT_EQ(kStart, r.mBeamPoints[1]);
  EXPECT_NEAR(0.0f, r.mBeamPoints[2].x - kStart.x, 1e-3f);
  EXPECT_NEAR(500.0f, r.mBeamPoints[2].y - kStart.y, 1e-2f);
}

// Passing through a stopper adds no point: the beam is still a single leg with two points, only
// longer than the usual reach.
TEST_F(TemperatureRayTest, AStopperLeavesTheBeamWholeOnItsLine) {
  mirror<Zelvo::MirrorStopper>(box(kStart.x + 10, kStart.y - 2, kStart.x + 12, kStart.y + 2));
  TemperatureRay& r = ray();
  r.preUpdate(rate());
  ASSERT_EQ(2u, r.mBeamPoints.size());
  EXPECT_NEAR(kStart.y, r.mBeamPoints[1].y, 1e-4f);
  // Each pass through starts the next 500 from where the last one ended.
  EXPECT_GT(r.mBeamPoints[1].x - kStart.x, 510.0f);
}

// A zero scale leaves the beam no direction, and the stopper encloses the start. Carrying on
// through the stopper would make no headway from there, so the trace has to give up with the start
// as its one point.
TEST_F(TemperatureRayTest, ABeamWithoutDirectionTracesOnlyItsStart) {
  mirror<Zelvo::MirrorStopper>(box(kStart.x - 2, kStart.y - 2, kStart.x + 2, kStart.y + 2));
  TemperatureRay& r = ray();
  r.setLocalScale(Vector2(0, 0));
  r.preUpdate(rate());
  EXPECT_EQ(1u, r.mBeamPoints.size());
}

// One row of the particle table; 2 points mean that the particle stopped the beam, 3 that it
// passed on to the mirror and was turned.
struct ParticleCase {
  const char* kind;
  int fluid;
  size_t points;
  float end;  // of the first leg, from the start
};

TEST_F(TemperatureRayTest, BeamsAtAMirrorStopShortOfParticlesInTheirWayExceptHotOnSteam) {
  // The bit square root of 25 is 5.125.
  const ParticleCase cases[] = {{"hot", ZC::FT_STEAM, 3, 9.2f},
                                {"hot", ZC::FT_WATER, 2, 5.125f - 0.8f},
                                {"cold", ZC::FT_STEAM, 2, 5.125f - 0.8f},
                                {"matter", ZC::FT_WATER, 3, 9.2f}};
  for (const ParticleCase& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.fluid));
    fresh();
    add(c.fluid, kStart + Vector2(5, 0));
    mirror(slantedFace(kStart.x + 10));
    TemperatureRay& r = ray(props({{"TemperatureType", c.kind}}));
    r.preUpdate(rate());
    ASSERT_EQ(c.points, r.mBeamPoints.size());
    EXPECT_NEAR(c.end, r.mBeamPoints[1].x - kStart.x, 1e-3f);
  }
}

TEST_F(TemperatureRayTest, ALitBombFiresTheRayNextFrameWithItsOffSoundTwice) {
  // Sound group 310 is the switch-off sound of a cold ray.
  countSounds({310});
  auto* bomb = new Zelvo::Bomb(Vector2(), 0, Vector2(1, 1));
  bomb->addShape(box(kStart.x + 5, kStart.y - 1, kStart.x + 6, kStart.y + 1));
  bomb->_updateGlobalShape(true);
  bomb->mWorld = &world();
  world().mObjects.push_back(bomb);
  TemperatureRay& r = ray();
  // The first frame lights the bomb, while the ray stays on and silent. The switch-off follows at
  // the next preUpdate.
  r.preUpdate(rate());
  EXPECT_EQ(Zelvo::Bomb::BS_Lit, bomb->mState);
  EXPECT_TRUE(r.mIsOn);
  EXPECT_EQ(0, soundsPlayed());
  r.preUpdate(rate());
  EXPECT_FALSE(r.mIsOn);
  // The cooldown starts at 0.5 s and runs from the frame that fired.
  EXPECT_FLOAT_EQ(0.5f - rate(), r.mCooldown);
  EXPECT_EQ(2, soundsPlayed());
  // The beam it fired with stays for the switch-off animation.
  EXPECT_EQ(2u, r.mBeamPoints.size());
}

// One row of the balloon table; reasons lists the pops reported, empty for none, and fires tells
// whether the ray is left with a shot pending.
struct BalloonCase {
  const char* kind;
  std::vector<int> reasons;
  bool fires;
};

TEST_F(TemperatureRayTest, BalloonsPopByTheBeamsKindTurfFiresAndMatterPushes) {
  typedef ZelvoTest::ReportRecorder<Zelvo::WaterBalloon::WaterBalloonCallbackData> Reports;
  const BalloonCase cases[] = {{"hot", {Zelvo::WaterBalloon::WBR_HotBeam}, false},
                               {"cold", {Zelvo::WaterBalloon::WBR_ColdBeam}, false},
                               {"sludge", {Zelvo::WaterBalloon::WBR_SludgeBeam}, false},
                               {"turf", {Zelvo::WaterBalloon::WBR_TurfBeam}, true},
                               {"matter", {}, false}};
  for (const BalloonCase& c : cases) {
    SCOPED_TRACE(c.kind);
    fresh();
    Zelvo::WaterBalloon& b = balloonAt(kStart + Vector2(6, 0));
    // Attached before the trace, since the balloon is popped from within the ray's preUpdate.
    Reports* reports = Reports::into(b.mCallback);
    // Kept so that the push can be measured on each point mass, and so that a beam that pops the
    // balloon can be shown not to move it.
    std::vector<Vector2> before;
    for (const Orvane::Particle& p : b.mPointMasses->mParticles) before.push_back(p.mPosition);
    TemperatureRay& r = ray(props({{"TemperatureType", c.kind}}));
    r.preUpdate(rate());
    std::vector<int> reasons;
    for (const auto& record : reports->records) reasons.push_back(record.reason);
    EXPECT_EQ(c.reasons, reasons);
    EXPECT_EQ(c.fires, r.mFirePending);
    // A matter beam pushes at 20 units a second along its direction, which is +x here, so one
    // frame moves each point by 20 times the frame time and leaves y alone.
    const float push = std::string(c.kind) == "matter" ? 20.0f * rate() : 0.0f;
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_NEAR(push, b.mPointMasses->mParticles[i].mPosition.x - before[i].x, 1e-5f) << i;
      EXPECT_NEAR(0.0f, b.mPointMasses->mParticles[i].mPosition.y - before[i].y, 1e-5f) << i;
    }
  }
}

TEST_F(TemperatureRayTest, KindsReadInAnyCaseAndAnUnknownKindStillLoadsTheTextures) {
  TemperatureRay& r = ray(props({{"TemperatureType", "HOT"}}));
  EXPECT_EQ(TemperatureRay::TT_Hot, r.mTemperatureType);
  // The textures are emptied by hand, so finding them set afterwards proves that the unknown kind
  // loaded them again although it left the ray hot.
  for (auto& texture : r.mBeamTextures) texture = Orvane::SharedPtr<Orvane::Texture>();
  r.setProperties(props({{"TemperatureType", "plasma"}}));
  EXPECT_EQ(TemperatureRay::TT_Hot, r.mTemperatureType);
  for (const auto& texture : r.mBeamTextures) EXPECT_FALSE(texture.isNull());
  EXPECT_FLOAT_EQ(1.0f, r.mWidthScale);
  r.setProperties(props({{"TemperatureType", "Matter"}}));
  // Matter widens the beam's radius from 0.8 to 0.8 * 2.3 = 1.84.
  EXPECT_FLOAT_EQ(2.3f, r.mWidthScale);
  EXPECT_FLOAT_EQ(5.0f, r.mTextureStretch);
}

TEST_F(TemperatureRayTest, StartActiveSwitchesWithTheKindsOffThenOnSound) {
  // The order must match the enum: k picks the name here and also the sound groups, 300 + k for on
  // and 310 + k for off.
  const char* const names[] = {"cold", "hot", "matter", "sludge", "turf"};
  for (int k = 0; k < TemperatureRay::NUM_TEMPERATURE_TYPES; ++k) {
    SCOPED_TRACE(names[k]);
    fresh();
    // Counting starts before the ray is made, because setting StartActive to 0 already plays the
    // off sound.
    countSounds({300 + k, 310 + k});
    TemperatureRay& r = ray(props({{"TemperatureType", names[k]}, {"StartActive", "0"}}));
    EXPECT_FALSE(r.mIsOn);
    EXPECT_TRUE(groupPlayed(310 + k));
    EXPECT_FALSE(groupPlayed(300 + k));
    r.setProperties(props({{"StartActive", "1"}}));
    EXPECT_TRUE(r.mIsOn);
    EXPECT_TRUE(groupPlayed(300 + k));
    EXPECT_EQ(2, soundsPlayed());
  }
}

TEST_F(TemperatureRayTest, BadNumbersAndIndicesAreIgnored) {
  // A bad value leaves the member as it was. One component that is not finite is enough to reject
  // the whole offset, and an index that names nothing ends as -1.
  TemperatureRay& r = ray(props({{"RayAngle", "nan"},
                                 {"RayStartOffset", "inf 0"},
                                 {"ButtonIndex", "3"},
                                 {"RayIndex", "7"},
                                 {"HeatGlowTexture", "/Zelvo/Textures/no_such_glow.webp"}}));
  // This is 90 degrees, as the member is in radians while the key is in degrees.
  EXPECT_FLOAT_EQ(1.5707964f, r.mRayAngle);
  EXPECT_EQ(Vector2(0, 7), r.mRayStartOffset);
  EXPECT_EQ(-1, r.mButtonIndex);
  EXPECT_EQ(-1, r.mRayIndex);
  // A missing picture borrows the error texture.
  EXPECT_FALSE(r.mHeatGlowTexture.isNull());
  EXPECT_EQ(r.mRayStartOffset, r.mHeatGlowPosition);
}

TEST_F(TemperatureRayTest, ATouchRayTogglesOnItsEmitterButNotOnItsBar) {
  TemperatureRay& r = ray(props({{"RayBeamType", "touch"}}));
  EXPECT_FALSE(r.mIsOn);
  EXPECT_TRUE(r.mInteractive);
  r.handleTouchDown(kStart);
  EXPECT_TRUE(r.mIsOn);
  // Traces the beam, as a frame would, before the bar is added over it.
  r.preUpdate(rate());
  // A bar along the beam, as drawing adds one.
  r.addShape(box(1, -1, 30, 1));
  r._updateGlobalShape(true);
  // Marks shape 1 as the bar. The touch 15 along the beam falls inside it, 1 to 30 from the ray,
  // and changes nothing; the one at 0.2 hits the emitter, turns the ray off and resets the index
  // to -1.
  r.mOutlineIndex = 1;
  r.handleTouchDown(kStart + Vector2(15, 0));
  EXPECT_TRUE(r.mIsOn);
  EXPECT_EQ(1, r.mOutlineIndex);
  r.handleTouchDown(kStart + Vector2(0.2f, 0));
  EXPECT_FALSE(r.mIsOn);
  EXPECT_EQ(-1, r.mOutlineIndex);

  // A ray that was not given the touch beam type stays on when touched at its own position.
  TemperatureRay& oneShot = ray(PropertyList(), Vector2(30, 30), "one-shot");
  oneShot.handleTouchDown(Vector2(30, 30));
  EXPECT_TRUE(oneShot.mIsOn);
}

// One row of the crossing table; kinds has one digit per beam point, so a third digit means that a
// point was added at the crossing.
struct CrossCase {
  const char* name;
  const char* kind;
  const char* other;
  std::string kinds;  // of the first beam after the check
};

TEST_F(TemperatureRayTest, ACrossingWithASludgeBeamTurnsTheRestOfTheBeamOnce) {
  const CrossCase cases[] = {{"cold over sludge", "cold", "sludge", "033"},
                             {"cold over hot", "cold", "hot", "00"},
                             {"sludge over sludge", "sludge", "sludge", "33"}};
  for (const CrossCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    countSounds({341});
    TemperatureRay& a = ray(props({{"TemperatureType", c.kind}}));
    // The other ray starts at (30, 10) and shoots up, so it meets the first one's line y = 20 at
    // (30, 20), 10 from the first ray's start.
    TemperatureRay& b =
        ray(props({{"TemperatureType", c.other}, {"RayAngle", "90"}}), kStart + Vector2(10, -10), "other");
    // Both beams have to be traced before the check, which compares their points.
    a.preUpdate(rate());
    b.preUpdate(rate());
    a.rayIntersectCheck();
    EXPECT_EQ(c.kinds, kinds(a));
    // Read from the expected digits: in 033 the added point and all after it are sludge. A sludge
    // beam gives 33, since it has nothing left to turn and gets no new point.
    const bool crossed = c.kinds.size() == 3 && c.kinds[1] == '3';
    EXPECT_EQ(crossed, a.worldRecheckForCorruptions());
    // Still set after the recheck above, so asking does not clear it.
    EXPECT_EQ(crossed, a.mCorruptedThisFrame);
    EXPECT_EQ(crossed ? 1 : 0, soundsPlayed());
    if (crossed) {
      EXPECT_NEAR(10.0f, (a.mBeamPoints[1] - kStart).length(), 1e-4f);
    }
    // A second check finds the crossing it made and changes nothing.
    a.rayIntersectCheck();
    EXPECT_EQ(c.kinds, kinds(a));
    // The recheck answers true for the check that made the crossing and false after one that
    // changed nothing, and the sound is not played again.
    EXPECT_FALSE(a.worldRecheckForCorruptions());
    EXPECT_EQ(crossed ? 1 : 0, soundsPlayed());
  }
}

TEST_F(TemperatureRayTest, ANearerCrossingMovesTheSludgeTowardsTheStart) {
  TemperatureRay& a = ray();
  TemperatureRay& far =
      ray(props({{"TemperatureType", "sludge"}, {"RayAngle", "90"}}), kStart + Vector2(20, -10), "far");
  // The first check is made with the far ray alone, so the beam is already sludge from 20 onwards
  // when the near ray is added.
  a.preUpdate(rate());
  far.preUpdate(rate());
  a.rayIntersectCheck();
  ASSERT_EQ("033", kinds(a));
  TemperatureRay& near =
      ray(props({{"TemperatureType", "sludge"}, {"RayAngle", "90"}}), kStart + Vector2(8, -10), "near");
  near.preUpdate(rate());
  a.rayIntersectCheck();
  // The far crossing now lies inside the sludge part and is dropped.
  EXPECT_EQ("033", kinds(a));
  // The crossing point moves from 20 to 8 from the start, and the beam keeps three points instead
  // of gaining a fourth.
  EXPECT_NEAR(8.0f, a.mBeamPoints[1].x - kStart.x, 1e-4f);
}

}  // namespace
