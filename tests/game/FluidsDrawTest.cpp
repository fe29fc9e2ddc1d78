// The fluids' drawing, read back from the headless context and counted through the GL counting
// layer: the three memory-class paths, their render targets and refraction passes, the range
// upload against the whole-array upload, the trail index, the refraction strip, missing textures,
// and the frame after the GL objects were made again. The 64 x 64 view shows the fluid box from
// (0, 0) to (64, 64), one unit per pixel.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "FluidsFixture.h"
#include "settings/GameSettings.h"
#include "Graphics/GLCalls.h"
#include "IO/PlatformManager.h"
#include "Utilities/ScreenCoord.h"

using Orvane::Vector2;
using Zelvo::Fluids;
using ZelvoTest::Image;

namespace {

struct Rgb {
  int r, g, b;
};

class FluidsDrawTest : public ZelvoTest::FluidsTest {
protected:
  void SetUp() override {
    FluidsTest::SetUp();
    if (HasFatalFailure()) return;
    mSavedMemoryClass = platform()->mMemoryClass;
    mSavedScreenSize = Orvane::ScreenCoord::sScreenSize;
    mSavedFramerate = Zelvo::GameSettings::TargetFramerate;
    Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
    Zelvo::GameSettings::TargetFramerate = 0;
    Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
  }
  void TearDown() override {
    mFluids.reset();
    Orvane::GLCalls::endCounting();
    for (const char* name : {kDropTexture, kGlowTexture})
      Orvane::TextureManager::getManager()->clearTexture(name);
    platform()->mMemoryClass = mSavedMemoryClass;
    Orvane::ScreenCoord::sScreenSize = mSavedScreenSize;
    Zelvo::GameSettings::TargetFramerate = mSavedFramerate;
    FluidsTest::TearDown();
  }

  static Orvane::PlatformManager* platform() { return Orvane::PlatformManager::getInstancePtr(); }

  static Orvane::SharedPtr<Orvane::Texture> texture(const char* name) {
    return Orvane::TextureManager::getManager()->getTexture(name, Orvane::SharedPtr<Orvane::Callback>(),
                                                            Orvane::FileManager::PP_TryPlatformTags, false);
  }

  // Fluids for a device of memory class memory, with the pictures the game gives every fluid.
  Fluids& buildFor(int memory, int capacity = ZC::NUM_PARTICLES) {
    platform()->mMemoryClass = memory;
    Fluids& fluids = build(64.0f, 64.0f, capacity);
    for (Zelvo::Fluid& f : fluids.mFluids) f.description.texture1 = texture(kDropTexture);
    fluids.mFluids[ZC::FT_BURNINGOIL].description.texture3 = texture(kGlowTexture);
    return fluids;
  }

  // A clump of n drops of fluid around (x, y), grown to the size settled fluid has: enough
  // overlap for an opaque middle.
  void clump(int fluid, float x, float y, int n = 9) {
    for (int i = 0; i < n; ++i) {
      const Zelvo::ParticleDescription d =
          add(fluid, x + 0.3f * float(i % 3 - 1), y + 0.3f * float(i / 3 - 1));
      if (d.index >= 0) particle(d).mSize = Vector2(4, 4);
    }
  }

  // A drop grown to settled size, with its older trail points laid out behind it.
  struct Drop {
    int fluid;
    float x, y;
    float trailX, trailY;  // where its older trail points lie, relative to it
    float temperature;
  };
  void place(std::initializer_list<Drop> drops) {
    for (const Drop& d : drops) {
      const Zelvo::ParticleDescription added = add(d.fluid, d.x, d.y);
      ASSERT_GE(added.index, 0);
      Orvane::FluidParticle& p = particle(added);
      p.mSize = Vector2(4, 4);
      p.mTemperature = d.temperature;
      for (int t = 1; t < Orvane::FluidParticle::TRAIL_LENGTH; ++t)
        p.mTrail[t] = p.mPosition + Vector2(d.trailX, d.trailY) * (float(t) / 7.0f);
    }
  }

