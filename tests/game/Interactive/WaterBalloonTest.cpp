// The water balloon on its own, in a blank stepped level: the content its level gives it and
// its capacity, the scale and stretch limit that follow the content, taps, a spout filling it,
// the three ways of releasing the content, beams, the shrink-away, overstretching, its string
// and the links that must not outlive the spout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FloaterFixture.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "world/objects/SeaweedStrand.h"
#include "world/objects/Spout.h"
#include "world/objects/WaterBalloon.h"
#include "ObjectStepFixture.h"
#include "ReportRecorder.h"
#include "WorldStepFixture.h"

using Orvane::PropertyList;
using Orvane::Vector2;
using Zelvo::Spout;
using Zelvo::WaterBalloon;
using ZelvoTest::props;

namespace {

// Drives a balloon and its spout by hand, calling their updates and event methods directly and
// then checking fields, live fluid particles and recorded callbacks. Tests get a balloon from
// balloon(), which registers it in the world and points mReports at a recorder for it, so
// reasons() tells about the balloon built last. Spouts come from spout() and are linked through
// attachToSpout(), after which stepping the spout passes particles to the balloon. Loops over many
// steps advance a sixtieth of a second at a time.
const float kWaterBalloonDt = 1.0f / 60.0f;
typedef ZelvoTest::ReportRecorder<WaterBalloon::WaterBalloonCallbackData> Reports;

// Clockwise with y up; point 0, the neck, at the bottom.
std::vector<Vector2> octagon() {
  // The diagonal points use the cosine of 45 degrees, so all eight points lie at distance 1 from
  // the origin. A uniform scale of 2.35 therefore puts the neck 2.35 from the centre, which is why
  // tests compare mAttachRadius with the scale itself.
  const float s = 0.70710677f;
  return {Vector2(0, -1), Vector2(-s, -s), Vector2(-1, 0), Vector2(-s, s),
          Vector2(0, 1),  Vector2(s, s),   Vector2(1, 0),  Vector2(s, -s)};
}

class WaterBalloonTest : public ZelvoTest::WorldStepTest {
protected:
  // Builds a balloon, enters it in the world's object list and returns a reference to it. A later
  // call replaces mReports, so a test with several balloons must read the reports of one before it
  // builds the next.
  WaterBalloon& balloon(const PropertyList& list = PropertyList(), Vector2 at = Vector2(0, 0),
                        const std::vector<Vector2>& outline = octagon()) {
    // The zero vector stands for "no place given" and becomes the centre of cell (32, 32); a
    // balloon cannot be asked for at the world origin through this helper.
    if (at == Vector2(0, 0)) at = centre(32, 32);
    WaterBalloon* b = ZelvoTest::buildFloater<WaterBalloon>(outline, list, at);
    b->setName("balloon");
    b->mWorld = &world();
    world().mObjects.push_back(b);
    // The recorder is hooked up after buildFloater has returned, so whatever the balloon reports
    // while it is being built is not in the records.
    mReports = Reports::into(b->mCallback);
    return *b;
  }

  // Its mouth pointing down, 0.4 above where the balloon's neck is, so hanging on it moves nothing.
  Spout& spout(int particles, int perSecond, WaterBalloon* under = nullptr) {
    // The mouth offset set below is 1.5 downwards, so standing 1.9 above the neck leaves the mouth
    // 1.9 - 1.5 = 0.4 above it. With no balloon given, the spout stands at cell (32, 20).
    const Vector2 at =
        under ? under->mPointMasses->mParticles[0].mPosition + Vector2(0, 1.9f) : centre(32, 20);
    auto* s = new Spout(at, 0, Vector2(1, 1), world().mFluids);
    s->setName("spout");
    s->mWorld = &world();
    world().mObjects.push_back(s);
    s->setProperties(props({{"SpoutType", "openspout"},
                            {"FluidType", "water"},
                            {"NumberParticles", std::to_string(particles)},
                            {"ParticlesPerSecond", std::to_string(perSecond)},
                            {"OffsetToMouth", "0 -1.5"}}));
    return *s;
  }

  // Reasons in the order they were reported, so comparing the whole vector checks number and order
  // together. It needs a balloon() call beforehand, since mReports is null until then.
  std::vector<int> reasons() const {
    std::vector<int> out;
    for (const auto& r : mReports->records) out.push_back(r.reason);
    return out;
  }

