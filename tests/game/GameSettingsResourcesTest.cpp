// The fonts, picture glyphs and fluid textures GameSettings prepares, read from the build's
// content tree in a headless GL context.
#include <gtest/gtest.h>

#include "GLTestSupport.h"
#include "settings/GameSettings.h"
#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FileManager.h"
#include "Text/TextManager.h"
#include "game/ZC.h"

using Orvane::BitmapFont;
using Orvane::FontManager;
using Orvane::Vector2;
using Zelvo::GameSettings;

namespace {

// Adds the build's content directory to the file search and notes the language. TearDown undoes
// this along with the fonts, fluid textures and promotion suffix, which are global and would
// otherwise reach the next test.
class ResourcesTest : public ZelvoTest::HeadlessGLTest {
protected:
  void SetUp() override {
    HeadlessGLTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it has to be asked
    // for here before going on.
    if (HasFatalFailure()) return;
    Orvane::GraphicsGL::resetState();
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
    mLanguage = Orvane::TextManager::mCurrentLanguage;
  }
  void TearDown() override {
    // Fonts and textures are let go before the base class tears down, while the GL context they
    // were made in is still there.
    FontManager::getInstancePtr()->removeAllFonts();
    for (ZC::FluidDescription& fluid : ZC::FluidDescriptions)
      fluid.texture1 = fluid.texture2 = fluid.texture3 = Orvane::SharedPtr<Orvane::Texture>();
    Orvane::TextManager::mCurrentLanguage = mLanguage;
    GameSettings::promotionSuffix.clear();
    // Only the path added in SetUp is taken out. erase hands back the next entry, so the loop must
    // not step on by itself after it.
    auto& paths = Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths;
    for (auto it = paths.begin(); it != paths.end();)
      it = it->second == ZELVO_BUILD_CONTENT_DIR ? paths.erase(it) : std::next(it);
    HeadlessGLTest::TearDown();
  }
  static BitmapFont* font(const char* name) { return FontManager::getInstancePtr()->getFont(name); }
  // Null when the font or the code is missing. The pointer leads into the font's own glyph map, so
  // it must not be kept across a reload that rebuilds the font.
  static const BitmapFont::GlyphInfo* glyph(const char* name, unsigned code) {
    BitmapFont* f = font(name);
    if (f == nullptr || f->mGlyphs.count(code) == 0) return nullptr;
    return &f->mGlyphs.at(code);
  }
  // Follows the glyph's page number to the image it is drawn from. A missing glyph gives an empty
  // name, so a comparison with a path fails instead of crashing.
  static std::string pageOf(const char* name, unsigned code) {
    const BitmapFont::GlyphInfo* g = glyph(name, code);
    return g ? font(name)->mPageTextures.at(size_t(g->page))->getFileName() : std::string();
  }

  Orvane::Language mLanguage;
};

TEST_F(ResourcesTest, EachLanguageGetsItsFontsAndPictureGlyphs) {
  const struct {
    Orvane::Language language;
    const char* face;
    int wrapMode;
    bool circledC;
    const char* dollar;
    Vector2 dollarOffset;
    float globeOffsetY;
  } cases[] = {
      {Orvane::ENGLISH_NTSC, "Bleeker", 1, false, "/Zelvo/Fonts/currency_dollar-34.png", Vector2(0, 7), 0},
      {Orvane::RUSSIAN, "BlocTT", 1, false, "/Zelvo/Fonts/currency_dollar-34.png", Vector2(0, 7), 0},
      {Orvane::CZECH, "BlocTT", 1, false, "/Zelvo/Fonts/currency_dollar-34.png", Vector2(0, 7), 0},
      {Orvane::KOREAN, "KoreanFont", 0, true, "/Zelvo/Fonts/currency_dollar-34.png", Vector2(0, 7), 0},
      {Orvane::JAPANESE, "DFHSGothic-W7", 0, true, "/Zelvo/Fonts/currency_dollar-22.png", Vector2(0, 5), -2},
      {Orvane::CHINESE_SIMPLIFIED, "DFFangYuanGB Std", 0, true, "/Zelvo/Fonts/currency_dollar-22.png",
       Vector2(0, 5), -2},
      {Orvane::CHINESE_TRADITIONAL, "DFFangYuan Std", 0, true, "/Zelvo/Fonts/currency_dollar-22.png",
       Vector2(0, 5), -2},
  };
  // The fonts are not dropped between languages, so each round also checks the switch from the one
  // before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    Orvane::TextManager::mCurrentLanguage = c.language;
    GameSettings::reloadGameFonts();
    EXPECT_EQ(FontManager::getInstancePtr()->mBasePath, "/Zelvo/Fonts/");
    // Fatal, because the lines below use both fonts without asking again.
    ASSERT_NE(font("normal"), nullptr);
    ASSERT_NE(font("outlined"), nullptr);
    EXPECT_EQ(font("normal")->mFaceName, c.face);
    EXPECT_EQ(font("normal")->mWrapMode, c.wrapMode);
    EXPECT_EQ(font("outlined")->mWrapMode, c.wrapMode);
    EXPECT_EQ(font("outlined")->mBlendMode, Orvane::VCBM_ADD);
    EXPECT_EQ(font("normal")->mBlendMode, Orvane::VCBM_MODULATE);
    // False covers both a font without the sign and a font that draws it from its own page; only
    // the picture counts as true.
    EXPECT_EQ(glyph("normal", 169) != nullptr && pageOf("normal", 169) == "/Zelvo/Fonts/circle-c.png",
              c.circledC);
    // Code 36 is the dollar sign.
    EXPECT_EQ(pageOf("normal", 36), c.dollar);
    ASSERT_NE(glyph("normal", 36), nullptr);
    EXPECT_EQ(glyph("normal", 36)->offset, c.dollarOffset);
    // Codes 9734 and 9992 carry the bell and the globe, whatever characters Unicode has there.
    EXPECT_EQ(pageOf("normal", 9734), "/Zelvo/Fonts/UI_Pack_bell.png");
    EXPECT_EQ(pageOf("outlined", 9992), "/Zelvo/Fonts/globe-34.png");
    EXPECT_FLOAT_EQ(glyph("outlined", 9992)->offset.y, c.globeOffsetY);
    // The options' language button writes its sign in the normal font: a globe there too.
    EXPECT_EQ(pageOf("normal", 9992), "/Zelvo/Fonts/globe-34.png");
    // The pictures replace the font's own dollar but leave its letters.
    EXPECT_NE(glyph("normal", 'L'), nullptr);
    // GL uses texture name 0 for no texture, so this shows that the font's own page was really
    // created.
    EXPECT_NE(font("normal")->mPageTextures[0]->mName, 0u);
  }
}

