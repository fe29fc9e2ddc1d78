// The engine's text face: glyph pictures on page textures, described by a BMFont XML layout
// (with the engine's own drawScale on "common"). Decodes UTF-8, measures strings, wraps them at
// words or characters and fits them into a box by shrinking the scale. The font manager creates
// fonts and gives them their page textures; the font holds shared handles only. The sprite batch
// draws strings with getGlyph, measureString and the public metrics below.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "Graphics/Textures/Texture.h"
#include "Graphics/VertexColorBlendMode.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace Orvane {

class BitmapFont;

// Result 1: the layout was read; 3: it could not be read or parsed.
struct BitmapFontLoadedParameters {
  int result;
  BitmapFont* font;
};

class BitmapFont {
public:
  enum LoadResult { BF_LOADED = 1, BF_FAILED = 3 };
  enum WrapMode { WM_CHARACTERS = 0, WM_WORDS = 1 };

  struct GlyphInfo {
    unsigned int codePoint;
    Rect textureRect;  // fractions of the page
    Vector2 size;      // points, draw scale applied
    Vector2 offset;
    float xAdvance;
    int page;  // index into mPageTextures
  };

  BitmapFont();
  ~BitmapFont();

  void load(std::string path, SharedPtr<Callback> loaded);
  // A glyph drawn from any texture; a picture taller than a line is shrunk to the line height.
  void addGlyphKey(unsigned int codePoint, const Rect& pixelRect, const Vector2& size, const Vector2& offset,
                   float advance, SharedPtr<Texture> texture);

  // The glyph of the character starting at byte index, which is left on the character's last
  // byte; a missing glyph gives the question mark, or the empty glyph.
  const GlyphInfo& getGlyph(unsigned int& index, const std::string& text) const;
  Vector2 measureString(const std::string& text, float scale) const;
  Vector2 measureCharacter(unsigned int codePoint, float scale) const;
  std::string wrapString(const std::string& text, float scale, float width) const;
  // Adds the line breaks it made (and those already there) to lines.
  std::string wrapString(int& lines, const std::string& text, float scale, float width) const;
  // Wraps into the box, shrinking scale (left in scale) when the wrapped text is too tall.
  std::string wrapStringInSize(float& scale, const std::string& text, float startScale,
                               const Vector2& box) const;
  std::string wrapStringInSize(int& unused, float& scale, const std::string& text, float startScale,
                               const Vector2& box) const;

  void _xmlFileLoaded(void* params);
  unsigned int _getGlyphKey(unsigned int& index, const std::string& text) const;
  float _getKern(const GlyphInfo& first, const GlyphInfo& second) const;
  std::string _wrapStringAtWord(int& lines, const std::string& text, float scale, float width) const;
  std::string _wrapStringAtChar(int& lines, const std::string& text, float scale, float width) const;
  std::string _recursiveBinaryMeasure(float& scale, const std::string& text, float upper, float lower,
                                      const Vector2& box) const;

  std::string mFaceName;
  std::map<unsigned int, GlyphInfo> mGlyphs;
  std::map<std::string, float> mKernings;
  std::vector<std::string> mPageFiles;
  std::vector<SharedPtr<Texture> > mPageTextures;
  float mDrawScale;
  float mLineHeight;
  float mBase;
  int mWrapMode;
  VertexColorBlendMode mBlendMode;
  SharedPtr<Callback> mLoadedCallback;

  // Scratch for decoding one UTF-8 sequence, shared by every font.
  static unsigned char mUTF8Bytes[4];

private:
  BitmapFont(const BitmapFont&);
  BitmapFont& operator=(const BitmapFont&);

  void _answerLoaded(int result);
  void _addEmptyGlyphs();
  void _storeGlyph(const GlyphInfo& glyph);

  // Cleared by the destructor so that a read still outstanding answers nobody.
  SharedPtr<BitmapFont*> mSelf;
};

}  // namespace Orvane
