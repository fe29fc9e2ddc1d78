/*
 * Checks how FluidParticleSet turns its particles into one triangle strip, and what a reused slot
 * keeps. The first fixture sets up no GL context: a test adds particles, writes fields such as
 * trail, density or temperature straight into the slots, calls drawIntoVertBuffer and compares the
 * vertices with positions and colours worked out by hand. That method has two overloads, one
 * colouring by density and one by temperature, and both append at a count that the caller passes
 * in and reads back. The second fixture draws such a strip through GL and probes pixels of the
 * image read back.
 */
#include "Graphics/Particles/FluidParticleSet.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "../GLTestFixture.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"

namespace {

using Orvane::Color;
using Orvane::FluidParticle;
using Orvane::FluidParticleSet;
using Orvane::PositionTextureColorVert;
using Orvane::Vector2;

// A drop takes ten vertices: the outline at 1 to 8, with 0 and 9 repeating its ends. Vertex 1 is
// the tail tip, 2 and 3 are the middle pair and 4 to 8 the head; the tests below index by this
// layout.
const int kVerts = FluidParticleSet::VERTS_PER_PARTICLE;

// GoogleTest builds a new fixture object for each test, so a test starts with an empty set and its
// first add does not depend on earlier tests.
class FluidParticleSetTest : public ::testing::Test {
protected:
  // A live particle of the fluid type at pos, its size (2h, 2h), its whole trail at pos.
  int add(const Vector2& pos, float h = 2.0f, int fluidType = 1) {
    int index = -2;
    EXPECT_TRUE(set.addParticle(1, pos, Vector2(2 * h, 2 * h), index));
    // The type has to be written after the add, because addParticle leaves the slot's previous
    // type in place.
    set.mParticles[index].mFluidType = fluidType;
    return index;
  }
  // The density-coloured writer with one colour; returns the vertex count written.
  int writeAll(int stride = 1, bool everyNth = true, int trailIndex = 7, float r = 0, int fluidType = 1) {
    int count = 0;
    // Both density colours are red, so the density cannot change the colour and callers can look
    // at geometry and slot choice alone.
    set.drawIntoVertBuffer(verts.data(), count, Color::Red, Color::Red, 0, 1, stride, everyNth, trailIndex, r,
                           Color::White, fluidType);
    return count;
  }
  FluidParticleSet set{16};
  // Room for a drop in each of the 16 slots plus 8 spare vertices, 168 in all. The writer gets a
  // bare pointer without a size, so a larger set needs a larger buffer here.
  std::vector<PositionTextureColorVert> verts = std::vector<PositionTextureColorVert>(16 * kVerts + 8);
};

TEST_F(FluidParticleSetTest, AddStartsTheSimulationFieldsAfreshAndKeepsColourBlendAndType) {
  const int i = add(Vector2(3, 4), 1.0f, 5);
  FluidParticle& p = set.mParticles[i];
  // These values differ from what a new particle gets, so anything that survives the remove and
  // the second add shows up below.
  p.mColorBlend = 0.75f;
  p.mDensity = 9;
  p.mNearDensity = 9;
  p.mTemperature = 4;
  p.mCellIndex = 77;
  p.mTrail[6] = Vector2(100, 100);
  set.removeParticle(i);
  int again = -2;
  ASSERT_TRUE(
      set.addParticle(2, Vector2(5, 6), Vector2(4, 5), Vector2(3, 3), Vector2(1, 1), Vector2(0, -1), again));
  // The reference p names a slot, not a particle. The checks below describe the new particle only
  // if the second add reused slot i, hence the ASSERT.
  ASSERT_EQ(again, i);
  EXPECT_EQ(p.mPreviousPosition, Vector2(4, 5));
  EXPECT_EQ(p.mForce, Vector2(0, -1));
  EXPECT_EQ(p.mSize, Vector2(3, 3));
  // The first argument is the mass: 1 / 2 = 0.5.
  EXPECT_EQ(p.mInverseMass, 0.5f);
  EXPECT_EQ(p.mLifetime, -1);
  EXPECT_EQ(p.mUserFlag, 1);
  EXPECT_EQ(p.mDensity, 0);
  EXPECT_EQ(p.mNearDensity, 0);
  EXPECT_EQ(p.mTemperature, 0);
  EXPECT_EQ(p.mCellIndex, 0);
  for (const Vector2& point : p.mTrail) EXPECT_EQ(point, Vector2(5, 6));
  // These two are the exception: they still hold what the removed particle had, so code that
  // reuses slots must set them itself.
  EXPECT_EQ(p.mColorBlend, 0.75f);
  EXPECT_EQ(p.mFluidType, 5);
}

// The highest live index is 0 even when there is no slot 0, so stepping and drawing must not take
// that index as proof that a slot exists.
TEST_F(FluidParticleSetTest, ASetWithoutSlotsStepsAndDrawsNothing) {
  FluidParticleSet empty;
  EXPECT_EQ(empty.mHighestLiveIndex, 0);
  empty.updateParticles(1.0f / 60);
  int count = 0;
  empty.drawIntoVertBuffer(verts.data(), count, Color::Red, Color::Red, Color::Red, 1, true, 7, 0, 1);
  EXPECT_EQ(count, 0);
}

TEST_F(FluidParticleSetTest, EachDropAppendsTenTwentyByteVerticesAtTheCount) {
  // Four 4-byte floats (x, y, u, v) and a 4-byte colour make 20 bytes.
  static_assert(sizeof(PositionTextureColorVert) == 20, "the fluid's vertex stride");
  add(Vector2(10, 10));
  add(Vector2(20, 10));
  const PositionTextureColorVert sentinel = {-1, -1, -1, -1, Color(1, 2, 3, 4)};
  std::fill(verts.begin(), verts.end(), sentinel);
  // The count is both input and output: two drops written from 5 fill vertices 5 to 24 and leave
  // it at 25. The sentinels on both sides show that nothing else was touched.
  int count = 5;
  set.drawIntoVertBuffer(verts.data(), count, Color::Red, Color::Red, 0, 1, 1, true, 7, 0, Color::White, 1);
  EXPECT_EQ(count, 5 + 2 * kVerts);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(verts[k].color, sentinel.color);
  for (int k = 5; k < count; ++k) EXPECT_EQ(verts[k].color, Color::Red);
  EXPECT_EQ(verts[count].color, sentinel.color);
  // The second drop starts right after the first: its head is around (20, 10).
  EXPECT_NEAR(verts[5 + kVerts + 4].x, 20, 1e-5f);
}

TEST_F(FluidParticleSetTest, ADropWithoutTrailIsACircleOfHalfSizePlusWidening) {
  const Vector2 P(10, 20);
  add(P, 2.0f);
  // The radius is half the size plus r: 4 / 2 + 0.5 = 2.5.
  const int count = writeAll(1, true, 7, 0.5f);
  ASSERT_EQ(count, kVerts);
  // With no trail the drop's axis is atan2(0, 0) - pi/2: offsets (x, y) land at (y, -x).
  for (int j = 0; j < 8; ++j) {
    SCOPED_TRACE(j);
    const Vector2& o = FluidParticleSet::mTeardropOffsets[j];
    const PositionTextureColorVert& v = verts[j + 1];
    // For example, an offset of (0, 1) lands at (12.5, 20), to the right of the particle.
    EXPECT_NEAR(v.x, P.x + o.y * 2.5f, 1e-5f);
    EXPECT_NEAR(v.y, P.y - o.x * 2.5f, 1e-5f);
    // This also holds the offset table to unit length; a longer or shorter entry would miss 2.5.
    EXPECT_NEAR(Vector2(v.x, v.y).distance(P), 2.5f, 1e-5f);
    EXPECT_EQ(v.u, FluidParticleSet::mTeardropUVs[j].x);
    EXPECT_EQ(v.v, FluidParticleSet::mTeardropUVs[j].y);
  }
  // First and last doubled so that drops join into one strip.
  EXPECT_EQ(verts[0].x, verts[1].x);
  EXPECT_EQ(verts[0].y, verts[1].y);
  EXPECT_EQ(verts[9].x, verts[8].x);
  EXPECT_EQ(verts[9].v, verts[8].v);
}

struct StretchCase {
  float length;      // from the particle to the trail point the drop stretches toward
  float tailRadius;  // h (1 - 0.7 k) + r
  float midRadius;   // h (1 - k / 2) + r
};

// In these radii k is the trail length over 3h, at most 1. For L = 3, k = 0.5, so the tail radius
// is 2 (1 - 0.35) = 1.3 and the middle one 2 (1 - 0.25) = 1.5. From L = 6 on k stays 1, which is
// why lengths 6 and 12 share their radii.
TEST_F(FluidParticleSetTest, ADropStretchesTowardItsTrailAndNarrows) {
  // h = 2, r = 0: k = min(1, L / 6).
  const StretchCase cases[] = {{3.0f, 1.3f, 1.5f}, {6.0f, 0.6f, 1.0f}, {12.0f, 0.6f, 1.0f}};
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(c.length);
    // A new one-slot set for each case keeps earlier drops out of the vertices, so the indices
    // below start at the drop under test.
    FluidParticleSet one(1);
    int index = -2;
    // dir has length 1 (0.36 + 0.64), so dir * c.length lies exactly that far from P.
    const Vector2 P(10, 10), dir(0.6f, -0.8f);
    ASSERT_TRUE(one.addParticle(1, P, Vector2(4, 4), index));
    FluidParticle& p = one.mParticles[index];
    p.mFluidType = 1;
    // Trail index 7 uses point 7 for the tail and point 3, which is 7 / 2 in whole numbers, for
    // the middle.
    p.mTrail[3] = P + dir * (c.length / 2);
    p.mTrail[7] = P + dir * c.length;
    int count = 0;
    one.drawIntoVertBuffer(verts.data(), count, Color::Red, Color::Red, 0, 1, 1, true, 7, 0, Color::White, 1);
    ASSERT_EQ(count, kVerts);
    const Vector2 B = p.mTrail[7], A = p.mTrail[3];
    // The tail tip lies beyond B along the drop's direction.
    const Vector2 tail(verts[1].x, verts[1].y);
    // For L = 3, B is (11.8, 7.6) and the tip lies 1.3 further along dir, at (12.58, 6.56).
    EXPECT_NEAR(tail.x, (B + dir * c.tailRadius).x, 1e-4f);
    EXPECT_NEAR(tail.y, (B + dir * c.tailRadius).y, 1e-4f);
    EXPECT_NEAR(Vector2(verts[2].x, verts[2].y).distance(A), c.midRadius, 1e-4f);
    EXPECT_NEAR(Vector2(verts[3].x, verts[3].y).distance(A), c.midRadius, 1e-4f);
    // The head keeps the full radius h however far the drop stretches.
    for (int k = 4; k <= 8; ++k) EXPECT_NEAR(Vector2(verts[k].x, verts[k].y).distance(P), 2.0f, 1e-4f);
    // The head's side vertices stand across the axis.
    const Vector2 side = Vector2(verts[4].x, verts[4].y) - P;
    EXPECT_NEAR(side.dot(dir), 0.0f, 1e-4f);
  }
}

