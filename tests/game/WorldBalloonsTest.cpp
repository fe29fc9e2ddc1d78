// Water balloons and temperature balls in loaded levels: the burst's sounds and splash, the way
// each cause releases the content and what the game state records, blasts, coal, objects that
// pop balloons and vacuum triggers, the spout links made at load (and undone by a blast), the
// counts and canProduce, and a spout filling its balloon through the world's step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "world/GameState.h"
#include "Interactive/ObjectStepFixture.h"
#include "world/objects/Spout.h"
#include "world/objects/TemperatureBall.h"
#include "world/objects/WaterBalloon.h"
#include "WorldObjectsFixture.h"

using Orvane::Vector2;
using Zelvo::WaterBalloon;

namespace {

// Levels are built from text, one object() per named thing, and objects are then looked up by
// name. A balloon reports what happens to it through its callback, and the game state notes the
// reason under the balloon's name, so most tests cause a burst or a near miss and then read
// reason(), the balloon's contents and the particles now in the level.
class WorldBalloonsTest : public ZelvoTest::WorldObjectsTest {
protected:
  // The content is a list of fluid names with counts, such as "water 18 steam 12"; an empty string
  // gives a balloon that holds nothing.
  static std::string balloonProps(const std::string& content) {
    return prop("Type", "waterballoon") + prop("Filename", "/Zelvo/Objects/waterballoon.hs") +
           prop("InitialParticles", content);
  }
  static std::string ballProps(const char* kind) {
    return prop("Type", "temperatureball") +
           prop("Filename", std::string("/Zelvo/Objects/temperatureball_") + kind + ".hs");
  }

  // The cast is unchecked and the result is dereferenced, so the name must belong to a balloon in
  // the loaded level.
  WaterBalloon& balloon(const std::string& name) { return *static_cast<WaterBalloon*>(find(name)); }

  // The variants of a group whose sound was asked for, as a bit set.
  static int variantsPlayed(int group) {
    // A variant counts as played once its resource is set, which works only if sounds load on
    // demand; otherwise variants nobody asked for could count too. Bit i stands for variant i, so
    // variant 2 alone gives 4. A group that doesn't exist gives 0.
    const auto entry = sounds()->mSoundGroups.find(unsigned(group));
    if (entry == sounds()->mSoundGroups.end()) return 0;
    int bits = 0;
    for (size_t i = 0; i < entry->second.mSounds.size(); ++i)
      bits |= entry->second.mSounds[i].resource.isNull() ? 0 : 1 << i;
    return bits;
  }

  // The largest sideways or vertical start speed of the live effect particles.
  float widestSplash() {
    const Orvane::ParticleSet& set = *world().mEffectParticles;
    float widest = 0;
    // The highest live index is itself in use, hence the inclusive bound; slots below it may be
    // dead and are skipped.
    for (int i = 0; i <= set.mHighestLiveIndex; ++i) {
      const Orvane::Particle& p = set.mParticles[size_t(i)];
      if (!p.mAlive) continue;
      // The distance between previous and current position stands for the speed. It is the start
      // speed only as long as no step has run since the burst.
      widest = std::max(widest, std::fabs(p.mPreviousPosition.x - p.mPosition.x));
      widest = std::max(widest, std::fabs(p.mPreviousPosition.y - p.mPosition.y));
    }
    return widest;
  }

