// The floater on its own: the body it builds from its outline and definition, the lift that fluid
// contacts give it, the two-way fluid contact, its derived angle, impulses, which objects it
// meets and what it draws in which round. Memory class 512, so the point masses are accepted.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "FloaterFixture.h"
#include "Graphics/SpriteBatch.h"
#include "IO/PlatformManager.h"
#include "InteractiveObjectFixture.h"
#include "ObjectStepFixture.h"

using Orvane::PropertyList;
using Orvane::Vector2;
using Zelvo::Floater;
using ZelvoTest::box;
using ZelvoTest::props;

namespace {

const float kPi = 3.14159265f;

class FloaterTest : public ZelvoTest::FluidObjectTest {
protected:
  void SetUp() override {
    FluidObjectTest::SetUp();
    if (HasFatalFailure()) return;
    mSavedMemoryClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
  }
  void TearDown() override {
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mSavedMemoryClass;
    FluidObjectTest::TearDown();
  }

  Floater& make(const std::vector<Vector2>& outline, const PropertyList& list = PropertyList(),
                Vector2 at = Vector2(0, 0), Vector2 scale = Vector2(1, 1)) {
    return adopt(ZelvoTest::buildFloater(outline, list, at, scale));
  }

  // A body that neither falls nor is pulled: only what a test adds moves it.
  Floater& still(const std::vector<Vector2>& outline = box(-1, -1, 1, 1)) {
    return make(outline, props({{"GravityScale", "0"}}));
  }

  // One particle of mass 1 at p, moving by velocity per step, handed to the body's contact.
  Zelvo::ParticleDescription touch(Floater& f, Vector2 p, Vector2 velocity = Vector2(0, 0)) {
    const Zelvo::ParticleDescription d(ZC::FT_WATER,
                                       mFluids->addParticle(ZC::FT_WATER, 1.0f, p, p - velocity, 0));
    bool remove = true;
    f.particleHasCollided(mFluids.get(), d, 0, remove);
    EXPECT_FALSE(remove);
    return d;
  }

  Orvane::FluidParticle& fluid(const Zelvo::ParticleDescription& d) {
    return mFluids->getParticlesForFluid(d.fluid)->mParticles[size_t(d.index)];
  }

  static Orvane::Particle& point(Floater& f, size_t i) { return f.mPointMasses->mParticles[i]; }

  int mSavedMemoryClass = 0;
};

TEST_F(FloaterTest, BuildsOnePointMassAndOneEdgeSpringPerOutlinePoint) {
  Floater& f = make(box(-1, -1, 1, 1), props({{"InternalSpring0", "0 2 50 3"}, {"PointMass", "2.5"}}),
                    Vector2(4, 5), Vector2(2, 1));
  ASSERT_TRUE(f.hasBody());
  ASSERT_EQ(4, f.mPointMasses->mLiveCount);
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(f.mGlobalShapes[0][i].x, point(f, i).mPosition.x);
    EXPECT_FLOAT_EQ(f.mGlobalShapes[0][i].y, point(f, i).mPosition.y);
    EXPECT_FLOAT_EQ(2.5f, point(f, i).mMass);
  }
  // Internal springs first, then the edges in outline order, wrapping to 0.
  ASSERT_EQ(5u, f.mSprings.size());
  EXPECT_EQ(0, f.mSprings[0].pointA);
  EXPECT_EQ(2, f.mSprings[0].pointB);
  EXPECT_FLOAT_EQ(50, f.mSprings[0].stiffness);
  EXPECT_FLOAT_EQ(std::sqrt(16.0f + 4.0f), f.mSprings[0].restLength);
  EXPECT_EQ(3, f.mSprings[4].pointA);
  EXPECT_EQ(0, f.mSprings[4].pointB);
  EXPECT_FLOAT_EQ(1000, f.mSprings[4].stiffness);
  EXPECT_EQ(4u, f.mShapeMatchTargets.size());
  EXPECT_FLOAT_EQ(2, f.mGravityScale);
}

