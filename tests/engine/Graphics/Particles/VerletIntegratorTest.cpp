/*
 * Checks one integration step, which works out the new position from the current and previous
 * ones, then updates the previous position and the velocity to match.
 */
#include "Graphics/Particles/VerletIntegrator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Orvane::Vector2;
using Orvane::VerletIntegrator;

// The motion of 1 is carried on as 0.9999, so the position goes from 1 to 1.9999.
TEST(VerletIntegratorTest, DampsTheCarriedMotionByOneTenThousandth) {
  const VerletIntegrator verlet;
  EXPECT_EQ(verlet.mDamping, 0.0001f);
  Vector2 p(1, 0), q(0, 0), v;
  verlet.integrateParticle(p, q, v, Vector2(), 1.0f);
  EXPECT_EQ(p, Vector2(1.9999f, 0));
  EXPECT_EQ(q, Vector2(1, 0));
  EXPECT_FLOAT_EQ(v.x, 0.9999f);
  EXPECT_EQ(v.y, 0.0f);
}

// The first step moves y by -10 * 0.01 = -0.1. The second adds the damped 0.09999 and another 0.1,
// ending near 4.70001.
TEST(VerletIntegratorTest, AccelerationMovesBySquaredTimeAndVelocityIsDisplacementOverTime) {
  const VerletIntegrator verlet;
  Vector2 p(3, 5), q(3, 5), v;
  verlet.integrateParticle(p, q, v, Vector2(0, -10), 0.1f);
  EXPECT_FLOAT_EQ(p.x, 3.0f);
  EXPECT_FLOAT_EQ(p.y, 4.9f);
  EXPECT_EQ(q, Vector2(3, 5));
  EXPECT_NEAR(v.y, -1.0f, 1e-5f);
  // The next step carries the first one's displacement on, plus the same acceleration again.
  verlet.integrateParticle(p, q, v, Vector2(0, -10), 0.1f);
  EXPECT_NEAR(p.y, 4.9f - 0.1f * 0.9999f - 0.1f, 1e-5f);
}

// NaN fails every ordered comparison, so it has to be turned away along with zero and negative
// times.
TEST(VerletIntegratorTest, AStepWithoutPositiveTimeChangesNothing) {
  const float steps[] = {0.0f, -0.016f, std::numeric_limits<float>::quiet_NaN()};
  const VerletIntegrator verlet;
  for (float dt : steps) {
    SCOPED_TRACE(dt);
    Vector2 p(2, 1), q(1, 1), v(7, 7);
    verlet.integrateParticle(p, q, v, Vector2(0, -10), dt);
    EXPECT_EQ(p, Vector2(2, 1));
    EXPECT_EQ(q, Vector2(1, 1));
    EXPECT_EQ(v, Vector2(7, 7));
  }
}

}  // namespace
