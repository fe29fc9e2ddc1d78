// Explosions: what a bomb blast and a fluid blast remove, keep and push, the terrain they clear and
// set alight, spouts destroyed, the marks a blast leaves, its effect particles, radii from level
// data that reach nothing, and the mix-explosion strength.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "settings/GameSettings.h"
#include "world/objects/Bomb.h"
#include "world/objects/IcyHot.h"
#include "world/objects/StarSeed.h"
#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::ParticleDescription;

namespace {

// Runs the world's two kinds of blast, and the pool blast that uses the mix strength, on a 64 by
// 64 level and checks what is left in the particle slots, grid cells, object lists and static
// flags. A test places things at measured distances from a centre, fires, then reads them back
// through the handles or pointers it kept. Distances sit just inside, on and just outside each
// limit, so they also fix whether a limit is inclusive. Many tests fire several blasts in one
// world, so they repaint, remove or tell apart what an earlier pass left behind.
class ExplosionCounter : public Orvane::Callback {
public:
  // The data pointer is read as an int, so a sender must pass the address of one. Keeping each
  // value rather than a count lets a test check the number of calls and what they carried in one
  // comparison.
  void invoke(void* data) override { mValues.push_back(*static_cast<int*>(data)); }
  std::vector<int> mValues;
};

class WorldExplosionsTest : public ZelvoTest::WorldStepTest {
protected:
  // A failed ASSERT in the base SetUp only returns from that function, so the failure is tested
  // here before the level is used.
  void SetUp() override {
    WorldStepTest::SetUp();
    if (HasFatalFailure()) return;
    // The flag is static and outlives the world; a true left by an earlier test would satisfy the
    // checks without any blast.
    Zelvo::GameSettings::didExplode = false;
    // Whole world units, so that c + (10, 0) lies exactly 10 away.
    mCentre = Vector2(std::round(centre(32, 32).x), std::round(centre(32, 32).y));
  }
  void TearDown() override {
    Zelvo::GameSettings::didExplode = false;
    WorldStepTest::TearDown();
  }

  // The order is +x, +y, -x, -y, and index 4 wraps back to +x, so the fifth entry of a table
  // shares its axis with the first. The index must not be negative, because % would then give a
  // negative array position.
  static Vector2 axis(int index) {
    const Vector2 axes[4] = {Vector2(1, 0), Vector2(0, 1), Vector2(-1, 0), Vector2(0, -1)};
    return axes[index % 4];
  }

  // One particle of the fluid at distance d from the centre, on the axis given by index % 4.
  ParticleDescription placeAt(int fluid, float d, int index) { return add(fluid, mCentre + axis(index) * d); }

  // The object is a plain base instance with only its type number changed, so it suits types that
  // need no subclass data. Bombs, seeds and emitters are built as their real classes in the test
  // that needs them. The world's list receives the raw pointer, and the reference is good only
  // until the world drops the object.
  Zelvo::InteractiveObject& objectAt(int type, const Vector2& p) {
    auto* o = new Zelvo::InteractiveObject(p, 0, Vector2(1, 1), true, false);
    o->mType = type;
    world().mObjects.push_back(o);
    return *o;
  }

  Vector2 mCentre;
};

// Neither flag set means that the particle must survive with zero force. In the fluid blast,
// removed applies only to the fluids that such a blast wipes; others at that distance must stay
// alive and unpushed.
struct FluidDistanceCase {
  float distance;
  bool removed;
  bool pushed;
};

// The limit is strict: at radius 10 a particle 9.99 away goes and one exactly 10 away stays.
// Survivors of earlier fluids remain in the world, which is harmless because each pass looks only
// at its own handles.
TEST_F(WorldExplosionsTest, BombOfRadiusTenRemovesEveryFluidInsideAndMovesNothing) {
  const FluidDistanceCase cases[] = {{0.0f, true, false},
                                     {9.99f, true, false},
                                     {10.0f, false, false},
                                     {10.5f, false, false},
                                     {14.0f, false, false}};
  for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid) {
    SCOPED_TRACE(fluid);
    std::vector<ParticleDescription> placed;
    for (size_t i = 0; i < std::size(cases); ++i) placed.push_back(placeAt(fluid, cases[i].distance, int(i)));
    // Positions are copied before the blast so that survivors can be compared exactly, with no
    // tolerance that might hide a small shift.
    std::vector<Vector2> before;
    for (const ParticleDescription& d : placed) before.push_back(slot(d).mPosition);
    world()._goExplosion(mCentre, 10.0f, 1000.0f, nullptr, false, false);
    for (size_t i = 0; i < placed.size(); ++i) {
      SCOPED_TRACE(cases[i].distance);
      const Orvane::FluidParticle& p = slot(placed[i]);
      EXPECT_EQ(!cases[i].removed, bool(p.mAlive));
      if (cases[i].removed) continue;
      EXPECT_EQ(before[i], p.mPosition);
      EXPECT_EQ(Vector2(0, 0), p.mForce);
    }
  }
}

