#include "ScreenManagement/Transition_Fade.h"

#include <gtest/gtest.h>

#include "Graphics/GLTestFixture.h"
#include "Graphics/GraphicsGL.h"
#include "TransitionTestSupport.h"

using namespace Orvane;

namespace {

class FadeTest : public TransitionTest::ViewSizeTest {};

TEST_F(FadeTest, CoversInTheColourMadeOpaque) {
  PropertyList list;
  list.setValueForKey("color", Property(Color(255, 0, 0, 128)));
  Transition_Fade fade;
  fade.setup(1.0f, list);
  EXPECT_EQ(fade.mFullColor, Color(255, 0, 0, 255));
  EXPECT_EQ(fade.mQuadSize, Vector2(320, 480));
  EXPECT_EQ(fade.mQuadPosition, Vector2(160, 240));
  fade.update(0.25f);  // half way through the cover
  EXPECT_EQ(fade.mCurrentColor, Color(127, 0, 0, 127));
  fade.update(0.25f);
  EXPECT_EQ(fade.mCurrentColor, Color(255, 0, 0, 255));
  fade.update(0.01f);
  fade.update(0.24f);  // half way through the uncover
  EXPECT_EQ(fade.mCurrentColor, Color(128, 0, 0, 128));
  while (fade.update(0.1f) != Transition::TP_Done) {
  }
  EXPECT_EQ(fade.mCurrentColor, Color(0, 0, 0, 0));
}

TEST_F(FadeTest, TheCaptionFadesWithTheQuad) {
  PropertyList list;
  list.setValueForKey("fontName", Property("none"));
  list.setValueForKey("fontColor", Property(Color(84, 129, 128, 255)));
  Transition_Fade fade;
  fade.setup(1.0f, list);
  fade.update(0.25f);
  EXPECT_EQ(fade.mFontDrawColor, Color(42, 64, 64, 127));
  fade.update(0.25f);
  EXPECT_EQ(fade.mFontDrawColor, Color(84, 129, 128, 255));
}

// Rendered in a 64 x 64 view: half way through the cover the quad lies over the frame at half
// strength (the colours run from transparent black, so they are premultiplied).
class FadeRenderTest : public ZelvoTest::GraphicsGLTestBase {};

TEST_F(FadeRenderTest, HalfWayTheColourShowsAtHalfAlpha) {
  const Vector2 saved = ScreenCoord::sScreenSize;
  ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  PropertyList list;
  list.setValueForKey("color", Property(Color(200, 100, 0, 255)));
  Transition_Fade fade;
  fade.setup(1.0f, list);
  fade.update(0.25f);
  fade.draw();
  const ZelvoTest::Image image = readBack();
  // 100 + 255 x (1 - 127/255), and so on.
  const Color expected(228, 178, 128, 255);
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 0, 0, expected, 3));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 32, 32, expected, 3));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 63, 63, expected, 3));
  ScreenCoord::sScreenSize = saved;
}

}  // namespace
