// Labels, push buttons and progress bars drawn for real in the headless context and read back:
// tints, the fill's edge and the text's ink, checked at points worked out from the geometry. Also
// the draw calls a whole screen of widgets costs.
#include <gtest/gtest.h>

#include "Graphics/FontManager.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GLTestFixture.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "Graphics/SpriteBatch.h"
#include "ScopedRestore.h"
#include "Utilities/ScreenCoord.h"
#include "WidgetDrawTestSupport.h"
#include "WidgetScreen.h"

namespace {

using Orvane::Color;
using Orvane::SpriteBatch;
using Orvane::Vector2;
using ZelvoTest::pixelIs;
using namespace WidgetTest;

const Color kRed(255, 0, 0, 255);
const Color kBlue(0, 0, 255, 255);
const Color kDarkBlue(0, 0, 128, 255);

class WidgetRenderTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  void SetUp() override {
    GraphicsGLTestBase::SetUp();
    if (HasFatalFailure()) return;
    Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
    mWhite = solid(Color::White);
    mFonts.add("normal", mWhite);
  }

  static Orvane::SharedPtr<Orvane::Texture> solid(const Color& color) {
    return testTexture(makeTexture(1, 1, {color}));
  }
  // Clears, draws the widget alone and reads the frame back.
  ZelvoTest::Image render(Orvane::Widget& widget) {
    glClear(GL_COLOR_BUFFER_BIT);
    Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    SpriteBatch batch;
    batch.setDefaultProjectionMatrix();
    batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    widget.draw(&batch);
    batch.flush();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    return readBack();
  }

  ZelvoTest::ScopedRestore<Orvane::Vector2> mScreenBefore{Orvane::ScreenCoord::sScreenSize};
  Orvane::SharedPtr<Orvane::Texture> mWhite;
  MetricFonts mFonts;
};

TEST_F(WidgetRenderTest, LabelTextInkStaysInsideThePaddedBoxOverTheTintedBackground) {
  // 48 x 24 at the centre: 8..56 by 20..44. Paddings of 6 leave 36 x 12, so "aaaaaa" (60 x 20)
  // shrinks to 0.6 and fills the padded box 14..50 by 26..38.
  Orvane::Widget_Label label(1, Vector2(32, 32), Vector2(48, 24), mWhite, "aaaaaa", "normal", 0.125f, 0.125f,
                             0.25f, 0.25f, Orvane::Widget_Label::VA_CENTRE, Orvane::Widget_Label::HA_CENTRE);
  label.mBGColor = kBlue;
  label.mTextColor = kRed;
  ASSERT_FLOAT_EQ(label.mTextScale, 0.6f);
  const ZelvoTest::Image image = render(label);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool inPaddedBox = x >= 14 && x < 50 && y >= 26 && y < 38;
      const bool inLabel = x >= 8 && x < 56 && y >= 20 && y < 44;
      const Color expected = inPaddedBox ? kRed : (inLabel ? kBlue : Color::Black);
      ASSERT_TRUE(pixelIs(image, x, y, expected)) << "at " << x << ", " << y;
    }
  }
}

TEST_F(WidgetRenderTest, ButtonTintAndCaptionFollowItsState) {
  // 40 x 20 at the centre; the caption "a" (10 x 20) fits 20 x 15 at 0.75: 28.25..35.75 by 24.5..39.5.
  Orvane::Widget_PushButton button(1, Vector2(32, 32), Vector2(40, 20), mWhite, false, "a", "normal");
  button.mColor = Color(0, 255, 0, 255);
  button.mHilightColor = Color(255, 255, 0, 255);
  button.mDisabledColor = Color(127, 127, 127, 255);
  button.mTextColor = kBlue;
  button.mTextHilightColor = Color(255, 0, 255, 255);
  button.mDisabledTextColor = Color::Black;
  ASSERT_FLOAT_EQ(button.mFontScale, 0.75f);
  const struct {
    const char* name;
    bool highlighted, enabled;
    Color quad, caption;
  } states[] = {
      {"normal", false, true, Color(0, 255, 0, 255), kBlue},
      {"pressed", true, true, Color(255, 255, 0, 255), Color(255, 0, 255, 255)},
      {"disabled", false, false, Color(127, 127, 127, 255), Color::Black},
  };
  for (const auto& state : states) {
    SCOPED_TRACE(state.name);
    button.mHighlighted = state.highlighted;
    button.setEnabled(state.enabled);
    const ZelvoTest::Image image = render(button);
    EXPECT_TRUE(pixelIs(image, 32, 32, state.caption));
    EXPECT_TRUE(pixelIs(image, 29, 25, state.caption));
    EXPECT_TRUE(pixelIs(image, 27, 32, state.quad));
    EXPECT_TRUE(pixelIs(image, 13, 23, state.quad));
    EXPECT_TRUE(pixelIs(image, 50, 32, state.quad));
    EXPECT_TRUE(pixelIs(image, 11, 32, Color::Black));
    EXPECT_TRUE(pixelIs(image, 32, 20, Color::Black));
  }
}