  // The live particles of a fluid in slot order: the order they were made in a fresh level.
  std::vector<Orvane::FluidParticle> particles(int fluid) {
    std::vector<Orvane::FluidParticle> out;
    Orvane::FluidParticleSet* set = world().mFluids->getParticlesForFluid(fluid);
    // mHighestLiveIndex is itself a valid slot, hence the inclusive bound; slots below it may be
    // dead and are skipped.
    for (int i = 0; i <= set->mHighestLiveIndex; ++i)
      if (set->mParticles[size_t(i)].mAlive) out.push_back(set->mParticles[size_t(i)]);
    return out;
  }

  Reports* mReports = nullptr;
};

// A content text and the number of particles of each fluid it must yield.
struct ContentCase {
  const char* text;
  int water, oil, steam;
};

TEST_F(WaterBalloonTest, InitialParticlesFillUpToCapacityAndSkipWhatCannotBeRead) {
  // Expected reading: a fluid name needs a count after it, so a trailing "steam" adds nothing,
  // while the unknown name "lava" counts as water. A negative or unreadable count gives zero and
  // reading goes on with the next pair. A count too large for an int still ends at the capacity of
  // 50, and "0x4" is read as hexadecimal.
  const ContentCase cases[] = {
      {"water 60", 50, 0, 0},
      {"water 10 oil 5 steam", 10, 5, 0},
      {"", 0, 0, 0},
      {"steam 3 water 2", 2, 0, 3},
      {"lava 4", 4, 0, 0},
      {"water -3 oil 2", 0, 2, 0},
      {"water lots oil 2", 0, 2, 0},
      {"water 99999999999999", 50, 0, 0},
      {"oil 0x4", 0, 4, 0},
  };
  for (const ContentCase& k : cases) {
    SCOPED_TRACE(k.text);
    // Starting with seven steam shows that setting the text again replaces the content: "water 10
    // oil 5 steam" must leave zero steam, and the empty text must leave nothing.
    WaterBalloon& b = balloon(props({{"InitialParticles", "steam 7"}}));
    b.setProperties(props({{"InitialParticles", k.text}}));
    EXPECT_EQ(k.water, b.numParticlesOfFluidType(ZC::FT_WATER));
    EXPECT_EQ(k.oil, b.numParticlesOfFluidType(ZC::FT_OIL));
    EXPECT_EQ(k.steam, b.numParticlesOfFluidType(ZC::FT_STEAM));
    // The three counts must add up to the whole content, so a particle of some other fluid would
    // show here.
    EXPECT_EQ(size_t(k.water + k.oil + k.steam), b.mContents.size());
    EXPECT_EQ(k.oil > 0, b.containsFluidType(ZC::FT_OIL));
  }
}

TEST_F(WaterBalloonTest, ACapacityBelowTheContentDropsTheRestAndANegativeOneIsRefused) {
  EXPECT_EQ(10u, balloon(props({{"InitialParticles", "water 30"}, {"MaxParticles", "10"}})).mContents.size());
  // The refused -4 leaves the capacity at 50, which then cuts the 60 water down to 50.
  WaterBalloon& b = balloon(props({{"MaxParticles", "-4"}, {"InitialParticles", "water 60"}}));
  EXPECT_EQ(50, b.mMaxParticles);
  EXPECT_EQ(50u, b.mContents.size());
}

// A particle count with the scale and stretch limit expected for it.
struct ScaleCase {
  int count;
  float scale;
  float threshold;
};

TEST_F(WaterBalloonTest, ScaleStretchLimitAndNeckRadiusFollowTheContent) {
  // Both values run linearly from 15 particles to 50 and are held at the lower end below that. For
  // 32 the fraction is 17 / 35 = 0.4857, giving a scale of 2.35 + 1.65 * 0.4857 = 3.1514 and a
  // limit of 0.2 + 0.6 * 0.4857 = 0.4914.
  const ScaleCase cases[] = {
      {0, 2.35f, 0.2f}, {15, 2.35f, 0.2f}, {32, 3.1514285f, 0.4914286f}, {33, 3.1985714f, 0.5085714f},
      {50, 4, 0.8f},
  };
  for (const ScaleCase& k : cases) {
    SCOPED_TRACE(k.count);
    WaterBalloon& b = balloon(props({{"InitialParticles", "water " + std::to_string(k.count)},
                                     {"StretchPopThresholdMin", "0.2"},
                                     {"StretchPopThresholdMax", "0.8"}}));
    EXPECT_NEAR(k.scale, b.getLocalScale().x, 1e-4f);
    EXPECT_NEAR(k.scale, b.getLocalScale().y, 1e-4f);
    EXPECT_NEAR(k.threshold, b.mStretchPopThreshold, 1e-5f);
    // The neck lies 1 below the origin of the outline.
    EXPECT_NEAR(k.scale, b.mAttachRadius, 1e-4f);
  }
  // Equal bounds: the minimum whatever it holds.
  WaterBalloon& even = balloon(props({{"MinParticles", "20"},
                                      {"MaxParticles", "20"},
                                      {"InitialParticles", "water 20"},
                                      {"StretchPopThresholdMin", "0.3"},
                                      {"StretchPopThresholdMax", "0.9"}}));
  // A range of 20 to 20 has zero width, so no fraction can be computed by dividing by it; the
  // expected values are the lower ends, although the balloon is also full.
  EXPECT_FLOAT_EQ(2.35f, even.getLocalScale().x);
  EXPECT_FLOAT_EQ(0.3f, even.mStretchPopThreshold);
}

TEST_F(WaterBalloonTest, AddingTakesWhatFitsAndReportsIt) {
  WaterBalloon& b = balloon(props({{"InitialParticles", "water 45"}}));
  mReports->records.clear();
  // 45 of 50 places are taken, so five of the ten fit and the return value is the number accepted.
  EXPECT_EQ(5u, b.addFluidParticles(ZC::FT_OIL, 10));
  ASSERT_EQ(1u, mReports->records.size());
  EXPECT_EQ(WaterBalloon::WBR_ParticlesAdded, mReports->records[0].reason);
  // The report lists the five new particles, not the 45 already held.
  EXPECT_EQ(std::vector<ZC::FluidType>(5, ZC::FT_OIL), mReports->records[0].fluids);
  EXPECT_EQ(ZC::FT_OIL, mReports->records[0].added);
  // A full balloon takes nothing and stays silent: the record count below is still one.
  EXPECT_EQ(0u, b.addFluidParticles(ZC::FT_OIL, 1));
  EXPECT_EQ(1u, mReports->records.size());

  WaterBalloon& flagged = balloon();
  // A balloon flagged for removal refuses particles even though it has room.
  flagged.mFlaggedForRemoval = true;
  EXPECT_EQ(0u, flagged.addFluidParticles(ZC::FT_WATER, 3));
  EXPECT_TRUE(flagged.mContents.empty());
}

// How long the finger stays down, whether the balloon hangs on a spout, and the reports and
// removal flag that must follow.
struct TapCase {
  const char* name;
  float held;
  bool onSpout;
  const char* poppable;
  std::vector<int> reasons;
  bool flagged;
};

TEST_F(WaterBalloonTest, AShortTapPopsOrDetachesAndALongOneDoesNothing) {
  // The limit is strict: 0.49 s is still a tap and 0.5 s no longer is. On a spout the tap detaches
  // the balloon and leaves it alive instead of popping it.
  const TapCase cases[] = {
      {"0.49 s", 0.49f, false, "1", {WaterBalloon::WBR_FingerPop}, true},
      {"0.49 s on a spout", 0.49f, true, "1", {WaterBalloon::WBR_Detached}, false},
      {"0.5 s", 0.5f, false, "1", {}, false},
      {"0.5 s on a spout", 0.5f, true, "1", {}, false},
      {"not poppable: true is no 1", 0.1f, false, "true", {}, false},
  };
  for (const TapCase& k : cases) {
    SCOPED_TRACE(k.name);
    WaterBalloon& b = balloon(props({{"FingerPoppable", k.poppable}, {"InitialParticles", "water 3"}}));
    // The spout holds no particles, so no filling report can mix with those caused by the tap.
    if (k.onSpout) b.attachToSpout(&spout(0, 1, &b));
    b.handleTouchDown(b.getWorldPosition());
    // The hold is split into two updates so that the slop can be checked midway. The longest half
    // is 0.25 s, still short enough for the full 4.5.
    b.update(k.held / 2);
    EXPECT_FLOAT_EQ(4.5f, b.getTouchRadiusSlop());
    b.update(k.held / 2);
    b.handleTouchUp(b.getWorldPosition());
    EXPECT_EQ(k.reasons, reasons());
    EXPECT_EQ(k.flagged, b.mFlaggedForRemoval);
    // Lifting the finger resets the touch time to -1 whether or not the tap had an effect.
    EXPECT_EQ(-1.0f, b.mTouchTime);
    if (!k.reasons.empty() && k.reasons[0] == WaterBalloon::WBR_FingerPop) {
      EXPECT_EQ(std::vector<ZC::FluidType>(3, ZC::FT_WATER), mReports->records[0].fluids);
    }
  }
  // Held a third of a second, the finger keeps it without slop.
  WaterBalloon& held = balloon();
  held.handleTouchDown(held.getWorldPosition());
  held.update(0.34f);
  EXPECT_FLOAT_EQ(0.0f, held.getTouchRadiusSlop());
  EXPECT_FALSE(held.handleLostTouch());
}

TEST_F(WaterBalloonTest, ASpoutFillsItInsteadOfTheLevelAndLetsGoWhenFull) {
  Spout& s = spout(60, 60);
  WaterBalloon& b = balloon();
  b.attachToSpout(&s);
  EXPECT_EQ(&b, s.mBalloon);
  // At 60 particles a second each step releases one, so 50 steps fill the capacity of 50 and leave
  // ten of the 60 queued.
  for (int i = 0; i < 50; ++i) s.update(kWaterBalloonDt);
  EXPECT_EQ(0, live(ZC::FT_WATER));
  EXPECT_EQ(50, b.numParticlesOfFluidType(ZC::FT_WATER));
  EXPECT_EQ(10u, s.mParticleQueue.size());
  // One report per particle, with a reason of its own for filling on a spout, and then the
  // detachment once the balloon is full.
  std::vector<int> expected(50, WaterBalloon::WBR_ParticlesAddedOnSpout);
  expected.push_back(WaterBalloon::WBR_Detached);
  EXPECT_EQ(expected, reasons());
  EXPECT_EQ(nullptr, s.mBalloon);
  EXPECT_EQ(nullptr, b.mAttachedSpout);
  // Free again, the spout pours into the level.
  for (int i = 0; i < 5; ++i) s.update(kWaterBalloonDt);
  EXPECT_EQ(5, live(ZC::FT_WATER));
}

TEST_F(WaterBalloonTest, ABalloonThatTakesNothingLeavesTheSpoutItsQueue) {
  Spout& s = spout(20, 60);
  WaterBalloon& b = balloon();
  b.attachToSpout(&s);
  // The flag is set after attaching, so the link stands while the balloon refuses particles. The
  // queue must stay at 20: a particle leaves it only when it has been taken, and the refused ones
  // do not spill into the level.
  b.mFlaggedForRemoval = true;
  for (int i = 0; i < 5; ++i) s.update(kWaterBalloonDt);
  EXPECT_EQ(20u, s.mParticleQueue.size());
  EXPECT_EQ(0, live(ZC::FT_WATER));
  EXPECT_TRUE(b.mContents.empty());
}

TEST_F(WaterBalloonTest, PopLaysTheContentOnAGridBottomRowFirstAndSlowsIt) {
  WaterBalloon& b = balloon(props({{"InitialParticles", "oil 4 water 6"}}));
  Spout& s = spout(0, 1);
  b.attachToSpout(&s);
  mReports->records.clear();
  // Box and position are read after attaching and before the pop, so the expected grid is worked
  // out from the body as it stood when its content was released.
  const Orvane::AABB box = b.mAABB;
  const Vector2 c = b.getWorldPosition();
  b.pop(world().mFluids);
  EXPECT_TRUE(b.mContents.empty());
  EXPECT_EQ(nullptr, s.mBalloon);
  // pop() releases the content and lets go of the spout but adds no pop reason; those come through
  // doPop() and its callers.
  EXPECT_EQ(std::vector<int>{WaterBalloon::WBR_Detached}, reasons());
  EXPECT_EQ(4, live(ZC::FT_OIL));
  EXPECT_EQ(6, live(ZC::FT_WATER));
  // 10 particles: a 4 x 4 grid over 95% of the box, from the world position less two steps,
  // filled in content order: the four oil on the bottom row, left to right, then the water.
  const float sx = 0.95f * (box.max.x - box.min.x) / 4, sy = 0.95f * (box.max.y - box.min.y) / 4;
  const std::vector<Orvane::FluidParticle> oil = particles(ZC::FT_OIL), water = particles(ZC::FT_WATER);
  ASSERT_EQ(4u, oil.size());
  ASSERT_EQ(6u, water.size());
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    // Each fluid has its own particle set, so index 4 of the content is slot 0 of the water.
    const Orvane::FluidParticle& p = i < 4 ? oil[size_t(i)] : water[size_t(i - 4)];
    EXPECT_NEAR(c.x - 2 * sx + float(i % 4) * sx, p.mPosition.x, 1e-4f);
    EXPECT_NEAR(c.y - 2 * sy + float(i / 4) * sy, p.mPosition.y, 1e-4f);
    EXPECT_EQ(p.mPosition, p.mPreviousPosition);
  }
  // One entry for each released particle, slowing it to a tenth for eight steps.
  ASSERT_EQ(10u, world().mFluids->mVelocityScales.size());
  for (const auto& v : world().mFluids->mVelocityScales) {
    EXPECT_FLOAT_EQ(0.1f, v.factor);
    EXPECT_EQ(8, v.steps);
  }
}

