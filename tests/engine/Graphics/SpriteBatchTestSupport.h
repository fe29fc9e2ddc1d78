// Stand-ins for a texture and a bitmap font with exactly the fields the sprite batch reads, so the
// batch is tested over GL texture names made by the test.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/VertexColorBlendMode.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"

namespace ZelvoTest {

struct BatchTexture {
  explicit BatchTexture(unsigned name, Orvane::Vector2 minUV = Orvane::Vector2(0, 0),
                        Orvane::Vector2 maxUV = Orvane::Vector2(1, 1))
      : mName(name), mMinUV(minUV), mMaxUV(maxUV) {}
  unsigned mName;
  Orvane::Vector2 mMinUV;
  Orvane::Vector2 mMaxUV;
};

inline Orvane::SharedPtr<BatchTexture> batchTexture(unsigned name) {
  return Orvane::SharedPtr<BatchTexture>(new BatchTexture(name));
}

// ASCII only; every glyph is one byte. Codes 0, 10 and 13 are the empty glyphs of a real font.
struct BatchFont {
  struct GlyphInfo {
    unsigned codePoint = 0;
    Orvane::Rect textureRect;
    Orvane::Vector2 size;
    Orvane::Vector2 offset;
    float xAdvance = 0;
    int page = 0;
  };

  const GlyphInfo& getGlyph(unsigned& index, const std::string& text) const {
    const unsigned code = index < text.size() ? static_cast<unsigned char>(text[index]) : 0;
    auto found = glyphs.find(code);
    return found != glyphs.end() ? found->second : glyphs.at(0);
  }
  Orvane::Vector2 measureString(const std::string& text, float scale) const {
    float widest = 0, width = 0;
    int lines = 1;
    for (unsigned i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        widest = std::max(widest, width);
        width = 0;
        ++lines;
        continue;
      }
      width += getGlyph(i, text).xAdvance;
    }
    widest = std::max(widest, width);
    return Orvane::Vector2(widest * scale, lines * mLineHeight * scale);
  }

  void addGlyph(unsigned code, const Orvane::Rect& uv, const Orvane::Vector2& size,
                const Orvane::Vector2& offset, float advance, int page) {
    GlyphInfo& glyph = glyphs[code];
    glyph.codePoint = code;
    glyph.textureRect = uv;
    glyph.size = size;
    glyph.offset = offset;
    glyph.xAdvance = advance;
    glyph.page = page;
  }
  BatchFont() {
    for (unsigned code : {0u, 10u, 13u}) glyphs[code].codePoint = code;
  }

  std::map<unsigned, GlyphInfo> glyphs;
  std::vector<Orvane::SharedPtr<BatchTexture> > mPageTextures;
  float mLineHeight = 10;
  float mBase = 8;
  Orvane::VertexColorBlendMode mBlendMode = Orvane::VCBM_MODULATE;
};

}  // namespace ZelvoTest
