// The temperature ray's drawing: the flare radius and strip it draws, the texture of each segment's
// kind read back from the headless context, the glow, the matter bars rebuilt at every draw (and
// lost when the ray goes off), the particle response of the emitter and the bars, and bars met by
// the world's fluids and touches.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/ProgrammaticTexture2D.h"
#include "Interactive/ObjectStepFixture.h"
#include "world/objects/TemperatureRay.h"
#include "WorldStepFixture.h"

using Orvane::Vector2;
using Zelvo::ParticleDescription;
using Zelvo::TemperatureRay;
using ZelvoTest::props;

namespace {

const float kMatterHalfWidth = 1.84f;

class TemperatureRayDrawTest : public ZelvoTest::WorldStepTest {
protected:
  // A new blank world for the next case of a table; the old one takes its objects with it.
  void fresh() {
    std::srand(7);
    steppedFixture("blank64");
  }

  // A ray of the given kind at p, its emitter a 2 x 2 box about it, as loading leaves it; the world
  // owns it. Its beam is set by the test or traced.
  TemperatureRay& ray(const char* kind, const Vector2& p, Vector2 scale = Vector2(1, 1)) {
    auto* r = new TemperatureRay(p, 0, scale, world().mFluids);
    r->mWorld = &world();
    world().mObjects.push_back(r);
    r->setProperties(props({{"TemperatureType", kind}, {"RayStartOffset", "0 0"}, {"RayAngle", "90"}}));
    r->addShape(ZelvoTest::box(-1, -1, 1, 1));
    r->_updateGlobalShape(true);
    r->_initFinished();
    r->mTextureCellScale = Vector2(1, 1);
    return *r;
  }

  static void beam(TemperatureRay& r, const std::vector<Vector2>& points,
                   const std::vector<TemperatureRay::TemperatureType>& kinds) {
    r.mBeamPoints = points;
    r.mBeamPointTypes = kinds;
  }

  // One draw call of the ray in a started batch, flushed; the GL draw calls it made.
  static unsigned drawOnce(TemperatureRay& r) {
    Orvane::SpriteBatch batch;
    Vector2 centre(0, 0), size(4, 4);
    batch.start();
    batch.setCameraProjectionMatrix(centre, size);
    Orvane::GLCalls::beginCounting();
    r.draw(&batch, TemperatureRay::DL_Front, false, 0.2f);
    batch.flush();
    const unsigned calls = Orvane::GLCalls::counts().drawCalls;
    Orvane::GLCalls::endCounting();
    return calls;
  }

  // The ray drawn on black in a 4 x 4 view about the origin, read back.
  ZelvoTest::Image render(TemperatureRay& r) {
    Orvane::GraphicsGL::resetState();
    Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawOnce(r);
    return readBack();
  }

  // The pixel under a point of that view (y up, the top row first).
  static const uint8_t* under(const ZelvoTest::Image& image, const Vector2& p) {
    const int x = int((p.x + 2) / 4 * float(kWidth));
    const int y = int((2 - p.y) / 4 * float(kHeight));
    return image.at(x, y);
  }

  static Orvane::SharedPtr<Orvane::Texture> solid(const char* name, Orvane::Color c) {
    return Orvane::createProgrammaticSolidColorTexture2D(name, 4, 4, c, Orvane::TICS_R8G8B8A8);
  }

