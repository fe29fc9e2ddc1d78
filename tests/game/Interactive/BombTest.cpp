// The bomb: absorbing one particle a period, lighting, the fuse and explosion animations with
// their reports, blasts that catch it, and its level keys.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fluids/Fluids.h"
#include "world/objects/Bomb.h"
#include "ObjectStepFixture.h"
#include "fluids/ParticleDescription.h"
#include "ReportRecorder.h"

using Orvane::Vector2;
using Zelvo::Bomb;
using ZelvoTest::props;
using ZelvoTest::ReportRecorder;

namespace {

// Takes a bomb from idle to removal and checks the order of its reports and the animation it
// shows. The fixture loads the bomb from its content file and then hangs a recorder on its state
// callback, so reports are seen from that point on. Creating another bomb repoints the fixture at
// the new recorder, so the recorded states belong to the latest bomb. The fuse and the blast
// follow the sprite, which is why the run-out helper advances sprite and world together.
class BombTest : public ZelvoTest::FluidObjectTest {
protected:
  Bomb& bomb(const Orvane::PropertyList& level = Orvane::PropertyList()) {
    Bomb& b = adopt(new Bomb(Vector2(0, 0), 0, Vector2(1, 1)));
    b.init("/Zelvo/Objects/bomb.hs", level, Orvane::SharedPtr<Orvane::Callback>());
    mReports = ReportRecorder<Bomb::BombCallbackData>::into(b.mStateCallback);
    return b;
  }

  std::vector<int> states() const {
    std::vector<int> out;
    for (const auto& r : mReports->records) out.push_back(r.state);
    return out;
  }

  std::string animation(const Bomb& b) const {
    return b.mSprites[0].sprite->getCurrentAnimation()->getName();
  }

  // Steps and advances the sprite until the bomb is done (at most five seconds).
  void runOut(Bomb& b) {
    // The limit makes a bomb that does not finish fail the checks that follow instead of hanging
    // the run.
    for (int i = 0; i < 300 && !b.mFlaggedForRemoval; ++i) {
      b.mSprites[0].sprite->update(kDt);
      step(1);
    }
  }

  ReportRecorder<Bomb::BombCallbackData>* mReports = nullptr;
};

TEST_F(BombTest, OneAbsorbPerStepLightsTheFuseThenBlastsOnce) {
  Bomb& b = bomb();
  // Gives the absorb timer time to run out, so that the first particle is taken.
  step(7);
  EXPECT_TRUE(report(b, ZC::FT_WATER));
  EXPECT_FALSE(report(b, ZC::FT_WATER)) << "the timer is 0 after the first";
  EXPECT_FALSE(report(b, ZC::FT_WATER));
  EXPECT_EQ(Bomb::BS_Lit, b.mState);
  EXPECT_EQ("BOMB_FLASH", animation(b));
  runOut(b);
  // Comparing the whole list also catches a state that is reported twice.
  EXPECT_EQ(std::vector<int>({Bomb::BS_Lit, Bomb::BS_Blast, Bomb::BS_Done}), states());
  EXPECT_TRUE(b.mFlaggedForRemoval);
}

TEST_F(BombTest, ALitBombIgnoresSetToExplodeAndAbsorbsNothing) {
  Bomb& b = bomb();
  b.setToExplode(false);
  b.setToExplode(true);
  EXPECT_EQ("BOMB_FLASH", animation(b)) << "caught while lit, it keeps its animation";
  // More steps than the seven that let an idle bomb absorb above, so the refusal comes from the
  // fuse being lit and not from the timer.
  step(10);
  EXPECT_FALSE(report(b, ZC::FT_WATER));
  EXPECT_EQ(std::vector<int>({Bomb::BS_Lit}), states());
  runOut(b);
  EXPECT_EQ(std::vector<int>({Bomb::BS_Lit, Bomb::BS_Blast, Bomb::BS_Done}), states());
}

TEST_F(BombTest, CaughtIdleItExplodesAtOnce) {
  Bomb& b = bomb();
  b.setToExplode(true);
  EXPECT_EQ("BOMB_EXPLODE", animation(b));
  runOut(b);
  // The fuse animation is skipped, yet the lit state is still reported first, so a listener gets
  // the same sequence either way.
  EXPECT_EQ(std::vector<int>({Bomb::BS_Lit, Bomb::BS_Blast, Bomb::BS_Done}), states());
}

TEST_F(BombTest, BlastKeysOverrideOnlyWithFiniteValues) {
  struct Case {
    const char* name;
    Orvane::PropertyList level;
    float radius, power;
  } cases[] = {
      {"defaults", Orvane::PropertyList(), 15.0f, 4000.0f},
      {"level", props({{"BlastRadius", "6"}, {"BlastPower", "900"}}), 6.0f, 900.0f},
      {"not finite", props({{"BlastRadius", "inf"}, {"BlastPower", "nan"}}), 15.0f, 4000.0f},
  };
  // Values such as inf and nan are dropped, and the bomb keeps 15 and 4000 as if the level had not
  // given the keys.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bomb& b = bomb(c.level);
    b.setToExplode(true);
    // The report comes from within setToExplode, without a step, and carries the radius and power.
    // The assert keeps records[0] from being read in an empty list.
    ASSERT_FALSE(mReports->records.empty());
    EXPECT_EQ(c.radius, mReports->records[0].blastRadius);
    EXPECT_EQ(c.power, mReports->records[0].blastPower);
  }
}

}  // namespace