// The removal reach is the radius plus 4, so 3 gives 7, and the push ends where the squared
// distance passes 7 * 7 + 50 = 99. At 9.9 the square is 98.01 and the particle is thrown; at 10 it
// is 100 and nothing happens.
TEST_F(WorldExplosionsTest, FluidBlastOfRadiusThreeWipesToxicWaterAndOilAndThrowsTheRingOutward) {
  // Reach 7 for removal, and the push out to the square root of 99. Oil just beyond 7 is heated
  // by pool temperatures, so the nearest ring sits past that band.
  const FluidDistanceCase cases[] = {{0.5f, true, false},
                                     {6.9f, true, false},
                                     {7.2f, false, true},
                                     {9.9f, false, true},
                                     {10.0f, false, false}};
  const float power = 100.0f;
  for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid) {
    SCOPED_TRACE(fluid);
    // Only these three fluids die inside the reach. The others survive there and must show no
    // force, since the push starts beyond the reach and not at the centre.
    const bool victim = fluid == ZC::FT_TOXICWATER || fluid == ZC::FT_OIL || fluid == ZC::FT_BURNINGOIL;
    std::vector<ParticleDescription> placed;
    for (size_t i = 0; i < std::size(cases); ++i) placed.push_back(placeAt(fluid, cases[i].distance, int(i)));
    world()._goFluidsExplosion(mCentre, 3.0f, power, nullptr, false, false);
    for (size_t i = 0; i < placed.size(); ++i) {
      SCOPED_TRACE(cases[i].distance);
      Orvane::FluidParticle& p = slot(placed[i]);
      EXPECT_EQ(!(cases[i].removed && victim), bool(p.mAlive));
      if (!p.mAlive) continue;
      // The direction comes from the particle's stored position, and the division is sound because
      // no case lies nearer than 0.5. The expected force is the full power at both 7.2 and 9.9, so
      // the push does not fade with distance.
      const Vector2 outward = (p.mPosition - mCentre) / (p.mPosition - mCentre).length();
      const Vector2 expected = cases[i].pushed ? outward * power : Vector2(0, 0);
      EXPECT_NEAR(expected.x, p.mForce.x, 1e-3f);
      EXPECT_NEAR(expected.y, p.mForce.y, 1e-3f);
      // Survivors are taken out so that the next fluid's blast acts on its own five particles
      // alone.
      world().mFluids->removeParticle(placed[i]);
    }
  }
  EXPECT_TRUE(groupPlayed(61));
}

// Cells are 0.8 wide, so cell 35 is 3 * 0.8 = 2.4 from the blast and inside radius 3, while cell
// 36 is 3.2 away and outside. Painting the whole grid on each pass refills the hole left by the
// previous material.
TEST_F(WorldExplosionsTest, BombClearsEveryTerrainMaterialButPortal) {
  const ZC::MaterialType materials[] = {ZC::MT_DIRT,  ZC::MT_WOOD, ZC::MT_ROCK,  ZC::MT_ICE,
                                        ZC::MT_ALGAE, ZC::MT_COAL, ZC::MT_PORTAL};
  for (ZC::MaterialType m : materials) {
    SCOPED_TRACE(int(m));
    paint(0, 0, 63, 63, m);
    world().goExplosion(centre(32, 32), 3.0f, 1000.0f, false, false);
    EXPECT_EQ(m == ZC::MT_PORTAL ? m : ZC::MT_EMPTY, at(32, 32).material);
    EXPECT_EQ(m == ZC::MT_PORTAL ? m : ZC::MT_EMPTY, at(35, 32).material);
    EXPECT_EQ(m, at(36, 32).material) << "3.2 away";
  }
}