TEST_F(FluidParticleSetTest, TheTrailIndexIsClampedAndHalvedForTheMiddle) {
  const int i = add(Vector2(0, 0), 2.0f);
  FluidParticle& p = set.mParticles[i];
  // Point k lies k units from the particle, so its index is also the trail length, and a drop
  // built around the wrong point misses the expected distance.
  for (int k = 0; k < 8; ++k) p.mTrail[k] = Vector2(0, -float(k));
  struct Case {
    int trailIndex;
    int tail;    // the trail point B the tail is drawn around
    int middle;  // the trail point A of the middle pair
    float tailRadius;
    float midRadius;
  };
  // h = 2: k = min(1, |B| / 6).
  const float k4 = 4.0f / 6;
  // Index 12 is clamped to 7 and -3 to 0, where tail and middle both fall on the particle and the
  // drop is round. For index 4, k = 4 / 6 gives radii of about 1.07 and 1.33.
  const Case cases[] = {
      {7, 7, 3, 0.6f, 1.0f},
      {12, 7, 3, 0.6f, 1.0f},
      {4, 4, 2, 2 * (1 - 0.7f * k4), 2 * (1 - k4 / 2)},
      {-3, 0, 0, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trailIndex);
    ASSERT_EQ(writeAll(1, true, c.trailIndex), kVerts);
    EXPECT_NEAR(Vector2(verts[1].x, verts[1].y).distance(p.mTrail[c.tail]), c.tailRadius, 1e-4f);
    EXPECT_NEAR(Vector2(verts[2].x, verts[2].y).distance(p.mTrail[c.middle]), c.midRadius, 1e-4f);
    EXPECT_NEAR(Vector2(verts[3].x, verts[3].y).distance(p.mTrail[c.middle]), c.midRadius, 1e-4f);
  }
}

