// Temperature rays in the world: their rows and on/off reports, their terms of the element
// counts, crossings settled within one step, the raycast's one-sided matter rule and matter beams
// parting pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "world/GameState.h"
#include "Interactive/FloaterFixture.h"
#include "Interactive/RayFixture.h"
#include "WorldObjectsFixture.h"

using Orvane::Vector2;
using Zelvo::TemperatureRay;
using Zelvo::World;
using ZelvoTest::box;
using ZelvoTest::props;

namespace {

class WorldRaysTest : public ZelvoTest::WorldObjectsTest {
protected:
  static std::string rayObject(const std::string& name, const std::string& at, const std::string& extra) {
    return object(
        name, at,
        prop("Type", "temperatureray") + prop("Filename", "/Zelvo/Objects/temperature_ray.hs") + extra);
  }
  TemperatureRay& rayNamed(const std::string& name) { return *static_cast<TemperatureRay*>(find(name)); }
};

TEST_F(WorldRaysTest, LevelsMakeRaysMirrorsAndStoppersThatReportToTheWorld) {
  World& w =
      level(rayObject("ray", "10,60", "") +
            object("mirror", "10,20", prop("Type", "Mirror") + prop("Filename", "/Zelvo/Objects/mirror.hs")) +
            object("stopper", "10,40",
                   prop("Type", "mirror_stopper") + prop("Filename", "/Zelvo/Objects/mirror_stopper.hs")));
  EXPECT_EQ(Zelvo::IOT_TemperatureRay, find("ray")->mType);
  EXPECT_EQ(Zelvo::IOT_Mirror, find("mirror")->mType);
  EXPECT_EQ(Zelvo::IOT_MirrorStopper, find("stopper")->mType);
  TemperatureRay& r = rayNamed("ray");
  EXPECT_TRUE(r.mStateCallback);
  EXPECT_TRUE(r.mIsOn);
  EXPECT_EQ(1, w.mLaserSoundFlags[0]);
  EXPECT_EQ(3, static_cast<Zelvo::Mirror*>(find("mirror"))->mMirrorStartPoint);
  // Its beam goes up from the gun through the stopper and ends short of the mirror's lower face.
  w.preUpdate(rate());
  ASSERT_EQ(2u, r.mBeamPoints.size());
  EXPECT_NEAR(r.mBeamPoints[0].x, r.mBeamPoints[1].x, 1e-4f);
  const Zelvo::Mirror& m = *static_cast<Zelvo::Mirror*>(find("mirror"));
  EXPECT_NEAR(m.mGlobalShapes[0][0].y - 0.8f, r.mBeamPoints[1].y, 1e-3f);
}

struct CountCase {
  const char* name;
  std::string properties;
  int cooling, heating, sludging, watering;
};

TEST_F(WorldRaysTest, RaysCountOncePerLitRayAnd999PerTouchRayThatIsOff) {
  const CountCase cases[] = {
      {"cold, lit", prop("TemperatureType", "cold"), 1, 0, 0, 0},
      {"cold touch, off", prop("RayBeamType", "touch"), 999, 0, 0, 0},
      {"cold one-shot, off", prop("StartActive", "0"), 0, 0, 0, 0},
      {"hot, lit", prop("TemperatureType", "hot"), 0, 1, 0, 0},
      {"sludge touch, off", prop("TemperatureType", "sludge") + prop("RayBeamType", "touch"), 0, 0, 999, 0},
      {"sludge, lit", prop("TemperatureType", "sludge"), 0, 0, 1, 0},
      {"turf touch, off", prop("TemperatureType", "turf") + prop("RayBeamType", "touch"), 0, 0, 0, 999},
      {"turf one-shot, off", prop("TemperatureType", "turf") + prop("StartActive", "0"), 0, 0, 0, 0},
      {"turf, lit", prop("TemperatureType", "turf"), 0, 0, 0, 1},
      {"matter, lit", prop("TemperatureType", "matter"), 0, 0, 0, 0},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    World& w = level(rayObject("ray", "30,30", c.properties));
    EXPECT_EQ(c.cooling, w.coolingElementCount());
    EXPECT_EQ(c.heating, w.heatingElementCount());
    EXPECT_EQ(c.sludging, w.sludgingElementCount());
    EXPECT_EQ(c.watering, w.wateringElementCount());
  }
  // A turf touch ray counts 999 also once it is lit.
  World& w = level(rayObject("ray", "30,30", prop("TemperatureType", "turf") + prop("RayBeamType", "touch")));
  rayNamed("ray").handleTouchDown(rayNamed("ray").getWorldPosition());
  EXPECT_TRUE(rayNamed("ray").mIsOn);
  EXPECT_EQ(999, w.wateringElementCount());
}

TEST_F(WorldRaysTest, EachRayIsCountedOnceForItsLoopSound) {
  // A touch ray that starts on goes silent when it is touched off.
  World& w = level(rayObject("touch", "30,30", prop("RayBeamType", "touch") + prop("StartActive", "1")));
  EXPECT_EQ(1, w.mLaserSoundFlags[0]);
  rayNamed("touch").handleTouchDown(rayNamed("touch").getWorldPosition());
  EXPECT_EQ(0, w.mLaserSoundFlags[0]);
  // A ray that starts off does not take away the count of a lit one.
  World& two = level(rayObject("lit", "20,30", "") + rayObject("off", "40,30", prop("StartActive", "0")));
  EXPECT_EQ(1, two.mLaserSoundFlags[0]);
  TemperatureRay& off = rayNamed("off");
  off._setActive(true);
  off._setActive(false);
  off._setActive(false);
  EXPECT_EQ(1, two.mLaserSoundFlags[0]);
}

TEST_F(WorldRaysTest, OnlyChangesInPlayTellTheGameStateARayChanged) {
  World& w = level(rayObject("touch", "30,30", prop("RayBeamType", "touch") + prop("StartActive", "1")) +
                   rayObject("quiet", "10,30", prop("StartActive", "0")));
  ASSERT_NE(nullptr, w.mGameState);
  EXPECT_TRUE(w.mGameState->mChangedRays.empty());
  rayNamed("touch").handleTouchDown(rayNamed("touch").getWorldPosition());
  EXPECT_EQ(std::set<std::string>{"touch"}, w.mGameState->mChangedRays);
}

class WorldRayStepTest : public ZelvoTest::RayTest {};

// A sludge beam s crosses beam b, whose sludge part crosses beam c: one step turns both, whatever
// the order of the list.
TEST_F(WorldRayStepTest, AChainOfCrossingsSettlesInOneStepInAnyListOrder) {
  int order[] = {0, 1, 2};
  do {
    SCOPED_TRACE(std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]));
    fresh();
    TemperatureRay* made[3] = {};
    for (int k : order) {
      if (k == 0)
        made[0] = &ray(props({{"TemperatureType", "sludge"}, {"RayAngle", "90"}}), Vector2(25, 10), "s");
      if (k == 1) made[1] = &ray(Orvane::PropertyList(), Vector2(20, 20), "b");
      if (k == 2) made[2] = &ray(props({{"RayAngle", "90"}}), Vector2(30, 10), "c");
    }
    frame();
    EXPECT_EQ("33", kinds(*made[0]));
    EXPECT_EQ("033", kinds(*made[1]));
    EXPECT_EQ("033", kinds(*made[2]));
    EXPECT_NEAR(25.0f, made[1]->mBeamPoints[1].x, 1e-4f);
    EXPECT_NEAR(20.0f, made[2]->mBeamPoints[1].y, 1e-4f);
    for (TemperatureRay* r : made) EXPECT_FALSE(r->worldRecheckForCorruptions());
  } while (std::next_permutation(order, order + 3));
}