TEST_F(WaterBalloonTest, ConvertingToWaterMakesWaterAboveTheBalloon) {
  WaterBalloon& b = balloon(props({{"InitialParticles", "oil 5 steam 4"}}));
  const Vector2 c = b.getWorldPosition();
  // Five oil and four steam make nine particles, which fill a 3 x 3 grid, so the row height is a
  // third of 95% of the box.
  const float sy = 0.95f * (b.mAABB.max.y - b.mAABB.min.y) / 3;
  const Zelvo::ParticleDescription last = b.convertToWater(world().mFluids);
  EXPECT_EQ(9, live(ZC::FT_WATER));
  EXPECT_EQ(0, live(ZC::FT_OIL) + live(ZC::FT_STEAM));
  ASSERT_EQ(ZC::FT_WATER, last.fluid);
  ASSERT_GE(last.index, 0);
  // The last of a 3 x 3 grid centred 5 above: the top right place.
  EXPECT_NEAR(c.y + 5 - 1.5f * sy + 2 * sy, slot(last).mPosition.y, 1e-4f);
  // Nothing held, nothing made.
  EXPECT_EQ(-1, b.convertToWater(world().mFluids).index);
}

TEST_F(WaterBalloonTest, ConvertingToMaterialFillsTheEmptyCellsInTheNeckRadiusAndLetsGoOfTheSpout) {
  // One rock cell right under the balloon's centre shows that occupied cells keep their material.
  paint(32, 32, 32, 32, ZC::MT_ROCK);
  WaterBalloon& b = balloon(PropertyList(), centre(32, 32));
  Spout& s = spout(0, 1);
  b.attachToSpout(&s);
  const float r = b.mAttachRadius;
  b.convertToMaterial(ZC::MT_DIRT);
  EXPECT_EQ(nullptr, s.mBalloon);
  EXPECT_EQ(ZC::MT_ROCK, at(32, 32).material);
  const Vector2 c = b.getWorldPosition();
  int inside = 0;
  for (int y = 20; y < 45; ++y) {
    for (int x = 20; x < 45; ++x) {
      if (x == 32 && y == 32) continue;
      const float d = centre(x, y).distance(c);
      // Cells within 0.01 of the radius are not judged, since rounding may put them on either
      // side. Those clearly inside must be dirt and those clearly outside must still be empty.
      if (d < r - 0.01f) {
        EXPECT_EQ(ZC::MT_DIRT, at(x, y).material) << x << "," << y;
        ++inside;
      }
      if (d > r + 0.01f) {
        EXPECT_EQ(ZC::MT_EMPTY, at(x, y).material) << x << "," << y;
      }
    }
  }
  // Guards against a radius so small that the loop above checks no dirt cell at all.
  EXPECT_GT(inside, 0);
}