TEST_F(FluidParticleSetTest, StrideAndFluidTypeChooseTheSlotsDrawn) {
  // Slots stand 100 apart in x so that the slot number can be read back from a vertex: x = 300
  // means slot 3. Slot 4 gets another fluid type and must be missing from each result.
  for (int i = 0; i < 8; ++i) add(Vector2(100.0f * i, 0), 2.0f, i == 4 ? 2 : 1);
  struct Case {
    int stride;
    bool everyNth;
    std::vector<int> drawn;
  };
  // With everyNth true the slots divisible by the stride are drawn, with false the others. Stride
  // 3 with false leaves 1, 2, 4, 5, 7, less slot 4 for its type; stride 1 with false leaves
  // nothing, since 1 divides every index.
  const Case cases[] = {
      {3, true, {0, 3, 6}}, {3, false, {1, 2, 5, 7}}, {1, true, {0, 1, 2, 3, 5, 6, 7}},
      {1, false, {}},       {2, true, {0, 2, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stride * 10 + c.everyNth);
    const int count = writeAll(c.stride, c.everyNth);
    std::vector<int> drawn;
    // Vertex 4 of a round drop sits straight beside its particle.
    for (int k = 0; k < count / kVerts; ++k) drawn.push_back(int(std::lround(verts[k * kVerts + 4].x / 100)));
    EXPECT_EQ(drawn, c.drawn);
  }
}

TEST_F(FluidParticleSetTest, DensityBlendsTheFirstColoursThenColourBlendMovesTowardTheThird) {
  struct Case {
    float density;
    float blend;
    Color expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The density range is 1 to 3, so density 2 is halfway: (100, 50, 0). Densities outside the
  // range take the nearer end, and NaN takes the first colour. A blend of 0.5 then goes halfway to
  // white and drops the fraction: 177.5, 152.5 and 127.5 become 177, 152 and 127. Blends are
  // clamped to 0 and 1.
  const Case cases[] = {
      {2, 0, Color(100, 50, 0, 255)},  {0, 0, Color(0, 0, 0, 255)},          {5, 0, Color(200, 100, 0, 255)},
      {nan, 0, Color(0, 0, 0, 255)},   {2, 0.5f, Color(177, 152, 127, 255)}, {2, 3, Color::White},
      {2, -1, Color(100, 50, 0, 255)},
  };
  const int i = add(Vector2());
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.density << " " << c.blend);
    set.mParticles[i].mDensity = c.density;
    set.mParticles[i].mColorBlend = c.blend;
    int count = 0;
    set.drawIntoVertBuffer(verts.data(), count, Color(0, 0, 0, 255), Color(200, 100, 0, 255), 1, 3, 1, true,
                           7, 0, Color::White, 1);
    ASSERT_EQ(count, kVerts);
    EXPECT_EQ(verts[0].color, c.expected);
    EXPECT_EQ(verts[9].color, c.expected);
  }
}

