// The bitmap font over a hand-written layout in the common generators' XML form and over the
// fonts our tool renders at build time: reading, decoding, measuring, wrapping and fitting.
#include "Graphics/BitmapFont.h"

#include <gtest/gtest.h>

#include <cmath>

#include "FontTestSupport.h"
#include "Graphics/Textures/Texture.h"
#include "Utilities/StringHelper.h"

using Orvane::BitmapFont;
using Orvane::Rect;
using Orvane::Vector2;

namespace {

class BitmapFontTest : public ::testing::Test {
protected:
  void SetUp() override {
    int result = 0;
    mFont = mFiles.load("/fonts/handmade.fnt", &result);
    ASSERT_EQ(result, BitmapFont::BF_LOADED);
  }
  float advance(unsigned code) const { return mFont->mGlyphs.at(code).xAdvance; }

  FontTest::FontFiles mFiles;
  std::unique_ptr<BitmapFont> mFont;
};

TEST_F(BitmapFontTest, LayoutMetricsAreScaledByTheDrawScale) {
  EXPECT_EQ(mFont->mFaceName, "Handmade Sans");  // the info after common is not read
  EXPECT_FLOAT_EQ(mFont->mDrawScale, 0.5f);
  EXPECT_FLOAT_EQ(mFont->mLineHeight, 42);
  EXPECT_FLOAT_EQ(mFont->mBase, 32);
  EXPECT_EQ(mFont->mPageFiles, (std::vector<std::string>{"handmade_0.png", "handmade_1.png"}));

  const BitmapFont::GlyphInfo& v = mFont->mGlyphs.at('V');
  EXPECT_EQ(v.size, Vector2(20, 30));
  EXPECT_EQ(v.offset, Vector2(0, 2));
  EXPECT_FLOAT_EQ(v.xAdvance, 20);
  // The texture rectangle still spans the 40 pixels of the 256 x 128 page.
  EXPECT_EQ(v.textureRect, Rect(40.0f / 256, 0, 40.0f / 256, 60.0f / 128));
  EXPECT_EQ(mFont->mGlyphs.at(233).page, 1);
  EXPECT_FLOAT_EQ(mFont->mKernings.at("65_86"), -2);
  // The empty glyphs that end and break lines.
  for (unsigned code : {0u, 10u, 13u, 0x2028u}) {
    EXPECT_FLOAT_EQ(mFont->mGlyphs.at(code).xAdvance, 0) << code;
    EXPECT_EQ(mFont->mGlyphs.at(code).size, Vector2(0, 0)) << code;
  }
}

TEST_F(BitmapFontTest, MeasuresLinesAndKerning) {
  const struct {
    const char* text;
    float width, height;
  } cases[] = {
      {"", 0, 0},
      {"A", 20, 42},
      {"AV", 38, 42},    // kerned 2 points narrower
      {"VA", 40, 42},    // no pair under 86_65
      {"ab", 33, 42},    // kerned wider
      {"a\nb", 16, 84},  // two lines
      {"AA\n", 40, 84},  // a trailing line feed adds a line
      {"a\r\xE2\x80\xA8"
       "b",
       16, 126},             // carriage return and line separator break too
      {"a~b", 32, 42},       // a code without a glyph is skipped
      {"\xC3\xA9", 16, 42},  // two-byte UTF-8
  };
  for (const auto& c : cases) {
    const Vector2 m = mFont->measureString(c.text, 1);
    EXPECT_FLOAT_EQ(m.x, c.width) << c.text;
    EXPECT_FLOAT_EQ(m.y, c.height) << c.text;
  }
  EXPECT_EQ(mFont->measureString("AV", 2), Vector2(76, 84));
  EXPECT_EQ(mFont->measureCharacter('A', 2), Vector2(40, 84));
  EXPECT_EQ(mFont->measureCharacter(10, 1), Vector2(0, 42));
  EXPECT_EQ(mFont->measureCharacter('~', 1), Vector2(0, 0));
}

TEST_F(BitmapFontTest, DecodingLeavesTheIndexOnTheLastByte) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC~\x80";
  unsigned index = 1;
  EXPECT_EQ(mFont->getGlyph(index, text).codePoint, 233u);
  EXPECT_EQ(index, 2u);
  index = 3;
  EXPECT_EQ(mFont->getGlyph(index, text).codePoint, 8364u);
  EXPECT_EQ(index, 5u);
  index = 6;  // no glyph: the question mark stands in
  EXPECT_EQ(mFont->getGlyph(index, text).codePoint, 63u);
  index = 7;  // a stray continuation byte decodes as its own value
  EXPECT_EQ(mFont->_getGlyphKey(index, text), 0x80u);
  index = unsigned(text.size());
  EXPECT_EQ(mFont->getGlyph(index, text).codePoint, 0u);
  // A sequence cut off by the end of the text stops there.
  const std::string cut = "a\xE2\x82";
  index = 1;
  mFont->_getGlyphKey(index, cut);
  EXPECT_EQ(index, 2u);
}

