// The fire ray's jet: growth, flames and their frames by device, cutting at terrain, objects and
// fluid, what the nearest particle suffers, the emitter's push, the lit and out cycle with its
// reports, and the settings that leave no jet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FireFixture.h"
#include "world/objects/StarSeed.h"
#include "ReportRecorder.h"
#include "Utilities/Logger.h"

using Orvane::Vector2;
using Zelvo::FireRay;
using Zelvo::GridCell;
using Zelvo::ParticleDescription;
using ZelvoTest::props;

namespace {

// Grows fire rays frame by frame in a blank world and checks what cuts them and what they do to
// the things they reach. In a frame preUpdate runs the lit and out cycle and looks for cells and
// seeds, update looks for particles, and postUpdate burns or kills what preUpdate found, if the
// ray is lit. Many tests therefore call one phase alone, or change the ray between two phases, to
// tie an effect to its phase. The jet is a row of units, and an obstacle shortens it by lowering
// the unit count.
typedef ZelvoTest::ReportRecorder<Zelvo::InteractiveObject::ActiveStateCallbackData> StateRecorder;

class FireRayJetTest : public ZelvoTest::FireRayTest {
protected:
  // Grows the jet to exactly n units (its maximum).
  FireRay& grown(int n) {
    FireRay& r = ray(jet(float(n)));
    // Two frames more than units, since at this speed the jet gains at least a unit a frame; the
    // maximum length stops it at n.
    frames(r, n + 2);
    EXPECT_EQ(r.mUnitCount, n);
    return r;
  }

  GridCell cellAt(const Vector2& p) { return world().mGrid->getCellForPos(p); }
  // A seed that only side ray A (0.8 above the jet) crosses, 5 to 6 ahead; the world owns it.
  Zelvo::StarSeed* seedBesideTheJet() {
    auto* seed = new Zelvo::StarSeed(root(), 0, Vector2(1, 1), Zelvo::SS_Filling);
    seed->mWorld = &world();
    world().mObjects.push_back(seed);
    // The box is relative to the seed, which stands at the ray's root. It spans 0.5 to 1.2 above
    // the axis, so it holds side ray A at 0.8 and misses both the axis and side ray B. The global
    // shape has to be refreshed by hand because no step runs before the ray looks.
    seed->addShape(ZelvoTest::box(5, 0.5f, 6, 1.2f));
    seed->_updateGlobalShape(true);
    return seed;
  }

  void paintAt(const Vector2& p, ZC::MaterialType m) {
    const GridCell c = cellAt(p);
    paint(c.x, c.y, c.x, c.y, m);
  }
};

TEST_F(FireRayJetTest, FlamesStandEverySecondSpacingFromTheSecondUnitOn) {
  const struct {
    int units;
    size_t flames;
  } cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
  // The flame count is (units - 1) / 2 rounded down: 4 units give 1 flame, at distance 2, and 5
  // give 2, at distances 2 and 4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    FireRay& r = grown(c.units);
    Orvane::SpriteBatch batch;
    batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    r.draw(&batch, Zelvo::InteractiveObject::DL_Back, false, 0.2f);
    std::vector<Vector2> all;
    // Flames on different frames use different textures, so the quads are gathered one texture at
    // a time. That also leaves out quads drawn with other textures. Slots without a texture are
    // passed over.
    for (const auto& texture : r.mFlameTextures) {
      if (!texture) continue;
      const std::vector<Vector2> some = quadCentres(batch, &texture->mName);
      all.insert(all.end(), some.begin(), some.end());
    }
    EXPECT_EQ(all.size(), c.flames);
    for (const Vector2& centre : all) {
      EXPECT_NEAR(centre.y, root().y, 1e-4);
      const float along = centre.x - root().x;
      EXPECT_TRUE(std::fabs(along - 2.0f) < 1e-3f || std::fabs(along - 4.0f) < 1e-3f) << along;
    }
    batch.flush();
  }
}

