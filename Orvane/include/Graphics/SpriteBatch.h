// The layered 2D renderer. A screen owns one batch; a frame opens it with start, queues quads,
// shapes, strips and text on integer layers (lower first), and flush turns the queue into as few
// GL draw calls as the batch mode allows. The batch owns its draw actions and recycles them, so a
// steady frame allocates nothing. It keeps only GL texture names: a texture must stay alive until
// the flush.
//
// The texture and font arguments are templates over the handle's type so that any texture type
// with the engine's fields (mName, mMinUV, mMaxUV) and any bitmap font with the fields used in
// _drawGlyphs can be drawn; only the name and the rectangles are read, in the call.
#pragma once

#include <cmath>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "Containers/SharedPtr.h"
#include "Graphics/Color.h"
#include "Graphics/PositionTextureColorVert.h"
#include "Graphics/VertexColorBlendMode.h"
#include "Math/Rect.h"
#include "Math/Vector2.h"
#include "Utilities/StringHelper.h"

namespace Orvane {

class SpriteBatch {
public:
  enum BatchMode {
    BM_NOT_STARTED = 0,
    BM_IMMEDIATE = 1,
    BM_IMMEDIATE_LAYERED = 2,
    BM_OPTIMAL_LAYERED = 3,
    BM_OPTIMAL = 4,
  };

  enum Justification { SJ_CENTER = 0, SJ_RIGHT = 1, SJ_LEFT = 2 };

  struct BlendSection {
    VertexColorBlendMode mode;
    int vertexCount;
  };

  // Vertices for one GL texture (0: untextured); the section counts add up to verts.size().
  struct DrawAction {
    unsigned textureName = 0;
    std::vector<PositionTextureColorVert> verts;
    std::vector<BlendSection> blendSections;
  };

  SpriteBatch();
  ~SpriteBatch();

  void start();
  void start(BatchMode mode);
  void flush();

  // Angles in radians; positions and sizes in the units of the loaded projection.
  template <typename T>
  void drawQuad(const SharedPtr<T>& tex, const Vector2& centre, float angle, const Vector2& size,
                const Color& tint, VertexColorBlendMode mode) {
    _drawTexturedQuad(_unlayered(), tex->mName, centre, angle, size, _ownUVRect(*tex), _four(tint), mode);
  }
  template <typename T>
  void drawQuad(int layer, const SharedPtr<T>& tex, const Vector2& centre, float angle, const Vector2& size,
                const Color& tint, VertexColorBlendMode mode) {
    _drawTexturedQuad(_layered(layer), tex->mName, centre, angle, size, _ownUVRect(*tex), _four(tint), mode);
  }
  template <typename T>
  void drawQuad(int layer, const SharedPtr<T>& tex, const Vector2& centre, float angle, const Vector2& size,
                const Rect& uvRect, const Color& tint, VertexColorBlendMode mode) {
    _drawTexturedQuad(_layered(layer), tex->mName, centre, angle, size, uvRect, _four(tint), mode);
  }
  template <typename T>
  void drawQuad(const SharedPtr<T>& tex, const Vector2& centre, float angle, const Vector2& size,
                const Rect& uvRect, const Color* fourColors, VertexColorBlendMode mode) {
    const Color corners[4] = {fourColors[0], fourColors[1], fourColors[2], fourColors[3]};
    _drawTexturedQuad(_unlayered(), tex->mName, centre, angle, size, uvRect, corners, mode);
  }

  void drawQuadColored(const Vector2& centre, float angle, const Vector2& size, const Color& color);
  void drawQuadColored(int layer, const Vector2& centre, float angle, const Vector2& size,
                       const Color& color);
  void drawCircleColored(const Vector2& centre, float radius, const Color& color);
  void drawLineColored(const Vector2& a, const Vector2& b, float width, const Color& color);