TEST_F(FloaterTest, RestLengthsScaleEachAxis) {
  Floater& f =
      make({Vector2(0, 0), Vector2(3, 4), Vector2(3, 0)}, PropertyList(), Vector2(0, 0), Vector2(2, 1));
  ASSERT_TRUE(f.hasBody());
  EXPECT_NEAR(7.2111f, f.mSprings[0].restLength, 1e-4f);
}

struct BadBodyCase {
  const char* name;
  std::vector<Vector2> outline;
  PropertyList properties;
  bool body;
  size_t springs;
};

TEST_F(FloaterTest, BadOutlinesStayPlainAndBadSpringsAreDropped) {
  const BadBodyCase cases[] = {
      {"no shapes", {}, props({{"InternalSpring0", "0 1 10 1"}}), false, 0},
      {"two points", {Vector2(0, 0), Vector2(1, 1)}, props({{"InternalSpring0", "0 1 10 1"}}), false, 0},
      {"two-field spring", box(-1, -1, 1, 1), props({{"InternalSpring0", "0 2"}}), true, 4},
      {"NaN stiffness", box(-1, -1, 1, 1), props({{"InternalSpring0", "0 2 nan 1"}}), true, 4},
      {"point past the outline", box(-1, -1, 1, 1), props({{"InternalSpring0", "0 4 10 1"}}), true, 4},
      {"negative point", box(-1, -1, 1, 1), props({{"InternalSpring0", "-1 2 10 1"}}), true, 4},
      // Reading stops at the first missing number.
      {"gap", box(-1, -1, 1, 1), props({{"InternalSpring0", "0 2 10 1"}, {"InternalSpring2", "1 3 10 1"}}),
       true, 5},
      {"NaN key kept out", box(-1, -1, 1, 1), props({{"EdgeSpringK", "nan"}}), true, 4},
  };
  for (const BadBodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Floater& f = make(c.outline, c.properties);
    EXPECT_EQ(c.body, f.hasBody());
    EXPECT_EQ(c.springs, f.mSprings.size());
    EXPECT_FLOAT_EQ(1000, f.mEdgeSpringK);
    for (const Floater::InternalSpring& s : f.mSprings) EXPECT_TRUE(std::isfinite(s.restLength));
    // A plain body still has its base shape and box.
    if (!c.body && !c.outline.empty()) {
      EXPECT_TRUE(f.mAABB.valid);
    }
  }
}

TEST_F(FloaterTest, ALowMemoryDeviceKeepsAPlainObjectThatStillSteps) {
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 128;
  Floater& f = make(box(-1, -1, 1, 1), props({{"InternalSpring0", "0 2 10 1"}}));
  EXPECT_FALSE(f.hasBody());
  EXPECT_TRUE(f.mSprings.empty());
  const Zelvo::ParticleDescription d = touch(f, Vector2(0, -0.9f));
  step(3);
  EXPECT_FLOAT_EQ(0, f.mBuoyancyContact);
  EXPECT_TRUE(fluid(d).mAlive);
  // The base step moves it as a plain object.
  EXPECT_LT(f.getWorldPosition().y, 0);
}

struct LiftCase {
  const char* name;
  std::vector<Vector2> contacts;
  float mass;
  float rise;  // per dt² for every point
};

// Particles lying exactly on an edge only measure the contact: they move nothing.
TEST_F(FloaterTest, FluidUnderneathLiftsOnlyPastTheMinimum) {
  const LiftCase cases[] = {
      {"none", {}, 1, 0},
      {"one from below", {Vector2(0, -1)}, 1, 0},
      {"two from below", {Vector2(-0.5f, -1), Vector2(0.5f, -1)}, 1, 56},
      {"two from below, heavy points", {Vector2(-0.5f, -1), Vector2(0.5f, -1)}, 3, 56},
      {"four at the sides", {Vector2(-1, 0), Vector2(-1, 0.5f), Vector2(1, 0), Vector2(1, -0.5f)}, 1, 1.6f},
  };
  for (const LiftCase& c : cases) {
    SCOPED_TRACE(c.name);
    Floater& f =
        make(box(-1, -1, 1, 1), props({{"GravityScale", "0"}, {"PointMass", std::to_string(c.mass)}}));
    for (const Vector2& p : c.contacts) touch(f, p);
    std::vector<Vector2> before;
    for (size_t i = 0; i < 4; ++i) before.push_back(point(f, i).mPosition);
    f.update(kDt);
    EXPECT_FLOAT_EQ(0, f.mBuoyancyContact);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(before[i].x, point(f, i).mPosition.x, 1e-6f);
      EXPECT_NEAR(c.rise, (point(f, i).mPosition.y - before[i].y) / (kDt * kDt), 0.01f);
    }
  }
}