TEST_F(FireRayJetTest, DevicesDifferInFramesStartFramesAndFrameTime) {
  const struct {
    int memoryClass;
    std::vector<std::string> files;
    int evenStart;
    float period;
  } cases[] = {{1024,
                {"fire_ani_02.png", "fire_ani_04.png", "fire_ani_06.png", "fire_ani_08.png",
                 "fire_ani_10.png", "fire_ani_12.png", "fire_ani_14.png"},
                4,
                0.157f},
               {255, {"fire_ani_04.png", "fire_ani_08.png", "fire_ani_12.png"}, 2, 0.3611f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memoryClass);
    // This has to come before the ray is made, because the ray picks its flame textures while its
    // properties are set.
    setMemoryClass(c.memoryClass);
    // At speed 0 the jet earns no length of its own, so the clock updates below cannot add units
    // and disturb the frames being checked.
    FireRay& r = ray(jet(5, 0));
    EXPECT_EQ(r.mFrameCount, int(c.files.size()));
    for (size_t k = 0; k < Zelvo::FlameFrames::kMaxFrames; ++k) {
      if (k >= c.files.size()) {
        EXPECT_FALSE(r.mFlameTextures[k]);
        continue;
      }
      ASSERT_TRUE(r.mFlameTextures[k]);
      EXPECT_EQ(r.mFlameTextures[k]->getFileName(), "/Zelvo/Textures/" + c.files[k]);
    }
    // Five units of stored growth turn into five units in a single call, as nothing blocks this
    // jet.
    r.mGrowAccumulator = 5;
    r._addFireUnit();
    ASSERT_EQ(r.mUnitCount, 5);
    // Units with an even index start at the device's own frame and odd ones at frame 0, so
    // neighbouring flames do not show the same picture.
    const int starts[] = {c.evenStart, 0, c.evenStart, 0, c.evenStart};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(r.mUnits[size_t(i)].frame, starts[i]) << i;

    // The first wait is 0.157 s on both devices; the longer period of the small one applies only
    // from the second frame change on. The helper leaves the advance flag set for the draw below.
    expectFrameClock(r, 0.157f, c.period);
    Orvane::SpriteBatch batch;
    batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    // Drawing is what moves the frames on, and it clears the flag so that a second draw before the
    // next tick would not move them again.
    r.draw(&batch, Zelvo::InteractiveObject::DL_Mid, false, 0.2f);
    batch.flush();
    EXPECT_FALSE(r.mAdvanceFrame);
    // Only the drawn units 1 and 2 move on.
    EXPECT_EQ(r.mUnits[0].frame, c.evenStart);
    EXPECT_EQ(r.mUnits[1].frame, 1);
    // The frame wraps at the device's own count: with seven frames 4 becomes 5, with three frames
    // 2 becomes 3 % 3 = 0.
    EXPECT_EQ(r.mUnits[2].frame, (c.evenStart + 1) % int(c.files.size()));
    EXPECT_EQ(r.mUnits[3].frame, 0);
  }
}

TEST_F(FireRayJetTest, AnObstacleCutsTheJetWhichTriesOneUnitAFrameAndRegrowsOnceDug) {
  // Dirt from 8 units ahead, across both side rays: they hit it 7 past their start.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = 0; dx < 4; ++dx)
      paintAt(root() + Vector2(8.0f + 0.8f * float(dx), 0.8f * float(dy)), ZC::MT_DIRT);
  FireRay& r = ray(jet(30));
  frames(r, 20);
  // The hit lies 7 units past the start of the side rays, and the unit that contains it is kept,
  // which makes 7 + 1 = 8.
  EXPECT_EQ(r.mUnitCount, 8);
  EXPECT_TRUE(r.mImpactVisible);
  EXPECT_FLOAT_EQ(r.mImpactDistance, 5.0f);
  EXPECT_TRUE(r.mBlocked);
  // A blocked jet earns one unit, whatever its accumulator holds.
  r.mGrowAccumulator = 5;
  r._addFireUnit();
  EXPECT_EQ(r.mUnitCount, 9);
  // The extra unit does not last: the next checks find the dirt again and cut the jet back to 8
  // each time.
  frames(r, 5);
  EXPECT_EQ(r.mUnitCount, 8);

  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = 0; dx < 4; ++dx)
      world()._clearCell(cellAt(root() + Vector2(8.0f + 0.8f * float(dx), 0.8f * float(dy))));
  frames(r, 5);
  // Five frames after the dirt is gone the jet has gained five units, from 8 to 13.
  EXPECT_EQ(r.mUnitCount, 13);
  EXPECT_FALSE(r.mImpactVisible);
  frames(r, 30);
  EXPECT_EQ(r.mUnitCount, 30);
}