  // A triangle strip from the caller's arrays; colors may be null (white). joinStrips doubles the
  // first and last vertex so strips queued after one another join with degenerate triangles.
  template <typename T>
  void drawVerts(const SharedPtr<T>& tex, unsigned count, bool joinStrips, const Vector2* positions,
                 const Vector2* uvs, const Color* colors, VertexColorBlendMode mode) {
    _drawStrip(_unlayered(), tex->mName, count, joinStrips, positions, uvs, colors, mode);
  }
  template <typename T>
  void drawVerts(int layer, const SharedPtr<T>& tex, unsigned count, bool joinStrips,
                 const Vector2* positions, const Vector2* uvs, const Color* colors,
                 VertexColorBlendMode mode) {
    _drawStrip(_layered(layer), tex->mName, count, joinStrips, positions, uvs, colors, mode);
  }

  template <typename Font>
  void drawString(Font* font, std::string text, const Vector2& pos, float angle, float scale,
                  const Color& color, Justification j) {
    _drawString(_unlayered(), font, text, pos, angle, scale, color, j);
  }
  template <typename Font>
  void drawString(int layer, Font* font, std::string text, const Vector2& pos, float angle, float scale,
                  const Color& color, Justification j) {
    _drawString(_layered(layer), font, text, pos, angle, scale, color, j);
  }
  // Glyphs cut to an axis-aligned clip rectangle; line breaks advance by the font's base.
  template <typename Font>
  void drawStringClipped(int layer, Font* font, std::string text, const Vector2& pos, const Rect& clip,
                         float angle, float scale, const Color& color, Justification j) {
    const int target = _layered(layer);
    _checkFont(font);
    const float width = font->measureString(text, scale).x;
    Vector2 start = pos;
    if (j == SJ_RIGHT) start.x -= width;
    if (j == SJ_CENTER) start.x -= width / 2;
    _drawGlyphs(target, font, text, start, angle, scale, color, &clip);
  }

  // Screen space: origin top left, y down, view points.
  void setDefaultProjectionMatrix();
  // World space: y up, centred on the camera. The model-view is left as it is: callers stack
  // their depth steps on it.
  void setCameraProjectionMatrix(Vector2& centre, Vector2& size);

  // The queue, in ascending layer order. Layers emptied by a flush keep their entry (and their
  // vector's capacity) and are skipped, so steady frames do not allocate.
  std::map<int, std::vector<DrawAction*> > mLayers;
  BatchMode mBatchMode;
  int mNextLayer;
  int mCurrentLayer;
  int mCachedLayer;
  int mCachedTexture;
  DrawAction* mCachedAction;
  std::list<DrawAction*> mFreeActions;
  std::list<DrawAction*> mUsedActions;

  // The eight directions of the circle, in the zig-zag order that fills it as one strip.
  static const float mTeardropAngles[8];

private:
  SpriteBatch(const SpriteBatch&);
  SpriteBatch& operator=(const SpriteBatch&);

  template <typename T>
  static Rect _ownUVRect(const T& tex) {
    return Rect(tex.mMinUV, tex.mMaxUV - tex.mMinUV);
  }
  struct Corners {
    Color c[4];
    operator const Color*() const { return c; }
  };
  static Corners _four(const Color& c) { return Corners{{c, c, c, c}}; }

  // The layer rule; both return the layer the request goes to and check that the batch is open.
  int _unlayered();
  int _layered(int layer);

  void _drawTexturedQuad(int layer, unsigned textureName, const Vector2& centre, float angle,
                         const Vector2& size, const Rect& uvRect, const Color* colors,
                         VertexColorBlendMode mode);
  void _drawStrip(int layer, unsigned textureName, unsigned count, bool joinStrips, const Vector2* positions,
                  const Vector2* uvs, const Color* colors, VertexColorBlendMode mode);
  // The action a textured quad or strip goes to in the current mode.
  DrawAction* _actionForTexture(int layer, unsigned textureName);
  // The action an untextured shape goes to in the current mode.
  DrawAction* _actionForShape(int layer);
  DrawAction* _getDrawAction(unsigned textureName);
  DrawAction* _getDrawActionForTextureOnLayer(int layer, unsigned textureName);
  void _pushAction(int layer, DrawAction* action);

