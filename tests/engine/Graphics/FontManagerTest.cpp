// The font manager over a real GL context: page textures through the texture manager, fonts by
// name, and the sprite batch drawing text with the fonts it hands out.
#include "Graphics/FontManager.h"

#include <gtest/gtest.h>

#include "FontTestSupport.h"
#include "GLTestFixture.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture2D.h"
#include "Graphics/Textures/TextureManager.h"
#include "ScopedRestore.h"
#include "Textures/TextureTestSupport.h"
#include "Utilities/ScreenCoord.h"

using Orvane::BitmapFont;
using Orvane::Color;
using Orvane::FontManager;
using Orvane::SpriteBatch;
using Orvane::Vector2;

namespace {

// A layout of one white 8 x 8 page: "A" on it, and a euro sign on a page the layout lacks.
const char* const kTwoGlyphLayout =
    "<font><info face=\"Two\"/><common lineHeight=\"20\" base=\"16\" scaleW=\"8\" scaleH=\"8\"/>"
    "<pages><page id=\"0\" file=\"%s\"/></pages><chars>"
    "<char id=\"65\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" xoffset=\"0\" yoffset=\"0\" xadvance=\"20\" "
    "page=\"0\"/>"
    "<char id=\"8364\" x=\"0\" y=\"0\" width=\"8\" height=\"8\" xoffset=\"0\" yoffset=\"0\" xadvance=\"20\" "
    "page=\"3\"/></chars></font>";

class FontManagerTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  void SetUp() override {
    GraphicsGLTestBase::SetUp();
    if (HasFatalFailure()) return;
    Orvane::ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
    manager()->removeAllFonts();
    manager()->mBasePath = "/Zelvo/Fonts/";
  }
  void TearDown() override {
    manager()->removeAllFonts();
    manager()->mBasePath.clear();
    GraphicsGLTestBase::TearDown();
  }
  static FontManager* manager() { return FontManager::getInstancePtr(); }

  // A layout in memory whose one page is the white picture, or nothing when page is missing.
  void twoGlyphFont(const std::string& name, const std::string& page, bool pagePresent) {
    char layout[1024];
    std::snprintf(layout, sizeof(layout), kTwoGlyphLayout, page.c_str());
    mFiles.mMemory.mFiles["/mem/" + name + ".fnt"] = layout;
    if (pagePresent) {
      TextureTest::RGBA white(8, 8);
      std::fill(white.bytes.begin(), white.bytes.end(), 255);
      mFiles.mMemory.mFiles["/Zelvo/Fonts/" + page] = TextureTest::encodePNG(white);
    }
    manager()->addFont(name, "/mem/" + name + ".fnt");
  }

  FontTest::FontFiles mFiles;
  ZelvoTest::ScopedRestore<Orvane::Vector2> mScreenBefore{Orvane::ScreenCoord::sScreenSize};
};

TEST_F(FontManagerTest, PagesArePathsUnderTheBasePath) {
  manager()->addFont("normal", "/Zelvo/Fonts/LasVegas-42.fnt");
  BitmapFont* font = manager()->getFont("normal");
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->mPageTextures.size(), font->mPageFiles.size());
  ASSERT_FALSE(font->mPageTextures.empty());
  EXPECT_EQ(font->mPageTextures[0]->getFileName(), "/Zelvo/Fonts/LasVegas-42_0.png");
  EXPECT_EQ(font->mPageTextures[0]->mTextureSize[0], 512);
  EXPECT_EQ(manager()->getFont("outlined"), nullptr);
}

TEST_F(FontManagerTest, AMissingPageLoadsAsTheErrorTextureAndSaysSo) {
  testing::internal::CaptureStderr();
  twoGlyphFont("lost", "FontManagerTest_nowhere_0.png", false);
  const std::string log = testing::internal::GetCapturedStderr();
  BitmapFont* font = manager()->getFont("lost");
  ASSERT_EQ(font->mPageTextures.size(), 1u);
  EXPECT_EQ(font->mPageTextures[0]->getFileName(), Orvane::Texture2D::ERROR_TEXTURE_FILE_NAME);
  EXPECT_EQ(font->mPageTextures[0]->mName, Orvane::TextureManager::getManager()->getErrorTexture()->mName);
  // The name is the last variant the file manager tried.
  EXPECT_NE(log.find("font page /Zelvo/Fonts/FontManagerTest_nowhere_0"), std::string::npos) << log;
  EXPECT_NE(log.find("is missing"), std::string::npos) << log;
}

TEST_F(FontManagerTest, ANameTakesTheNewFontAndRemovingAllLeavesNone) {
  mFiles.mMemory.mFiles["/mem/first.fnt"] = "<font><info face=\"First\"/></font>";
  mFiles.mMemory.mFiles["/mem/second.fnt"] = "<font><info face=\"Second\"/></font>";
  manager()->addFont("normal", "/mem/first.fnt");
  // The first font is deleted here; the leak checker holds the test to that.
  manager()->addFont("normal", "/mem/second.fnt");
  ASSERT_NE(manager()->getFont("normal"), nullptr);
  EXPECT_EQ(manager()->getFont("normal")->mFaceName, "Second");
  manager()->addFont("outlined", "/mem/first.fnt");
  manager()->removeAllFonts();
  EXPECT_EQ(manager()->getFont("normal"), nullptr);
  EXPECT_EQ(manager()->getFont("outlined"), nullptr);
}

TEST_F(FontManagerTest, TheBatchDrawsGlyphsAndSkipsThoseWithoutAPage) {
  twoGlyphFont("two", "FontManagerTest_white_0.png", true);
  BitmapFont* font = manager()->getFont("two");
  SpriteBatch batch;
  screenProjection();
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  // The euro sign has no page: nothing is drawn for it, but the pen moves on.
  batch.drawString(font,
                   "\xE2\x82\xAC"
                   "A",
                   Vector2(0, 10), 0, 1, Color::White, SpriteBatch::SJ_LEFT);
  batch.flush();
  const ZelvoTest::Image image = readBack();
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 4, 13, Color(0, 0, 0, 255)));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 24, 13, Color::White));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 32, 13, Color(0, 0, 0, 255)));
}

TEST_F(FontManagerTest, TheBatchDrawsTextInAGeneratedFont) {
  manager()->addFont("normal", "/Zelvo/Fonts/LasVegas-42.fnt");
  BitmapFont* font = manager()->getFont("normal");
  const BitmapFont::GlyphInfo& bar = font->mGlyphs.at('I');
  SpriteBatch batch;
  screenProjection();
  Orvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  batch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
  batch.drawString(font, "I", Vector2(10, 0), 0, 1, Color::White, SpriteBatch::SJ_LEFT);
  batch.flush();
  const ZelvoTest::Image image = readBack();
  // The middle of the bar is covered; beside it the view stays black.
  const int x = int(10 + bar.offset.x + bar.size.x / 2);
  const int y = int(bar.offset.y + bar.size.y / 2);
  EXPECT_TRUE(ZelvoTest::pixelIs(image, x, y, Color::White, 40));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, 2, y, Color(0, 0, 0, 255)));
  EXPECT_TRUE(ZelvoTest::pixelIs(image, int(10 + bar.xAdvance + 4), y, Color(0, 0, 0, 255)));
}

}  // namespace
