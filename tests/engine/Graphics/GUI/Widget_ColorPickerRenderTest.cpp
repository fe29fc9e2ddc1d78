// The colour picker without textures, drawn for real in the headless context: the translucent box,
// the swatches and the white frame around the selected one, drawn at once outside the batch.
#include <gtest/gtest.h>

#include "Graphics/GLTestFixture.h"
#include "Graphics/GUI/Widget_ColorPicker.h"
#include "Graphics/SpriteBatch.h"
#include "ScopedRestore.h"
#include "Utilities/ScreenCoord.h"

namespace {

using Orvane::Color;
using Orvane::Vector2;
using ZelvoTest::pixelIs;

class Widget_ColorPickerRenderTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  void SetUp() override {
    GraphicsGLTestBase::SetUp();
    Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
  }
  ZelvoTest::ScopedRestore<Orvane::Vector2> mScreenBefore{Orvane::ScreenCoord::sScreenSize};
};

::testing::AssertionResult rgbIs(const ZelvoTest::Image& image, int x, int y, int r, int g, int b) {
  const uint8_t* p = image.at(x, y);
  if (std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << x << ", " << y << ") is " << int(p[0]) << " " << int(p[1]) << " " << int(p[2])
         << ", expected " << r << " " << g << " " << b;
}

TEST_F(Widget_ColorPickerRenderTest, TheSelectedSwatchHasAWhiteFrameOverATranslucentBox) {
  // 44 x 24 at the centre (10..54 by 20..44) with 2 of padding: four 20 x 10 swatches, red and
  // white above, red and black below. The first is selected: its frame covers 10..34 by 20..34.
  Orvane::Widget_ColorPicker picker(1, Vector2(32, 32), Vector2(44, 24));
  picker.mColumns = 2;
  picker.mRows = 2;
  picker.mEdgePadding = 2;
  picker._setupColorSwatches();
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Orvane::SpriteBatch batch;
  batch.setDefaultProjectionMatrix();
  batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  picker.draw(&batch);
  batch.flush();
  ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  const ZelvoTest::Image image = readBack();
  // White under 60 % black.
  EXPECT_TRUE(rgbIs(image, 53, 43, 102, 102, 102));
  EXPECT_TRUE(rgbIs(image, 11, 43, 102, 102, 102));
  EXPECT_TRUE(pixelIs(image, 22, 27, Color(255, 0, 0, 255)));
  EXPECT_TRUE(pixelIs(image, 22, 37, Color(255, 0, 0, 255)));
  EXPECT_TRUE(pixelIs(image, 42, 37, Color::Black));
  EXPECT_TRUE(pixelIs(image, 42, 27, Color::White));
  // The frame: two pixels each side, over the box and over the swatch below.
  for (const Vector2& p : {Vector2(10, 27), Vector2(11, 27), Vector2(22, 20), Vector2(22, 21),
                           Vector2(22, 32), Vector2(22, 33), Vector2(33, 30)})
    EXPECT_TRUE(rgbIs(image, int(p.x), int(p.y), 255, 255, 255)) << p.x << ", " << p.y;
  EXPECT_TRUE(rgbIs(image, 22, 34, 255, 0, 0));
  EXPECT_TRUE(rgbIs(image, 12, 27, 255, 0, 0));
  EXPECT_TRUE(rgbIs(image, 5, 5, 255, 255, 255));
}

}  // namespace