  // Returns -1 if no burst was recorded. The lookup uses find() so that asking doesn't add an
  // entry.
  int reason(const std::string& name) {
    const auto found = world().mGameState->mBalloonReasons.find(name);
    return found == world().mGameState->mBalloonReasons.end() ? -1 : found->second;
  }
};

// The burst variant follows the total held: 10 particles give variant 0, 20 give 1 and 30 give 2.
// The steam variant follows the steam alone, 5 giving 0 and 12 giving 1. The spread doesn't follow
// the total: 30 of water splash wide, while 18 of water with 12 of steam don't.
struct BurstCase {
  const char* content;
  int burst;  // variant bits of group 200
  int steam;  // of group 201
  bool wide;  // splash spread 2
};

TEST_F(WorldBalloonsTest, ABurstSoundsAndSplashesByWhatItHeld) {
  // Has to be set before the level loads, since variantsPlayed() tells played sounds by their
  // loaded resources.
  mSoundList = soundsLoadedOnDemand();
  const BurstCase cases[] = {
      {"water 18 steam 12", 1 << 2, 1 << 1, false},
      {"water 30", 1 << 2, 0, true},
      {"water 5 steam 5", 1 << 0, 1 << 0, false},
      {"water 20", 1 << 1, 0, false},
  };
  for (const BurstCase& k : cases) {
    SCOPED_TRACE(k.content);
    level(object("b", "32,32", balloonProps(k.content)));
    const int before = effects();
    balloon("b").doPop(WaterBalloon::WBR_NoSender);
    // The whole bit set is compared, so a second variant played along with the right one fails
    // too, as would one left over from the case before.
    EXPECT_EQ(k.burst, variantsPlayed(200));
    EXPECT_EQ(k.steam, variantsPlayed(201));
    // Ten effect particles appear whatever the amount held; only their speed differs.
    EXPECT_EQ(before + 10, effects());
    // The fastest particle decides: one above 0.2 proves the wide spread, while the narrow one
    // requires all of them to stay within 0.2. The small margin absorbs float rounding.
    if (k.wide)
      EXPECT_GT(widestSplash(), 0.2f + 1e-5f);
    else
      EXPECT_LE(widestSplash(), 0.2f + 1e-5f);
    EXPECT_EQ(WaterBalloon::WBR_NoSender, reason("b"));
    EXPECT_TRUE(balloon("b").mContents.empty());
  }
}

// Causes that burst the balloon record their reason and empty it. The other two, particles added
// and detached, must release nothing, record nothing and leave the contents alone.
struct CauseCase {
  int reason;
  bool burst;
  int water;  // left in the level right after the report; -1: fewer than the 20 held
  bool dirt;
};

TEST_F(WorldBalloonsTest, EachCauseReleasesTheContentItsWay) {
  const CauseCase cases[] = {
      {WaterBalloon::WBR_FingerPop, true, 20, false},
      {WaterBalloon::WBR_Coal, true, 20, false},
      {WaterBalloon::WBR_HotBeam, true, 20, false},
      // The water made is cooled at once.
      {WaterBalloon::WBR_ColdBeam, true, -1, false},
      {WaterBalloon::WBR_TurfBeam, true, 0, true},
      {WaterBalloon::WBR_ParticlesAdded, false, 0, false},
      {WaterBalloon::WBR_Detached, false, 0, false},
  };
  for (const CauseCase& k : cases) {
    SCOPED_TRACE(k.reason);
    level(object("b", "32,32", balloonProps("water 20")));
    WaterBalloon& b = balloon("b");
    // The report is made by hand and sent straight to the balloon's callback, so only the reaction
    // to each reason is tested, without beams, coal or a finger in the level.
    WaterBalloon::WaterBalloonCallbackData report = {&b, WaterBalloon::WaterBalloonCallbackReason(k.reason),
                                                     b.mContents, ZC::FT_WATER};
    b.mCallback->invoke(&report);
    if (k.water < 0)
      EXPECT_LT(live(ZC::FT_WATER), 20);
    else
      EXPECT_EQ(k.water, live(ZC::FT_WATER));
    // For the turf beam the content comes out as dirt in place of water; every other cause must
    // leave the level without any dirt.
    EXPECT_EQ(k.dirt, count(ZC::MT_DIRT) > 0);
    EXPECT_EQ(k.burst ? k.reason : -1, reason("b"));
    EXPECT_EQ(k.burst, b.mContents.empty());
  }
}

TEST_F(WorldBalloonsTest, BlastsPopTheBalloonsStrictlyInsideTheirRadiusOnce) {
  Zelvo::World& w = level(object("near", "20,32", balloonProps("water 3")) +
                          object("far", "44,32", balloonProps("water 3")) +
                          object("flagged", "24,32", balloonProps("water 3")));
  // Marked before the blast, as if already on its way out. It hangs between the other two and so
  // inside the radius; only the flag can spare it.
  balloon("flagged").mFlaggedForRemoval = true;
  const Vector2 c = balloon("near").getWorldPosition() + Vector2(4, 0);
  // The radius is exactly the distance to the far balloon, which puts that balloon on the rim,
  // where a strict comparison leaves it whole.
  const float r = c.distance(balloon("far").getWorldPosition());
  w.goExplosion(c, r, 10, false, false);
  EXPECT_EQ(WaterBalloon::WBR_Explosion, reason("near"));
  EXPECT_EQ(-1, reason("far"));
  EXPECT_FALSE(balloon("far").mFlaggedForRemoval);
  EXPECT_EQ(-1, reason("flagged"));
  // All three particles are still inside, so the blast didn't release them without recording it.
  EXPECT_EQ(3u, balloon("flagged").mContents.size());
}

TEST_F(WorldBalloonsTest, CoalAndObjectsThatPopBalloonsPopThem) {
  Zelvo::World& w = level(object("coal", "20,32", balloonProps("water 3")) +
                          object("spiked", "44,32", balloonProps("water 3")) +
                          object("bumped", "32,50", balloonProps("water 3")));
  WaterBalloon& coal = balloon("coal");
  // The first point mass gives the neck's cell. Only that one cell turns to coal, and only the
  // terrain check is run, so nothing else can be the cause.
  const Zelvo::GridCell neck = w.mGrid->getCellForPos(coal.mPointMasses->mParticles[0].mPosition);
  paint(neck.x, neck.y, neck.x, neck.y, ZC::MT_COAL);
  w._softBodyVsTerrain(&coal);
  EXPECT_EQ(WaterBalloon::WBR_Coal, reason("coal"));

  // The same block meets a balloon twice, first with the popping flag off and then on, each time
  // with a fresh balloon, so the flag is the only difference that matters.
  for (bool pops : {false, true}) {
    SCOPED_TRACE(pops);
    WaterBalloon& b = balloon(pops ? "spiked" : "bumped");
    auto* block = new Zelvo::InteractiveObject(Vector2(0, 0), 0, Vector2(1, 1), false, false);
    const Vector2 at = b.getWorldPosition();
    // A box one unit wide whose edge reaches the balloon's own position, so the two overlap in
    // both rounds.
    block->addShape(ZelvoTest::box(at.x - 0.5f, at.y - 5, at.x + 0.5f, at.y));
    block->updateShapes();
    block->mPopsBalloons = pops;
    block->mWorld = &w;
    // The block stays in the world's object list from here on; the test doesn't delete it.
    w.mObjects.push_back(block);
    w._handleFloaterVsObjectCollision(&b, block);
    EXPECT_EQ(pops ? WaterBalloon::WBR_PopsBalloons : -1, reason(b.getName()));
    EXPECT_EQ(pops, b.mFlaggedForRemoval);
  }
}

TEST_F(WorldBalloonsTest, AVacuumTriggerShrinksABalloonAway) {
  Zelvo::World& w =
      level(object("b", "32,32", balloonProps("water 3")) +
            object("f", "20,20", prop("Type", "floater") + prop("Filename", "/Zelvo/Objects/floater.hs")));
  w.mGameState->_notifyBalloonVacuumImpact(nullptr, &balloon("b"));
  // A floater is not a balloon, yet it takes the same call; nothing is checked beyond the call
  // returning.
  w.mGameState->_notifyBalloonVacuumImpact(nullptr, find("f"));
  EXPECT_TRUE(balloon("b").mScalingDown);
  EXPECT_FLOAT_EQ(0.5f, balloon("b").mScaleDownDuration);
  EXPECT_FLOAT_EQ(0.2f, balloon("b").mScaleDownFactor);
  // The steps must outlast the 0.5 s of shrinking, because the check below expects the final
  // scale.
  for (int i = 0; i < 40; ++i) w.update(rate());
  // The end scale is the starting scale times the factor: 2.35 * 0.2 = 0.47.
  EXPECT_NEAR(2.35f * 0.2f, balloon("b").getLocalScale().x, 1e-4f);
}

TEST_F(WorldBalloonsTest, BallsCountAsSourcesAndBalloonsAsProducers) {
  Zelvo::World& w =
      level(object("cold", "10,10", ballProps("cold")) + object("hot", "30,10", ballProps("hot")) +
            object("cold2", "50,10", ballProps("cold")) + object("b", "32,40", balloonProps("oil 2")));
  EXPECT_EQ(2, w.coolingElementCount());
  EXPECT_EQ(1, w.heatingElementCount());
  EXPECT_TRUE(w.canProduce(ZC::FT_OIL));
  EXPECT_FALSE(w.canProduce(ZC::FT_TOXICWATER));
  // Once popped, the balloon has nothing left to give, so it no longer counts as a producer of
  // oil.
  balloon("b").pop(w.mFluids);
  EXPECT_FALSE(w.canProduce(ZC::FT_OIL));
}

TEST_F(WorldBalloonsTest, ALevelHangsBalloonsOnTheSpoutsItNames) {
  // The spout points up; the balloon's neck lies just above its mouth.
  Zelvo::World& w =
      level(object("s", "32,25", spoutProps("/Zelvo/Objects/open_spout.hs") + prop("Angle", "180")) +
            object("b", "32,20", balloonProps("water 1") + prop("ConnectedSpout", "s")) +
            object("c", "10,16", balloonProps("water 1") + prop("ConnectedSpout", "b")) +
            object("d", "50,16", balloonProps("water 1") + prop("ConnectedSpout", "nothing")));
  // The link is held at both ends, balloon to spout and spout to balloon, and both must be set by
  // the load.
  EXPECT_EQ(find("s"), balloon("b").mAttachedSpout);
  EXPECT_EQ(&balloon("b"), static_cast<Zelvo::Spout*>(find("s"))->mBalloon);
  // Balloon c names an object that exists but is a balloon, and d names one that doesn't exist.
  // Both must end up without a spout instead of with a wrongly cast one.
  EXPECT_EQ(nullptr, balloon("c").mAttachedSpout);
  EXPECT_EQ(nullptr, balloon("d").mAttachedSpout);
  // A blast that takes the spout away leaves the balloon hanging on nothing, and the world's
  // teardown follows no link.
  w.goExplosion(find("s")->getWorldPosition(), 1.0f, 1.0f, false, true);
  // The blasted spout leaves the object list in this step, and the balloon's pointer to it must be
  // cleared by then.
  w.update(rate());
  for (Zelvo::InteractiveObject* o : w.mObjects) EXPECT_STRNE("s", o->getName());
  EXPECT_EQ(nullptr, balloon("b").mAttachedSpout);
  w.update(rate());
  // Destroys the world inside the test, so that a bad link would show here. The reference w is
  // dead from this line on.
  mWorld.reset();
}

TEST_F(WorldBalloonsTest, AStepTakesWhatTheSpoutPoursIntoItsBalloon) {
  // The spout points up; the balloon's neck lies just above its mouth.
  Zelvo::World& w = level(object("s", "32,25",
                                 spoutProps("/Zelvo/Objects/open_spout.hs") + prop("FluidType", "water") +
                                     prop("NumberParticles", "20") + prop("Angle", "180")) +
                          object("b", "32,20", balloonProps("") + prop("ConnectedSpout", "s")));
  // Enough steps for the spout to pour all 20 of its particles and for the balloon, which starts
  // empty, to take them in.
  for (int i = 0; i < 60; ++i) w.update(rate());
  EXPECT_EQ(20, balloon("b").numParticlesOfFluidType(ZC::FT_WATER));
  // No water is loose in the level, so none of the 20 missed the neck or was counted twice.
  EXPECT_EQ(0, live(ZC::FT_WATER));
  // Being filled doesn't detach the balloon from its spout.
  EXPECT_EQ(find("s"), balloon("b").mAttachedSpout);
}

}  // namespace