// A beam kind and the reason it must report.
struct BeamCase {
  Zelvo::TemperatureRay::TemperatureType kind;
  int reason;  // -1: none
};

TEST_F(WaterBalloonTest, BeamsPopByTheirKindAndMatterLeavesItWhole) {
  const BeamCase cases[] = {{Zelvo::TemperatureRay::TT_Cold, WaterBalloon::WBR_ColdBeam},
                            {Zelvo::TemperatureRay::TT_Hot, WaterBalloon::WBR_HotBeam},
                            {Zelvo::TemperatureRay::TT_Matter, -1},
                            {Zelvo::TemperatureRay::TT_Sludge, WaterBalloon::WBR_SludgeBeam},
                            {Zelvo::TemperatureRay::TT_Turf, WaterBalloon::WBR_TurfBeam}};
  for (const BeamCase& k : cases) {
    SCOPED_TRACE(k.kind);
    WaterBalloon& b = balloon();
    b.hitByTemperatureRay(k.kind);
    EXPECT_EQ(k.reason >= 0 ? std::vector<int>{k.reason} : std::vector<int>(), reasons());
    EXPECT_EQ(k.reason >= 0, b.mFlaggedForRemoval);
    // A popped balloon reports no second time.
    b.doPop(WaterBalloon::WBR_Explosion);
    // The count is one in every case, for two reasons: after a popping beam the explosion is
    // ignored, while after the matter beam the explosion itself is the first report.
    EXPECT_EQ(1u, mReports->records.size());
  }
}

