// The immediate quad and circle helpers, drawn in the headless context and read back.
#include <cmath>
#include <vector>

#include "GLTestFixture.h"
#include "Graphics/CircleHelper.h"
#include "Graphics/QuadHelper.h"

namespace {

using Orvane::Color;
using Orvane::GLCalls;
using Orvane::Vector2;
using ZelvoTest::pixelIs;

class ImmediateDrawingTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  void SetUp() override {
    GraphicsGLTestBase::SetUp();
    screenProjection();
    Orvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ZERO);
  }
};

TEST_F(ImmediateDrawingTest, ColouredQuadIsPlacedScaledAndRotatedInDegrees) {
  Orvane::QuadHelper::drawQuadColored(Vector2(16, 16), 0, Vector2(16, 8), Color::Red);
  // A 90 degree turn stands the same quad upright.
  Orvane::QuadHelper::drawQuadColored(Vector2(48, 40), 90, Vector2(16, 8), Color::Green);
  const ZelvoTest::Image image = readBack();
  EXPECT_TRUE(pixelIs(image, 9, 13, Color::Red));
  EXPECT_TRUE(pixelIs(image, 22, 18, Color::Red));
  EXPECT_TRUE(pixelIs(image, 16, 22, Color::Black));
  EXPECT_TRUE(pixelIs(image, 48, 33, Color::Green));
  EXPECT_TRUE(pixelIs(image, 46, 46, Color::Green));
  EXPECT_TRUE(pixelIs(image, 41, 40, Color::Black));
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ImmediateDrawingTest, TexturedQuadShowsTheUVRectWithTheMaximumVAtTheTop) {
  // Texels top row first: red, green / blue, white.
  const GLuint texture = makeTexture(2, 2, {Color::Red, Color::Green, Color::Blue, Color::White});
  const Orvane::Rect whole(0, 0, 1, 1);
  Orvane::QuadHelper::drawQuad(texture, Vector2(16, 16), 0, Vector2(32, 32), whole, Color::White);
  // The right-hand column only, tinted: white x grey.
  const Orvane::Rect rightColumn(0.5f, 0, 0.5f, 1);
  Orvane::QuadHelper::drawQuad(texture, Vector2(48, 48), 0, Vector2(32, 32), rightColumn, GL_CLAMP_TO_EDGE,
                               GL_CLAMP_TO_EDGE, Color(128, 128, 128, 255), false);
  const ZelvoTest::Image image = readBack();
  // With y down on screen, the strip's maximum V lies on the upper edge.
  EXPECT_TRUE(pixelIs(image, 4, 4, Color::Blue));
  EXPECT_TRUE(pixelIs(image, 28, 4, Color::White));
  EXPECT_TRUE(pixelIs(image, 4, 28, Color::Red));
  EXPECT_TRUE(pixelIs(image, 28, 28, Color::Green));
  EXPECT_TRUE(pixelIs(image, 36, 36, Color(128, 128, 128, 255)));
  EXPECT_TRUE(pixelIs(image, 36, 60, Color(0, 128, 0, 255)));
  glDeleteTextures(1, &texture);
}

TEST_F(ImmediateDrawingTest, SectorTriangleCountFollowsTheSweep) {
  const struct {
    float sweep;
    unsigned triangles;
  } cases[] = {{90, 9},   {0, 1},    {45, 5},  {11.25f, 2}, {350, 32},
               {360, 32}, {720, 32}, {-10, 0}, {1e30f, 32}, {std::nanf(""), 0}};
  for (const auto& c : cases) {
    GLCalls::beginCounting(false);
    Orvane::CircleHelper::drawFilledCircleSegment(Vector2(32, 32), 0, 10, c.sweep, true, Color::White);
    EXPECT_EQ(GLCalls::counts().verticesDrawn, c.triangles * 3) << c.sweep;
    EXPECT_EQ(GLCalls::counts().drawCalls, c.triangles ? 1u : 0u) << c.sweep;
    GLCalls::endCounting();
  }
}

TEST_F(ImmediateDrawingTest, SectorStartsAtTheTopTurnsTowardNegativeXAndFlipMirrors) {
  // flipY true keeps the unit fan's +y, which is down on this screen: the quarter lies lower left.
  Orvane::CircleHelper::drawFilledCircleSegment(Vector2(20, 20), 0, 16, 90, true, Color::Red);
  Orvane::CircleHelper::drawFilledCircleSegment(Vector2(44, 44), 0, 16, 90, false, Color::Blue);
  const ZelvoTest::Image image = readBack();
  EXPECT_TRUE(pixelIs(image, 14, 26, Color::Red));
  EXPECT_TRUE(pixelIs(image, 26, 26, Color::Black));
  EXPECT_TRUE(pixelIs(image, 14, 14, Color::Black));
  EXPECT_TRUE(pixelIs(image, 38, 38, Color::Blue));
  EXPECT_TRUE(pixelIs(image, 38, 50, Color::Black));
  // The arrays are switched off again afterwards.
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
  EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

}  // namespace