TEST_F(FluidParticleSetTest, TemperatureChoosesTheColourAndWidensHotDrops) {
  struct Case {
    float temperature;
    float r;
    Color expected;
    float radius;  // h + the widening used
  };
  // Below zero, zero and above zero pick the first, second and third colour. A hot drop given r =
  // 0.6 is widened by 1 instead, while one given 0.4 keeps 0.4; the cases do not say where between
  // the two the rule changes.
  const Case cases[] = {
      {-1, 0.6f, Color::Blue, 2.6f},
      {0, 0.6f, Color::Green, 2.6f},
      {2, 0.6f, Color::Red, 3.0f},
      {2, 0.4f, Color::Red, 2.4f},
  };
  const int i = add(Vector2(5, 5), 2.0f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temperature);
    set.mParticles[i].mTemperature = c.temperature;
    int count = 0;
    set.drawIntoVertBuffer(verts.data(), count, Color::Blue, Color::Green, Color::Red, 1, true, 7, c.r, 1);
    ASSERT_EQ(count, kVerts);
    EXPECT_EQ(verts[5].color, c.expected);
    EXPECT_NEAR(Vector2(verts[5].x, verts[5].y).distance(Vector2(5, 5)), c.radius, 1e-5f);
  }
}

// The drop the fluid renderer draws: one strip, untextured, read back from the framebuffer.
class FluidDropDrawTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  // GL reads client arrays when drawArrays runs, so strip must stay alive and unmoved until then.
  // Texturing and blending are off so that a pixel shows the plain vertex colour, and both arrays
  // are disabled at the end so that they don't stay on for later drawing.
  void drawStrip(const std::vector<PositionTextureColorVert>& strip, int count) {
    screenProjection();
    Orvane::GraphicsGL::setTextureEnabled(false);
    Orvane::GraphicsGL::setBlending(false);
    Orvane::GLCalls::vertexPointer(2, GL_FLOAT, sizeof(PositionTextureColorVert), &strip[0].x);
    Orvane::GraphicsGL::enableVertexClientState();
    Orvane::GLCalls::colorPointer(4, GL_UNSIGNED_BYTE, sizeof(PositionTextureColorVert), &strip[0].color);
    Orvane::GraphicsGL::enableColorClientState();
    Orvane::GLCalls::drawArrays(GL_TRIANGLE_STRIP, 0, count);
    Orvane::GraphicsGL::disableVertexClientState();
    Orvane::GraphicsGL::disableColorClientState();
  }
};