TEST_F(FireRayJetTest, SideCellsAtDifferentDistancesCutAtTheNearerAndPlaceTheImpactBetween) {
  FireRay& r = grown(10);
  // Side A's cell 3.8 past its start, side B's 6.2.
  paintAt(root() + Vector2(4.8f, 0.8f), ZC::MT_WOOD);
  paintAt(root() + Vector2(7.2f, -0.8f), ZC::MT_ALGAE);
  // Only the check of preUpdate runs here, so the hits and the cut can be read before anything
  // burns.
  r.preUpdate(rate());
  EXPECT_TRUE(r.mCellHitA);
  EXPECT_TRUE(r.mCellHitB);
  EXPECT_EQ(r.mMaterialA, ZC::MT_WOOD);
  EXPECT_EQ(r.mMaterialB, ZC::MT_ALGAE);
  EXPECT_EQ(r.mHitUnitA, 3);
  EXPECT_EQ(r.mHitUnitB, 6);
  // The nearer side decides: side A's hit is in unit 3, so units 0 to 3 remain.
  EXPECT_EQ(r.mUnitCount, 4);
  EXPECT_TRUE(r.mImpactVisible);
  // The two distances average (3.8 + 6.2) / 2 = 5, and the impact stands 2 nearer than that. The
  // dirt wall above follows the same sum, 7 - 2 = 5.
  EXPECT_FLOAT_EQ(r.mImpactDistance, 3.0f);
  // Lit, the jet sets the wood burning; the algae lies beyond the cut jet and stays unlit.
  r.postUpdate(rate());
  EXPECT_EQ(cell(world(), r.mCellA.x, r.mCellA.y).burnAmount, 1);
  EXPECT_LT(world().mAlgaeDots.at(r.mCellB).burnAmount, 0.01f);
}

TEST_F(FireRayJetTest, LitJetsBurnTheWoodAndAlgaeTheyReachAndOutOnesDoNot) {
  for (bool lit : {true, false}) {
    SCOPED_TRACE(lit);
    // Burning stays in the cells, so each case needs a world of its own.
    fresh();
    FireRay& r = grown(10);
    paintAt(root() + Vector2(4.8f, 0.8f), ZC::MT_ALGAE);
    paintAt(root() + Vector2(4.8f, -0.8f), ZC::MT_WOOD);
    // The state is set after the jet has grown, so both cases have the same length and reach the
    // same cells.
    r._setActive(lit);
    r.preUpdate(rate());
    // An unlit ray still finds both cells. This has to hold in both cases, or the unlit one would
    // pass merely because nothing was hit.
    ASSERT_TRUE(r.mCellHitA && r.mCellHitB);
    r.postUpdate(rate());
    EXPECT_EQ(world().mAlgaeDots.at(r.mCellA).burnAmount > 0.01f, lit);
    EXPECT_EQ(cell(world(), r.mCellB.x, r.mCellB.y).burnAmount, lit ? 1 : 0);
  }
}

TEST_F(FireRayJetTest, AGrazedSeedDiesAtTheNextLitPostUpdate) {
  for (bool lit : {true, false}) {
    SCOPED_TRACE(lit);
    fresh();
    FireRay& r = ray(jet(20));
    frames(r, 15);
    // The seed appears only after the jet has passed its place; had it been there during the 15
    // frames, their postUpdate calls would have killed it already.
    Zelvo::StarSeed* seed = seedBesideTheJet();
    r.preUpdate(rate());
    EXPECT_TRUE(r.mStarSeedHit);
    EXPECT_EQ(r.mStarSeed, seed);
    // The check only remembers the seed. Its state changes no earlier than postUpdate, and putting
    // the ray out in between spares it.
    EXPECT_EQ(seed->mState, Zelvo::SS_Filling);
    r._setActive(lit);
    r.postUpdate(rate());
    EXPECT_EQ(seed->mState == Zelvo::SS_Dead, lit);
  }
}

TEST_F(FireRayJetTest, ASeedThatGoesBeforePostUpdateIsForgotten) {
  FireRay& r = ray(jet(20));
  frames(r, 15);
  Zelvo::StarSeed* seed = seedBesideTheJet();
  r.preUpdate(rate());
  ASSERT_EQ(r.mStarSeed, seed);
  // The world removes flagged objects in its update. The ray holds a plain pointer to the seed, so
  // both the pointer and the hit flag must be cleared by then.
  seed->mFlaggedForRemoval = true;
  world().update(rate());
  EXPECT_EQ(r.mStarSeed, nullptr);
  EXPECT_FALSE(r.mStarSeedHit);
  r.postUpdate(rate());  // reaches no freed seed
}

