// The temperature ball in a blank stepped level: its kind and scale from the properties, which
// contacts it records, what its update does to the pool or ice it recorded (and that it is used
// up), the last contact of a step winning, and a recorded particle that died in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FloaterFixture.h"
#include "world/objects/TemperatureBall.h"
#include "ObjectStepFixture.h"
#include "WorldStepFixture.h"

using Orvane::PropertyList;
using Orvane::Vector2;
using Zelvo::GridCell;
using Zelvo::ParticleDescription;
using Zelvo::TemperatureBall;
using ZelvoTest::box;
using ZelvoTest::props;

namespace {

// Checks a ball that works in two stages: a contact with a particle or a material cell is recorded
// as pending, and the next update acts on it and flags the ball for removal if it had an effect.
// The tests place a ball well away from the pool and the ice, hand it contacts directly through
// touch() or hasCollidedWithMaterial, run one update and compare fluid and ice counts. Contacts
// must come before the update, and a later one replaces an earlier one.
const float kTemperatureBallDt = 1.0f / 60.0f;

class TemperatureBallTest : public ZelvoTest::WorldStepTest {
protected:
  // Table cases each start from a new world, so particles, ice and balls of one case cannot change
  // the counts of the next. The fixed seed makes whatever draws on rand() repeat from run to run.
  void fresh() {
    std::srand(7);
    steppedFixture("blank64");
  }

  // The kind and the zero gravity scale are written over extra, so a caller cannot change them
  // through it. The ball is entered in the world by hand, as no level loading does it here.
  TemperatureBall& ball(bool cold, const PropertyList& extra = PropertyList()) {
    PropertyList list = extra;
    list["TemperatureType"] = Orvane::Property(cold ? "cold" : "hot");
    list["GravityScale"] = Orvane::Property("0");
    auto* b = ZelvoTest::buildFloater<TemperatureBall>(box(-1, -1, 1, 1), list, centre(40, 40));
    b->mWorld = &world();
    world().mObjects.push_back(b);
    return *b;
  }

  // Ten particles of the fluid a unit apart, well inside one pool.
  std::vector<ParticleDescription> pool(int fluid) {
    // Two rows of five: particle 7, for example, sits at (7 % 5, 7 / 5) = (2, 1) from the pool's
    // corner.
    std::vector<ParticleDescription> out;
    for (int i = 0; i < 10; ++i)
      out.push_back(add(fluid, centre(20, 20) + Vector2(float(i % 5), float(i / 5))));
    return out;
  }