// A cell counts by the distance of its centre: below r it is emptied, from r to r + 1 it keeps its
// wood but burns, and beyond that it is untouched.
TEST_F(WorldExplosionsTest, FluidBlastClearsWithinItsRadiusAndLightsTheRim) {
  paint(0, 0, 63, 63, ZC::MT_WOOD);
  const float r = 3.0f;
  world()._goFluidsExplosion(mCentre, r, 100.0f, nullptr, false, false);
  int cleared = 0, lit = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const float d = centre(x, y).distance(mCentre);
      // Cells almost exactly on either limit are skipped, because rounding could put them on one
      // side here and on the other in the world.
      if (std::fabs(d - r) < 1e-3f || std::fabs(d - r - 1.0f) < 1e-3f) continue;
      SCOPED_TRACE(d);
      if (d < r) {
        EXPECT_EQ(ZC::MT_EMPTY, at(x, y).material);
        ++cleared;
      } else if (d < r + 1.0f) {
        EXPECT_EQ(ZC::MT_WOOD, at(x, y).material);
        EXPECT_GE(at(x, y).burnAmount, 1);
        ++lit;
      } else {
        EXPECT_EQ(0, at(x, y).burnAmount);
      }
    }
  }
  // Without these two counts the test would also pass if no cell had fallen into one of the rings.
  EXPECT_GT(cleared, 0);
  EXPECT_GT(lit, 0);
}

struct SpoutCase {
  const char* name;
  int type;
  float distance;
  bool destroySpouts;
  bool flagged;
};

// Unlike the fluid limit, this one is inclusive: a spout exactly 10 away is flagged at radius 10,
// and one at 10.01 is not. The flag argument must be set and the type must match for anything to
// be taken.
TEST_F(WorldExplosionsTest, DestroySpoutsFlagsSpoutsUpToTheRadius) {
  const SpoutCase cases[] = {{"spout at exactly r", Zelvo::IOT_Spout, 10.0f, true, true},
                             {"spout inside", Zelvo::IOT_Spout, 2.0f, true, true},
                             {"spout just outside", Zelvo::IOT_Spout, 10.01f, true, false},
                             {"spouts spared", Zelvo::IOT_Spout, 2.0f, false, false},
                             {"plain object", Zelvo::IOT_Object, 2.0f, true, false}};
  for (const SpoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Zelvo::InteractiveObject& o = objectAt(c.type, mCentre + Vector2(0, c.distance));
    world().goExplosion(mCentre, 10.0f, 1000.0f, false, c.destroySpouts);
    EXPECT_EQ(c.flagged, o.mFlaggedForRemoval);
    // The flag is forced after the check so that the update drops the object whatever the result,
    // and the next case starts with an empty list.
    o.mFlaggedForRemoval = true;
    world().update(rate());
  }
  EXPECT_TRUE(world().mObjects.empty());
}