TEST_F(FireRayJetTest, TheNearerOfTwoParticlesDecides) {
  struct Case {
    const char* what;
    int nearFluid;
    int farFluid;
    int sound;
    int nearAfter;  // live particles of the near fluid afterwards
    int becomes;    // the fluid that gained one, -1 none
  };
  const Case cases[] = {
      {"water boils", ZC::FT_WATER, ZC::FT_OIL, 670, 0, ZC::FT_STEAM},
      {"oil burns", ZC::FT_OIL, ZC::FT_WATER, 620, 0, ZC::FT_BURNINGOIL},
      {"toxic water explodes", ZC::FT_TOXICWATER, ZC::FT_WATER, -1, 0, -1},
      {"steam blocks", ZC::FT_STEAM, ZC::FT_WATER, -1, 1, -1},
      {"ooze blocks", ZC::FT_BLACKOOZE, ZC::FT_WATER, -1, 1, -1},
      {"burning oil blocks", ZC::FT_BURNINGOIL, ZC::FT_WATER, -1, 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    FireRay& r = ray(jet(20));
    frames(r, 25);
    ASSERT_EQ(r.mUnitCount, 20);
    // Called for its side effect: it forgets what was played while the jet grew, so the check at
    // the end hears only this update.
    for (int group : {620, 670}) playedSinceLastLook(group);
    // 2.7 ahead: the bit-level root makes it 2.82, two units; the true root would leave one.
    add(c.nearFluid, root() + Vector2(2.7f, 0.3f));
    add(c.farFluid, root() + Vector2(6.0f, -0.3f));
    const int farBefore = live(c.farFluid);
    const int gainBefore = c.becomes >= 0 ? live(c.becomes) : 0;
    // Particles are looked for in update alone, so one call is enough to see the whole effect.
    r.update(rate());
    EXPECT_EQ(r.mUnitCount, 2);
    EXPECT_TRUE(r.mBlocked);
    EXPECT_EQ(live(c.nearFluid), c.nearAfter);
    // The far particle keeps its fluid in every row, though water or oil would have reacted had it
    // been the nearer one.
    EXPECT_EQ(live(c.farFluid), farBefore);
    if (c.becomes >= 0) {
      EXPECT_EQ(live(c.becomes), gainBefore + 1);
    }
    // Each group is checked against the expected one, so a wrong sound fails as well as a missing
    // one. With -1 both groups have to be silent.
    for (int group : {620, 670}) EXPECT_EQ(playedSinceLastLook(group), group == c.sound) << group;
  }
}

// An object that, in its step, puts one particle where it is told, as a portal or a pipe might.
class ParticleMover : public Zelvo::InteractiveObject {
public:
  // The fluids are borrowed and must outlive the mover. The particle is known by fluid and index,
  // so its slot must not be given to another particle before the step.
  ParticleMover(Zelvo::Fluids* fluids, const ParticleDescription& particle, const Vector2& to)
      : InteractiveObject(Vector2(), 0.0f, Vector2(1, 1), true, false),
        mFluids(fluids),
        mParticle(particle),
        mTo(to) {}
  void update(float) override {
    Orvane::FluidParticle& p = mFluids->getParticlesForFluid(mParticle.fluid)->mParticles[size_t(mParticle.index)];
    // Velocity is the distance between the two positions, so setting both puts the particle down
    // at rest. Moving only the first would make it shoot off.
    p.mPosition = p.mPreviousPosition = mTo;
  }

private:
  Zelvo::Fluids* mFluids;
  ParticleDescription mParticle;
  Vector2 mTo;
};

// The rays of one object pass share the binning of the particles; an object that moves one
// between them makes the later rays look again.
TEST_F(FireRayJetTest, ARayLaterInThePassSeesAParticleAnObjectBeforeItMoved) {
  // With the mover between the rays, the first ray has already looked when the particle moves, so
  // the second must not rely on what was gathered then. With the mover ahead of both, the second
  // ray has to see it as well.
  for (const bool moverFirst : {false, true}) {
    SCOPED_TRACE(moverFirst ? "mover before both rays" : "mover between the rays");
    fresh();
    FireRay& a = ray(jet(20));
    FireRay& b = ray(jet(20));
    // The second ray runs 8 above the first, so a particle put on its axis is out of reach of the
    // other.
    b.setLocalPosition(root() + Vector2(0, 8));
    frames(a, 25);
    frames(b, 25);
    ASSERT_EQ(a.mUnitCount, 20);
    ASSERT_EQ(b.mUnitCount, 20);
    // Well away from both jets, in the open below them.
    const ParticleDescription oil = add(ZC::FT_BURNINGOIL, root() + Vector2(10.0f, -5.0f));
    auto* mover = new ParticleMover(world().mFluids, oil, root() + Vector2(6.0f, 8.0f));
    mover->mWorld = &world();
    // The world's list now runs a, b; the mover goes between them or before both.
    auto& objects = world().mObjects;
    // The two rays are the last in the list: end - 1 is just before b, end - 2 just before a.
    objects.insert(objects.end() - (moverFirst ? 2 : 1), mover);
    world().update(rate());
    ASSERT_TRUE(slot(oil).mAlive);
    EXPECT_EQ(a.mUnitCount, 20);
    // The bit-level root of 36 is 6.125: five units are left.
    EXPECT_EQ(b.mUnitCount, 5);
    EXPECT_TRUE(b.mBlocked);
  }
}

// A ray that is turned looks along its new direction at its next check, and again when it is
// turned back.
TEST_F(FireRayJetTest, ATurnedRayLooksForParticlesAlongItsNewDirection) {
  FireRay& r = grown(20);
  const struct {
    const char* what;
    float angle;
    Vector2 ahead;
  } turns[] = {{"up", 1.5707964f, Vector2(0, 1)},
               {"back along x", 0.0f, Vector2(1, 0)},
               {"down", -1.5707964f, Vector2(0, -1)},
               {"up again", 1.5707964f, Vector2(0, 1)}};
  for (const auto& turn : turns) {
    SCOPED_TRACE(turn.what);
    r.setLocalAngle(turn.angle);
    // The previous turn left only two units, so the jet has to grow back to its full 20 before the
    // next particle is placed.
    frames(r, 25);
    ASSERT_EQ(r.mUnitCount, 20);
    // This is the direction turned a quarter to the left: for (0, 1) it gives (-1, 0). Each
    // particle thus stands at the same place relative to the ray.
    const Vector2 across(-turn.ahead.y, turn.ahead.x);
    // 2.7 ahead: the bit-level root makes it 2.82, two units.
    const ParticleDescription d = add(ZC::FT_STEAM, root() + turn.ahead * 2.7f + across * 0.3f);
    r.update(rate());
    EXPECT_EQ(r.mUnitCount, 2);
    EXPECT_NEAR(r.mRayDirection.x, turn.ahead.x, 1e-5f);
    EXPECT_NEAR(r.mRayDirection.y, turn.ahead.y, 1e-5f);
    // The steam blocks and stays alive, so it is taken away; otherwise it would still be there
    // when the ray turns back up.
    world().mFluids->removeParticle(d);
  }
}

TEST_F(FireRayJetTest, DeadSlotsAreSkippedAndAParticleAtTheRootPutsOutEveryUnit) {
  FireRay& r = ray(jet(20));
  frames(r, 25);
  const ParticleDescription gone = add(ZC::FT_STEAM, root() + Vector2(1.0f, 0));
  add(ZC::FT_STEAM, root() + Vector2(10.0f, 0));
  // The slot remains after the removal. If it still counted, the particle at distance 1 would cut
  // the jet far shorter than the one at 10 does.
  world().mFluids->removeParticle(gone);
  r.update(rate());
  // The bit-level root of 100 is 10.25.
  EXPECT_EQ(r.mUnitCount, 9);
  // Half a unit ahead is nearer than the first unit's end, so the count drops to zero and must not
  // go below it.
  add(ZC::FT_STEAM, root() + Vector2(0.5f, 0));
  r.update(rate());
  EXPECT_EQ(r.mUnitCount, 0);
}

TEST_F(FireRayJetTest, TheEmitterPushesParticlesOutOfShapeZeroAndIntoShapeOne) {
  const struct {
    const char* what;
    int shape;
    Vector2 velocity;
    float y;
    Vector2 after;
    bool slowed;
  } cases[] = {
      {"shape 0, moving in", 0, Vector2(0.1f, -0.2f), 1.01f, Vector2(0.1f, 0.01f), true},
      {"shape 1, moving in", 1, Vector2(0.1f, -0.2f), 0.99f, Vector2(0.1f, 0.01f), true},
      {"shape 0, moving out", 0, Vector2(0.1f, 0.2f), 1.01f, Vector2(0.1f, 0.31f), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    FireRay& r = ray(jet(5));
    // Both shapes the same box around the root, its top edge 1 above it.
    r.addShape(ZelvoTest::box(-2, -1, 0, 1));
    r.addShape(ZelvoTest::box(-2, -1, 0, 1));
    r._updateGlobalShape(true);
    // The particle starts 0.1 inside the top edge, its nearest one. Shape 0 moves it 0.01 beyond
    // that edge, to 1.01, while shape 1 stops 0.01 short of it, at 0.99.
    const Vector2 p = root() + Vector2(-1, 0.9f);
    const ParticleDescription d = add(ZC::FT_WATER, p, c.velocity);
    const size_t scales = world().mFluids->mVelocityScales.size();
    // Starts as true so that the check below shows the call writes the flag itself.
    bool removed = true;
    r.particleHasCollided(world().mFluids, d, c.shape, removed);
    EXPECT_FALSE(removed);
    const Orvane::FluidParticle& s = slot(d);
    EXPECT_NEAR(s.mPosition.x, root().x - 1, 1e-4);
    EXPECT_NEAR(s.mPosition.y, root().y + c.y, 1e-4);
    EXPECT_NEAR(s.mPosition.x - s.mPreviousPosition.x, c.after.x, 1e-4);
    // Moving in, the speed across the edge is replaced by 0.01 outwards and the speed along it is
    // kept. Moving out, the previous position stays, so the push of 0.11 adds to the 0.2 and gives
    // 0.31.
    EXPECT_NEAR(s.mPosition.y - s.mPreviousPosition.y, c.after.y, 1e-4);
    // Only a particle that was moving in gets a new entry, which halves its velocity for one step.
    ASSERT_EQ(world().mFluids->mVelocityScales.size(), scales + (c.slowed ? 1 : 0));
    if (!c.slowed) continue;
    const Zelvo::Fluids::VelocityScale& v = world().mFluids->mVelocityScales.back();
    EXPECT_EQ(v.particle, d);
    EXPECT_EQ(v.factor, 0.5f);
    EXPECT_EQ(v.steps, 1);
  }
}

TEST_F(FireRayJetTest, DurationAndPeriodRetractPutOutAndRelight) {
  Orvane::PropertyList p = jet(10);
  p["RayDuration"] = Orvane::Property(std::string("2"));
  p["RayPeriod"] = Orvane::Property(std::string("3"));
  FireRay& r = ray(p);
  StateRecorder* reports = StateRecorder::into(r.mStateCallback);
  // A lit ray told to light reports nothing.
  r._setActive(true);
  EXPECT_TRUE(reports->records.empty());
  playedSinceLastLook(650);

  float retractAt = -1;
  int outs = 0, relights = 0;
  // One cycle takes about 2 + 3 = 5 seconds, so two relights come near 10; the limit of 12 seconds
  // ends the loop if they never come.
  for (int i = 0; i < 60 * 12 && relights < 2; ++i) {
    // These are read before preUpdate, because that call may shorten the jet, send a report and
    // set the timer back.
    const float before = r.mCycleTimer;
    const int unitsBefore = r.mUnitCount;
    const size_t heard = reports->records.size();
    r.preUpdate(rate());
    // Growth stops first, once the timer has passed the duration of 2, and the jet stays lit while
    // it shortens by at most one unit a frame.
    if (retractAt < 0 && !r.mGrowing) {
      retractAt = before;
      EXPECT_GT(before, 2.0f);
      EXPECT_LT(before, 2.0f + 2 * rate());
    }
    if (!r.mGrowing && r.mIsOn) {
      EXPECT_LE(unitsBefore - r.mUnitCount, 1);
    }
    if (reports->records.size() > heard) {
      ASSERT_EQ(reports->records.size(), heard + 1);
      const auto& report = reports->records.back();
      EXPECT_EQ(report.object, &r);
      EXPECT_EQ(report.kind, 0);
      if (!report.on) {
        ++outs;
        EXPECT_EQ(r.mUnitCount, 0);
        // The duration is subtracted instead of setting the timer to zero, so time spent
        // retracting counts towards the dark period: 2.2 becomes 0.2, leaving 2.8 until the
        // relight.
        EXPECT_FLOAT_EQ(r.mCycleTimer, before - 2.0f);
        EXPECT_FALSE(playedSinceLastLook(650));
      } else {
        ++relights;
        EXPECT_GT(before, 3.0f);
        // The overshoot is kept here too: 3.01 becomes 0.01, so the frame length does not make the
        // cycles drift.
        EXPECT_FLOAT_EQ(r.mCycleTimer, before - 3.0f);
        EXPECT_TRUE(r.mGrowing);
        EXPECT_TRUE(playedSinceLastLook(650));
      }
    }
    r.update(rate());
    r.postUpdate(rate());
  }
  EXPECT_GT(retractAt, 0);
  EXPECT_EQ(outs, 2);
  EXPECT_EQ(relights, 2);
}

TEST_F(FireRayJetTest, SpacingsThatAreNotAboveZeroLeaveNoJet) {
  const struct {
    const char* what;
    Orvane::PropertyList properties;
  } cases[] = {
      {"RayMaxLength without RaySize", props({{"RayMaxLength", "10"}, {"RaySpeed", "90"}})},
      {"FireDensity 0",
       props({{"RaySize", "2 2"}, {"RayMaxLength", "10"}, {"FireDensity", "0"}, {"RaySpeed", "90"}})},
      {"FireDensity below 0",
       props({{"RaySize", "2 2"}, {"RayMaxLength", "10"}, {"FireDensity", "-2"}, {"RaySpeed", "90"}})},
  };
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Capturing starts before the ray is made, because the warning is written while its properties
    // are set.
    testing::internal::CaptureStderr();
    FireRay& r = ray(c.properties);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "leaves no jet"), 1u) << log;
    frames(r, 20);
    EXPECT_EQ(r.mUnitCount, 0);
    // The spacing falls back to 1, which keeps later divisions by it valid; the jet stays empty
    // all the same.
    EXPECT_EQ(r.mUnitSpacing, 1.0f);
  }
}