TEST_F(WaterBalloonTest, TheShrinkAwayReachesItsFactorOnceAndStaysThere) {
  WaterBalloon& b = balloon();
  // Takes a duration and a final factor, applied to the scale the content calls for. Halfway
  // through, the factor is 1 - 0.5 * (1 - 0.2) = 0.6.
  b.goScaleDown(0.5f, 0.2f);
  b.update(0.25f);
  EXPECT_NEAR(2.35f * 0.6f, b.getLocalScale().x, 1e-4f);
  b.update(0.25f);
  EXPECT_NEAR(2.35f * 0.2f, b.getLocalScale().x, 1e-4f);
  // A second request after the first has finished must change nothing; otherwise half of its one
  // second would show as a different scale.
  b.goScaleDown(1.0f, 0.9f);
  for (int i = 0; i < 30; ++i) b.update(kWaterBalloonDt);
  EXPECT_NEAR(2.35f * 0.2f, b.getLocalScale().x, 1e-4f);
  // No duration: the final factor at once.
  WaterBalloon& at = balloon();
  at.goScaleDown(0.0f, 0.5f);
  // Checked without an update in between: a zero duration has to take effect inside the call.
  EXPECT_NEAR(2.35f * 0.5f, at.getLocalScale().x, 1e-4f);
  WaterBalloon& negative = balloon();
  negative.goScaleDown(-1.0f, 0.25f);
  negative.update(kWaterBalloonDt);
  EXPECT_NEAR(2.35f * 0.25f, negative.getLocalScale().x, 1e-4f);
}