// A bar in the ray's local frame, as drawing adds one to a matter ray.
void addBar(TemperatureRay& r, const std::vector<Vector2>& bar) {
  r.addShape(bar);
  r._updateGlobalShape(true);
  r.mOutlineIndex = 1;
}

struct OneSidedCase {
  const char* name;
  const char* kind;
  bool flag;
  Vector2 from, to;
  bool hit;
};

// Bars wind the other way from the emitter, so their edges' perpendiculars point in: a matter
// beam traced with the flag passes through them, not through an emitter.
TEST_F(WorldRayStepTest, WithTheFlagRaysPassTheBarsOfMatterBeamsButNotTheirEmitters) {
  const OneSidedCase cases[] = {
      {"matter bar, flag", "matter", true, Vector2(20, 5), Vector2(20, 35), false},
      {"matter bar, from inside", "matter", true, Vector2(20, 20), Vector2(20, 35), false},
      {"matter bar, no flag", "matter", false, Vector2(20, 5), Vector2(20, 35), true},
      {"cold bar, flag", "cold", true, Vector2(20, 5), Vector2(20, 35), true},
      {"matter emitter, flag", "matter", true, Vector2(5, 10), Vector2(15, 10), true},
  };
  for (const OneSidedCase& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    TemperatureRay& bar = ray(props({{"TemperatureType", c.kind}}), Vector2(10, 10), "bar");
    std::vector<Vector2> outline = box(5, 8, 15, 12);
    std::reverse(outline.begin(), outline.end());
    addBar(bar, outline);
    World::RaycastResults r;
    EXPECT_EQ(c.hit, world().raycast(c.from, c.to, 0, Orvane::SharedPtr<Orvane::Callback>(), {}, r, c.flag));
    EXPECT_EQ(c.hit ? &bar : nullptr, r.hitObject);
  }
}