TEST_F(BitmapFontTest, WrapsAtWords) {
  const struct {
    const char* text;
    float width;
    const char* wrapped;
    int lines;
  } cases[] = {
      // "AA" is 40 wide, a space 10: the first word and its space only.
      {"AA AA", 50, "AA \nAA ", 2},       {"AA AA", 100, "AA AA", 1},  // fits: unchanged
      {"AAAAAA", 50, "\nAAAAAA ", 2},                                  // one word wider than the width
      {"AA\nAA AA", 80, "AA\nAA AA ", 2}, {"A\nA", 10, "\nA\nA ", 3},
  };
  for (const auto& c : cases) {
    int lines = 1;
    EXPECT_EQ(mFont->wrapString(lines, c.text, 1, c.width), c.wrapped) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}

TEST_F(BitmapFontTest, WrapsAtCharactersAndTurnsCarriageReturnsIntoLineFeeds) {
  mFont->mWrapMode = BitmapFont::WM_CHARACTERS;
  int lines = 1;
  EXPECT_EQ(mFont->wrapString(lines, "AAAAA", 1, 50), "AA\nAA\nA");
  EXPECT_EQ(lines, 3);
  lines = 1;
  EXPECT_EQ(mFont->wrapString(lines, "AA\rAAA", 1, 45), "AA\nAA\nA");
  EXPECT_EQ(lines, 3);
  lines = 1;
  EXPECT_EQ(mFont->wrapString(lines, "\xC3\xA9\xC3\xA9\xC3\xA9", 1, 40), "\xC3\xA9\xC3\xA9\n\xC3\xA9");
  EXPECT_EQ(lines, 2);
}

TEST_F(BitmapFontTest, FittingLeavesTextThatFitsAlone) {
  float scale = 0;
  EXPECT_EQ(mFont->wrapStringInSize(scale, "A-V b", 1, Vector2(500, 50)), "A-V b");
  EXPECT_FLOAT_EQ(scale, 1);
  // Too wide but not too tall: wrapped after the hyphen, the hyphen spacing undone.
  EXPECT_EQ(mFont->wrapStringInSize(scale, "AAA-AAA", 1, Vector2(80, 100)), "AAA-\nAAA ");
  EXPECT_FLOAT_EQ(scale, 1);
}

TEST_F(BitmapFontTest, FittingShrinksUntilTheWrappedHeightMeetsTheBox) {
  const std::string text = "AA AA AA AA AA AA AA AA AA AA AA AA";
  const Vector2 box(100, 90);
  float scale = 0;
  const std::string wrapped = mFont->wrapStringInSize(scale, text, 1, box);
  ASSERT_LT(scale, 1);
  int lines = 1;
  EXPECT_EQ(mFont->wrapString(lines, text, scale, box.x), wrapped);
  EXPECT_LT(std::fabs(lines * mFont->mLineHeight * scale - box.y), 5) << scale;
}

TEST_F(BitmapFontTest, BisectionStopsWhenTheBoundsCross) {
  // One line at a fifth of the size is far below the box: the lower bound passes the upper one
  // and the search ends with the last mid it tried.
  float scale = 0;
  const std::string wrapped =
      mFont->_recursiveBinaryMeasure(scale, "AAAA AAAA", 0.2f, 0.19f, Vector2(60, 100));
  EXPECT_NEAR(scale, 0.2025f, 1e-5f);
  EXPECT_EQ(wrapped, "AAAA AAAA");
}

TEST_F(BitmapFontTest, PictureGlyphsTallerThanALineAreShrunk) {
  Orvane::SharedPtr<Orvane::Texture> picture(new Orvane::Texture("picture", Orvane::TT_PROGRAMMATIC));
  picture->mTextureSize[0] = 64;
  picture->mTextureSize[1] = 128;
  mFont->mLineHeight = 30;
  mFont->mDrawScale = 1;
  mFont->addGlyphKey(9734, Rect(0, 0, 40, 60), Vector2(40, 60), Vector2(1, 2), 44, picture);
  const BitmapFont::GlyphInfo& star = mFont->mGlyphs.at(9734);
  EXPECT_EQ(star.size, Vector2(20, 30));
  EXPECT_FLOAT_EQ(star.xAdvance, 22);
  EXPECT_EQ(star.offset, Vector2(1, 2));
  EXPECT_EQ(star.textureRect, Rect(0, 0, 40.0f / 64, 60.0f / 128));
  EXPECT_EQ(star.page, 0);
  // A second picture of the same texture shares its page; a small one keeps its size.
  mFont->addGlyphKey('$', Rect(40, 0, 10, 20), Vector2(10, 20), Vector2(0, 0), 11, picture);
  EXPECT_EQ(mFont->mGlyphs.at('$').page, 0);
  EXPECT_EQ(mFont->mGlyphs.at('$').size, Vector2(10, 20));
  EXPECT_EQ(mFont->mPageTextures.size(), 1u);
  EXPECT_FLOAT_EQ(mFont->measureString("\xE2\x98\x86$", 1).x, 33);
}

// A layout that cannot be read or parsed still answers, with the failure result.
TEST(BitmapFontLoadTest, LayoutsThatDoNotLoadAnswerWithTheFailure) {
  FontTest::FontFiles files;
  files.mMemory.mFiles["/mem/broken.fnt"] = "<font><common lineHeight=";
  files.mMemory.mFiles["/mem/other.fnt"] = "<?xml version=\"1.0\"?><ImageList/>";
  files.mMemory.mFiles["/mem/empty.fnt"] = "<font/>";
  const struct {
    const char* path;
    int result;
  } cases[] = {{"/mem/missing.fnt", BitmapFont::BF_FAILED},
               {"/mem/broken.fnt", BitmapFont::BF_FAILED},
               {"/mem/other.fnt", BitmapFont::BF_FAILED},
               {"/mem/empty.fnt", BitmapFont::BF_LOADED}};
  for (const auto& c : cases) {
    int result = 0;
    std::unique_ptr<BitmapFont> font = files.load(c.path, &result);
    EXPECT_EQ(result, c.result) << c.path;
    // Every font measures and draws as empty glyphs at worst.
    EXPECT_EQ(font->measureString("abc", 1), Vector2(0, 0)) << c.path;
    unsigned index = 0;
    EXPECT_EQ(font->getGlyph(index, "x").codePoint, 0u) << c.path;
  }
}

TEST(BitmapFontLoadTest, AReadThatCompletesAfterTheFontIsGoneIsDropped) {
  ZelvoTest::DeferredFileHandler deferred(true);
  deferred.mFiles["/late/font.fnt"] = "<font><common lineHeight=\"10\"/></font>";
  Orvane::FileManager::getInstancePtr()->addFileHandler(10, &deferred);
  FontTest::LoadRecorder recorder;
  {
    BitmapFont font;
    font.load("/late/font.fnt", recorder.callback());
  }
  deferred.answerPending();
  Orvane::FileManager::getInstancePtr()->removeFileHandler(&deferred);
  EXPECT_TRUE(recorder.results.empty());
}

// The fonts our tool renders: the faces the game expects, kerning, and wrapping of real text.
class GeneratedFontTest : public ::testing::Test {
protected:
  FontTest::FontFiles mFiles;
};

TEST_F(GeneratedFontTest, LatinFontMeasuresWithItsKerning) {
  int result = 0;
  std::unique_ptr<BitmapFont> font = mFiles.load("/Zelvo/Fonts/LasVegas-42.fnt", &result);
  ASSERT_EQ(result, BitmapFont::BF_LOADED);
  EXPECT_EQ(font->mFaceName, "Bleeker");
  EXPECT_GT(font->mLineHeight, 42);
  EXPECT_FALSE(font->mPageFiles.empty());
  ASSERT_TRUE(font->mGlyphs.count('A') && font->mGlyphs.count('V'));
  const float sum = font->mGlyphs.at('A').xAdvance + font->mGlyphs.at('V').xAdvance;
  ASSERT_TRUE(font->mKernings.count("65_86")) << "the face kerns A and V";
  const float kern = font->mKernings.at("65_86");
  EXPECT_LT(kern, 0);
  EXPECT_FLOAT_EQ(font->measureString("AV", 1).x, sum + kern);
  EXPECT_FLOAT_EQ(font->measureString("AV", 0.5f).x, (sum + kern) * 0.5f);
}

TEST_F(GeneratedFontTest, WordWrappedLinesFitTheWidth) {
  std::unique_ptr<BitmapFont> font = mFiles.load("/Zelvo/Fonts/LasVegas-42-outline.fnt");
  const std::string text = "Collect more stars to open this chapter!";
  const float width = 300;
  int lines = 1;
  const std::string wrapped = font->wrapString(lines, text, 1, width);
  const std::vector<std::string> pieces = Orvane::StringHelper::split(wrapped, '\n');
  ASSERT_EQ(int(pieces.size()), lines);
  ASSERT_GT(lines, 1);
  for (const std::string& line : pieces) {
    // The space that follows every word is measured in the room left for the next word.
    EXPECT_LE(font->measureString(line.substr(0, line.size() - 1), 1).x, width) << line;
  }
}

TEST_F(GeneratedFontTest, ChineseFontBreaksAtCharactersAndFitsItsBox) {
  std::unique_ptr<BitmapFont> font = mFiles.load("/Zelvo/Fonts/DFPYuanW9-26.fnt");
  EXPECT_EQ(font->mFaceName, "DFFangYuanGB Std");
  font->mWrapMode = BitmapFont::WM_CHARACTERS;
  const std::string text = "收集更多星星来开启这一章！";
  const float one = font->measureString("收", 1).x;
  ASSERT_GT(one, 0);
  int lines = 1;
  const std::string wrapped = font->wrapString(lines, text, 1, one * 4.5f);
  EXPECT_EQ(lines, 4);  // 13 characters, 4 to a line
  EXPECT_EQ(wrapped.substr(0, 13), "收集更多\n");

  float scale = 0;
  const Vector2 box(one * 3, font->mLineHeight * 1.75f);
  font->wrapStringInSize(scale, text, 1, box);
  lines = 1;
  font->wrapString(lines, text, scale, box.x);
  EXPECT_LT(scale, 1);
  EXPECT_LT(std::fabs(lines * font->mLineHeight * scale - box.y), 5);
}

TEST_F(GeneratedFontTest, EveryFontTheGameNamesIsMade) {
  const struct {
    const char* file;
    const char* face;
  } fonts[] = {{"LasVegas-42", "Bleeker"},           {"Bloc-42", "BlocTT"},
               {"HeiSeiGothic-26", "DFHSGothic-W7"}, {"KoreanFont", "KoreanFont"},
               {"DFPYuanW9-26", "DFFangYuanGB Std"}, {"DFNYuanXBold-26", "DFFangYuan Std"}};
  for (const auto& f : fonts)
    for (const char* variant : {"", "-outline"}) {
      const std::string path = std::string("/Zelvo/Fonts/") + f.file + variant + ".fnt";
      int result = 0;
      std::unique_ptr<BitmapFont> font = mFiles.load(path, &result);
      EXPECT_EQ(result, BitmapFont::BF_LOADED) << path;
      EXPECT_EQ(font->mFaceName, f.face) << path;
      EXPECT_TRUE(font->mGlyphs.count('L')) << path;
    }
  // The Cyrillic the Russian font needs, and the Chinese of the text tables.
  std::unique_ptr<BitmapFont> bloc = mFiles.load("/Zelvo/Fonts/Bloc-42.fnt");
  EXPECT_TRUE(bloc->mGlyphs.count(0x416));
  std::unique_ptr<BitmapFont> traditional = mFiles.load("/Zelvo/Fonts/DFNYuanXBold-26.fnt");
  EXPECT_TRUE(traditional->mGlyphs.count(0x95DC));  // 關
}

}  // namespace
