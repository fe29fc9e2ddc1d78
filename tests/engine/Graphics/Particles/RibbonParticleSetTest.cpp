/*
 * Checks the ribbon set, whose particles each carry a trail of ten points and are drawn in one of
 * two ways. A ribbon with a lifetime becomes a strip of vertices along its trail, faded by the
 * life it has left, while one without becomes a single quad. The tests write the trail by hand,
 * because updating the set moves a particle but not its trail points. Drawing goes into a sprite
 * batch whose queue is read back.
 */
#include "Graphics/Particles/RibbonParticleSet.h"

#include <gtest/gtest.h>

#include <vector>

#include "ParticleTestSupport.h"

namespace {

using Orvane::Color;
using Orvane::PositionTextureColorVert;
using Orvane::SharedPtr;
using Orvane::SpriteBatch;
using Orvane::Texture;
using Orvane::Vector2;
typedef Orvane::RibbonParticleSet<10> RibbonSet;
typedef Orvane::RibbonParticle<10> Ribbon;

class RibbonParticleSetTest : public ::testing::Test {
protected:
  RibbonParticleSetTest() : texture(new Texture("ribbon", Orvane::TT_TEXTURE_2D)) {
    texture->mName = 9;
    texture->mMaxUV = Vector2(1, 1);
  }
  // Omega is 5 for each ribbon, so the angle that stays at 0 after an update is a real result and
  // not just a lack of spin.
  int add(const Vector2& pos, float lifetime, const Vector2& size = Vector2(2, 1)) {
    int index = -2;
    EXPECT_TRUE(set.addParticle(1, pos, pos, 0, size, Vector2(), Vector2(), lifetime, 5, 0, index));
    return index;
  }
  // The vertices are returned as copies, so they outlive the local batch.
  std::vector<PositionTextureColorVert> draw(const Color& tint) {
    SpriteBatch batch;
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    set.drawParticles(batch, texture, tint, 2);
    return ZelvoTest::queuedVerts(batch, 2);
  }
  RibbonSet set{4};
  SharedPtr<Texture> texture;
};

TEST_F(RibbonParticleSetTest, FreshSlotsAndAddsPlaceTheWholeTrailAtTheSpawnPoint) {
  // Two vertices for each of the ten trail points, plus one repeated at either end.
  EXPECT_EQ(RibbonSet::STRIP_VERTEX_COUNT, 22u);
  EXPECT_EQ(set.mStripColors[21], Color(0, 0, 0, 255));
  EXPECT_EQ(set.mParticles[3].mTrailCount, 10);
  EXPECT_EQ(set.mParticles[3].mUserInt, 1);
  const int i = add(Vector2(3, 4), 2);
  Ribbon& p = set.mParticles[i];
  p.mUserValue = 9;
  p.mUserInt = 7;
  set.removeParticle(i);
  // The add takes the slot just freed, whose trail still lies at (3, 4). All ten points have to
  // move to the new spawn point, or the strip would stretch back to the old one. mUserValue is
  // reset as well, but mUserInt keeps its 7.
  ASSERT_EQ(add(Vector2(5, 6), 2), i);
  for (const Vector2& point : p.mTrail) EXPECT_EQ(point, Vector2(5, 6));
  EXPECT_EQ(p.mUserValue, 0);
  EXPECT_EQ(p.mUserInt, 7);
  EXPECT_EQ(p.mEndSize, Vector2(2, 1));
  EXPECT_EQ(p.mFadeTime, 0.5f);
  EXPECT_EQ(p.mTotalLifetime, 2);
}

// The first step carries the motion of 1 on, damped to 0.9999, and the second uses up the lifetime
// of 0.1.
TEST_F(RibbonParticleSetTest, UpdatesAgeAndMoveButNeitherSpinNorTouchTheTrail) {
  const int i = add(Vector2(0, 0), 0.1f);
  Ribbon& p = set.mParticles[i];
  p.mPreviousPosition = Vector2(-1, 0);
  set.updateParticles(0.05f);
  EXPECT_EQ(p.mAngle, 0);
  EXPECT_FLOAT_EQ(p.mPosition.x, 0.9999f);
  EXPECT_EQ(p.mTrail[0], Vector2(0, 0));
  set.updateParticles(0.05f);
  EXPECT_FALSE(p.mAlive);
  EXPECT_EQ(set.mLiveCount, 0);
}

// Width 2 puts each pair one unit either side of y = 5, at 6 and 4. The first and last pairs are
// pushed half a unit outwards, so the strip runs from x = 10.5 to 0.5, and v runs from 0 at the
// newest point to 1 at the oldest.
TEST_F(RibbonParticleSetTest, ATimedRibbonIsOneStripAlongItsTrailFadedByItsLifetime) {
  const int i = add(Vector2(0, 0), 0.25f, Vector2(2, 1));
  Ribbon& p = set.mParticles[i];
  // Newest point first, the trail running back along -x.
  for (int j = 0; j < 10; ++j) p.mTrail[j] = Vector2(10.0f - j, 5);
  const std::vector<PositionTextureColorVert> verts = draw(Color(200, 100, 50, 250));
  ASSERT_EQ(verts.size(), 22u);
  const Color faded(100, 50, 25, 125);  // lifetime 0.25 over fade time 0.5
  for (const PositionTextureColorVert& v : verts) EXPECT_EQ(v.color, faded);
  // The strip's normals come from the fast inverse square root, good to about 0.2 per cent.
  const float tolerance = 2e-3f;
  for (int j = 0; j < 10; ++j) {
    SCOPED_TRACE(j);
    // Direction (1, 0): the pair stands across it, one unit (half the width) each side.
    const float capX = j == 0 ? 0.5f : (j == 9 ? -0.5f : 0.0f);
    // Vertex 0 is the repeated one, so the pair for point j sits at 1 + 2j and 2 + 2j.
    const PositionTextureColorVert& left = verts[1 + 2 * j];
    const PositionTextureColorVert& right = verts[2 + 2 * j];
    EXPECT_NEAR(left.x, 10.0f - j + capX, tolerance);
    EXPECT_NEAR(left.y, 6, tolerance);
    EXPECT_NEAR(right.x, 10.0f - j + capX, tolerance);
    EXPECT_NEAR(right.y, 4, tolerance);
    EXPECT_EQ(left.u, 1);
    EXPECT_EQ(right.u, 0);
    EXPECT_FLOAT_EQ(left.v, j / 9.0f);
  }
  // The repeated ends form triangles of no area, which lets strips follow one another in a batch
  // without a visible join.
  EXPECT_EQ(verts[0].x, verts[1].x);
  EXPECT_EQ(verts[0].y, verts[1].y);
  EXPECT_EQ(verts[21].x, verts[20].x);
  EXPECT_EQ(verts[21].v, verts[20].v);
}

// The draw offset of (1, 0) moves the centre from 7 to 8, and the width of 4 is kept.
TEST_F(RibbonParticleSetTest, ARibbonWithoutLifetimeIsOneQuadInTheTint) {
  const int i = add(Vector2(7, 8), -1, Vector2(4, 2));
  set.mParticles[i].mDrawOffset = Vector2(1, 0);
  const std::vector<PositionTextureColorVert> verts = draw(Color(10, 20, 30, 40));
  ASSERT_EQ(verts.size(), 6u);
  float minX = verts[0].x, maxX = verts[0].x;
  for (const PositionTextureColorVert& v : verts) {
    EXPECT_EQ(v.color, Color(10, 20, 30, 40));
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
  }
  EXPECT_NEAR((minX + maxX) / 2, 8, 1e-4f);
  EXPECT_NEAR(maxX - minX, 4, 1e-4f);
}

// With all points equal the trail has no direction, and normalising a zero length could give NaN.
// NaN compares unequal to everything, so the exact checks against 3 would catch it.
TEST_F(RibbonParticleSetTest, ATrailStillAtOnePointDrawsWithoutNaN) {
  add(Vector2(3, 3), 1.0f);
  const std::vector<PositionTextureColorVert> verts = draw(Color::White);
  ASSERT_EQ(verts.size(), 22u);
  for (const PositionTextureColorVert& v : verts) {
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, 3);
  }
}

}  // namespace