TEST_F(WaterBalloonTest, EnoughOverstretchedPointsPopIt) {
  // Opposite points pulled straight out: the body keeps its place and turn, so only they stray.
  const std::vector<size_t> sets[] = {{0, 4}, {0, 2, 4, 6}};
  for (const std::vector<size_t>& pulled : sets) {
    SCOPED_TRACE(pulled.size());
    // Four strayed points are needed, so the pair must leave the balloon whole and the set of four
    // must pop it.
    WaterBalloon& b = balloon(props({{"StretchPopVertThreshold", "4"}}));
    const Vector2 c = b.getWorldPosition();
    for (size_t i : pulled) {
      Orvane::Particle& p = b.mPointMasses->mParticles[i];
      p.mPosition = c + (p.mPosition - c) * 3.0f;
      // Both positions move together, so the pull leaves no difference between them for the next
      // step to work with.
      p.mPreviousPosition = p.mPosition;
    }
    b.update(kWaterBalloonDt);
    EXPECT_EQ(pulled.size() == 4 ? std::vector<int>{WaterBalloon::WBR_Overstretched} : std::vector<int>(),
              reasons());
  }
  // A neck at the body origin has no radius to measure by: the test is off.
  std::vector<Vector2> notched = octagon();
  notched[0] = Vector2(0, 0);
  // One strayed point would be enough here, so the missing report comes from the zero radius and
  // not from a count below the threshold. The zero vector again selects the default place.
  WaterBalloon& b = balloon(props({{"StretchPopVertThreshold", "1"}}), Vector2(0, 0), notched);
  EXPECT_EQ(0.0f, b.mAttachRadius);
  for (Orvane::Particle& p : b.mPointMasses->mParticles) p.mPosition += Vector2(5, 0);
  b.update(kWaterBalloonDt);
  EXPECT_TRUE(reasons().empty());
}