TEST_F(FloaterTest, AtItsRestShapeEveryTargetIsOnItsPoint) {
  Floater& f = still(box(-3, -1, 3, 1));
  for (int i = 0; i < 5; ++i) f.update(kDt);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(f.mShapeMatchTargets[i].x, point(f, i).mPosition.x, 1e-5f);
    EXPECT_NEAR(f.mShapeMatchTargets[i].y, point(f, i).mPosition.y, 1e-5f);
    EXPECT_NEAR(f.mGlobalShapes[0][i].y, point(f, i).mPreviousPosition.y, 1e-5f);
  }
}

struct ContactCase {
  const char* name;
  Vector2 velocity;
  Vector2 particleMove;      // of the particle's position
  Vector2 particlePrevious;  // of the particle's previous position
  Vector2 edgePrevious;      // change of both edge ends' previous positions
};

// A particle of mass 1 pressed 0.3 into the bottom edge of unit point masses, a quarter of the
// way from its first end: the edge takes a third of the depth, shared by nearness.
TEST_F(FloaterTest, AFluidContactSeparatesByMassAndBouncesWhenApproaching) {
  const ContactCase cases[] = {
      {"at rest", Vector2(0, 0), Vector2(0, -0.2f), Vector2(0, 0), Vector2(0, 0)},
      {"leaving", Vector2(0, -0.1f), Vector2(0, -0.2f), Vector2(0, 0), Vector2(0, 0)},
      {"head-on", Vector2(0, 0.1f), Vector2(0, -0.2f), Vector2(0, 0.08f), Vector2(0, -0.08f)},
      {"glancing", Vector2(0.1f, 0.1f), Vector2(0, -0.2f), Vector2(0.1f / 3, 0.08f),
       Vector2(-0.1f / 3, -0.08f)},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.name);
    Floater& f = still();
    // Edge 3 runs from point 3 (1, -1) to point 0 (-1, -1); its normal points down.
    const Vector2 at(0.5f, -0.7f);
    const Zelvo::ParticleDescription d = touch(f, at, c.velocity);
    EXPECT_NEAR(at.x + c.particleMove.x, fluid(d).mPosition.x, 1e-6f);
    EXPECT_NEAR(at.y + c.particleMove.y, fluid(d).mPosition.y, 1e-6f);
    EXPECT_NEAR(at.x - c.velocity.x + c.particlePrevious.x, fluid(d).mPreviousPosition.x, 1e-6f);
    EXPECT_NEAR(at.y - c.velocity.y + c.particlePrevious.y, fluid(d).mPreviousPosition.y, 1e-6f);
    EXPECT_NEAR(-1 + 0.075f, point(f, 3).mPosition.y, 1e-6f);
    EXPECT_NEAR(-1 + 0.025f, point(f, 0).mPosition.y, 1e-6f);
    for (size_t i : {size_t(3), size_t(0)}) {
      EXPECT_NEAR(f.mGlobalShapes[0][i].x + c.edgePrevious.x, point(f, i).mPreviousPosition.x, 1e-6f);
      EXPECT_NEAR(-1 + c.edgePrevious.y, point(f, i).mPreviousPosition.y, 1e-6f);
    }
    // The other points are untouched.
    EXPECT_FLOAT_EQ(1, point(f, 1).mPosition.y);
    mFluids->removeParticle(d);
  }
}

TEST_F(FloaterTest, AFlaggedBodyIgnoresFluid) {
  Floater& f = still();
  f.mFlaggedForRemoval = true;
  const Zelvo::ParticleDescription d = touch(f, Vector2(0.5f, -0.7f));
  EXPECT_FLOAT_EQ(-0.7f, fluid(d).mPosition.y);
  EXPECT_FLOAT_EQ(0, f.mBuoyancyContact);
}