TEST_F(ResourcesTest, TheSameFamilyIsNotRebuiltButCzechIsEveryTime) {
  Orvane::TextManager::mCurrentLanguage = Orvane::GERMAN;
  GameSettings::reloadGameFonts();
  font("normal")->mWrapMode = 7;  // a mark a rebuild would wipe
  // German again, so the family is unchanged and the marked font must survive.
  GameSettings::reloadGameFonts();
  EXPECT_EQ(font("normal")->mWrapMode, 7);

  // Czech loads the Bloc fonts while its family stays "Bleeker" (coming from Russian, whose face
  // differs from that family).
  Orvane::TextManager::mCurrentLanguage = Orvane::RUSSIAN;
  GameSettings::reloadGameFonts();
  Orvane::TextManager::mCurrentLanguage = Orvane::CZECH;
  GameSettings::reloadGameFonts();
  // The mark is set after Czech has been loaded once, so only the next reload, with no change of
  // language, can wipe it.
  font("normal")->mWrapMode = 7;
  GameSettings::reloadGameFonts();
  EXPECT_EQ(font("normal")->mWrapMode, 1);
  EXPECT_EQ(font("normal")->mFaceName, "BlocTT");
}

TEST_F(ResourcesTest, FluidTextureSlots) {
  GameSettings::loadFluidTextures();
  const std::string color = "/Zelvo/Textures/water_color.webp";
  // These four fluids use one texture object in all three slots, so the second and third are
  // compared with the first as pointers and not by file name.
  for (int type : {ZC::FT_STEAM, ZC::FT_WATER, ZC::FT_BLACKOOZE, ZC::FT_OIL}) {
    const ZC::FluidDescription& fluid = ZC::FluidDescriptions[type];
    // Fatal, as the file name below is read through the pointer.
    ASSERT_TRUE(fluid.texture1 && fluid.texture2 && fluid.texture3) << type;
    EXPECT_EQ(fluid.texture1->getFileName(), color) << type;
    EXPECT_EQ(fluid.texture2, fluid.texture1) << type;
    EXPECT_EQ(fluid.texture3, fluid.texture1) << type;
  }
  const ZC::FluidDescription& toxic = ZC::FluidDescriptions[ZC::FT_TOXICWATER];
  EXPECT_EQ(toxic.texture1->getFileName(), color);
  // Toxic water fills only the first slot. Empty slots are a normal result, so whoever draws a
  // fluid has to allow for them.
  EXPECT_FALSE(toxic.texture2);
  EXPECT_FALSE(toxic.texture3);
  // Burning oil leaves the middle slot empty and has a texture of its own in the third.
  const ZC::FluidDescription& burning = ZC::FluidDescriptions[ZC::FT_BURNINGOIL];
  EXPECT_EQ(burning.texture1->getFileName(), color);
  EXPECT_FALSE(burning.texture2);
  EXPECT_EQ(burning.texture3->getFileName(), "/Zelvo/Textures/fluid_32x32_blur.webp");
  // Every image the fluids use is made by our tools and loads.
  for (const char* name :
       {"water_color.webp", "water_color_ooze.webp", "steam_murk.webp", "water_color.png",
        "water_color_ooze.png", "white.webp", "fluid_32x32_blur.webp", "water_alpha.webp"}) {
    const std::string path = std::string("/Zelvo/Textures/") + name;
    // The name must come back exactly as asked for, although the lookup may try platform tags.
    EXPECT_EQ(Orvane::TextureManager::getManager()
                  ->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                               Orvane::FileManager::PP_TryPlatformTags, false)
                  ->getFileName(),
              path);
  }
  // A reload on top of filled slots has to leave them filled again.
  GameSettings::reloadFluidTextures();
  EXPECT_EQ(ZC::FluidDescriptions[ZC::FT_WATER].texture1->getFileName(), color);
}

// Runs without the fixture and its TearDown, so the test clears the suffix itself.
TEST(PromotionTest, TheSuffixIsAppendedWhileAPromotionRuns) {
  EXPECT_EQ(GameSettings::appendPromotion("portal"), "portal");
  GameSettings::promotionSuffix = "spring";
  EXPECT_EQ(GameSettings::appendPromotion("portal"), "portal_spring");
  // The underscore belongs to the suffix and is added even when the name is empty.
  EXPECT_EQ(GameSettings::appendPromotion(""), "_spring");
  GameSettings::promotionSuffix.clear();
}

}  // namespace