TEST_F(FireRayJetTest, NumbersThatAreNotFiniteAreIgnored) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  testing::internal::CaptureStderr();
  FireRay& r = ray(props({{"RaySize", "nan 2"},
                          {"RayMaxLength", "inf"},
                          {"RaySpeed", "nan"},
                          {"RayDuration", "inf"},
                          {"FireDensity", "nan"}}));
  const std::string log = testing::internal::GetCapturedStderr();
  // One line for each setting: the RaySize pair counts once, although only its first number is
  // bad. Each of the fields below then holds a finite value.
  EXPECT_EQ(countLines(log, "ignored"), 5u) << log;
  EXPECT_EQ(r.mRaySize.x, 0.0f);
  EXPECT_EQ(r.mRayMaxLength, 0.0f);
  EXPECT_EQ(r.mRaySpeed, 1.0f);
  EXPECT_EQ(r.mRayDuration, -1.0f);
  EXPECT_EQ(r.mMaxUnits, 500);
  EXPECT_EQ(r.mUnitSpacing, 1.0f);
}

TEST_F(FireRayJetTest, HugeLengthsAndSpeedsStopAtTheUnitLimit) {
  FireRay& r = ray(props({{"RaySize", "0.0002 1"}, {"RayMaxLength", "1e30"}, {"RaySpeed", "1e38"}}));
  // Such a length over so small a spacing gives more units than an int can hold, so the limit has
  // to apply before the conversion.
  EXPECT_EQ(r.mMaxUnits, FireRay::kUnitLimit);
  frames(r, 3);
  EXPECT_EQ(r.mUnitCount, FireRay::kUnitLimit);
  // Stored growth is held to the limit as well, so the enormous speed cannot pile up in the
  // accumulator.
  EXPECT_LE(r.mGrowAccumulator, float(FireRay::kUnitLimit));
}