TEST_F(FloaterTest, TheAngleFollowsTheTurnAcrossTheHalfTurnSeam) {
  const float turns[] = {0.0f, 0.5f, -1.2f, 3.1f, -3.1f, kPi};
  for (float turn : turns) {
    SCOPED_TRACE(turn);
    Floater& f = still(box(-1, -1, 1, 1));
    const float c = std::cos(turn), s = std::sin(turn);
    for (size_t i = 0; i < 4; ++i) {
      const Vector2 rest = f.mShapes[0][i];
      point(f, i).mPosition = Vector2(rest.x * c - rest.y * s + 7, rest.x * s + rest.y * c - 2);
    }
    f._updateGlobalShape(false);
    EXPECT_NEAR(7, f.getWorldPosition().x, 1e-5f);
    EXPECT_NEAR(-2, f.getWorldPosition().y, 1e-5f);
    // Past the seam only the size of the turn is defined.
    const float angle = std::fabs(turn) > 3.0f ? std::fabs(f.getLocalAngle()) : f.getLocalAngle();
    EXPECT_NEAR(std::fabs(turn) > 3.0f ? std::fabs(turn) : turn, angle, 1e-4f);
    // The targets are the rest shape at the derived place and turn: on the points.
    EXPECT_NEAR(point(f, 1).mPosition.x, f.mShapeMatchTargets[1].x, 1e-4f);
    EXPECT_NEAR(point(f, 1).mPosition.y, f.mShapeMatchTargets[1].y, 1e-4f);
  }
}

TEST_F(FloaterTest, AnImpulseReplacesTheMotionOfEveryPoint) {
  const Vector2 impulses[] = {Vector2(0, 0), Vector2(0.05f, -0.02f)};
  for (const Vector2& v : impulses) {
    SCOPED_TRACE(v.x);
    Floater& f = still();
    for (size_t i = 0; i < 4; ++i) point(f, i).mPreviousPosition -= Vector2(0.3f, 0.1f);
    f.addImpulse(v);
    std::vector<Vector2> before;
    for (size_t i = 0; i < 4; ++i) before.push_back(point(f, i).mPosition);
    f.update(kDt);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(before[i].x + v.x, point(f, i).mPosition.x, 1e-4f);
      EXPECT_NEAR(before[i].y + v.y, point(f, i).mPosition.y, 1e-4f);
    }
  }
}

TEST_F(FloaterTest, OnlyCollectiblesAndSeedsAreNeverMet) {
  Floater& f = still();
  for (int type = Zelvo::IOT_AlgaeHider; type <= Zelvo::IOT_FireWall; ++type) {
    SCOPED_TRACE(type);
    Zelvo::InteractiveObject other(Vector2(0, 0), 0, Vector2(1, 1), false, false);
    other.mType = type;
    EXPECT_EQ(type != Zelvo::IOT_Collectible && type != Zelvo::IOT_StarSeed,
              f.shouldCollideWithInteractiveObject(&other));
  }
}

TEST_F(FloaterTest, FallsUnderItsOwnGravityAndKeepsItsShape) {
  Floater& f = make(box(-1, -1, 1, 1));
  step(30);
  f._updateGlobalShape(false);
  // Gravity scale 2: 20 units/s² on every point, mass or not; Verlet from rest covers
  // n(n + 1) / 2 steps' worth of a dt² after n steps, less the integrator's slight damping.
  EXPECT_NEAR(-20 * kDt * kDt * 30 * 31 / 2, f.getWorldPosition().y, 5e-3f);
  EXPECT_NEAR(2, f.mAABB.max.x - f.mAABB.min.x, 1e-3f);
  EXPECT_NEAR(0, f.getLocalAngle(), 1e-4f);
}

// Loaded from the shipped definition: the strip of its ten vertex indices, drawn in the
// background round once per layer it is asked for, never in the front round.
class FloaterDrawTest : public FloaterTest {
protected:
  void TearDown() override {
    Orvane::TextureManager::getManager()->clearTexture("/Zelvo/Textures/objects_atlas.png");
    FloaterTest::TearDown();
  }