TEST_F(WidgetRenderTest, BarFillEndsWhereTheValueSays) {
  // 60 x 20 at the centre: 2..62 by 22..42. Padding 0.1 leaves 48 x 16 (8..56 by 24..40); half of
  // it filled reaches x = 32.
  Orvane::Widget_ProgressBar bar(1, Vector2(32, 32), Vector2(60, 20));
  bar.setBGTexture(solid(kDarkBlue));
  bar.setFillTexture(solid(kRed));
  bar.setPadding(0.1f, 0.1f, 0.1f, 0.1f);
  bar.updateValue(0.5f);
  const ZelvoTest::Image image = render(bar);
  EXPECT_TRUE(pixelIs(image, 8, 32, kRed));
  EXPECT_TRUE(pixelIs(image, 31, 32, kRed));
  EXPECT_TRUE(pixelIs(image, 20, 24, kRed));
  EXPECT_TRUE(pixelIs(image, 20, 39, kRed));
  EXPECT_TRUE(pixelIs(image, 7, 32, kDarkBlue));
  EXPECT_TRUE(pixelIs(image, 32, 32, kDarkBlue));
  EXPECT_TRUE(pixelIs(image, 20, 23, kDarkBlue));
  EXPECT_TRUE(pixelIs(image, 20, 40, kDarkBlue));
  EXPECT_TRUE(pixelIs(image, 1, 32, Color::Black));
  EXPECT_TRUE(pixelIs(image, 32, 21, Color::Black));
}

// A screen of 50 widgets in the shipped "normal" font and one atlas costs a handful of draw calls:
// the batch groups them by layer and texture, not by widget.
class WidgetBatchingTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  void SetUp() override {
    GraphicsGLTestBase::SetUp();
    if (HasFatalFailure()) return;
    Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
    fonts->removeAllFonts();
    fonts->mBasePath = "/Zelvo/Fonts/";
    fonts->addFont("normal", "/Zelvo/Fonts/LasVegas-42.fnt");
  }
  void TearDown() override {
    Orvane::FontManager::getInstancePtr()->removeAllFonts();
    Orvane::FontManager::getInstancePtr()->mBasePath.clear();
    GraphicsGLTestBase::TearDown();
  }
  FontTest::FontFiles mFiles;
};

TEST_F(WidgetBatchingTest, AScreenOfFiftyWidgetsTakesAtMostFortyDrawCalls) {
  Orvane::WidgetManager manager(nullptr, Vector2(320, 480));
  ZelvoTest::WidgetScreen::build(manager, ZelvoTest::WidgetScreen::makeAtlas(), "normal");
  ASSERT_NE(Orvane::FontManager::getInstancePtr()->getFont("normal"), nullptr);
  SpriteBatch batch;
  ZelvoTest::WidgetScreen::frame(manager, batch);
  Orvane::GLCalls::beginCounting(true);
  ZelvoTest::WidgetScreen::frame(manager, batch);
  const Orvane::GLCalls::Counts counts = Orvane::GLCalls::counts();
  Orvane::GLCalls::endCounting();
  EXPECT_LE(counts.drawCalls, 40u);
  // Every widget drew: at least one quad each, plus the captions' and labels' glyphs.
  EXPECT_GT(counts.verticesDrawn, 6u * ZelvoTest::WidgetScreen::kWidgets);
  manager.clearAndDestroyAllWidgets();
}

}  // namespace