TEST_F(WaterBalloonTest, ItRisesOnItsOwnLift) {
  WaterBalloon& b = balloon();
  const float y = b.getWorldPosition().y;
  // Sixty steps make one second, in which it must climb more than one unit. Its gravity scale is
  // zero, so ordinary gravity has no part in the motion.
  for (int i = 0; i < 60; ++i) b.update(kWaterBalloonDt);
  EXPECT_GT(b.getWorldPosition().y, y + 1.0f);
  EXPECT_EQ(0.0f, b.mGravityScale);
}

TEST_F(WaterBalloonTest, TheStringIsMadeOnceWhenTheBodyIsBuilt) {
  // Zero segments mean no string, even though one is asked for.
  WaterBalloon& none = balloon(props({{"HasString", "1"}, {"StringSegments", "0"}}));
  EXPECT_EQ(nullptr, none.mString);
  // Asked for twice before the build: one string, nothing leaked.
  auto* b = new WaterBalloon(centre(32, 32), 0, Vector2(1, 1));
  b->setProperties(props({{"HasString", "1"}, {"StringLength", "4"}, {"StringSegments", "4"}}));
  b->setProperties(props({{"HasString", "1"}}));
  // Setting properties only notes the wish for a string; the object appears in _initFinished(),
  // after the shape has been added.
  EXPECT_EQ(nullptr, b->mString);
  b->addShape(octagon());
  b->_updateGlobalShape(true);
  b->_initFinished();
  ASSERT_NE(nullptr, b->mString);
  EXPECT_TRUE(b->mString->isReady());
  EXPECT_EQ(4, b->mString->mSegments);
  // Length 4 over 4 segments. The second property list names neither, so the values of the first
  // must still hold.
  EXPECT_FLOAT_EQ(1.0f, b->mStringSegmentLength);
  EXPECT_FLOAT_EQ(0.992f, b->mString->mDamping);
  // The shrink-away shortens it.
  b->goScaleDown(0.0f, 0.2f);
  EXPECT_NEAR(0.05f, b->mString->mSegmentLength, 1e-6f);
  delete b;
}

TEST_F(WaterBalloonTest, IndicesThatNameNothingFallBack) {
  // The outline has eight points, so 99 names none and the neck falls back to point 0, at radius
  // 2.35. A sprite index that names nothing becomes -1, meaning no mouth.
  WaterBalloon& b = balloon(props({{"MouthSpriteIndex", "5"}, {"AttachVertIndex", "99"}}));
  EXPECT_EQ(-1, b.mMouthSpriteIndex);
  EXPECT_EQ(0, b.mAttachVertIndex);
  EXPECT_NEAR(2.35f, b.mAttachRadius, 1e-4f);
  // With no mouth the balloon still steps and hangs on a spout.
  b.attachToSpout(&spout(0, 1, &b));
  b.update(kWaterBalloonDt);
  EXPECT_FALSE(b.mFlaggedForRemoval);
}

TEST_F(WaterBalloonTest, NeitherSideOfTheSpoutLinkOutlivesTheOther) {
  // Both objects are made outside the world so the test can choose the order of deletion.
  auto* s = new Spout(centre(32, 20), 0, Vector2(1, 1), world().mFluids);
  auto* b = ZelvoTest::buildFloater<WaterBalloon>(octagon(), PropertyList(), centre(32, 32));
  Reports* reports = Reports::into(b->mCallback);
  b->attachToSpout(s);
  // The notice must come before the delete, while the pointer can still be compared. It clears the
  // link quietly, without a detachment report.
  b->notifyObjectDestroyed(s);
  EXPECT_EQ(nullptr, b->mAttachedSpout);
  EXPECT_TRUE(reports->records.empty());
  delete s;
  // The spout is gone: stepping and deleting the balloon touch nothing of it.
  b->update(kWaterBalloonDt);
  delete b;

  Spout& kept = spout(0, 1);
  WaterBalloon& gone = balloon();
  gone.attachToSpout(&kept);
  // The same in the other direction: told that its balloon is going, the spout drops its pointer.
  kept.notifyObjectDestroyed(&gone);
  EXPECT_EQ(nullptr, kept.mBalloon);
}

}  // namespace