// Bombs reach as far as the blast plus their own blast radius, star seeds four cells beyond the
// blast, emitters only inside it.
TEST_F(WorldExplosionsTest, BlastArmsBombsKillsSeedsAndTakesEmittersInItsReach) {
  // The seed limit is counted in cells, so the distances are built from the world's own cell size.
  // With cells of 0.8 the limit is 10 + 3.2 = 13.2.
  const float cell = world().mCellSize;
  struct Case {
    const char* name;
    int type;
    float distance;
    float blastRadius;  // the bomb's own
    bool hit;
  };
  // For a bomb the two radii are added and compared strictly with the gap of 20: 10 + 15 = 25
  // reaches it, 10 + 9 = 19 does not, and 10 + 10 = 20 just fails.
  const Case cases[] = {
      {"bomb whose own radius spans the gap", Zelvo::IOT_Bomb, 20.0f, 15.0f, true},
      {"bomb whose own radius falls short", Zelvo::IOT_Bomb, 20.0f, 9.0f, false},
      {"bomb exactly at the sum", Zelvo::IOT_Bomb, 20.0f, 10.0f, false},
      {"emitter inside", Zelvo::IOT_IcyHot, 9.99f, 0, true},
      {"emitter at exactly r", Zelvo::IOT_IcyHot, 10.0f, 0, false},
      {"seed just within four cells beyond", Zelvo::IOT_StarSeed, 10.0f + 4 * cell - 0.01f, 0, true},
      {"seed beyond four cells", Zelvo::IOT_StarSeed, 10.0f + 4 * cell + 0.01f, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 at = mCentre + Vector2(c.distance, 0);
    Zelvo::InteractiveObject* o = nullptr;
    if (c.type == Zelvo::IOT_Bomb) {
      auto* bomb = new Zelvo::Bomb(at, 0, Vector2(1, 1));
      bomb->mBlastRadius = c.blastRadius;
      o = bomb;
    } else if (c.type == Zelvo::IOT_IcyHot) {
      o = new Zelvo::IcyHot(at, 0, Vector2(1, 1), world().mFluids);
      // An emitter is held in two lists. It is entered in both by hand here, since the test also
      // checks that a hit takes it out of this one at once.
      world().mIcicles.push_back(o);
    } else {
      o = new Zelvo::StarSeed(at, 0, Vector2(1, 1), Zelvo::SS_Filling);
    }
    o->mType = c.type;
    o->mWorld = &world();
    world().mObjects.push_back(o);

    world().goExplosion(mCentre, 10.0f, 1000.0f, false, false);
    if (c.type == Zelvo::IOT_Bomb) {
      // A hit bomb only changes state, whereas emitters and seeds are flagged for removal straight
      // away.
      EXPECT_EQ(c.hit, static_cast<Zelvo::Bomb*>(o)->mState == Zelvo::Bomb::BS_Lit);
      EXPECT_FALSE(o->mFlaggedForRemoval) << "an armed bomb explodes later, by itself";
    } else if (c.type == Zelvo::IOT_IcyHot) {
      EXPECT_EQ(c.hit, o->mFlaggedForRemoval);
      EXPECT_EQ(c.hit, world().mIcicles.empty()) << "a taken emitter leaves the icicles";
    } else {
      EXPECT_EQ(c.hit, static_cast<Zelvo::StarSeed*>(o)->mState == Zelvo::SS_Dead);
      EXPECT_EQ(c.hit, o->mFlaggedForRemoval);
    }
    o->mFlaggedForRemoval = true;
    world().update(rate());
    ASSERT_TRUE(world().mObjects.empty());
    // A spared emitter is still listed here after the update has dropped it from the objects, so
    // the stale pointer is cleared before the next case.
    world().mIcicles.clear();
  }
}

// Both objects are spouts at distance 0 with spout destruction on, so being the exploding object
// is the only thing that can save one of them. Its pointer is listed twice to show that a blast
// takes out just one entry, turning {other, bomb, bomb} into {other, bomb}.
TEST_F(WorldExplosionsTest, ExplodingBombIsSparedAndLeavesTheLitList) {
  Zelvo::InteractiveObject& bomb = objectAt(Zelvo::IOT_Spout, mCentre);
  Zelvo::InteractiveObject& other = objectAt(Zelvo::IOT_Spout, mCentre);
  world().mLitBombs = {&other, &bomb, &bomb};
  world()._goExplosion(mCentre, 10.0f, 1000.0f, &bomb, false, true);
  EXPECT_FALSE(bomb.mFlaggedForRemoval) << "the exploding object is not hit by its own blast";
  EXPECT_TRUE(other.mFlaggedForRemoval);
  EXPECT_EQ((std::vector<Zelvo::InteractiveObject*>{&other, &bomb}), world().mLitBombs) << "first only";
  world().goExplosion(mCentre, 10.0f, 1000.0f, false, false);
  EXPECT_EQ(2u, world().mLitBombs.size()) << "no bomb, nothing taken";
}

// The flags are reset and a new counter installed for each kind of blast, so the second pass
// cannot pass on what the first one left. The shared pointer owns the counter, and the raw pointer
// is only for reading it while the world holds the callback.
TEST_F(WorldExplosionsTest, EveryBlastLeavesItsMarks) {
  for (bool fluids : {false, true}) {
    SCOPED_TRACE(fluids);
    auto* counter = new ExplosionCounter();
    world().mExplosionCallback = Orvane::SharedPtr<Orvane::Callback>(counter);
    world().mRockMaskDirty = false;
    Zelvo::GameSettings::didExplode = false;
    if (fluids)
      world()._goFluidsExplosion(mCentre, 5.0f, 100.0f, nullptr, false, false);
    else
      world().goExplosion(mCentre, 5.0f, 100.0f, false, false);
    EXPECT_TRUE(Zelvo::GameSettings::didExplode);
    EXPECT_TRUE(world().mRockMaskDirty);
    EXPECT_EQ(std::vector<int>{1}, counter->mValues);
  }
}

// Sizes and times vary within ranges, so bounds are tested instead of values. The largest start of
// 6 against the smallest end of 18 means that each flash at least triples in width.
TEST_F(WorldExplosionsTest, BlastThrowsFiveGrowingUnweightedFlashes) {
  ASSERT_EQ(0, effects());
  world().goExplosion(mCentre, 5.0f, 100.0f, false, false);
  ASSERT_EQ(5, effects());
  Orvane::ParticleSet& set = *world().mEffectParticles;
  int seen = 0;
  for (const Orvane::Particle& p : set.mParticles) {
    // Slots of dead particles stay in the array and have to be passed over before the fields are
    // tested.
    if (!p.mAlive) continue;
    ++seen;
    EXPECT_TRUE(p.mTextureIndex == 33 || p.mTextureIndex == 34);
    EXPECT_FALSE(p.mUserFlag) << "no gravity";
    EXPECT_LE(std::fabs(p.mPosition.x - mCentre.x), 1.0f);
    EXPECT_LE(std::fabs(p.mPosition.y - mCentre.y), 1.0f);
    EXPECT_EQ(p.mPosition, p.mPreviousPosition);
    EXPECT_GE(p.mSize.x, 2.0f);
    EXPECT_LE(p.mSize.x, 6.0f);
    EXPECT_GE(p.mEndSize.x, 18.0f);
    EXPECT_LE(p.mEndSize.x, 20.0f);
    EXPECT_EQ(p.mEndSize.x, p.mEndSize.y);
    EXPECT_GE(p.mFadeTime, 0.15f);
    EXPECT_LE(p.mFadeTime, 0.5f);
    EXPECT_FLOAT_EQ(0.5f, p.mLifetime);
  }
  EXPECT_EQ(5, seen);
}

// The fluid blast adds 4 to its radius, so a bad radius has to be refused before that sum. A
// radius of 0 would otherwise reach 4, and -5 would give -1, whose square of 1 still covers a
// particle 0.5 away. Infinity counts as bad data too, while a huge finite radius is honoured in
// the next test.
TEST_F(WorldExplosionsTest, RadiusThatIsNotFiniteOrNotAboveZeroReachesNothing) {
  const float radii[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 0.0f, -5.0f};
  for (float r : radii) {
    SCOPED_TRACE(r);
    paint(0, 0, 63, 63, ZC::MT_WOOD);
    const ParticleDescription oil = placeAt(ZC::FT_OIL, 0.5f, 0);
    const ParticleDescription water = placeAt(ZC::FT_WATER, 0.5f, 0);
    Zelvo::InteractiveObject& spout = objectAt(Zelvo::IOT_Spout, mCentre);
    world().goExplosion(mCentre, r, 1000.0f, false, true);
    world()._goFluidsExplosion(mCentre, r, 1000.0f, nullptr, false, true);
    EXPECT_EQ(64 * 64, count(ZC::MT_WOOD));
    EXPECT_EQ(0, at(32, 32).burnAmount);
    EXPECT_TRUE(slot(oil).mAlive);
    EXPECT_TRUE(slot(water).mAlive);
    EXPECT_EQ(Vector2(0, 0), slot(water).mForce);
    EXPECT_FALSE(spout.mFlaggedForRemoval);
    EXPECT_TRUE(Zelvo::GameSettings::didExplode) << "the blast itself still happened";
    world().mFluids->removeParticle(oil);
    world().mFluids->removeParticle(water);
  }
}

// The square of 1e30 does not fit in a float, and turning such a reach into a cell index would
// exceed the int range, which is undefined in C++. The corner particle shows that the fluids are
// covered as well as the cells.
TEST_F(WorldExplosionsTest, HugeRadiusClearsTheWholeLevelWithoutOverflow) {
  paint(0, 0, 63, 63, ZC::MT_ROCK);
  const ParticleDescription far = add(ZC::FT_WATER, centre(0, 0));
  world().goExplosion(mCentre, 1e30f, 1000.0f, false, false);
  EXPECT_EQ(64 * 64, count(ZC::MT_EMPTY));
  EXPECT_FALSE(slot(far).mAlive);
}

// The band is measured in squares, from 49 up to 49 + 2 = 51. At 7.1 the square is 50.41 and the
// oil is lit; at 7.15 it is 51.12 and the oil stays as it was. Exactly 7 is no longer removed but
// already lit.
TEST_F(WorldExplosionsTest, FluidBlastOfRadiusThreeLightsOilOnlyJustBeyondItsReach) {
  // Reach 7; the band ends at the square root of 51, about 7.14.
  const struct {
    float distance;
    int becomes;  // -1: removed
  } cases[] = {{6.99f, -1}, {7.0f, ZC::FT_BURNINGOIL}, {7.1f, ZC::FT_BURNINGOIL}, {7.15f, ZC::FT_OIL}};
  // Positions are kept instead of handles because lit oil turns up in another fluid's set, where
  // its old index means nothing. The blast sets forces without moving particles, so an exact match
  // finds them again.
  std::vector<Vector2> places;
  for (size_t i = 0; i < std::size(cases); ++i)
    places.push_back(slot(placeAt(ZC::FT_OIL, cases[i].distance, int(i))).mPosition);
  // A slot freed inside the band is neither lit nor counted.
  world().mFluids->removeParticle(placeAt(ZC::FT_OIL, 7.05f, 0));
  world()._goFluidsExplosion(mCentre, 3.0f, 100.0f, nullptr, false, false);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].distance);
    int found = -1;
    for (int fluid : {ZC::FT_OIL, ZC::FT_BURNINGOIL}) {
      const Orvane::FluidParticleSet& set = *world().mFluids->getParticlesForFluid(fluid);
      for (const Orvane::FluidParticle& p : set.mParticles)
        if (p.mAlive && p.mPosition == places[i]) found = fluid;
    }
    EXPECT_EQ(cases[i].becomes, found);
  }
  // Only the oil at 7.0 and 7.1 may burn; lighting the freed slot at 7.05 would make three.
  EXPECT_EQ(2, live(ZC::FT_BURNINGOIL));
  EXPECT_EQ(1, live(ZC::FT_OIL));
}