  Floater& loaded(const std::string& file) {
    Floater& f = adopt(new Floater(Vector2(3, 4), 0, Vector2(0.8f, 0.8f)));
    recorder = Orvane::SharedPtr<Orvane::Callback>(new ZelvoTest::LoadRecorder());
    f.init(file, PropertyList(), recorder);
    return f;
  }

  static size_t verts(Orvane::SpriteBatch& batch) {
    size_t n = 0;
    for (auto& layer : batch.mLayers)
      for (Orvane::SpriteBatch::DrawAction* action : layer.second) n += action->verts.size();
    return n;
  }

  Orvane::SharedPtr<Orvane::Callback> recorder;
};

TEST_F(FloaterDrawTest, TheBackgroundRoundDrawsTheStripPerLayerAndTheFrontNothing) {
  Floater& f = loaded("/Zelvo/Objects/floater.hs");
  ASSERT_EQ(1, static_cast<ZelvoTest::LoadRecorder*>(recorder.get())->mResult);
  ASSERT_TRUE(f.hasBody());
  ASSERT_EQ(10u, f.mVertIndices.size());
  ASSERT_EQ(8u, f.mUVs.size());
  EXPECT_EQ(0, f.mDroppedEntries);
  step(10);
  Orvane::SpriteBatch batch;
  batch.start();
  for (int layer = 0; layer < 3; ++layer)
    f.draw(&batch, Zelvo::InteractiveObject::DrawLayer(layer), false, 0.2f);
  EXPECT_EQ(0u, verts(batch));
  for (int layer = 0; layer < 3; ++layer)
    f.drawBackground(&batch, Zelvo::InteractiveObject::DrawLayer(layer), false, 0.2f);
  ASSERT_EQ(30u, verts(batch));
  const auto& actions = batch.mLayers.begin()->second;
  ASSERT_FALSE(actions.empty());
  const std::vector<Orvane::PositionTextureColorVert>& v = actions.front()->verts;
  ASSERT_EQ(30u, v.size());
  const Orvane::Texture& atlas = *f.mSprites[0].sprite->getCurrentAnimation()->getFrames()[0].texture;
  for (size_t j = 0; j < 10; ++j) {
    SCOPED_TRACE(j);
    const unsigned p = f.mVertIndices[j];
    EXPECT_FLOAT_EQ(point(f, p).mPosition.x, v[j].x);
    EXPECT_FLOAT_EQ(point(f, p).mPosition.y, v[j].y);
    EXPECT_NEAR(atlas.mMinUV.x + (atlas.mMaxUV.x - atlas.mMinUV.x) * f.mUVs[p].x, v[j].u, 1e-6f);
    EXPECT_NEAR(atlas.mMinUV.y + (atlas.mMaxUV.y - atlas.mMinUV.y) * f.mUVs[p].y, v[j].v, 1e-6f);
    // The second strip repeats the first: the layer does not change what is drawn.
    EXPECT_FLOAT_EQ(v[j].x, v[j + 10].x);
  }
  batch.flush();
}

TEST_F(FloaterDrawTest, VertexIndicesPastTheUVsAreDropped) {
  mFiles->mFiles["/Test/floater.hs"] =
      "<?xml version=\"1.0\"?><InteractiveObject><Shapes><Shape><Point pos=\"-1 -1\"/><Point pos=\"-1 1\"/>"
      "<Point pos=\"1 1\"/><Point pos=\"1 -1\"/></Shape></Shapes>"
      "<UVs><UV pos=\"0 0\"/><UV pos=\"0 1\"/><UV pos=\"1 1\"/></UVs>"
      "<VertIndices><Vert index=\"0\"/><Vert index=\"1\"/><Vert index=\"3\"/><Vert index=\"-2\"/>"
      "<Vert index=\"2\"/></VertIndices></InteractiveObject>";
  Floater& f = loaded("/Test/floater.hs");
  ASSERT_TRUE(f.hasBody());
  EXPECT_EQ((std::vector<unsigned>{0, 1, 2}), f.mVertIndices);
  EXPECT_EQ(2, f.mDroppedEntries);
  EXPECT_EQ(3u, f.mDrawPositions.size());
}

}  // namespace
