// The seaweed strand: pinned at its base whatever acts on it, swaying only while its clock runs,
// sagging under gravity alone, its ribbon of 2n + 4 vertices, and its direct GL draw, which
// leaves the state cache as a later sprite expects it. Strands too short to sway, and devices
// that refuse their particles, neither move nor draw.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GLTestSupport.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "IO/PlatformManager.h"
#include "world/objects/SeaweedStrand.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

using Orvane::Vector2;
using Zelvo::SeaweedStrand;

namespace {

const float kDt = 1.0f / 60.0f;

class SeaweedStrandTest : public ZelvoTest::HeadlessGLTest {
protected:
  void SetUp() override {
    HeadlessGLTest::SetUp();
    if (HasFatalFailure()) return;
    Orvane::GraphicsGL::resetState();
    mSavedMemoryClass = Orvane::PlatformManager::getInstancePtr()->mMemoryClass;
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
    mSavedConvert = Orvane::ScreenCoord::sResConvert;
    Orvane::ScreenCoord::sResConvert = Vector2(1, 1);
  }
  void TearDown() override {
    Orvane::ScreenCoord::sResConvert = mSavedConvert;
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = mSavedMemoryClass;
    HeadlessGLTest::TearDown();
  }

  // A texture of one colour, its UVs the whole image.
  static Orvane::SharedPtr<Orvane::Texture> solid(const Orvane::Color& c) {
    auto* t = new Orvane::Texture("solid", Orvane::TT_PROGRAMMATIC);
    const std::vector<Orvane::Color> texels(16, c);
    glGenTextures(1, &t->mName);
    glBindTexture(GL_TEXTURE_2D, t->mName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    Orvane::GraphicsGL::getState().mTextures[0].mBoundTexture = t->mName;
    t->mMinUV = Vector2(0, 0);
    t->mMaxUV = Vector2(1, 1);
    return Orvane::SharedPtr<Orvane::Texture>(t);
  }

  static const Orvane::Particle& at(const SeaweedStrand& s, int i) {
    return s.mParticles.mParticles[size_t(i)];
  }

  int mSavedMemoryClass = 0;
  Vector2 mSavedConvert;
};

TEST_F(SeaweedStrandTest, TheBaseIsPinnedExactlyWhateverActs) {
  SeaweedStrand s;
  s.init(0.5f, 3, 6, Vector2(1, 2), 1, 0.4f, Vector2(0, 1));
  ASSERT_TRUE(s.isReady());
  s.mGravityXFactor = 0.7f;
  for (int i = 0; i < 20; ++i) {
    s.update(kDt);
    EXPECT_EQ(1, at(s, 0).mPosition.x);
    EXPECT_EQ(2, at(s, 0).mPosition.y);
    EXPECT_EQ(at(s, 0).mPosition.x, at(s, 0).mPreviousPosition.x);
    EXPECT_EQ(at(s, 0).mPosition.y, at(s, 0).mPreviousPosition.y);
  }
  s.setBottomPosition(Vector2(-4, 5));
  s.update(kDt);
  EXPECT_EQ(-4, at(s, 0).mPosition.x);
  EXPECT_EQ(5, at(s, 0).mPreviousPosition.y);
  // The rest follow the moved base.
  EXPECT_NEAR(-4, at(s, 1).mPosition.x, 1.0f);
}

TEST_F(SeaweedStrandTest, TheSwayPushesTheFirstTwoParticlesOnlyWhileTheClockRuns) {
  const float phases[] = {0.0f, 3.14159265f, 1.0f, 2.2f};
  for (float phase : phases) {
    SCOPED_TRACE(phase);
    SeaweedStrand s;
    s.init(0.5f, 2, 4, Vector2(0, 0), 1, phase, Vector2(0, 1));
    s.mGravity = 0;
    s._applySpringForces();
    const float sway = 300 * std::sin(3 * (phase + 0.5759587f)) * std::sin(phase);
    EXPECT_NEAR(sway, at(s, 1).mForce.x, 1e-3f);
    EXPECT_NEAR(sway, at(s, 2).mForce.x, 1e-3f);
    EXPECT_EQ(0, at(s, 3).mForce.x);
    EXPECT_EQ(0, at(s, 0).mForce.x);
    if (phase == 0.0f) {
      EXPECT_EQ(0, at(s, 1).mForce.x);
    }
  }
}

TEST_F(SeaweedStrandTest, WithoutSwayAStrandOnlySags) {
  SeaweedStrand hanging, level;
  hanging.init(0.5f, 2, 5, Vector2(0, 0), 1, 0, Vector2(0, -1));
  level.init(0.5f, 2, 5, Vector2(0, 0), 1, 0, Vector2(1, 0));
  hanging.mSwayAmplitude = level.mSwayAmplitude = 0;
  for (int i = 0; i < 30; ++i) {
    hanging.update(kDt);
    level.update(kDt);
  }
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    // Straight down stays straight down, no longer than the pull stretches it.
    EXPECT_EQ(0, at(hanging, i).mPosition.x);
    EXPECT_LT(at(hanging, i).mPosition.y, at(hanging, i - 1).mPosition.y);
    // Level droops below its base and never swings past where it started.
    EXPECT_LT(at(level, i).mPosition.y, 0);
    EXPECT_LE(at(level, i).mPosition.x, 0.4f * float(i) + 1e-4f);
  }
  EXPECT_LT(at(level, 5).mPosition.x, 2.0f);
}

TEST_F(SeaweedStrandTest, TheRibbonHasTwoVerticesPerParticleAndDoubledEnds) {
  SeaweedStrand s;
  s.init(0.6f, 2, 4, Vector2(3, 1), 1, 0, Vector2(0, 1));
  auto* texture = new Orvane::Texture("part", Orvane::TT_PROGRAMMATIC);
  texture->mMinUV = Vector2(0.25f, 0.5f);
  texture->mMaxUV = Vector2(0.75f, 2.0f);
  s.setTexture(Orvane::SharedPtr<Orvane::Texture>(texture));
  ASSERT_EQ(12, s.mVertexCount);
  Orvane::GLCalls::beginCounting(false);
  s.draw(nullptr);
  const Orvane::GLCalls::Counts counts = Orvane::GLCalls::counts();
  Orvane::GLCalls::endCounting();
  EXPECT_EQ(1u, counts.drawCalls);
  EXPECT_EQ(12u, counts.verticesDrawn);
  const Orvane::PositionTextureColorVert* v = s.mVertices;
  // L0 L0 R0 L1 R1 ... L4 R4 R4; the strand points up, so left is -x.
  EXPECT_EQ(v[0].x, v[1].x);
  EXPECT_EQ(v[10].x, v[11].x);
  for (int j = 0; j <= 4; ++j) {
    SCOPED_TRACE(j);
    const Orvane::PositionTextureColorVert& l = v[1 + 2 * j];
    const Orvane::PositionTextureColorVert& r = v[2 + 2 * j];
    EXPECT_NEAR(3 - 0.3f, l.x, 1e-5f);
    EXPECT_NEAR(3 + 0.3f, r.x, 1e-5f);
    EXPECT_NEAR(1 + 0.5f * float(j), l.y, 1e-5f);
    EXPECT_FLOAT_EQ(0.25f, l.u);
    EXPECT_FLOAT_EQ(0.75f, r.u);
    EXPECT_FLOAT_EQ(2.0f - float(j) / 4, l.v);
    EXPECT_FLOAT_EQ(l.v, r.v);
    EXPECT_EQ(Orvane::Color::White.r, l.color.r);
  }
  // One whole unit of V from base to tip.
  EXPECT_FLOAT_EQ(1.0f, v[1].v - v[9].v);
}

// A green strand drawn straight through GL, then a red sprite through the batch: the sprite comes
// out as it does alone, and the strand shows where it lies.
TEST_F(SeaweedStrandTest, DrawnHeadlessItLeavesALaterSpriteUnchanged) {
  const Orvane::SharedPtr<Orvane::Texture> red = solid(Orvane::Color(255, 0, 0, 255));
  SeaweedStrand s;
  s.init(0.6f, 3, 6, Vector2(-1, -1.5f), 1, 0, Vector2(0, 1));
  s.setTexture(solid(Orvane::Color(0, 255, 0, 255)));
  auto frame = [&](bool strand) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    Orvane::GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Orvane::SpriteBatch batch;
    batch.start();
    Vector2 centre(0, 0), size(4, 4);
    batch.setCameraProjectionMatrix(centre, size);
    if (strand) s.draw(&batch);
    batch.drawQuad(red, Vector2(1, 0), 0, Vector2(1, 1), Orvane::Color::White, Orvane::VCBM_MODULATE);
    batch.flush();
    return readBack();
  };
  const ZelvoTest::Image alone = frame(false);
  const ZelvoTest::Image both = frame(true);
  // The strand's column, x = -1 of a 4-unit view: pixel 16.
  const uint8_t* green = both.at(16, 32);
  EXPECT_GT(green[1], 200);
  EXPECT_LT(green[0], 50);
  const uint8_t* sprite = both.at(48, 32);
  EXPECT_GT(sprite[0], 200);
  EXPECT_LT(sprite[1], 50);
  for (int y = 24; y < 40; ++y)
    for (int x = 40; x < 56; ++x)
      for (int c = 0; c < 4; ++c) ASSERT_EQ(alone.at(x, y)[c], both.at(x, y)[c]) << x << "," << y;
}

struct RefusedCase {
  const char* name;
  int segments;
  int memoryClass;
};

TEST_F(SeaweedStrandTest, RefusedStrandsNeitherMoveNorDraw) {
  const RefusedCase cases[] = {{"one segment", 1, 512}, {"no segments", 0, 512}, {"low memory", 5, 128}};
  const int severity = Orvane::Logger::mMinimalSeverityToLog;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Orvane::PlatformManager::getInstancePtr()->mMemoryClass = c.memoryClass;
    SeaweedStrand s;
    testing::internal::CaptureStderr();
    s.init(0.5f, 2, c.segments, Vector2(0, 0), 1, 0, Vector2(0, 1));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.segments < 2, log.find("refused") != std::string::npos) << log;
    s.setTexture(solid(Orvane::Color::White));
    EXPECT_FALSE(s.isReady());
    s.update(kDt);
    EXPECT_EQ(0, s.mPhase);
    Orvane::GLCalls::beginCounting(false);
    s.draw(nullptr);
    const unsigned draws = Orvane::GLCalls::counts().drawCalls;
    Orvane::GLCalls::endCounting();
    EXPECT_EQ(0u, draws);
  }
  Orvane::Logger::mMinimalSeverityToLog = severity;
}

}  // namespace
