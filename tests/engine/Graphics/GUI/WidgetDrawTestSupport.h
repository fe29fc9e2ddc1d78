// Shared by the tests of the drawing widget types: textures made by the test (a GL name of its own
// or a number the batch only records), an in-memory bitmap font of known metrics registered under
// a name, and the quads a widget queued, read back out of the sprite batch.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Graphics/BitmapFont.h"
#include "Graphics/FontManager.h"
#include "Graphics/FontTestSupport.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/Texture.h"

namespace WidgetTest {

// A texture the batch can draw: only the name and the UV corners are read.
inline Orvane::SharedPtr<Orvane::Texture> testTexture(unsigned glName,
                                                      Orvane::Vector2 minUV = Orvane::Vector2(0, 0),
                                                      Orvane::Vector2 maxUV = Orvane::Vector2(1, 1)) {
  Orvane::SharedPtr<Orvane::Texture> texture(new Orvane::Texture("test", Orvane::TT_PROGRAMMATIC));
  texture->mName = glName;
  texture->mMinUV = minUV;
  texture->mMaxUV = maxUV;
  return texture;
}

// Lines 20 high. "a" is 10 wide and "b" 25, each glyph a solid box from the pen's top left that fills
// its advance, so the ink of a text is exactly its measured box.
const char* const kMetricFontLayout =
    "<font><info face=\"Metric\"/><common lineHeight=\"20\" base=\"16\" scaleW=\"64\" scaleH=\"64\"/><chars>"
    "<char id=\"97\" x=\"0\" y=\"0\" width=\"10\" height=\"20\" xoffset=\"0\" yoffset=\"0\" xadvance=\"10\" "
    "page=\"0\"/>"
    "<char id=\"98\" x=\"0\" y=\"0\" width=\"25\" height=\"20\" xoffset=\"0\" yoffset=\"0\" xadvance=\"25\" "
    "page=\"0\"/></chars></font>";

// Registers metric fonts with the font manager and removes every font again when it goes.
class MetricFonts {
public:
  ~MetricFonts() { Orvane::FontManager::getInstancePtr()->removeAllFonts(); }

  // The page is the given texture, so no page file is read.
  Orvane::BitmapFont* add(const std::string& name, const Orvane::SharedPtr<Orvane::Texture>& page) {
    mFiles.mMemory.mFiles["/mem/" + name + ".fnt"] = kMetricFontLayout;
    Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
    fonts->addFont(name, "/mem/" + name + ".fnt");
    Orvane::BitmapFont* font = fonts->getFont(name);
    EXPECT_EQ(font->mLineHeight, 20) << "the metric font did not load";
    font->mPageTextures.push_back(page);
    return font;
  }

private:
  FontTest::FontFiles mFiles;
};

// A text of count copies of "a" per line.
inline std::string as(int count, int lines = 1) {
  std::string text;
  for (int line = 0; line < lines; ++line) {
    if (line > 0) text += "\n";
    text += std::string(count, 'a');
  }
  return text;
}

// One queued quad of an unturned widget, as the batch holds it.
struct QueuedQuad {
  int layer;
  unsigned texture;  // 0: untextured
  Orvane::Vector2 centre;
  Orvane::Vector2 size;
  Orvane::Rect uv;
  Orvane::Color color;
  float left() const { return centre.x - size.x / 2; }
  float right() const { return centre.x + size.x / 2; }
  float top() const { return centre.y - size.y / 2; }
  float bottom() const { return centre.y + size.y / 2; }
};

// In layer order; each quad is six vertices (first and last doubled to join strips).
inline std::vector<QueuedQuad> queuedQuads(const Orvane::SpriteBatch& batch) {
  std::vector<QueuedQuad> quads;
  for (const auto& layer : batch.mLayers) {
    for (const Orvane::SpriteBatch::DrawAction* action : layer.second) {
      for (size_t i = 0; i + 6 <= action->verts.size(); i += 6) {
        const Orvane::PositionTextureColorVert& a = action->verts[i + 1];
        const Orvane::PositionTextureColorVert& b = action->verts[i + 2];
        const Orvane::PositionTextureColorVert& d = action->verts[i + 3];
        const Orvane::PositionTextureColorVert& e = action->verts[i + 4];
        QueuedQuad quad;
        quad.layer = layer.first;
        quad.texture = action->textureName;
        quad.centre = Orvane::Vector2((a.x + e.x) / 2, (a.y + e.y) / 2);
        quad.size = Orvane::Vector2(e.x - a.x, a.y - e.y);
        quad.uv = Orvane::Rect(d.u, d.v, b.u - d.u, b.v - d.v);
        quad.color = a.color;
        quads.push_back(quad);
      }
    }
  }
  return quads;
}

// The quads of one texture.
inline std::vector<QueuedQuad> quadsOf(const std::vector<QueuedQuad>& quads, unsigned texture) {
  std::vector<QueuedQuad> out;
  for (const QueuedQuad& quad : quads)
    if (quad.texture == texture) out.push_back(quad);
  return out;
}

// The box around several quads (a text's glyphs), as a quad.
inline QueuedQuad boundsOf(const std::vector<QueuedQuad>& quads) {
  QueuedQuad box = quads.empty() ? QueuedQuad() : quads.front();
  float left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
  for (const QueuedQuad& quad : quads) {
    left = std::min(left, quad.left());
    right = std::max(right, quad.right());
    top = std::min(top, quad.top());
    bottom = std::max(bottom, quad.bottom());
  }
  box.centre = Orvane::Vector2((left + right) / 2, (top + bottom) / 2);
  box.size = Orvane::Vector2(right - left, bottom - top);
  return box;
}

// What a widget queues when drawn on its own.
template <typename W>
std::vector<QueuedQuad> drawnQuads(W& widget) {
  Orvane::SpriteBatch batch;
  batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  widget.draw(&batch);
  return queuedQuads(batch);
}

inline ::testing::AssertionResult colorIs(const Orvane::Color& actual, const Orvane::Color& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour " << int(actual.r) << " " << int(actual.g) << " " << int(actual.b) << " " << int(actual.a)
         << ", expected " << int(expected.r) << " " << int(expected.g) << " " << int(expected.b) << " "
         << int(expected.a);
}

}  // namespace WidgetTest