TEST_F(FluidDropDrawTest, ATeardropCoversItsHeadAndTailAndNothingBeside) {
  FluidParticleSet set(2);
  int a = -2, b = -2;
  // A drop falling straight down the screen (y grows downwards), its trail 24 units (3h) above it.
  ASSERT_TRUE(set.addParticle(1, Vector2(20, 44), Vector2(16, 16), a));
  // The trail ends at (20, 20). With h = 8 and k = 1 the tail radius is 8 x 0.3 = 2.4, so the tip
  // reaches y = 17.6 and the probe at y = 15 stays black.
  for (int k = 0; k < 8; ++k) set.mParticles[a].mTrail[k] = Vector2(20, 44 - 24.0f * k / 7);
  // A round one beside it, joined to the first by degenerate triangles.
  ASSERT_TRUE(set.addParticle(1, Vector2(50, 12), Vector2(8, 8), b));
  std::vector<PositionTextureColorVert> strip(2 * kVerts);
  int count = 0;
  // No type was set on these particles, so the call asks for type 0; the count check below fails
  // if a fresh slot has another type.
  set.drawIntoVertBuffer(strip.data(), count, Color::Red, Color::Red, 0, 1, 1, true, 7, 0, Color::White, 0);
  ASSERT_EQ(count, 2 * kVerts);
  drawStrip(strip, count);
  const ZelvoTest::Image image = readBack();
  struct Probe {
    int x, y;
    Color expected;
  };
  // The last probe lies between the drops and would turn red if the triangles joining them had any
  // area.
  const Probe probes[] = {
      {20, 44, Color::Red},   {26, 44, Color::Red},   {20, 50, Color::Red},    // head, radius 8
      {30, 44, Color::Black}, {20, 54, Color::Black},                          // outside the head
      {20, 30, Color::Red},   {20, 24, Color::Red},                            // body toward the tail
      {20, 15, Color::Black}, {27, 24, Color::Black},                          // beyond and beside the tail
      {50, 12, Color::Red},   {53, 12, Color::Red},   {56, 12, Color::Black},  // the round drop, radius 4
      {35, 30, Color::Black},                                                  // nothing drawn between them
  };
  for (const Probe& p : probes)
    EXPECT_TRUE(ZelvoTest::pixelIs(image, p.x, p.y, p.expected)) << p.x << "," << p.y;
}

}  // namespace