  // remove starts out true, so the check proves that the ball itself clears it: touching a
  // particle must not use the particle up.
  void touch(TemperatureBall& b, const ParticleDescription& d) {
    bool remove = true;
    b.particleHasCollided(world().mFluids, d, 0, remove);
    EXPECT_FALSE(remove);
  }
};

struct KindCase {
  const char* text;  // null: no key
  int cold;
};

// An absent key leaves the ball cold, while an empty or unknown text makes it hot, so a missing
// value and an empty one must not be treated alike.
TEST_F(TemperatureBallTest, OnlyColdInAnyCaseOrNoKeyMakesAColdBall) {
  const KindCase cases[] = {{"COLD", 1}, {"cold", 1}, {"Cold", 1}, {"hot", 0},
                            {"", 0},     {"ice", 0},  {nullptr, 1}};
  for (const KindCase& k : cases) {
    SCOPED_TRACE(k.text ? k.text : "(absent)");
    TemperatureBall b(Vector2(0, 0), 0, Vector2(1, 1));
    b.setProperties(k.text ? props({{"TemperatureType", k.text}}) : PropertyList());
    EXPECT_EQ(k.cold, b.mIsCold);
  }
}

TEST_F(TemperatureBallTest, LocalScaleSizesTheBodyBeforeItIsBuilt) {
  // The box reaches 1 each way from its centre, so a scale of (2, 3) puts corner 2 at +2, +3 and
  // makes the bounds 4 wide. Scaling after the body was built would leave the point masses at the
  // old size.
  TemperatureBall& b = ball(true, props({{"LocalScale", "2 3"}}));
  EXPECT_EQ(Vector2(2, 3), b.getLocalScale());
  ASSERT_TRUE(b.hasBody());
  const Vector2 c = centre(40, 40);
  EXPECT_NEAR(c.x + 2, b.mPointMasses->mParticles[2].mPosition.x, 1e-4f);
  EXPECT_NEAR(c.y + 3, b.mPointMasses->mParticles[2].mPosition.y, 1e-4f);
  EXPECT_NEAR(4.0f, b.mAABB.max.x - b.mAABB.min.x, 1e-4f);
}

// One row of the contact table; fluid and ice name what is touched, used and changed what must
// come of it.
struct ContactCase {
  const char* name;
  bool cold;
  int fluid;    // the pool the ball touches, -1 for none
  bool ice;     // ice under one of its points
  bool used;    // the ball acted and is flagged
  int changed;  // the fluid whose count went down, or -1
};

TEST_F(TemperatureBallTest, ItActsOnWhatItTouchesAndIsUsedUp) {
  const ContactCase cases[] = {
      {"cold on steam condenses", true, ZC::FT_STEAM, false, true, ZC::FT_STEAM},
      {"cold on water freezes", true, ZC::FT_WATER, false, true, ZC::FT_WATER},
      {"hot on water boils", false, ZC::FT_WATER, false, true, ZC::FT_WATER},
      {"hot on ice melts", false, -1, true, true, -1},
      {"hot in steam", false, ZC::FT_STEAM, false, false, -1},
      {"cold on ice", true, -1, true, false, -1},
      {"cold on ooze", true, ZC::FT_BLACKOOZE, false, false, -1},
      {"hot on toxic water", false, ZC::FT_TOXICWATER, false, false, -1},
      {"cold on oil", true, ZC::FT_OIL, false, false, -1},
      {"hot on oil", false, ZC::FT_OIL, false, false, -1},
  };
  for (const ContactCase& k : cases) {
    SCOPED_TRACE(k.name);
    fresh();
    // The four ice cells are painted in every case, also where the ball touches a fluid, so the
    // last check can show that ice not touched stays.
    paint(10, 10, 13, 10, ZC::MT_ICE);
    TemperatureBall& b = ball(k.cold);
    std::vector<int> before(ZC::NUM_FLUID_TYPES, 0);
    if (k.fluid >= 0) touch(b, pool(k.fluid)[3]);
    // Counted after the touch and before the update, so that a difference can come from the update
    // alone.
    for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) before[size_t(f)] = live(f);
    if (k.ice) b.hasCollidedWithMaterial(GridCell(11, 10), ZC::MT_ICE);
    b.update(kTemperatureBallDt);
    EXPECT_EQ(k.used, b.mFlaggedForRemoval);
    // The pending contact is cleared even when the ball had no effect on it, so a ball that is not
    // used up does not try the same contact again.
    EXPECT_FALSE(b.mContactPending);
    for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
      if (f == k.changed) {
        EXPECT_LT(live(f), before[size_t(f)]);
      } else if (k.changed < 0) {
        // With no fluid expected to shrink, no count may move at all, and that includes the
        // melting of ice. Where a fluid does change, the others go unchecked, since the update may
        // turn one into another.
        EXPECT_EQ(before[size_t(f)], live(f)) << "fluid " << f;
      }
    }
    // A contact at the single cell (11, 10) melts the whole run of four.
    EXPECT_EQ(k.used && k.ice ? 0 : 4, count(ZC::MT_ICE));
  }
}

TEST_F(TemperatureBallTest, TheLastContactOfAStepIsTheOneActedOn) {
  for (bool iceLast : {true, false}) {
    SCOPED_TRACE(iceLast ? "ice last" : "water last");
    fresh();
    paint(10, 10, 13, 10, ZC::MT_ICE);
    TemperatureBall& b = ball(false);
    const std::vector<ParticleDescription> water = pool(ZC::FT_WATER);
    if (!iceLast) b.hasCollidedWithMaterial(GridCell(11, 10), ZC::MT_ICE);
    touch(b, water[0]);
    if (iceLast) b.hasCollidedWithMaterial(GridCell(11, 10), ZC::MT_ICE);
    b.update(kTemperatureBallDt);
    EXPECT_TRUE(b.mFlaggedForRemoval);
    EXPECT_EQ(iceLast ? 0 : 4, count(ZC::MT_ICE));
    // With the ice last the pool keeps all ten particles; with the water last, six of the ten go
    // and the ice keeps its four cells.
    EXPECT_EQ(iceLast ? 10 : 4, live(ZC::FT_WATER));
  }
}

TEST_F(TemperatureBallTest, AParticleThatDiedBeforeTheUpdateIsNothingToActOn) {
  TemperatureBall& b = ball(true);
  const std::vector<ParticleDescription> water = pool(ZC::FT_WATER);
  touch(b, water[2]);
  // The ball still holds the description of a particle that is gone. The update has to notice
  // this: nothing is boiled or frozen around it, the other nine stay, and the ball is not used up.
  world().mFluids->removeParticle(water[2]);
  b.update(kTemperatureBallDt);
  EXPECT_FALSE(b.mFlaggedForRemoval);
  EXPECT_EQ(9, live(ZC::FT_WATER));
  EXPECT_EQ(0, live(ZC::FT_OIL));
}

TEST_F(TemperatureBallTest, AFlaggedBallRecordsNothing) {
  TemperatureBall& b = ball(true);
  // A flagged ball is waiting to be removed, so it must not take on a new contact that a later
  // update could act on.
  b.mFlaggedForRemoval = true;
  touch(b, pool(ZC::FT_WATER)[0]);
  EXPECT_FALSE(b.mContactPending);
}

}  // namespace