  static std::vector<Vector2> worldBar(const TemperatureRay& r, size_t k) {
    return k < r.mGlobalShapes.size() ? r.mGlobalShapes[k] : std::vector<Vector2>();
  }
};

TEST_F(TemperatureRayDrawTest, TheDrawnRadiusFlaresAfterFiringAndAnOffRayDrawsNoBeam) {
  const struct {
    bool on;
    float cooldown;
    float radius;  // 0: no beam drawn
  } cases[] = {{false, 0.5f, 0.8f},       {false, 0.375f, 1.36569f}, {false, 0.25f, 1.6f},
               {false, 0.125f, 1.13137f}, {true, 0.0f, 0.8f},        {false, 0.0f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "on " << c.on << ", cooldown " << c.cooldown);
    fresh();
    TemperatureRay& r = ray("cold", Vector2(0, 0));
    r.mIsOn = c.on;
    r.mCooldown = c.cooldown;
    beam(r, {Vector2(0, 0), Vector2(0, 10)}, {TemperatureRay::TT_Cold, TemperatureRay::TT_Cold});
    r.mStripPositions[4] = Vector2(99, 99);
    const unsigned calls = drawOnce(r);
    if (c.radius == 0) {
      EXPECT_EQ(calls, 0u);
      EXPECT_EQ(r.mStripPositions[4], Vector2(99, 99));
      continue;
    }
    EXPECT_EQ(calls, 1u);
    // The left vertex where the start cap meets the body lies one drawn radius across.
    EXPECT_NEAR(r.mStripPositions[4].x, -c.radius, 1e-4);
    EXPECT_NEAR(r.mStripPositions[0].y, -c.radius, 1e-4);
  }
}

TEST_F(TemperatureRayDrawTest, AMatterStripIsWiderAndItsTextureStretched) {
  const struct {
    const char* kind;
    float halfWidth;
    float endS;
  } cases[] = {{"cold", 0.8f, -0.625f}, {"matter", kMatterHalfWidth, -3.125f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    fresh();
    TemperatureRay& r = ray(c.kind, Vector2(0, 0));
    beam(r, {Vector2(0, 0), Vector2(0, 10)}, {r.mTemperatureType, r.mTemperatureType});
    drawOnce(r);
    EXPECT_NEAR(r.mStripPositions[6].x, -c.halfWidth, 1e-4);
    EXPECT_NEAR(r.mStripPositions[7].x, c.halfWidth, 1e-4);
    EXPECT_NEAR(r.mStripUVs[6].x, c.endS, 1e-4);
    EXPECT_EQ(r.mStripUVs[7].y, 1.0f);
  }
}

TEST_F(TemperatureRayDrawTest, EachSegmentTakesTheTextureOfItsStartPointsKind) {
  TemperatureRay& r = ray("cold", Vector2(0, -1.8f));
  r.mBeamTextures[TemperatureRay::TT_Cold] = solid("test_freeze", Orvane::Color(255, 0, 0, 255));
  r.mBeamTextures[TemperatureRay::TT_Sludge] = solid("test_sludge", Orvane::Color(0, 255, 0, 255));
  // Past the crossing at the origin the beam is sludge.
  beam(r, {Vector2(0, -1.8f), Vector2(0, 0), Vector2(0, 1.8f)},
       {TemperatureRay::TT_Cold, TemperatureRay::TT_Sludge, TemperatureRay::TT_Sludge});
  const ZelvoTest::Image image = render(r);
  const uint8_t* below = under(image, Vector2(0, -1));
  const uint8_t* above = under(image, Vector2(0, 1));
  // Modulated by the strip colour, 217 of 255.
  EXPECT_NEAR(below[0], 217, 3);
  EXPECT_LT(below[1], 10);
  EXPECT_LT(above[0], 10);
  EXPECT_NEAR(above[1], 217, 3);
  EXPECT_LT(under(image, Vector2(1.5f, 0))[0] + under(image, Vector2(1.5f, 0))[1], 10) << "beside the beam";

  // A kind without a texture draws no strip; one point draws nothing.
  r.mBeamTextures[TemperatureRay::TT_Sludge] = Orvane::SharedPtr<Orvane::Texture>();
  EXPECT_EQ(drawOnce(r), 1u);
  beam(r, {Vector2(0, 0)}, {TemperatureRay::TT_Cold});
  EXPECT_EQ(drawOnce(r), 0u);
}

TEST_F(TemperatureRayDrawTest, TheGlowScalesWithTheRayButIsNotTurnedWithIt) {
  const struct {
    bool on;
    bool lit;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.on);
    fresh();
    TemperatureRay& r = ray("hot", Vector2(0, 0), Vector2(1, 1));
    r.setLocalAngle(1.5707964f);
    r.mHeatGlowTexture = solid("test_glow", Orvane::Color(0, 0, 255, 255));
    r.mHeatGlowSize = Vector2(3, 1);
    // Local (0.5, 0) lies at world (0, 0.5) once turned.
    r.mHeatGlowPosition = Vector2(0.5f, 0);
    r.mIsOn = c.on;
    const ZelvoTest::Image image = render(r);
    const uint8_t* centre = under(image, Vector2(0, 0.5f));
    const uint8_t* alongX = under(image, Vector2(1.2f, 0.5f));
    const uint8_t* alongY = under(image, Vector2(0, 1.5f));
    if (!c.lit) {
      EXPECT_LT(centre[2], 10);
      continue;
    }
    // 0.7 of 0.7 of full blue over black.
    EXPECT_NEAR(centre[2], 125, 4);
    EXPECT_NEAR(alongX[2], 125, 4);
    EXPECT_LT(alongY[2], 10);
  }
}

TEST_F(TemperatureRayDrawTest, AMatterBeamGetsOneBarPerSegmentAtEveryDraw) {
  TemperatureRay& r = ray("matter", Vector2(0, 0));
  EXPECT_EQ(r.mShapes.size(), 1u) << "no bar before the first draw";
  beam(r, {Vector2(0, 0), Vector2(0, 10)}, {TemperatureRay::TT_Matter, TemperatureRay::TT_Matter});
  for (int draw = 0; draw < 3; ++draw) {
    SCOPED_TRACE(draw);
    drawOnce(r);
    ASSERT_EQ(r.mShapes.size(), 2u);
    EXPECT_EQ(r.mOutlineIndex, 1);
    const std::vector<Vector2> bar = worldBar(r, 1);
    ASSERT_EQ(bar.size(), 4u);
    const Vector2 expected[] = {Vector2(-kMatterHalfWidth, -3), Vector2(kMatterHalfWidth, -3),
                                Vector2(kMatterHalfWidth, 11.1f), Vector2(-kMatterHalfWidth, 11.1f)};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(bar[i].x, expected[i].x, 1e-4);
      EXPECT_NEAR(bar[i].y, expected[i].y, 1e-4);
    }
  }
  // Reflected once: two bars, the outline index on the last.
  r.mReflected = true;
  beam(r, {Vector2(0, 0), Vector2(0, 10), Vector2(10, 10)},
       {TemperatureRay::TT_Matter, TemperatureRay::TT_Matter, TemperatureRay::TT_Matter});
  drawOnce(r);
  ASSERT_EQ(r.mShapes.size(), 3u);
  EXPECT_EQ(r.mOutlineIndex, 2);
  EXPECT_NEAR(worldBar(r, 1)[3].x, worldBar(r, 2)[0].x, 1e-4) << "the mitre corner is shared";
  EXPECT_NEAR(worldBar(r, 1)[3].y, worldBar(r, 2)[0].y, 1e-4);
}

