// A fan's pull as the world delivers it: a water particle resting in front of a fan that stands
// still gets the vacuum's force, times its mass, from the collision pass, and the next Verlet steps
// carry it as that force says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fluids/Fluids.h"
#include "WorldObjectsFixture.h"

namespace {

class WorldFanPullTest : public ZelvoTest::WorldObjectsTest {};

struct PullCase {
  const char* name;
  float distance;  // in front of the fan's base segment
  float mass;
  float pull;  // the force on the particle at rest, toward the fan
};

// force x ((reach / r)^2 - 1), at most the cap, with the object file's 20, cap 50, reach 8.
float partPull(float force, float cap, float reach, float r) {
  const float ratio = reach / r;
  return std::max(0.0f, std::min(cap, force * (ratio * ratio - 1.0f)));
}

TEST_F(WorldFanPullTest, WaterInFrontOfAFanAtRestMovesAsTheVacuumForceSays) {
  const PullCase cases[] = {{"capped at half the reach", 4.0f, 1.0f, 50.0f},
                            {"a heavier drop: twice the force, the same motion", 4.0f, 2.0f, 100.0f},
                            {"uncapped, growing as it nears", 5.0f, 1.0f, 20.0f * (64.0f / 25.0f - 1.0f)},
                            {"near the cone's rim", 6.0f, 1.0f, 20.0f * (64.0f / 36.0f - 1.0f)}};
  const float dt = rate();
  const float damping = 1e-4f;
  for (const PullCase& c : cases) {
    SCOPED_TRACE(c.name);
    Zelvo::World& w = level(object("v", "32,32", fanProps()));
    Zelvo::InteractiveObject* fan = find("v");
    ASSERT_NE(fan, nullptr);
    ASSERT_TRUE(fan->mVacuumOn);
    ASSERT_NEAR(c.pull / c.mass,
                partPull(fan->mVacuumForce, fan->mVacuumMaxForce, fan->mVacuumMaxD, c.distance), 1e-4f);
    w.mLastFrameTime = dt;
    // The base segment runs through the fan's centre across its axis, so straight ahead the
    // distance to it is the distance to the centre.
    const Orvane::Vector2 start = fan->getWorldPosition() + Orvane::Vector2(c.distance, 0.0f);
    const int index = w.mFluids->addParticle(ZC::FT_WATER, c.mass, start, start, 0.0f);
    ASSERT_GE(index, 0);
    const Zelvo::ParticleDescription d(ZC::FT_WATER, index);
    // The collision pass runs after the fluids' move and pulls by where the move left the
    // particle, so the pull first moves it in the second step.
    w.update(dt);
    EXPECT_NEAR(-c.pull, slot(d).mForce.x, 1e-3f * c.pull) << "the force after the first step";
    EXPECT_NEAR(0.0f, slot(d).mForce.y, 1e-4f);
    float x = 0.0f, previous = 0.0f;
    const int steps = 8;
    for (int s = 0; s < steps; ++s) {
      w.update(dt);
      const float pull = partPull(fan->mVacuumForce, fan->mVacuumMaxForce, fan->mVacuumMaxD, c.distance + x);
      const float next = x + (x - previous) * (1.0f - damping) - pull * dt * dt;
      previous = x;
      x = next;
    }
    const float moved = slot(d).mPosition.x - start.x;
    EXPECT_NEAR(x, moved, 2e-3f * std::fabs(x)) << "toward the fan by the Verlet steps of its pull";
    // Eight steps of a pull of at least this much move a particle at rest by 28 of them.
    EXPECT_LT(moved, -28.0f * (c.pull / c.mass) * dt * dt);
  }
}

}  // namespace