// Either winding: a bar wound like the emitter puts the particles just beyond it aside first, and
// the one on its far edge is then found on the beam from a particle farther back.
TEST_F(WorldRayStepTest, AMatterBarSplitsAPoolAndTakesTheParticleOnItsFarEdge) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "wound as drawn" : "wound as the emitter");
    fresh();
    const float y = 25;
    std::vector<Zelvo::ParticleDescription> row;
    for (float x : {10.f, 11.f, 12.f, 13.f, 14.f, 15.f, 16.f, 17.f, 18.f, 19.f, 20.5f,
                    21.f, 22.f, 23.f, 24.f, 25.f, 26.f, 27.f, 28.f, 29.f, 30.f})
      row.push_back(add(ZC::FT_WATER, Vector2(x, y)));
    Orvane::FluidParticleSet& set = *world().mFluids->getParticlesForFluid(ZC::FT_WATER);
    World::Pool whole;
    world()._addParticleAndNeighbors<Zelvo::ConsiderPoolAny>(row[0], 1.5f, whole, set);
    EXPECT_EQ(row.size(), whole.size());

    // A bar from x 19.5 to 20.5 across the row.
    TemperatureRay& bar = ray(props({{"TemperatureType", "matter"}}), Vector2(20, 5), "bar");
    std::vector<Vector2> outline = box(-0.5f, 10, 0.5f, 30);
    if (reversed) std::reverse(outline.begin(), outline.end());
    addBar(bar, outline);
    World::Pool split;
    world()._addParticleAndNeighbors<Zelvo::ConsiderPoolAny>(row[0], 1.5f, split, set);
    const auto member = [&](size_t k) {
      return std::find(split.begin(), split.end(), unsigned(row[k].index)) != split.end();
    };
    for (size_t k = 0; k < 10; ++k) EXPECT_TRUE(member(k)) << k;
    EXPECT_FALSE(slot(row[10]).mAlive);
    EXPECT_FALSE(member(10));
    // Beyond the bar only particles met from beside it may join; none from 24 on.
    for (size_t k = 14; k < row.size(); ++k) EXPECT_FALSE(member(k)) << k;
  }
}

struct PushCase {
  const char* kind;
  bool pushes;
};

// The emitter's two near corners lie inside the floater, none of the floater's points inside it.
TEST_F(WorldRayStepTest, AMatterRaysCornersPushNoFloaterEdge) {
  const PushCase cases[] = {{"cold", true}, {"matter", false}};
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.kind);
    fresh();
    const Vector2 at(30, 30);
    std::vector<Vector2> outline;
    for (int k = 0; k < 8; ++k) {
      const float a = (22.5f - 45.0f * float(k)) * 0.017453292f;
      outline.push_back(Vector2(2 * std::cos(a), 2 * std::sin(a)));
    }
    Zelvo::Floater* f = ZelvoTest::buildFloater<Zelvo::Floater>(outline, Orvane::PropertyList(), at);
    f->mWorld = &world();
    world().mObjects.push_back(f);
    TemperatureRay& r = ray(props({{"TemperatureType", c.kind}}), at + Vector2(1.7f, 0));
    std::vector<Vector2> before;
    for (const Orvane::Particle& p : f->mPointMasses->mParticles) before.push_back(p.mPosition);
    world()._handleFloaterVsObjectCollision(f, &r);
    bool moved = false;
    for (size_t i = 0; i < before.size(); ++i)
      moved = moved || !(f->mPointMasses->mParticles[i].mPosition == before[i]);
    EXPECT_EQ(c.pushes, moved);
  }
}

}  // namespace