TEST_F(TemperatureRayDrawTest, BarsGoWhenTheRayGoesOffAndNoneAreBuiltWhileItFades) {
  TemperatureRay& r = ray("matter", Vector2(0, 0));
  r.mReflected = true;
  beam(r, {Vector2(0, 0), Vector2(0, 10), Vector2(10, 10)},
       {TemperatureRay::TT_Matter, TemperatureRay::TT_Matter, TemperatureRay::TT_Matter});
  drawOnce(r);
  ASSERT_EQ(r.mShapes.size(), 3u);
  r._fired();
  EXPECT_GT(r.mCooldown, 0.0f);
  EXPECT_GT(drawOnce(r), 0u) << "the fading beam is still drawn";
  EXPECT_EQ(r.mShapes.size(), 1u);
  EXPECT_EQ(r.mGlobalShapes.size(), 1u);
  EXPECT_EQ(r.mExpandedShapes.size(), 1u);
  r.mCooldown = 0;
  EXPECT_EQ(drawOnce(r), 0u);
  EXPECT_EQ(r.mShapes.size(), 1u);
}

TEST_F(TemperatureRayDrawTest, ShapesBeyondTheEmitterAndRaysScaledToNothingGetNoStrayBars) {
  TemperatureRay& extra = ray("matter", Vector2(0, 0));
  extra.addShape(ZelvoTest::box(3, 3, 4, 4));
  extra.addShape(ZelvoTest::box(5, 5, 6, 6));
  beam(extra, {Vector2(0, 0), Vector2(0, 10)}, {TemperatureRay::TT_Matter, TemperatureRay::TT_Matter});
  drawOnce(extra);
  ASSERT_EQ(extra.mShapes.size(), 2u);
  EXPECT_NEAR(worldBar(extra, 1)[0].y, -3, 1e-4) << "shape 1 is the bar";

  TemperatureRay& flat = ray("matter", Vector2(5, 5), Vector2(0, 0));
  beam(flat, {Vector2(5, 5), Vector2(5, 15)}, {TemperatureRay::TT_Matter, TemperatureRay::TT_Matter});
  drawOnce(flat);
  EXPECT_EQ(flat.mShapes.size(), 1u);
  for (const auto& shape : flat.mGlobalShapes)
    for (const Vector2& p : shape) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(TemperatureRayDrawTest, TheEmitterAndTheBarsSendParticlesBackOut) {
  const struct {
    const char* what;
    Vector2 at;
    Vector2 velocity;
    Vector2 placed;
    Vector2 after;
  } cases[] = {
      {"into the emitter", Vector2(0.5f, 0.9f), Vector2(0, -0.2f), Vector2(0.5f, 1.01f), Vector2(0, 0.01f)},
      {"straight into the bar", Vector2(1.74f, 5), Vector2(-0.2f, 0), Vector2(1.85f, 5), Vector2(0.01f, 0)},
      {"sliding into the bar", Vector2(1.74f, 5), Vector2(-0.2f, 0.3f), Vector2(1.85f, 5),
       Vector2(0.01f, 0.3f)},
      {"leaving the bar", Vector2(1.74f, 5), Vector2(0.2f, 0), Vector2(1.85f, 5), Vector2(0.31f, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    const Vector2 origin = centre(32, 32);
    TemperatureRay& r = ray("matter", origin);
    beam(r, {origin, origin + Vector2(0, 10)}, {TemperatureRay::TT_Matter, TemperatureRay::TT_Matter});
    drawOnce(r);
    const ParticleDescription d = add(ZC::FT_WATER, origin + c.at, c.velocity);
    int shape = -1;
    ASSERT_TRUE(r.contains(origin + c.at, shape));
    bool removed = true;
    r.particleHasCollided(world().mFluids, d, shape, removed);
    EXPECT_FALSE(removed);
    const Orvane::FluidParticle& p = slot(d);
    EXPECT_NEAR(p.mPosition.x - origin.x, c.placed.x, 1e-4);
    EXPECT_NEAR(p.mPosition.y - origin.y, c.placed.y, 1e-4);
    EXPECT_NEAR(p.mPosition.x - p.mPreviousPosition.x, c.after.x, 1e-4);
    EXPECT_NEAR(p.mPosition.y - p.mPreviousPosition.y, c.after.y, 1e-4);
  }
}

TEST_F(TemperatureRayDrawTest, AMatterDefinitionWithoutAShapeFailsToLoad) {
  struct Loaded : Orvane::Callback {
    int result = 0;
    void invoke(void* data) override {
      result = static_cast<Zelvo::InteractiveObject::LoadedCallbackData*>(data)->result;
    }
  };
  const struct {
    const char* file;
    const char* kind;
    int result;
  } cases[] = {
      {"/Zelvo/Objects/matter_ray.hs", "matter", 1},
      // The track's definition has no shapes.
      {"/Zelvo/Objects/obj_tracks.hs", "matter", 5},
      {"/Zelvo/Objects/obj_tracks.hs", "cold", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file << " " << c.kind);
    auto* loaded = new Loaded();
    auto* r = new TemperatureRay(Vector2(0, 0), 0, Vector2(1, 1), world().mFluids);
    r->mWorld = &world();
    world().mObjects.push_back(r);
    r->init(c.file, props({{"TemperatureType", c.kind}}), Orvane::SharedPtr<Orvane::Callback>(loaded));
    EXPECT_EQ(loaded->result, c.result);
  }
}

// A matter beam across a walled basin, traced and drawn frame by frame as the game does.
class MatterBarWorldTest : public TemperatureRayDrawTest {
protected:
  // Rock walls at columns 16 and 48 from row 20 to 44; the ray at column 20, row 34, shoots right.
  TemperatureRay& basin() {
    paint(14, 20, 16, 44, ZC::MT_ROCK);
    paint(48, 20, 50, 44, ZC::MT_ROCK);
    TemperatureRay& r = ray("matter", centre(20, 34));
    r.setProperties(props({{"RayAngle", "0"}}));
    return r;
  }

  void frames(TemperatureRay& r, int n) {
    for (int i = 0; i < n; ++i) {
      world().preUpdate(rate());
      world().update(rate());
      world().postUpdate(rate());
      for (int layer = 0; layer < 3; ++layer) {
        Orvane::SpriteBatch batch;
        batch.start();
        r.draw(&batch, TemperatureRay::DrawLayer(layer), false, 0.2f);
        batch.flush();
      }
    }
  }
};

TEST_F(MatterBarWorldTest, WaterPouredOnABarStaysOnIt) {
  TemperatureRay& r = basin();
  frames(r, 1);
  ASSERT_GE(r.mBeamPoints.size(), 2u);
  ASSERT_GE(r.mShapes.size(), 2u);
  const float barTop = centre(20, 34).y + kMatterHalfWidth;
  std::vector<ParticleDescription> water;
  for (int x = 22; x < 44; x += 2)
    for (int y = 24; y < 30; y += 2) water.push_back(add(ZC::FT_WATER, centre(x, y)));
  // The bar lies between the rows poured and the floor of the basin's grid.
  ASSERT_GT(centre(22, 28).y, barTop);
  frames(r, 600);
  EXPECT_EQ(live(ZC::FT_WATER), int(water.size()));
  int below = 0;
  for (const ParticleDescription& d : water) below += slot(d).mPosition.y < barTop - 0.05f ? 1 : 0;
  EXPECT_EQ(below, 0);
}

TEST_F(MatterBarWorldTest, ATouchOnATouchRaysBarDoesNotToggleIt) {
  TemperatureRay& r = basin();
  r.setProperties(props({{"RayBeamType", "touch"}}));
  r._setActive(true);
  frames(r, 1);
  ASSERT_GE(r.mOutlineIndex, 1);
  r.handleTouchDown(centre(32, 34));
  EXPECT_TRUE(r.mIsOn) << "a touch on the bar";
  r.handleTouchDown(centre(20, 34));
  EXPECT_FALSE(r.mIsOn) << "a touch on the emitter";
  EXPECT_EQ(r.mOutlineIndex, -1);
}

}  // namespace