  static void _addVerts(DrawAction* action, const PositionTextureColorVert* verts, int count,
                        VertexColorBlendMode mode);
  // Grows the last section when its mode matches, else opens a new one.
  static void _addToSections(std::vector<BlendSection>& sections, VertexColorBlendMode mode, int count);
  static void _addQuadToBatchUVRect(DrawAction* action, const Vector2& centre, float angle,
                                    const Vector2& size, const Rect& uvRect, const Color* colors,
                                    VertexColorBlendMode mode);
  // The visible part of a glyph quad under the clip rectangle; false when nothing shows.
  static bool _clipGlyph(const Rect& clip, Vector2& topLeft, Vector2& size, Rect& uv);

  template <typename Font>
  void _checkFont(Font* font) {
    if (font == nullptr) _fail("ERROR: drawString has been given no font");
  }
  [[noreturn]] static void _fail(const char* message);

  template <typename Font>
  void _drawString(int layer, Font* font, const std::string& text, const Vector2& pos, float angle,
                   float scale, const Color& color, Justification j) {
    _checkFont(font);
    if (j == SJ_RIGHT) {
      _drawGlyphs(layer, font, text, pos - Vector2(font->measureString(text, scale).x, 0), angle, scale,
                  color, nullptr);
      return;
    }
    if (j != SJ_CENTER) {
      _drawGlyphs(layer, font, text, pos, angle, scale, color, nullptr);
      return;
    }
    const std::vector<std::string> lines = StringHelper::split(text, '\n');
    if (lines.empty()) {
      _drawGlyphs(layer, font, text, pos - Vector2(font->measureString(text, scale).x / 2, 0), angle, scale,
                  color, nullptr);
      return;
    }
    float y = pos.y;
    for (const std::string& line : lines) {
      const Vector2 measured = font->measureString(line, scale);
      _drawGlyphs(layer, font, line, Vector2(pos.x - measured.x / 2, y), angle, scale, color, nullptr);
      y += measured.y;
    }
  }

  // Left-aligned glyphs from start; with a clip rectangle, glyphs are cut to it and line breaks
  // step by the base without rotation.
  template <typename Font>
  void _drawGlyphs(int layer, Font* font, const std::string& text, const Vector2& start, float angle,
                   float scale, const Color& color, const Rect* clip) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Corners colors = _four(color);
    Vector2 pen = start;
    int lineIndex = 1;
    DrawAction* action = nullptr;
    unsigned actionTexture = 0;
    for (unsigned index = 0;; ++index) {
      const auto& glyph = font->getGlyph(index, text);
      const unsigned code = glyph.codePoint;
      if (code == 0) return;
      if (code == 10 || code == 13 || code == 0x2028) {
        if (clip) {
          pen = Vector2(start.x, pen.y + scale * font->mBase);
        } else {
          pen = start + Vector2(-s, c) * (float(lineIndex) * scale * font->mLineHeight);
          ++lineIndex;
        }
        continue;
      }
      // A layout may name a page it does not have; such glyphs keep their advance but draw nothing.
      const bool hasPage = glyph.page >= 0 && static_cast<size_t>(glyph.page) < font->mPageTextures.size() &&
                           font->mPageTextures[glyph.page];
      if (!hasPage) {
        pen += Vector2(c, s) * (scale * glyph.xAdvance);
        continue;
      }
      const unsigned pageTexture = font->mPageTextures[glyph.page]->mName;
      if (action == nullptr || pageTexture != actionTexture) {
        action = _getDrawActionForTextureOnLayer(layer, pageTexture);
        actionTexture = pageTexture;
      }
      Vector2 topLeft = pen + glyph.offset * scale;
      Vector2 size = glyph.size * scale;
      Rect uv = glyph.textureRect;
      if (clip == nullptr || _clipGlyph(*clip, topLeft, size, uv))
        _addQuadToBatchUVRect(action, topLeft + size / 2, angle, size, uv, colors, font->mBlendMode);
      pen += Vector2(c, s) * (scale * glyph.xAdvance);
    }
  }

  void _flushOptimal();
  void _flushImmediate();
  static void _flushToGL(unsigned textureName, const std::vector<PositionTextureColorVert>& verts,
                         const std::vector<BlendSection>& blendSections);
  static void _appendAction(DrawAction* into, const DrawAction* from);
  void _reset();
};

}  // namespace Orvane