  // One frame of the fluids alone, over opaque black, through the camera over the box.
  Image frame() {
    if (Orvane::GLCalls::forwarding()) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    Orvane::SpriteBatch batch;
    Vector2 centre(32, 32), size(64, 64);
    batch.setCameraProjectionMatrix(centre, size);
    if (Orvane::GLCalls::forwarding()) {
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      glTranslatef(0, 0, -0.5f);
    }
    mFluids->draw(batch, centre, size);
    return readBack();
  }

  Orvane::GLCalls::Counts countedFrame() {
    Orvane::GLCalls::beginCounting();
    frame();
    const Orvane::GLCalls::Counts counts = Orvane::GLCalls::counts();
    Orvane::GLCalls::endCounting();
    return counts;
  }

  // The pixel over world point (x, y): y up in the world, rows down in the image.
  static const uint8_t* over(const Image& image, int x, int y) { return image.at(x, kHeight - 1 - y); }

  static ::testing::AssertionResult near(const uint8_t* p, const Rgb& c, int tolerance) {
    if (std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
        std::abs(p[2] - c.b) <= tolerance)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << int(p[0]) << "," << int(p[1]) << "," << int(p[2]) << ", expected "
                                         << c.r << "," << c.g << "," << c.b;
  }

  static constexpr const char* kDropTexture = "/Zelvo/Textures/water_color.webp";
  static constexpr const char* kGlowTexture = "/Zelvo/Textures/fluid_32x32_blur.webp";
  int mSavedMemoryClass = 0;
  int mSavedFramerate = 0;
  Vector2 mSavedScreenSize;
};

TEST_F(FluidsDrawTest, TheMemoryClassChoosesTargetsAndRefractionPasses) {
  struct Case {
    int memory;
    int mainSide;  // 0: no targets
    int refractions;
    int lastGrey;
  };
  const Case cases[] = {{64, 0, 0, 0}, {100, 0, 0, 0}, {128, 32, 1, 150}, {512, 64, 2, 60}};
  for (const Case& c : cases) {
    Fluids& fluids = buildFor(c.memory);
    clump(ZC::FT_WATER, 32, 32);
    ASSERT_EQ(bool(fluids.mMainTarget), c.mainSide > 0) << c.memory;
    ASSERT_EQ(bool(fluids.mSmallTarget), c.mainSide > 0) << c.memory;
    if (c.mainSide > 0) {
      EXPECT_EQ(fluids.mMainTarget->mSize, Vector2(float(c.mainSide), float(c.mainSide))) << c.memory;
      EXPECT_EQ(fluids.mSmallTarget->mSize, Vector2(float(c.mainSide / 2), float(c.mainSide / 2)))
          << c.memory;
      EXPECT_EQ(fluids.mMainTarget->mSettings.colorspace, Orvane::TICS_R4G4B4A4);
    }
    const Orvane::GLCalls::Counts counts = countedFrame();
    EXPECT_FLOAT_EQ(fluids.mRefractionPhase, 0.1f * float(c.refractions)) << c.memory;
    if (c.mainSide == 0) {
      EXPECT_EQ(counts.framebufferBinds, 0u) << c.memory;
      // The water's outline and body.
      EXPECT_EQ(counts.drawCalls, 2u) << c.memory;
      continue;
    }
    EXPECT_GT(counts.framebufferBinds, 0u) << c.memory;
    ASSERT_FALSE(fluids.mRefractionVertices.empty());
    EXPECT_EQ(int(fluids.mRefractionVertices.back().color.r), c.lastGrey) << c.memory;
    // Outline and body, the refraction strips and the target's quad.
    EXPECT_EQ(counts.drawCalls, unsigned(2 + c.refractions + 1)) << c.memory;
  }
}

TEST_F(FluidsDrawTest, AFluidWithoutParticlesDrawsNothingAndKeepsItsCountZero) {
  struct Case {
    int memory;
    // Oil's passes (the direct path draws no oil outline); through the targets also the two
    // refraction strips and the target's quad, which a view without drops leaves out.
    unsigned draws;
  };
  for (const Case& c : {Case{64, 1}, Case{512, 5}}) {
    const int memory = c.memory;
    Fluids& fluids = buildFor(memory);
    EXPECT_EQ(countedFrame().drawCalls, 0u) << memory;
    clump(ZC::FT_OIL, 20, 20, 3);
    const Orvane::GLCalls::Counts counts = countedFrame();
    // 10 vertices per drop.
    EXPECT_EQ(counts.drawCalls, c.draws) << memory;
    for (int f = 0; f < Fluids::NUM_FLUIDS; ++f)
      EXPECT_EQ(fluids.mVertexCounts[f], f == ZC::FT_OIL ? 30 : 0) << memory << " fluid " << f;
  }
  buildFor(64);
  EXPECT_EQ(countedFrame().drawCalls, 0u);
}

TEST_F(FluidsDrawTest, EveryPathShowsTheFluidColoursWhereTheParticlesAre) {
  struct Spot {
    int fluid;
    int x, y;
    Rgb colour;  // the body colour, drawn over the outline
  };
  // The water near the top of the view must come out at the top of the frame.
  const Spot spots[] = {{ZC::FT_WATER, 12, 56, {86, 192, 225}},
                        {ZC::FT_TOXICWATER, 50, 50, {146, 38, 148}},
                        {ZC::FT_BLACKOOZE, 12, 12, {180, 21, 47}},
                        {ZC::FT_BURNINGOIL, 50, 12, {255, 66, 0}}};
  for (int memory : {64, 128, 512}) {
    buildFor(memory);
    for (const Spot& s : spots) clump(s.fluid, float(s.x), float(s.y));
    const Image image = frame();
    // Render targets hold four bits per channel.
    const int tolerance = memory >= 128 ? 18 : 4;
    for (const Spot& s : spots)
      EXPECT_TRUE(near(over(image, s.x, s.y), s.colour, tolerance))
          << "memory " << memory << " fluid " << s.fluid;
    // Nothing between them, and nothing where an unflipped target would put the water.
    EXPECT_TRUE(near(over(image, 32, 32), {0, 0, 0}, 0)) << "memory " << memory;
    EXPECT_TRUE(near(over(image, 12, 64 - 56), {0, 0, 0}, 0)) << "memory " << memory;
  }
}

// Paints the small target, which the draw has bound, in one colour: the refraction then adds
// something wherever it is drawn.
class PlainWaterBackground : public Orvane::Callback {
public:
  void invoke(void*) override {
    if (!Orvane::GLCalls::forwarding()) return;
    glClearColor(0.6f, 0.4f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
};

// The refraction and the target's quad are drawn only over the cells a drop can reach; the frame
// must be the one the whole view gives: drops astride the view's edges, a drop stretched along its
// trail, burning oil's wide glow and a hot drop's widened outline.
TEST_F(FluidsDrawTest, TheCellsTheDropsReachGiveTheFrameTheWholeViewGives) {
  const std::initializer_list<Drop> drops = {
      {ZC::FT_WATER, 1, 33, 0, 0, 0},      {ZC::FT_WATER, 31, 63.5f, 0, 0, 0},
      {ZC::FT_STEAM, 40, 45, 0, 0, 0},     {ZC::FT_WATER, 20, 20, -12, 9, 0},
      {ZC::FT_BURNINGOIL, 52, 9, 0, 0, 0}, {ZC::FT_OIL, 63, 2, 0, 0, 0},
      {ZC::FT_BLACKOOZE, 9, 50, 0, 0, 1},  {ZC::FT_TOXICWATER, 44, 26, 3, -4, 0}};
  for (int memory : {128, 512}) {
    Fluids& fluids = buildFor(memory);
    fluids.mDrawWaterBGCallback = Orvane::SharedPtr<Orvane::Callback>(new PlainWaterBackground());
    place(drops);
    if (HasFatalFailure()) return;
    fluids.mDrawWholeTarget = true;
    const Image whole = frame();
    const Orvane::GLCalls::Counts wholeCounts = countedFrame();
    fluids.mDrawWholeTarget = false;
    const Image covered = frame();
    const Orvane::GLCalls::Counts coveredCounts = countedFrame();
    EXPECT_TRUE(ZelvoTest::imagesMatch(covered, whole, ZelvoTest::ImageCompareOptions{1, 0},
                                       "covered-cells-" + std::to_string(memory)));
    EXPECT_GT(fluids.mCoveredCount, 0) << memory;
    EXPECT_LT(fluids.mCoveredCount, Fluids::REFRACTION_ROWS * Fluids::REFRACTION_COLUMNS) << memory;
    EXPECT_EQ(coveredCounts.drawCalls, wholeCounts.drawCalls) << memory;
  }
}

TEST_F(FluidsDrawTest, DropsOutsideTheViewLeaveBothTargetsUndrawnAndTheWobbleMovingOn) {
  struct Case {
    int memory;
    int refractions;
  };
  for (const Case& c : {Case{128, 1}, Case{512, 2}}) {
    Fluids& fluids = buildFor(c.memory);
    fluids.mDrawWaterBGCallback = Orvane::SharedPtr<Orvane::Callback>(new PlainWaterBackground());
    // Beyond each side of the view over the box, further than a burning drop's glow reaches.
    clump(ZC::FT_WATER, 100, 30, 3);
    clump(ZC::FT_BURNINGOIL, -40, 10, 3);
    clump(ZC::FT_OIL, 30, 120, 3);
    clump(ZC::FT_TOXICWATER, 30, -60, 3);
    fluids.mDrawWholeTarget = true;
    const Image whole = frame();
    fluids.mDrawWholeTarget = false;
    const float before = fluids.mRefractionPhase;
    const Orvane::GLCalls::Counts counts = countedFrame();
    EXPECT_EQ(fluids.mCoveredCount, 0) << c.memory;
    EXPECT_EQ(counts.framebufferBinds, 0u) << c.memory;
    EXPECT_EQ(counts.drawCalls, 0u) << c.memory;
    EXPECT_NEAR(fluids.mRefractionPhase - before, 0.1f * float(c.refractions), 1e-5f) << c.memory;
    EXPECT_TRUE(ZelvoTest::imagesMatch(frame(), whole, ZelvoTest::ImageCompareOptions{0, 0},
                                       "outside-view-" + std::to_string(c.memory)));
  }
}

TEST_F(FluidsDrawTest, TheDropsOwnTrianglesGiveTheFrameTheJoinedStripGives) {
  // Resting and stretched drops of every fluid, a hot and a cold ooze drop among them, some
  // overlapping so that the order of the triangles shows.
  const std::initializer_list<Drop> drops = {
      {ZC::FT_WATER, 10, 40, 0, 0, 0},      {ZC::FT_WATER, 12, 41, 5, 6, 0},
      {ZC::FT_STEAM, 40, 50, 0, 0, 0},      {ZC::FT_TOXICWATER, 30, 30, -6, 2, 0},
      {ZC::FT_OIL, 50, 20, 0, -7, 0},       {ZC::FT_OIL, 51, 22, 0, 0, 0},
      {ZC::FT_BURNINGOIL, 20, 12, 4, 4, 0}, {ZC::FT_BLACKOOZE, 8, 55, 0, 0, 1},
      {ZC::FT_BLACKOOZE, 12, 56, -3, 0, -1}};
  for (int memory : {64, 128, 512}) {
    Fluids& fluids = buildFor(memory);
    fluids.mDrawWaterBGCallback = Orvane::SharedPtr<Orvane::Callback>(new PlainWaterBackground());
    place(drops);
    if (HasFatalFailure()) return;
    fluids.mDrawJoinedStrip = true;
    const Image strip = frame();
    const Orvane::GLCalls::Counts stripCounts = countedFrame();
    fluids.mDrawJoinedStrip = false;
    const Image triangles = frame();
    const Orvane::GLCalls::Counts triangleCounts = countedFrame();
    EXPECT_TRUE(ZelvoTest::imagesMatch(triangles, strip, ZelvoTest::ImageCompareOptions{0, 0},
                                       "drop-triangles-" + std::to_string(memory)));
    EXPECT_EQ(triangleCounts.drawCalls, stripCounts.drawCalls) << memory;
    EXPECT_GT(triangleCounts.drawCalls, 0u) << memory;
  }
}

TEST_F(FluidsDrawTest, TheRangeUploadDrawsTheWholeArrayUploadsFrameForAFractionOfTheBytes) {
  buildFor(512);
  // 400 drops of each fluid: 6 x 400 on the richest path.
  for (int f = 0; f < Fluids::NUM_FLUIDS; ++f)
    for (int i = 0; i < ZC::NUM_PARTICLES; ++i)
      add(f, 4.0f + float((i % 20) * 3 + f % 2), 4.0f + float((i / 20) * 3 + f / 2));
  const Image ranges = frame();
  const Orvane::GLCalls::Counts rangeCounts = countedFrame();
  mFluids->mUploadWholeArray = true;
  const Image whole = frame();
  const Orvane::GLCalls::Counts wholeCounts = countedFrame();
  EXPECT_TRUE(ZelvoTest::imagesMatch(ranges, whole, ZelvoTest::ImageCompareOptions{0, 0}, "range-upload"));
  EXPECT_LE(rangeCounts.bytesUploaded, 1048576u);
  EXPECT_GE(wholeCounts.bytesUploaded, 5u * rangeCounts.bytesUploaded);
  EXPECT_EQ(rangeCounts.drawCalls, wholeCounts.drawCalls);
}

TEST_F(FluidsDrawTest, TheTrailIndexFollowsFrameRateAndMemoryClass) {
  struct Case {
    int framerate;
    int memory;
    int density;
    int temperature;
  };
  const Case cases[] = {{30, 64, 7, 7}, {30, 512, 7, 7}, {0, 64, 7, 7}, {0, 100, 3, 7},
                        {0, 128, 3, 7}, {0, 129, 3, 3},  {0, 512, 3, 3}};
  for (const Case& c : cases) {
    Zelvo::GameSettings::TargetFramerate = c.framerate;
    platform()->mMemoryClass = c.memory;
    EXPECT_EQ(Fluids::_trailIndex(false), c.density) << c.framerate << " fps, memory " << c.memory;
    EXPECT_EQ(Fluids::_trailIndex(true), c.temperature) << c.framerate << " fps, memory " << c.memory;
  }
}

TEST_F(FluidsDrawTest, TheDropStretchesTowardTheChosenTrailPoint) {
  // A drop moving right 1 unit a frame: its tail reaches back toward trail point k.
  for (int memory : {64, 512}) {
    Fluids& fluids = buildFor(memory);
    const Zelvo::ParticleDescription d = add(ZC::FT_WATER, 40, 32);
    for (int k = 0; k < Orvane::FluidParticle::TRAIL_LENGTH; ++k)
      particle(d).mTrail[k] = Vector2(39.0f - k, 32);
    fluids._updateDrawBufferSubData(ZC::FT_WATER, false);
    ASSERT_EQ(fluids.mVertexCounts[ZC::FT_WATER], 10);
    const Orvane::PositionTextureColorVert* v = fluids.mVertices + ZC::FT_WATER * Fluids::VERTICES_PER_FLUID;
    const int k = Fluids::_trailIndex(false);
    // The strip's leading vertex lies on the tail circle around trail point k.
    EXPECT_NEAR(v[0].x, 39.0f - k, 0.5f) << memory;
    EXPECT_EQ(v[0].color, Orvane::Color(86, 192, 225, 255));
  }
}

TEST_F(FluidsDrawTest, TheRefractionStripCoversTheViewAndTheWobbleAdvances) {
  Fluids& fluids = buildFor(512);
  const float before = fluids.mRefractionPhase;
  const Orvane::PositionTextureColorVert* storage = nullptr;
  for (int build = 1; build <= 3; ++build) {
    fluids._buildRefractionGrid(Vector2(10, 20), Vector2(30, 48), 150);
    ASSERT_EQ(fluids.mRefractionVertices.size(), size_t(816));
    // Built once: the strip is rewritten in place.
    if (storage) {
      EXPECT_EQ(fluids.mRefractionVertices.data(), storage);
    }
    storage = fluids.mRefractionVertices.data();
    EXPECT_NEAR(fluids.mRefractionPhase - before, 0.1f * float(build), 1e-5f);
  }
  const auto& v = fluids.mRefractionVertices;
  // Top left to bottom right; the doubled ends join the rows.
  EXPECT_FLOAT_EQ(v.front().x, -5.0f);
  EXPECT_FLOAT_EQ(v.front().y, 44.0f);
  EXPECT_EQ(v[0].x, v[1].x);
  EXPECT_EQ(v[0].y, v[1].y);
  EXPECT_FLOAT_EQ(v.back().x, 25.0f);
  EXPECT_FLOAT_EQ(v.back().y, -4.0f);
  EXPECT_EQ(v[814].x, v[815].x);
  EXPECT_EQ(v[0].color, Orvane::Color(150, 150, 150, 0));
  // The texture spans the small target, wobbling by at most 0.005.
  const Vector2 maxUV = fluids.mSmallTarget->mMaxUV;
  EXPECT_NEAR(v.back().u, maxUV.x, 0.0051f);
  EXPECT_NEAR(v.front().v, maxUV.y, 0.0051f);
  EXPECT_NEAR(v.back().v, 0.0f, 0.0051f);
}

TEST_F(FluidsDrawTest, AMissingTextureDrawsWithTheErrorTexture) {
  Fluids& fluids = buildFor(64);
  fluids.mFluids[ZC::FT_WATER].description.texture1 = Orvane::SharedPtr<Orvane::Texture>();
  clump(ZC::FT_WATER, 32, 32, 3);
  const Orvane::SharedPtr<Orvane::Texture> error = Orvane::TextureManager::getManager()->getErrorTexture();
  ASSERT_TRUE(bool(error));
  EXPECT_EQ(countedFrame().drawCalls, 2u);
  // Water is the last fluid with drops on this path, so its texture is still bound.
  EXPECT_EQ(Orvane::GraphicsGL::getState().mTextures[0].mBoundTexture, error->mName);
}

TEST_F(FluidsDrawTest, DropsBeyondAFluidsRangeAreNotWritten) {
  Fluids& fluids = buildFor(64, ZC::NUM_PARTICLES + 10);
  for (int i = 0; i <= ZC::NUM_PARTICLES; ++i) add(ZC::FT_WATER, 1.0f + float(i % 60), 1.0f + float(i / 60));
  fluids._updateDrawBufferSubData(ZC::FT_WATER, false);
  EXPECT_EQ(fluids.mVertexCounts[ZC::FT_WATER], 0);
  // The next fluid's range is untouched.
  const Orvane::PositionTextureColorVert* next =
      fluids.mVertices + ZC::FT_BLACKOOZE * Fluids::VERTICES_PER_FLUID;
  EXPECT_EQ(next[0].x, 0.0f);
  EXPECT_EQ(next[0].color, Orvane::Color());
}

TEST_F(FluidsDrawTest, AfterTheContextIsRebuiltTheFluidsDrawAgain) {
  for (int memory : {64, 512}) {
    Fluids& fluids = buildFor(memory);
    clump(ZC::FT_WATER, 32, 32);
    fluids.recreateGraphicsContext();
    EXPECT_NE(fluids.mVertexBuffer, 0u);
    EXPECT_EQ(bool(fluids.mMainTarget), memory >= 128);
    const Image image = frame();
    EXPECT_TRUE(near(over(image, 32, 32), {86, 192, 225}, memory >= 128 ? 18 : 4)) << memory;
  }
}

}  // namespace
