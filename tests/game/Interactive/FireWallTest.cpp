// The fire wall: flames placed at their fire positions when lit, water shrinking and removing
// them from the front while its pool boils, other fluids passing, frames by device, and the
// settings that leave fewer flames or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FireFixture.h"
#include "Graphics/SpriteBatch.h"
#include "IO/PlatformManager.h"
#include "world/objects/FireWall.h"
#include "ObjectStepFixture.h"
#include "Utilities/Logger.h"
#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::FireWall;
using Zelvo::ParticleDescription;
using ZelvoTest::props;

namespace {

// Walls are built here directly from a key list rather than loaded, so each test controls the fire
// positions and the settings that decide how many flames are placed. A test then reads the wall's
// flames, frames and hit count, and feeds it particles one at a time through hit().
class FireWallTest : public ZelvoTest::FireObjectTest {
protected:
  Vector2 root() { return centre(30, 30); }

  // Fire position k (1-based) is (k, 2k).
  static Vector2 place(int k) { return Vector2(float(k), 2.0f * float(k)); }
  static std::string placeText(int k) { return std::to_string(k) + " " + std::to_string(2 * k); }

  // The wall's keys with every fire position except those listed.
  static Orvane::PropertyList keys(std::vector<int> missing = {}) {
    // A ray size of 1 by 2 and a maximum length of 10 give ten flames, each 1 wide and 2 high, so
    // the full set of ten positions fills exactly.
    Orvane::PropertyList p = props({{"FireWallType", "fire"}, {"RaySize", "1 2"}, {"RayMaxLength", "10"}});
    for (int k = 1; k <= 10; ++k) {
      if (std::find(missing.begin(), missing.end(), k) != missing.end()) continue;
      char key[16];
      // Two digits are padded with zero, giving firePos01 up to firePos10; the longest key needs
      // ten characters with its terminator, well inside the buffer.
      std::snprintf(key, sizeof(key), "firePos%02d", k);
      p[key] = Orvane::Property(placeText(k));
    }
    return p;
  }

  FireWall& wall(const Orvane::PropertyList& properties) {
    // The 0.4 angle is deliberate input for the drawing test: flame centres must come out
    // unrotated, which a wall at angle 0 could not show.
    auto* w = new FireWall(root(), 0.4f, Vector2(1, 1), world().mFluids);
    w->mWorld = &world();
    world().mObjects.push_back(w);
    w->addShape(ZelvoTest::box(-2, -2, 2, 2));
    w->setProperties(properties);
    return *w;
  }

  // One particle of the fluid inside the wall; whether the wall asked to remove it.
  bool hit(FireWall& w, int fluid, ParticleDescription* out = nullptr) {
    const ParticleDescription d = add(fluid, root() + Vector2(0.5f, 0.5f));
    if (out) *out = d;
    // Starting from true means a false result proves that the wall cleared the flag itself; a call
    // that ignored it would return true.
    bool removed = true;
    w.particleHasCollided(world().mFluids, d, 0, removed);
    return removed;
  }