TEST_F(FireRayJetTest, ARayThatIsNotFireDrawsNoFlamesButItsJetActs) {
  Orvane::PropertyList p = jet(20);
  p["FireRayType"] = Orvane::Property(std::string("ice"));
  FireRay& r = ray(p);
  frames(r, 25);
  EXPECT_EQ(r.mUnitCount, 20);
  for (const auto& texture : r.mFlameTextures) EXPECT_FALSE(texture);
  Orvane::SpriteBatch batch;
  batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  r.draw(&batch, Zelvo::InteractiveObject::DL_Back, false, 0.2f);
  EXPECT_EQ(quadCentres(batch).size(), 0u);
  batch.flush();
  add(ZC::FT_WATER, root() + Vector2(5.0f, 0));
  r.update(rate());
  // The water still turns to steam: the type decides only the look, not what the jet does to
  // particles.
  EXPECT_EQ(live(ZC::FT_WATER), 0);
  EXPECT_EQ(live(ZC::FT_STEAM), 1);
}

TEST_F(FireRayJetTest, TheImpactSpriteIsDrawnWhereALitJetEnds) {
  const struct {
    const char* what;
    const char* file;
    bool lit;
    size_t quads;
  } cases[] = {
      {"lit", "/Zelvo/Sprites/Objects/fire_impact.xml", true, 1},
      {"out", "/Zelvo/Sprites/Objects/fire_impact.xml", false, 0},
      {"no such file", "/Zelvo/Sprites/Objects/no_impact.xml", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    for (int dy = -2; dy <= 2; ++dy) paintAt(root() + Vector2(8.0f, 0.8f * float(dy)), ZC::MT_DIRT);
    Orvane::PropertyList p = jet(30);
    p["ImpactSprite"] = Orvane::Property(std::string(c.file));
    FireRay& r = ray(p);
    frames(r, 20);
    ASSERT_TRUE(r.mImpactVisible);
    // Changed after the jet has met the dirt, so the impact is still marked visible and only the
    // ray's state can keep the sprite from being drawn.
    r._setActive(c.lit);
    Orvane::SpriteBatch batch;
    batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    // The world draws the impact sprites in a pass of its own; drawing the ray is not needed for
    // them.
    world()._drawImpactSprites(&batch);
    ASSERT_EQ(quadCentres(batch).size(), c.quads);
    if (c.quads > 0) {
      const Orvane::SharedPtr<Orvane::SpriteAnimation>& full = r.mImpactSprite->getCurrentAnimation();
      ASSERT_TRUE(full);
      EXPECT_EQ(full->getName(), "FULL");
      // The dirt 8 ahead is met 7 past the side rays' start, and the impact stands 2 before that,
      // at 5.
      EXPECT_NEAR(r.mImpactSprite->getLocalPosition().x, root().x + 5.0f, 1e-4);
      EXPECT_NEAR(r.mImpactSprite->getLocalPosition().y, root().y, 1e-4);
    }
    batch.flush();
  }
}

TEST_F(FireRayJetTest, TheRayOwnsItsImpactSpriteAndLateLoadsReachNothing) {
  // File answers now wait for answerPending, which lets the test act while the sprites are still
  // loading.
  useFiles(true);
  FireRay& r = ray(props({{"ImpactSprite", "/Zelvo/Sprites/Objects/fire_impact.xml"}}));
  Orvane::Sprite* first = r.mImpactSprite;
  ASSERT_NE(first, nullptr);
  // Without a frame yet the sprite keeps the scale it was given.
  Orvane::Sprite::SpriteLoadedCallbackParameters early = {1, first};
  r._gotImpactSprite(&early);
  EXPECT_FLOAT_EQ(first->getLocalScale().x, 18.75f);
  EXPECT_FLOAT_EQ(first->getLocalScale().y, 12.0f);
  // A second ImpactSprite frees the first; the first one's answer then reaches nobody.
  r.setProperties(props({{"ImpactSprite", "/Zelvo/Sprites/Objects/fire_impact.xml"}}));
  ASSERT_NE(r.mImpactSprite, nullptr);
  mFiles->answerPending();
  const Orvane::SharedPtr<Orvane::SpriteAnimation>& full = r.mImpactSprite->getCurrentAnimation();
  ASSERT_TRUE(full);
  EXPECT_EQ(full->getName(), "FULL");
  const Orvane::Vector2 frame = r.mImpactSprite->getCurrentSize();
  // The frame size is a divisor below, so it must be above zero.
  ASSERT_GT(frame.x, 0.0f);
  // The scale fits the frame to three quarters of 18.75 by 12: a frame 75 wide would get 18.75 /
  // 75 * 0.75 = 0.1875.
  EXPECT_NEAR(r.mImpactSprite->getLocalScale().x, 18.75f / frame.x * 0.75f, 1e-4);
  EXPECT_NEAR(r.mImpactSprite->getLocalScale().y, 12.0f / frame.y * 0.75f, 1e-4);

  // A ray that goes while its sprite loads leaves nothing for the answer to reach.
  ray(props({{"ImpactSprite", "/Zelvo/Sprites/Objects/fire_impact.xml"}}));
  fresh();
  mFiles->answerPending();
}

}  // namespace
