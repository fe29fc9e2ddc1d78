// The temperature beam's shapes on plain inputs: the flare radius, the strip of one segment, and
// the matter bar with its ends, mitred joints, crossing notch and degenerate legs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "world/objects/BeamGeometry.h"

using Orvane::Vector2;
namespace Beam = Zelvo::BeamGeometry;

namespace {

// Each pair is a distance along the beam and a half width, both in units of the radius. The first
// three points are placed from the segment's start and the last three from its end, so the two
// middle points bound the straight part.
const Beam::ProfilePoint kProfile[Beam::kProfilePoints] = {{-1.0f, 0.1f}, {-0.707f, 0.707f}, {0.0f, 1.0f},
                                                           {0.0f, 1.0f},  {0.707f, 0.707f},  {1.0f, 0.1f}};
// This is 1.84, the offset of a bar's edges from its centre line in the cases below.
const float kMatterHalfWidth = 2.3f * 0.8f;

void expectPoint(const Vector2& actual, const Vector2& expected, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_NEAR(actual.x, expected.x, 1e-4);
  EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

void expectOutline(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected) {
  // A fatal failure leaves only this helper, which is enough to keep the loop from indexing past
  // the shorter outline. Points are compared by index, so the same shape listed from another
  // corner fails.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    expectPoint(actual[i], expected[i], "outline point");
  }
}

std::vector<Vector2> bar(const std::vector<Vector2>& points, size_t i, bool reflected,
                         float w = kMatterHalfWidth) {
  std::vector<Vector2> out;
  Beam::buildBar(points, i, w, reflected, out);
  return out;
}

// A rectangle bar of a vertical segment from y0 to y1 (upwards), LS RS RE LE.
std::vector<Vector2> upright(float y0, float y1, float w = kMatterHalfWidth) {
  return {Vector2(-w, y0), Vector2(w, y0), Vector2(w, y1), Vector2(-w, y1)};
}

TEST(BeamGeometry, TheFlareSwellsToTwiceTheRadiusAndVanishes) {
  // The cooldown runs down from 0.5. In the first half the radius grows from 0.8 to 1.6, and in
  // the second it shrinks towards nothing: 0.125 gives 1.6 * sin(45 degrees) = 1.13137. At zero,
  // below it, or above the full 0.5, the plain radius of 0.8 returns, so there is a jump between
  // 0.0001 and 0.
  const struct {
    float cooldown;
    float radius;
  } cases[] = {{0.5f, 0.8f}, {0.375f, 1.36569f}, {0.25f, 1.6f}, {0.125f, 1.13137f},
               {0.0f, 0.8f}, {-0.1f, 0.8f},      {0.9f, 0.8f},  {0.0001f, 0.0005f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cooldown);
    EXPECT_NEAR(Beam::drawnRadius(0.8f, c.cooldown, 0.5f), c.radius, 1e-3);
  }
}

TEST(BeamGeometry, StripRunsFromRoundedStartCapToRoundedEndCap) {
  const struct {
    const char* what;
    Beam::StripLook look;
    float across;
    float sFactor;
  } cases[] = {
      {"cold", {1.0f, 1.0f, 16.0f, 1.0f}, 1.0f, 1.0f},
      {"matter", {2.3f, 5.0f, 16.0f, 1.0f}, 2.3f, 5.0f},
      {"wider cells", {1.0f, 1.0f, 16.0f, 2.0f}, 1.0f, 2.0f},
  };
  // Profile distances times the radius of 0.8, counted from y = 0 for the start cap and y = 10 for
  // the end cap. The look's width factor is left out here because it stretches the strip only
  // sideways.
  const float along[Beam::kProfilePoints] = {-0.8f, -0.5656f, 0.0f, 10.0f, 10.5656f, 10.8f};
  const float halfWidth[Beam::kProfilePoints] = {0.08f, 0.5656f, 0.8f, 0.8f, 0.5656f, 0.08f};
  // The texture coordinate is the distance along the beam divided by -16, so 10.8 gives -0.675 and
  // the start cap, lying before zero, comes out positive. The second and fourth look values both
  // scale it.
  const float s[Beam::kProfilePoints] = {0.05f, 0.03535f, 0.0f, -0.625f, -0.66035f, -0.675f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Vector2 positions[Beam::kStripVertices], uvs[Beam::kStripVertices];
    Beam::fillStrip(Vector2(0, 0), Vector2(0, 10), 0.8f, c.look, kProfile, positions, uvs);
    // Vertices come in pairs, left at the even index and right at the odd one, with the second
    // texture coordinate 0 on the left and 1 on the right.
    for (int k = 0; k < Beam::kProfilePoints; ++k) {
      SCOPED_TRACE(k);
      // The left of an upward segment is -x.
      expectPoint(positions[2 * k], Vector2(-halfWidth[k] * c.across, along[k]), "left");
      expectPoint(positions[2 * k + 1], Vector2(halfWidth[k] * c.across, along[k]), "right");
      expectPoint(uvs[2 * k], Vector2(s[k] * c.sFactor, 0), "left uv");
      expectPoint(uvs[2 * k + 1], Vector2(s[k] * c.sFactor, 1), "right uv");
    }
  }
}

TEST(BeamGeometry, BarEndsMoveByTheirPlaceInTheBeam) {
  const std::vector<Vector2> one = {Vector2(0, 0), Vector2(0, 10)};
  // The legs lie on one line, so no mitre can form and only the shifts of the ends show. A free
  // start moves back by 3 and a free end moves on by 1.1, so the middle leg from 10 to 20 covers 7
  // to 21.1.
  const std::vector<Vector2> three = {Vector2(0, 0), Vector2(0, 10), Vector2(0, 20), Vector2(0, 30)};
  const struct {
    const char* what;
    const std::vector<Vector2>* points;
    size_t segment;
    bool reflected;
    std::vector<Vector2> outline;
  } cases[] = {
      {"straight up, 3 back and 1.1 on", &one, 0, false, upright(-3, 11.1f)},
      {"reflected first keeps its end", &three, 0, true, upright(-3, 10)},
      {"reflected middle moves both", &three, 1, true, upright(7, 21.1f)},
      {"reflected last keeps its start", &three, 2, true, upright(20, 31.1f)},
      {"one leg still marked reflected is a first leg", &one, 0, true, upright(-3, 10)},
      {"unreflected middle moves both", &three, 1, false, upright(7, 21.1f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectOutline(bar(*c.points, c.segment, c.reflected), c.outline);
  }
}

TEST(BeamGeometry, AReflectionSharesItsMitreCornersBetweenTheTwoBars) {
  const float w = kMatterHalfWidth;
  const std::vector<Vector2> beam = {Vector2(0, 0), Vector2(0, 10), Vector2(10, 10)};
  // The first leg's left edge x = -1.84 meets the second's left edge y = 11.84 at the outer
  // corner, and the right edges meet at (1.84, 8.16). The first bar ends on these two points and
  // the second starts on them, so the bars join without a gap or an overlap.
  const Vector2 outer(-w, 10 + w), inner(w, 10 - w);
  expectOutline(bar(beam, 0, true), {Vector2(-w, -3), Vector2(w, -3), inner, outer});
  expectOutline(bar(beam, 1, true), {outer, inner, Vector2(11.1f, 10 - w), Vector2(11.1f, 10 + w)});
  // Unreflected beams are never mitred: each bar is its own rectangle.
  expectOutline(bar(beam, 0, false), upright(-3, 11.1f));
}

TEST(BeamGeometry, NearlyParallelLegsKeepRectangleCorners) {
  // Offset edges of almost parallel legs meet very far away or nowhere, so the joint falls back to
  // square corners at the unshifted end, y = 10.
  const struct {
    const char* what;
    std::vector<Vector2> beam;
    std::vector<Vector2> first;
  } cases[] = {
      {"going on", {Vector2(0, 0), Vector2(0, 10), Vector2(0.00001f, 20)}, upright(-3, 10)},
      // A true mitre would lie millions of units out.
      {"turning back", {Vector2(0, 0), Vector2(0, 10), Vector2(0.00001f, 0)}, upright(-3, 10)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectOutline(bar(c.beam, 0, true), c.first);
  }
}

TEST(BeamGeometry, ALastLegAcrossTheFirstGetsFourNotchPointsInOrder) {
  const float w = kMatterHalfWidth;
  // Up, down to the right, then back left across the first leg at (0, 10).
  const std::vector<Vector2> beam = {Vector2(0, 0), Vector2(0, 20), Vector2(10, 10), Vector2(-10, 10)};
  // The outline is LS, RS, four notch points, RE, LE. The notch steps from the right edge to the
  // left edge, along it, and back, which leaves the square of side 3.68 shared with the first leg
  // out of this bar.
  const std::vector<Vector2> out = bar(beam, 2, true);
  // Must stop the test on a mismatch, because the checks below index up to 7.
  ASSERT_EQ(out.size(), 8u);
  // The last leg runs to -x: its left edge is y = 10 - w, its right edge y = 10 + w.
  expectPoint(out[2], Vector2(w, 10 + w), "right edge at the first leg's right offset");
  expectPoint(out[3], Vector2(w, 10 - w), "left edge at the first leg's right offset");
  expectPoint(out[4], Vector2(-w, 10 - w), "left edge at the first leg's left offset");
  expectPoint(out[5], Vector2(-w, 10 + w), "right edge at the first leg's left offset");
  expectPoint(out[6], Vector2(-11.1f, 10 + w), "RE");
  expectPoint(out[7], Vector2(-11.1f, 10 - w), "LE");
  // Its start is mitred against the leg before it, so the corners sit on the edges.
  EXPECT_NEAR(out[0].y, 10 - w, 1e-4);
  EXPECT_NEAR(out[1].y, 10 + w, 1e-4);

  // A last leg beside the first, or across its line beyond its end, is not notched.
  const std::vector<Vector2> beside = {Vector2(0, 0), Vector2(0, 10), Vector2(10, 10), Vector2(10, 0)};
  EXPECT_EQ(bar(beside, 2, true).size(), 4u);
  // The two lines meet at (0, 30), but the first leg ends at y = 10, so a crossing of the endless
  // lines alone must not cause a notch.
  const std::vector<Vector2> beyond = {Vector2(0, 0), Vector2(0, 10), Vector2(10, 30), Vector2(-10, 30)};
  EXPECT_EQ(bar(beyond, 2, true).size(), 4u);
}

TEST(BeamGeometry, DegenerateLegsGiveFiniteOutlines) {
  // A leg of zero length has no direction, and dividing by its length would spread NaN into its
  // own corners and into the mitres of its neighbours. That is why each leg of the beam is built,
  // not just the short one.
  const struct {
    const char* what;
    std::vector<Vector2> beam;
  } cases[] = {
      {"zero-length last leg", {Vector2(0, 0), Vector2(0, 10), Vector2(0, 10)}},
      {"zero-length first leg", {Vector2(0, 0), Vector2(0, 0), Vector2(10, 0)}},
      {"zero-length middle leg",
       {Vector2(0, 0), Vector2(0, 10), Vector2(0, 10), Vector2(10, 10), Vector2(-5, 5)}},
      {"all one point", {Vector2(3, 3), Vector2(3, 3), Vector2(3, 3), Vector2(3, 3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (size_t i = 0; i + 1 < c.beam.size(); ++i) {
      for (const Vector2& p : bar(c.beam, i, true)) {
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "segment " << i;
      }
    }
  }
  // A segment index past the beam builds nothing.
  EXPECT_TRUE(bar({Vector2(0, 0), Vector2(0, 1)}, 1, false).empty());
}

TEST(BeamGeometry, LinesCrossOnlyWhenNeitherIsAPointAndTheyAreNotParallel) {
  // The lines are treated as endless: the first case crosses at (5, 0), outside both pairs of
  // points. A pair only 5e-9 apart counts as a point even though its ends differ.
  const struct {
    const char* what;
    Vector2 p0, p1, q0, q1;
    bool crosses;
    Vector2 at;
  } cases[] = {
      {"beyond both segments", Vector2(0, 0), Vector2(1, 0), Vector2(5, 3), Vector2(5, 4), true,
       Vector2(5, 0)},
      {"parallel", Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(1, 1), false, Vector2()},
      {"a point", Vector2(0, 0), Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), false, Vector2()},
      {"under 1e-8", Vector2(0, 0), Vector2(0, 5e-9f), Vector2(-1, 1), Vector2(1, 1), false, Vector2()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts away from the expected crossing, so a call that answers true without writing the
    // point is caught. After a false answer the value is not looked at.
    Vector2 at(7, 7);
    ASSERT_EQ(Beam::lineCross(c.p0, c.p1, c.q0, c.q1, at), c.crosses);
    if (c.crosses) expectPoint(at, c.at, "crossing");
  }
}

}  // namespace