  static std::vector<Vector2> positions(const FireWall& w) {
    std::vector<Vector2> out;
    for (const FireWall::FireUnit& f : w.mFlames) out.push_back(f.position);
    return out;
  }
};

// Two hits use up one flame: an odd hit shrinks the front one to 0.65 of its size and lowers it by
// 1, and the next even hit removes it. The flame behind then becomes the front at full size.
TEST_F(FireWallTest, TwentyWaterHitsClearTenFlamesFromTheFrontAndBoilEveryPool) {
  FireWall& w = wall(keys());
  ASSERT_EQ(w.mFlames.size(), 10u);
  // The result is dropped on purpose: this look sets the starting point, so the check inside the
  // loop concerns only the sound of its own hit.
  playedSinceLastLook(670);
  // Hits 21 and 22 come after the last flame is gone, and show that the count keeps rising and
  // water keeps boiling on an empty wall.
  for (int h = 1; h <= 22; ++h) {
    SCOPED_TRACE(h);
    const int steamBefore = live(ZC::FT_STEAM);
    // The wall does not ask the caller to remove the particle, yet no water is left and there is
    // one more steam particle: it makes the change itself.
    EXPECT_FALSE(hit(w, ZC::FT_WATER));
    EXPECT_EQ(w.mWaterHits, h);
    EXPECT_EQ(live(ZC::FT_WATER), 0);
    EXPECT_EQ(live(ZC::FT_STEAM), steamBefore + 1);
    EXPECT_TRUE(playedSinceLastLook(670));
    // Integer division keeps the count through an odd hit: after hit 3, 10 - 3 / 2 leaves 9
    // flames, the front one is from place 2, and it sits at y = 4 - 1 = 3.
    const int left = std::max(0, 10 - h / 2);
    ASSERT_EQ(int(w.mFlames.size()), left);
    EXPECT_EQ(w.mFlamesPlaced, left);
    if (left == 0) continue;
    const FireWall::FireUnit& front = w.mFlames.front();
    const int frontPlace = 10 - left + 1;
    const bool shrunk = h % 2 == 1;
    EXPECT_FLOAT_EQ(front.position.x, place(frontPlace).x);
    EXPECT_FLOAT_EQ(front.position.y, place(frontPlace).y - (shrunk ? 1.0f : 0.0f));
    EXPECT_FLOAT_EQ(front.size.x, shrunk ? 0.65f : 1.0f);
    EXPECT_FLOAT_EQ(front.size.y, shrunk ? 1.3f : 2.0f);
  }
}

TEST_F(FireWallTest, SteamAndOilPassUntouched) {
  for (int fluid : {ZC::FT_STEAM, ZC::FT_OIL}) {
    SCOPED_TRACE(fluid);
    FireWall& w = wall(keys());
    ParticleDescription d;
    // Taken before hit() adds its particle, so the expected rise of one is that same particle
    // still alive.
    const int before = live(fluid);
    EXPECT_FALSE(hit(w, fluid, &d));
    EXPECT_EQ(live(fluid), before + 1);
    EXPECT_FLOAT_EQ(slot(d).mPosition.x, root().x + 0.5f);
    EXPECT_FLOAT_EQ(slot(d).mPosition.y, root().y + 0.5f);
    EXPECT_EQ(w.mWaterHits, 0);
    EXPECT_EQ(w.mFlames.size(), 10u);
    EXPECT_EQ(w.mFlames.front().size.x, 1.0f);
  }
}

TEST_F(FireWallTest, AnOutWallPlacesNoFlamesUntilALaterListLightsIt) {
  playedSinceLastLook(310);
  Orvane::PropertyList out = keys();
  out["StartActive"] = Orvane::Property(std::string("0"));
  FireWall& w = wall(out);
  EXPECT_TRUE(w.mFlames.empty());
  EXPECT_TRUE(playedSinceLastLook(310));
  // Out, it still boils the water that enters it.
  EXPECT_FALSE(hit(w, ZC::FT_WATER));
  EXPECT_EQ(live(ZC::FT_WATER), 0);
  playedSinceLastLook(304);
  // Only StartActive is in this list, so the ten flames that appear must use the fire positions
  // kept from the first one.
  w.setProperties(props({{"StartActive", "1"}}));
  EXPECT_TRUE(playedSinceLastLook(304));
  ASSERT_EQ(w.mFlames.size(), 10u);
  // Each place has a different y, 2k, so comparing y alone is enough to prove the order.
  for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(w.mFlames[size_t(k)].position.y, place(k + 1).y);
}

TEST_F(FireWallTest, FlamesTakeThePositionsInKeyOrderAndNeverMoreThanThereArePlaces) {
  const struct {
    const char* what;
    Orvane::PropertyList properties;
    std::vector<int> places;
  } cases[] = {
      {"firePos05 missing, nine flames",
       [] {
         // Leaving out firePos05 must not end the reading: places 6 to 10 still count, and the
         // nine flames asked for take the nine that remain.
         Orvane::PropertyList p = keys({5});
         p["RayMaxLength"] = Orvane::Property(std::string("9"));
         p["FireDensity"] = Orvane::Property(std::string("1"));
         return p;
       }(),
       {1, 2, 3, 4, 6, 7, 8, 9, 10}},
      {"four places for ten flames", keys({1, 3, 5, 7, 9, 10}), {2, 4, 6, 8}},
      {"a place that is not finite",
       [] {
         // Keys 1 to 3 remain and the second gets a bad x, so only that place is skipped and the
         // third is still used.
         Orvane::PropertyList p = keys({4, 5, 6, 7, 8, 9, 10});
         p["firePos02"] = Orvane::Property(std::string("nan 1"));
         return p;
       }(),
       {1, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FireWall& w = wall(c.properties);
    std::vector<Vector2> expected;
    for (int k : c.places) expected.push_back(place(k));
    const std::vector<Vector2> got = positions(w);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_FLOAT_EQ(got[i].x, expected[i].x) << i;
      EXPECT_FLOAT_EQ(got[i].y, expected[i].y) << i;
    }
  }
}

TEST_F(FireWallTest, DensitiesThatLeaveNoFlameCountPlaceNone) {
  // Must come before the walls are built, or the warning counted below could be filtered out by a
  // stricter level.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
  for (const char* density : {"0", "-1"}) {
    SCOPED_TRACE(density);
    Orvane::PropertyList p = keys();
    p["FireDensity"] = Orvane::Property(std::string(density));
    // Capture surrounds only the building of the wall, so the single line expected is the one its
    // key list produced.
    testing::internal::CaptureStderr();
    FireWall& w = wall(p);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(log, "leaves no flames"), 1u) << log;
    EXPECT_TRUE(w.mFlames.empty());
  }
}

TEST_F(FireWallTest, FramesStartOffsetByOneAndAdvanceByDevice) {
  const struct {
    int memoryClass;
    int frames;
    float period;
  } cases[] = {{1024, 7, 0.145f}, {255, 3, 0.3335f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.memoryClass);
    // Set before the wall is built, since the frame count expected of it depends on the memory
    // class.
    setMemoryClass(c.memoryClass);
    FireWall& w = wall(keys());
    EXPECT_EQ(w.mFrameCount, c.frames);
    // With 7 frames the ten flames start at 0 to 6 and then 0, 1, 2; with 3 they repeat 0, 1, 2,
    // so neighbours never show the same frame.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(w.mFlames[size_t(k)].frame, k % c.frames);
    expectFrameClock(w, 0.145f, c.period);

    Orvane::SpriteBatch batch;
    batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    w.draw(&batch, Zelvo::InteractiveObject::DL_Back, false, 0.2f);
    // Each flame centres on the origin plus 0.78 of its place, unrotated by the node.
    const std::vector<Vector2> centres = quadCentres(batch);
    const size_t quads = centres.size();
    for (int k = 1; k <= 10; ++k) {
      const Vector2 want = root() + place(k) * 0.78f;
      // Any quad may match, so the test does not depend on the order in which the batch holds the
      // flames.
      EXPECT_TRUE(std::any_of(centres.begin(), centres.end(), [&](const Vector2& c) {
        return (c - want).length() < 1e-3f;
      })) << k;
    }
    batch.flush();
    EXPECT_EQ(quads, 10u);
    EXPECT_FALSE(w.mAdvanceFrame);
    // One draw has moved each flame one frame on and lowered the flag; with 7 frames, the flame
    // that started at 6 wraps to 0.
    for (int k = 0; k < 10; ++k) EXPECT_EQ(w.mFlames[size_t(k)].frame, (k + 1) % c.frames);
  }
}

TEST_F(FireWallTest, AWallThatIsNotFireDrawsNothingButStillBoilsWater) {
  Orvane::PropertyList p = keys();
  p["FireWallType"] = Orvane::Property(std::string("smoke"));
  FireWall& w = wall(p);
  // Flames are placed whatever the type, so the empty batch below comes from the type and not from
  // a lack of flames.
  EXPECT_EQ(w.mFlames.size(), 10u);
  Orvane::SpriteBatch batch;
  batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  w.draw(&batch, Zelvo::InteractiveObject::DL_Back, false, 0.2f);
  EXPECT_TRUE(quadCentres(batch).empty());
  batch.flush();
  hit(w, ZC::FT_WATER);
  EXPECT_EQ(live(ZC::FT_STEAM), 1);
}

}  // namespace
