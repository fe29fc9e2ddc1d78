// The shared rendering resources GameSettings prepares: the fluid textures, the two game fonts
// of the current language with their picture glyphs, and art names under a promotion.
#include "game/NotificationHooks.h"
#include "settings/GameSettings.h"
#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/Textures/TextureManager.h"
#include "Text/TextManager.h"

namespace Zelvo {

namespace {

// Every path in the font tables is already written out in full. This folder is handed to the font
// manager as its base path before any font is added.
const char* const kFontBasePath = "/Zelvo/Fonts/";
const char* const kNormal = "normal";
const char* const kOutlined = "outlined";

// The empty callback means no completion is reported to the callers here. What they get is the
// shared pointer, and several of them drop it because they only want the request made.
Orvane::SharedPtr<Orvane::Texture> requestTexture(const std::string& path) {
  return Orvane::TextureManager::getManager()->getTexture(path, Orvane::SharedPtr<Orvane::Callback>(),
                                                          Orvane::FileManager::PP_TryPlatformTags, false);
}

// The family a language's "normal" font carries in its face, and its two font files.
struct FontChoice {
  // reloadGameFonts compares this with the face name of the loaded "normal" font, so it decides
  // whether the fonts are rebuilt or left alone.
  const char* family;
  const char* normal;
  const char* outlined;
};

FontChoice fontsFor(Orvane::Language language) {
  switch (language) {
    case Orvane::JAPANESE:
      return {"DFHSGothic-W7", "/Zelvo/Fonts/HeiSeiGothic-26.fnt",
              "/Zelvo/Fonts/HeiSeiGothic-26-outline.fnt"};
    case Orvane::KOREAN:
      return {"KoreanFont", "/Zelvo/Fonts/KoreanFont.fnt", "/Zelvo/Fonts/KoreanFont-outline.fnt"};
    case Orvane::CHINESE_SIMPLIFIED:
      return {"DFFangYuanGB Std", "/Zelvo/Fonts/DFPYuanW9-26.fnt", "/Zelvo/Fonts/DFPYuanW9-26-outline.fnt"};
    case Orvane::CHINESE_TRADITIONAL:
      return {"DFFangYuan Std", "/Zelvo/Fonts/DFNYuanXBold-26.fnt",
              "/Zelvo/Fonts/DFNYuanXBold-26-outline.fnt"};
    case Orvane::RUSSIAN:
      return {"BlocTT", "/Zelvo/Fonts/Bloc-42.fnt", "/Zelvo/Fonts/Bloc-42-outline.fnt"};
    case Orvane::CZECH:
    case Orvane::POLISH:
      return {"Bleeker", "/Zelvo/Fonts/Bloc-42.fnt", "/Zelvo/Fonts/Bloc-42-outline.fnt"};
    default:
      return {"Bleeker", "/Zelvo/Fonts/LasVegas-42.fnt", "/Zelvo/Fonts/LasVegas-42-outline.fnt"};
  }
}

// A picture glyph: the whole image, added to one of the two fonts.
struct PictureGlyph {
  const char* font;
  unsigned int codePoint;
  const char* image;
  float width, height;
  float offsetX, offsetY;
  // Set apart from the width: the 40 wide bell advances 40, while the 22 wide yen of kOtherGlyphs
  // starts at -2 and advances only 19.
  float advance;
};

// Japanese and both Chinese scripts; the circled C, which Korean shares, is added before these.
const PictureGlyph kEastAsianGlyphs[] = {
    {kNormal, 9734, "/Zelvo/Fonts/UI_Pack_bell.png", 40, 42, 0, 0, 40},
    {kNormal, 36, "/Zelvo/Fonts/currency_dollar-22.png", 14, 20, 0, 5, 14},
    {kNormal, 165, "/Zelvo/Fonts/currency_yen-22.png", 16, 20, -1, 4, 17},
    {kOutlined, 9992, "/Zelvo/Fonts/globe-34.png", 42, 42, 0, -2, 43},
    {kNormal, 9992, "/Zelvo/Fonts/globe-34.png", 42, 42, 0, -2, 43},
};
// Used for Korean too, not just for alphabetic scripts. The dollar and yen pictures are larger
// than in the table above, 18 by 26 against 14 by 20 for the dollar.
const PictureGlyph kOtherGlyphs[] = {
    {kNormal, 9734, "/Zelvo/Fonts/UI_Pack_bell.png", 40, 42, 0, 0, 40},
    {kOutlined, 9992, "/Zelvo/Fonts/globe-34.png", 42, 42, 0, 0, 43},
    {kNormal, 9992, "/Zelvo/Fonts/globe-34.png", 42, 42, 0, 0, 43},
    {kNormal, 36, "/Zelvo/Fonts/currency_dollar-34.png", 18, 26, 0, 7, 17},
    {kNormal, 165, "/Zelvo/Fonts/currency_yen-34.png", 22, 27, -2, 6, 19},
};
// Both tables hold the same struct, so equal byte sizes mean equal counts. reloadGameFonts walks
// either table with the one kPictureCount, and a picture added to only one of them stops the build
// here.
static_assert(sizeof(kEastAsianGlyphs) == sizeof(kOtherGlyphs), "both language groups add five pictures");
const size_t kPictureCount = sizeof(kOtherGlyphs) / sizeof(kOtherGlyphs[0]);
const PictureGlyph kCircledC = {kNormal, 169, "/Zelvo/Fonts/circle-c.png", 29, 28, 0, 0, 30};

// The glyph's rectangle starts at the image's corner and has the same size as the glyph itself, so
// the picture is used whole and unscaled. A font name that is not registered adds nothing.
void addPicture(const PictureGlyph& glyph) {
  Orvane::BitmapFont* font = Orvane::FontManager::getInstancePtr()->getFont(glyph.font);
  if (font == nullptr) return;
  font->addGlyphKey(glyph.codePoint, Orvane::Rect(0, 0, glyph.width, glyph.height),
                    Orvane::Vector2(glyph.width, glyph.height), Orvane::Vector2(glyph.offsetX, glyph.offsetY),
                    glyph.advance, requestTexture(glyph.image));
}

bool breaksAtCharacters(Orvane::Language language) {
  return language == Orvane::JAPANESE || language == Orvane::KOREAN ||
         language == Orvane::CHINESE_SIMPLIFIED || language == Orvane::CHINESE_TRADITIONAL;
}

}  // namespace

// Requests all the images but keeps only two of them, the colour and the blur, for the
// descriptions. The others are requested for the texture manager's sake alone.
void GameSettings::loadFluidTextures() {
  const std::string base = "/Zelvo/Textures/";
  const Orvane::SharedPtr<Orvane::Texture> color = requestTexture(base + "water_color.webp");
  requestTexture(base + "water_color_ooze.webp");
  requestTexture(base + "steam_murk.webp");
  requestTexture(base + "water_color.png");
  requestTexture(base + "water_color_ooze.png");
  requestTexture(base + "white.webp");
  const Orvane::SharedPtr<Orvane::Texture> blur = requestTexture(base + "fluid_32x32_blur.webp");
  requestTexture(base + "water_alpha.webp");
  const Orvane::SharedPtr<Orvane::Texture> none;
  // Gives every type the colour texture in all three slots. The exceptions below must follow this
  // loop, which would otherwise overwrite them.
  for (int type = 0; type < ZC::NUM_FLUID_TYPES; ++type) {
    ZC::FluidDescription& fluid = ZC::FluidDescriptions[type];
    fluid.texture1 = color;
    fluid.texture2 = color;
    fluid.texture3 = color;
  }
  ZC::FluidDescriptions[ZC::FT_TOXICWATER].texture2 = none;
  ZC::FluidDescriptions[ZC::FT_TOXICWATER].texture3 = none;
  ZC::FluidDescriptions[ZC::FT_BURNINGOIL].texture2 = none;
  // Burning oil thus ends with colour in the first slot, nothing in the second and the blur in the
  // third, while toxic water keeps only the first.
  ZC::FluidDescriptions[ZC::FT_BURNINGOIL].texture3 = blur;
}

// Asks for two of the images again and leaves the fluid descriptions untouched.
void GameSettings::reloadFluidTextures() {
  requestTexture("/Zelvo/Textures/water_color.webp");
  requestTexture("/Zelvo/Textures/water_alpha.webp");
}

void GameSettings::reloadGameFonts() {
  Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
  fonts->mBasePath = kFontBasePath;
  const Orvane::Language language = Orvane::TextManager::mCurrentLanguage;
  const FontChoice choice = fontsFor(language);
  const Orvane::BitmapFont* loaded = fonts->getFont(kNormal);
  // Only the "normal" font is checked, since both fonts are always replaced together. Returning
  // here frees nothing, so widgets keep valid font pointers and the reload hook need not run.
  if (loaded != nullptr && loaded->mFaceName == choice.family) return;

  // The new fonts reuse the same two names, so the old ones go first. The pointer in loaded must
  // not be used after this.
  fonts->removeAllFonts();
  fonts->addFont(kNormal, choice.normal);
  fonts->addFont(kOutlined, choice.outlined);
  if (breaksAtCharacters(language)) {
    fonts->getFont(kNormal)->mWrapMode = Orvane::BitmapFont::WM_CHARACTERS;
    fonts->getFont(kOutlined)->mWrapMode = Orvane::BitmapFont::WM_CHARACTERS;
    addPicture(kCircledC);
  }
  // Korean is left out on purpose of this test but not of the one above: it wraps at characters
  // and gets the circled C, then takes its other pictures from kOtherGlyphs.
  const bool eastAsian = language == Orvane::JAPANESE || language == Orvane::CHINESE_SIMPLIFIED ||
                         language == Orvane::CHINESE_TRADITIONAL;
  const PictureGlyph* pictures = eastAsian ? kEastAsianGlyphs : kOtherGlyphs;
  for (size_t i = 0; i < kPictureCount; ++i) addPicture(pictures[i]);
  // The mode belongs to the font object, so each rebuild has to set it again.
  fonts->getFont(kOutlined)->mBlendMode = Orvane::VCBM_ADD;
  // The overlay's widgets still point at the fonts just freed.
  if (NotificationHooks::reloadFont) NotificationHooks::reloadFont();
}

// With the suffix "x", "logo" becomes "logo_x"; without a promotion the name comes back unchanged.
std::string GameSettings::appendPromotion(std::string name) {
  if (promotionSuffix.empty()) return name;
  return name + "_" + promotionSuffix;
}

}  // namespace Zelvo