// With a radius of about 7.83 the reach is 11.83, the oil band ends near 11.91 and the push near
// 13.78. The probes lie 0.02 or 0.04 from these limits, so a strength that grew with the pool
// would change their fate.
TEST_F(WorldExplosionsTest, ExplodePoolBlastsAtTheMixStrengthWhateverThePoolSize) {
  const Zelvo::World::ExplosionStrength mix = Zelvo::World::_mixExplosionStrength();
  const float reach = mix.radius + 4.0f;
  // Probes of other fluids around the touched particle: oil is wiped inside the reach and lit
  // just beyond it, water stays inside and is thrown from the reach to the end of the push band.
  const struct {
    // The second oil probe is listed as not alive because lighting frees its oil slot; the count
    // of burning oil shows what became of it.
    int fluid;
    float distance;
    bool alive;
    bool pushed;
  } probes[] = {{ZC::FT_OIL, reach - 0.02f, false, false},
                {ZC::FT_OIL, reach + 0.04f, false, false},
                {ZC::FT_WATER, reach - 0.02f, true, false},
                {ZC::FT_WATER, reach + 0.02f, true, true},
                {ZC::FT_WATER, std::sqrt(reach * reach + 50.0f) + 0.02f, true, false}};
  for (int poolSize : {2, 300}) {
    SCOPED_TRACE(poolSize);
    steppedFixture("blank64");
    // A square of toxic water around the touched particle, all of it within the reach.
    const float spacing = 0.25f * ZC::FluidDescriptions[ZC::FT_TOXICWATER].interactionRadius;
    // Rounding up gives a square that holds the whole pool: 2 particles need a side of 2, and 300
    // need 18, since the root is 17.3.
    const int side = int(std::ceil(std::sqrt(float(poolSize))));
    ParticleDescription touched(0, 0);
    for (int i = 0; i < poolSize; ++i) {
      const Vector2 offset(float(i % side - side / 2) * spacing, float(i / side - side / 2) * spacing);
      const ParticleDescription d = add(ZC::FT_TOXICWATER, mCentre + offset);
      // The particle at offset zero is preferred, with the first as a fallback. In the pool of 300
      // it is number 9 * 18 + 9 = 171; the pool of 2 has none there, so particle 0 is used, one
      // spacing off centre on both axes.
      if (i == 0 || offset == Vector2(0, 0)) touched = d;
    }
    // The blast goes off at the touched particle, which is not always at mCentre, so probes and
    // directions are measured from here.
    const Vector2 at = slot(touched).mPosition;
    std::vector<ParticleDescription> placed;
    for (size_t i = 0; i < std::size(probes); ++i) {
      placed.push_back(add(probes[i].fluid, at + axis(int(i)) * probes[i].distance));
    }
    auto* counter = new ExplosionCounter();
    world().mExplosionCallback = Orvane::SharedPtr<Orvane::Callback>(counter);
    EXPECT_EQ(poolSize, world().explodePool(touched, ZC::POOL_H_SCALE_GENEROUS));
    // A pool makes one blast in all, not one for each of its particles.
    EXPECT_EQ(std::vector<int>{1}, counter->mValues);
    EXPECT_EQ(0, live(ZC::FT_TOXICWATER));
    EXPECT_EQ(1, live(ZC::FT_BURNINGOIL)) << "the oil in the band is lit";
    for (size_t i = 0; i < std::size(probes); ++i) {
      SCOPED_TRACE(i);
      const Orvane::FluidParticle& p = slot(placed[i]);
      EXPECT_EQ(probes[i].alive, bool(p.mAlive));
      if (!p.mAlive) continue;
      const Vector2 outward = (p.mPosition - at) / (p.mPosition - at).length();
      // The force is projected on the outward direction, so a push toward the centre would come
      // out negative and fail.
      EXPECT_NEAR(probes[i].pushed ? mix.power : 0.0f, p.mForce.x * outward.x + p.mForce.y * outward.y, 0.5f);
    }
  }
}

// The handle still names a slot, but that slot is free, so the call must notice this and return 0
// before any blast starts.
TEST_F(WorldExplosionsTest, ExplodePoolOfAGoneParticleDoesNothing) {
  const ParticleDescription gone = placeAt(ZC::FT_TOXICWATER, 0.0f, 0);
  world().mFluids->removeParticle(gone);
  EXPECT_EQ(0, world().explodePool(gone, ZC::POOL_H_SCALE_GENEROUS));
  EXPECT_FALSE(Zelvo::GameSettings::didExplode);
}

// Both radius checks state the same value, once as a decimal and once as the fraction it comes
// from.
TEST_F(WorldExplosionsTest, MixStrengthIsFixedWhateverThePool) {
  const Zelvo::World::ExplosionStrength s = Zelvo::World::_mixExplosionStrength();
  EXPECT_FLOAT_EQ(7.826087f, s.radius);
  EXPECT_FLOAT_EQ(180.0f / 23.0f, s.radius);
  EXPECT_FLOAT_EQ(3185.0f, s.power);
}

}  // namespace
