// The ray emitters' particle response on an object holding an emitter box (shape 0, wound so its
// edge perpendiculars point out) and a matter bar (shape 1, wound the other way): placement 0.01
// outside, the twentieth of the approach speed turned back, the slide kept, the one-step slow-down.
#include <gtest/gtest.h>

#include <vector>

#include "fluids/Fluids.h"
#include "world/objects/BeamGeometry.h"
#include "world/objects/ObjectHelpers.h"
#include "ObjectStepFixture.h"
#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::ParticleDescription;

namespace {

// Checks where the ray response puts a particle and what motion it keeps after meeting a two-shape
// object. The fixture builds a fresh object with both shapes in global form, the tests add a water
// particle inside one of them and hand it to bounceOffShape, then compare position, previous
// position and the list of velocity scales. Speed is read as position minus previous position, so
// moving one without the other changes it. The last two tests pass a shape index or a particle
// that does not exist and expect nothing to change.
const float kHalfWidth = 1.84f;

class BeamResponseTest : public ZelvoTest::WorldStepTest {
protected:
  // An object at the world's centre: the emitter box spans x -6..-4, y -1..1, the bar runs
  // up the y axis from 0 to 10 (so its right edge is x = 1.84).
  Zelvo::InteractiveObject& object() {
    auto* o = new Zelvo::InteractiveObject(origin(), 0, Vector2(1, 1), false, true);
    o->mWorld = &world();
    world().mObjects.push_back(o);
    o->addShape(ZelvoTest::box(-6, -1, -4, 1));
    std::vector<Vector2> bar;
    Zelvo::BeamGeometry::buildBar({Vector2(0, 0), Vector2(0, 10)}, 0, kHalfWidth, false, bar);
    o->addShape(bar);
    // The shapes are given relative to the object while the tests ask with world positions, so the
    // global shapes are brought up to date before the object is handed out.
    o->_updateGlobalShape(true);
    return *o;
  }
  Vector2 origin() { return centre(32, 32); }
};

TEST_F(BeamResponseTest, ParticlesAreSetOutsideAndBounceOffWithATwentiethOfTheirApproach) {
  const struct {
    const char* what;
    int shape;
    Vector2 at;  // relative to the object
    Vector2 velocity;
    Vector2 placed;
    Vector2 after;
    bool slowed;
  } cases[] = {
      {"bar, straight in", 1, Vector2(1.74f, 5), Vector2(-0.2f, 0), Vector2(1.85f, 5), Vector2(0.01f, 0),
       true},
      {"bar, sliding in", 1, Vector2(1.74f, 5), Vector2(-0.2f, 0.3f), Vector2(1.85f, 5), Vector2(0.01f, 0.3f),
       true},
      {"bar, moving away", 1, Vector2(1.74f, 5), Vector2(0.2f, 0), Vector2(1.85f, 5), Vector2(0.31f, 0),
       false},
      {"bar, in through its far end", 1, Vector2(0.5f, 11.0f), Vector2(0, -0.4f), Vector2(0.5f, 11.11f),
       Vector2(0, 0.02f), true},
      {"emitter, straight in", 0, Vector2(-5, 0.9f), Vector2(0, -0.2f), Vector2(-5, 1.01f), Vector2(0, 0.01f),
       true},
      {"emitter, moving away", 0, Vector2(-5, 0.9f), Vector2(0, 0.2f), Vector2(-5, 1.01f), Vector2(0, 0.31f),
       false},
  };
  // A particle moving away keeps its previous position, so the push-out adds to its speed. In the
  // bar it goes from 1.74 to 1.85, and 0.2 + 0.11 gives 0.31. One moving in at 0.2 leaves at 0.2 /
  // 20 = 0.01 instead.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Zelvo::InteractiveObject& o = object();
    const ParticleDescription d = add(ZC::FT_WATER, origin() + c.at, c.velocity);
    int shape = -1;
    // contains also fills in the index of the shape that was hit, which is what bounceOffShape is
    // given below.
    ASSERT_TRUE(o.contains(origin() + c.at, shape));
    ASSERT_EQ(shape, c.shape);
    // The list keeps growing over the cases, so its size is taken before the bounce and compared
    // as a difference.
    const size_t scales = world().mFluids->mVelocityScales.size();
    Zelvo::ObjectHelpers::bounceOffShape(o, world().mFluids, d, shape, true);
    const Orvane::FluidParticle& p = slot(d);
    EXPECT_NEAR(p.mPosition.x - origin().x, c.placed.x, 1e-4);
    EXPECT_NEAR(p.mPosition.y - origin().y, c.placed.y, 1e-4);
    EXPECT_FALSE(o.contains(p.mPosition, shape));
    EXPECT_NEAR(p.mPosition.x - p.mPreviousPosition.x, c.after.x, 1e-4);
    EXPECT_NEAR(p.mPosition.y - p.mPreviousPosition.y, c.after.y, 1e-4);
    ASSERT_EQ(world().mFluids->mVelocityScales.size(), scales + (c.slowed ? 1 : 0));
    // Without a new entry, back() would be one from an earlier case.
    if (!c.slowed) continue;
    const Zelvo::Fluids::VelocityScale& v = world().mFluids->mVelocityScales.back();
    EXPECT_EQ(v.particle, d);
    EXPECT_EQ(v.factor, 0.5f);
    EXPECT_EQ(v.steps, 1);
  }
}

TEST_F(BeamResponseTest, AShapeThatIsGoneLeavesTheParticleAlone) {
  Zelvo::InteractiveObject& o = object();
  const Vector2 at = origin() + Vector2(1.74f, 5);
  const ParticleDescription d = add(ZC::FT_WATER, at, Vector2(-0.2f, 0));
  const size_t scales = world().mFluids->mVelocityScales.size();
  // The object has shapes 0 and 1, so 2 is the first index past the end. One particle serves for
  // the three values because none of them may move it.
  for (int shape : {-1, 2, 40}) {
    SCOPED_TRACE(shape);
    Zelvo::ObjectHelpers::bounceOffShape(o, world().mFluids, d, shape, true);
    EXPECT_EQ(slot(d).mPosition, at);
    // The previous position is checked as well, since a change there would alter the speed while
    // the particle seemed untouched.
    EXPECT_EQ(slot(d).mPreviousPosition, at - Vector2(-0.2f, 0));
  }
  EXPECT_EQ(world().mFluids->mVelocityScales.size(), scales);
}

TEST_F(BeamResponseTest, ADeadOrMissingParticleIsLeftAlone) {
  Zelvo::InteractiveObject& o = object();
  const size_t scales = world().mFluids->mVelocityScales.size();
  // A negative index, an index far past the particles, and a fluid type one past the last. The
  // shape passed below is a valid one, so the particle alone is what gets refused.
  const ParticleDescription missing[] = {ParticleDescription(ZC::FT_WATER, -1),
                                         ParticleDescription(ZC::FT_WATER, 100000),
                                         ParticleDescription(ZC::NUM_FLUID_TYPES, 0)};
  for (const ParticleDescription& d : missing)
    Zelvo::ObjectHelpers::bounceOffShape(o, world().mFluids, d, 1, true);
  EXPECT_EQ(world().mFluids->mVelocityScales.size(), scales);
}

}  // namespace
