/*
 * Gathers quads, shapes and strips between start and flush, grouped by layer and texture, and
 * sends them to GL as triangle strips. The layered modes give a draw without a layer number a new
 * top layer, and the other modes put everything on layer 0. The optimal modes merge a layer's
 * draws by texture, while the immediate modes keep call order and merge only neighbours at flush.
 * Draw actions move between a free and a used list, so their vertex memory is reused from frame to
 * frame. Drawing or flushing without start, or starting twice, aborts the program.
 */
#include "Graphics/SpriteBatch.h"

#include <cstdio>
#include <cstdlib>

#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {
const float kDegrees = 0.017453292f;
const Color kWhite(255, 255, 255, 255);
// Vertices are given in 2D, so they sit at z = 0: the clip volume must hold that plane. (A near
// plane of 0.1 in front of the eye would clip every vertex away.)
const float kNear = -1;
const float kFar = 1;
}  // namespace

// The angles alternate between the two sides, so the rim points zigzag across the circle and a
// triangle strip through them fills it.
const float SpriteBatch::mTeardropAngles[8] = {0,
                                               45 * kDegrees,
                                               -45 * kDegrees,
                                               90 * kDegrees,
                                               -90 * kDegrees,
                                               135 * kDegrees,
                                               -135 * kDegrees,
                                               180 * kDegrees};

SpriteBatch::SpriteBatch()
    : mBatchMode(BM_NOT_STARTED),
      mNextLayer(0),
      mCurrentLayer(0),
      mCachedLayer(-1),
      mCachedTexture(-1),
      mCachedAction(nullptr) {}

SpriteBatch::~SpriteBatch() {
  // Every action is on exactly one of the two lists; the layer map only points at used ones.
  for (DrawAction* action : mFreeActions) delete action;
  for (DrawAction* action : mUsedActions) delete action;
}

// Wrong call order ends the program in any build, unlike an assert. The message is flushed first
// because abort need not do so.
void SpriteBatch::_fail(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
  std::abort();
}

void SpriteBatch::start() {
  start(BM_OPTIMAL_LAYERED);
}

void SpriteBatch::start(BatchMode mode) {
  if (mBatchMode != BM_NOT_STARTED)
    _fail("ERROR: start has been called before calling flush after the last call to start");
  mBatchMode = mode;
  mNextLayer = 0;
}

// In the layered modes each call gets a layer above all those used so far, so later draws cover
// earlier ones: the first two calls after start get 0 and 1.
int SpriteBatch::_unlayered() {
  if (mBatchMode == BM_NOT_STARTED) _fail("ERROR: draw has been called before a call to start");
  if (mBatchMode == BM_IMMEDIATE_LAYERED || mBatchMode == BM_OPTIMAL_LAYERED) {
    mCurrentLayer = mNextLayer;
    ++mNextLayer;
  } else {
    mCurrentLayer = 0;
  }
  return mCurrentLayer;
}

int SpriteBatch::_layered(int layer) {
  if (mBatchMode == BM_NOT_STARTED) _fail("ERROR: draw has been called before a call to start");
  if (mBatchMode == BM_IMMEDIATE_LAYERED || mBatchMode == BM_OPTIMAL_LAYERED) {
    mCurrentLayer = layer;
    // Keeps the next automatic layer above any explicit one: after a draw on layer 5, a draw
    // without a layer goes to 6. A lower layer number changes nothing here.
    if (layer >= mNextLayer) mNextLayer = layer + 1;
  } else {
    mCurrentLayer = 0;
  }
  return mCurrentLayer;
}

// Takes an action from the free list, or makes one if the list is empty. A reused action still
// carries its old texture name, so the caller has to set the new one.
SpriteBatch::DrawAction* SpriteBatch::_getDrawAction(unsigned textureName) {
  if (mFreeActions.empty()) {
    mUsedActions.push_back(new DrawAction());
  } else {
    // The action that drew this texture last frame already has room for as many vertices again.
    std::list<DrawAction*>::iterator pick = mFreeActions.begin();
    for (std::list<DrawAction*>::iterator it = mFreeActions.begin(); it != mFreeActions.end(); ++it)
      if ((*it)->textureName == textureName) {
        pick = it;
        break;
      }
    // Splicing moves the list node without copying, and puts the chosen action at the back, where
    // it is picked up below.
    mUsedActions.splice(mUsedActions.end(), mFreeActions, pick);
  }
  DrawAction* action = mUsedActions.back();
  // clear keeps the vector's capacity, which is what makes the reuse pay off.
  action->verts.clear();
  action->blendSections.clear();
  return action;
}

void SpriteBatch::_pushAction(int layer, DrawAction* action) {
  mLayers[layer].push_back(action);
}

// Keeps one action per texture on a layer. Draws with different textures on the same layer
// therefore come out in the order in which each texture was first used there, not in call order;
// draws that must overlap in a set order need separate layers.
SpriteBatch::DrawAction* SpriteBatch::_getDrawActionForTextureOnLayer(int layer, unsigned textureName) {
  std::vector<DrawAction*>& actions = mLayers[layer];
  for (DrawAction* action : actions)
    if (action->textureName == textureName) return action;
  DrawAction* action = _getDrawAction(textureName);
  action->textureName = textureName;
  actions.push_back(action);
  return action;
}

SpriteBatch::DrawAction* SpriteBatch::_actionForTexture(int layer, unsigned textureName) {
  // A separate action for each call preserves the call order within the layer until the flush.
  if (mBatchMode == BM_IMMEDIATE || mBatchMode == BM_IMMEDIATE_LAYERED) {
    DrawAction* action = _getDrawAction(textureName);
    action->textureName = textureName;
    _pushAction(layer, action);
    return action;
  }
  // Consecutive draws with the same texture and layer skip the search. The pointer is good only
  // until _reset, which returns the action to the pool.
  if (mCachedAction != nullptr && mCachedTexture == static_cast<int>(textureName) && mCachedLayer == layer)
    return mCachedAction;
  mCachedAction = _getDrawActionForTextureOnLayer(layer, textureName);
  mCachedLayer = layer;
  mCachedTexture = static_cast<int>(textureName);
  return mCachedAction;
}

// Texture name 0 marks untextured vertices. In the optimal modes this goes around the cache, so a
// shape between two sprites does not push out the cached texture.
SpriteBatch::DrawAction* SpriteBatch::_actionForShape(int layer) {
  if (mBatchMode == BM_IMMEDIATE || mBatchMode == BM_IMMEDIATE_LAYERED) return _actionForTexture(layer, 0);
  return _getDrawActionForTextureOnLayer(layer, 0);
}

void SpriteBatch::_addVerts(DrawAction* action, const PositionTextureColorVert* verts, int count,
                            VertexColorBlendMode mode) {
  // An empty draw must not open a blend section.
  if (count <= 0) return;
  action->verts.insert(action->verts.end(), verts, verts + count);
  _addToSections(action->blendSections, mode, count);
}

// Extends the last section if the mode is the same, or else opens a new one. The section counts
// have to add up to the number of vertices in the action, because the flush derives each section's
// start from them.
void SpriteBatch::_addToSections(std::vector<BlendSection>& sections, VertexColorBlendMode mode, int count) {
  if (!sections.empty() && sections.back().mode == mode)
    sections.back().vertexCount += count;
  else
    sections.push_back(BlendSection{mode, count});
}

void SpriteBatch::_addQuadToBatchUVRect(DrawAction* action, const Vector2& centre, float angle,
                                        const Vector2& size, const Rect& uvRect, const Color* colors,
                                        VertexColorBlendMode mode) {
  const float hx = size.x / 2;
  const float hy = size.y / 2;
  // The angle is in radians. Sine and cosine are computed once for all four corners.
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float minU = uvRect.upperLeft.x;
  const float minV = uvRect.upperLeft.y;
  const float maxU = minU + uvRect.size.x;
  const float maxV = minV + uvRect.size.y;
  auto corner = [&](float dx, float dy, float u, float v, const Color& color) {
    return PositionTextureColorVert{centre.x + dx * c - dy * s, centre.y + dx * s + dy * c, u, v, color};
  };
  const PositionTextureColorVert a = corner(-hx, hy, minU, maxV, colors[0]);
  const PositionTextureColorVert b = corner(hx, hy, maxU, maxV, colors[1]);
  const PositionTextureColorVert d = corner(-hx, -hy, minU, minV, colors[2]);
  const PositionTextureColorVert e = corner(hx, -hy, maxU, minV, colors[3]);
  // Doubling the first and last corner joins quads within one strip: between e, e and the next a,
  // a every triangle has two equal corners and covers nothing. Six vertices is also an even
  // number, so the next quad keeps the same winding.
  const PositionTextureColorVert verts[6] = {a, a, b, d, e, e};
  _addVerts(action, verts, 6, mode);
}

void SpriteBatch::_drawTexturedQuad(int layer, unsigned textureName, const Vector2& centre, float angle,
                                    const Vector2& size, const Rect& uvRect, const Color* colors,
                                    VertexColorBlendMode mode) {
  _addQuadToBatchUVRect(_actionForTexture(layer, textureName), centre, angle, size, uvRect, colors, mode);
}

void SpriteBatch::drawQuadColored(const Vector2& centre, float angle, const Vector2& size,
                                  const Color& color) {
  const int layer = _unlayered();
  _addQuadToBatchUVRect(_actionForShape(layer), centre, angle, size, Rect::UnitRect, _four(color),
                        VCBM_MODULATE);
}

void SpriteBatch::drawQuadColored(int layer, const Vector2& centre, float angle, const Vector2& size,
                                  const Color& color) {
  const int target = _layered(layer);
  _addQuadToBatchUVRect(_actionForShape(target), centre, angle, size, Rect::UnitRect, _four(color),
                        VCBM_MODULATE);
}

// Approximates the circle by an octagon of eight rim points, whatever the radius.
void SpriteBatch::drawCircleColored(const Vector2& centre, float radius, const Color& color) {
  const int layer = _unlayered();
  PositionTextureColorVert verts[10];
  for (int i = 0; i < 8; ++i) {
    // Angle 0 gives (0, 1), so the first rim point lies at centre + (0, radius) with texture
    // coordinates (0.5, 1).
    const Vector2 d(-std::sin(mTeardropAngles[i]), std::cos(mTeardropAngles[i]));
    const Vector2 p = centre + d * radius;
    verts[i + 1] = PositionTextureColorVert{p.x, p.y, 0.5f + 0.5f * d.x, 0.5f + 0.5f * d.y, color};
  }
  // The doubled ends separate this shape from its neighbours in the same strip.
  verts[0] = verts[1];
  verts[9] = verts[8];
  _addVerts(_actionForShape(layer), verts, 10, VCBM_MODULATE);
}

// Draws the line as a quad centred on its midpoint: from (0, 0) to (3, 4) the centre is (1.5, 2)
// and the length 5. If both points are equal, the quad has no length and covers nothing.
void SpriteBatch::drawLineColored(const Vector2& a, const Vector2& b, float width, const Color& color) {
  const Vector2 d = b - a;
  drawQuadColored((a + b) / 2, std::atan2(d.y, d.x), Vector2(d.length(), width), color);
}

void SpriteBatch::_drawStrip(int layer, unsigned textureName, unsigned count, bool joinStrips,
                             const Vector2* positions, const Vector2* uvs, const Color* colors,
                             VertexColorBlendMode mode) {
  DrawAction* action = _actionForTexture(layer, textureName);
  // Has to come before the joining code, where count - 1 would wrap around for an unsigned zero.
  if (count == 0) return;
  auto vertex = [&](unsigned i) {
    return PositionTextureColorVert{positions[i].x, positions[i].y, uvs[i].x, uvs[i].y,
                                    colors ? colors[i] : kWhite};
  };
  const size_t before = action->verts.size();
  // Repeats the first vertex here and the last one below, so 4 points become 6 vertices. A caller
  // that passes false has to supply such copies itself, as RibbonParticleSet does.
  if (joinStrips) action->verts.push_back(vertex(0));
  for (unsigned i = 0; i < count; ++i) action->verts.push_back(vertex(i));
  if (joinStrips) action->verts.push_back(vertex(count - 1));
  // The vertices are in place; account for them in the blend sections.
  _addToSections(action->blendSections, mode, static_cast<int>(action->verts.size() - before));
}

namespace {
// Clips one axis of a glyph quad to [low, high) and moves its texture span with it; far is where
// a cut by the high edge stops (the right edge keeps a one-unit margin, the bottom none).
bool clipGlyphAxis(float low, float high, float far, float& position, float& size, float& uvPosition,
                   float& uvSize) {
  const float start = position;
  const float end = start + size;
  if (end <= low || start >= high) return false;
  // With low 0, high 100 and far 99, a glyph at 95 of size 10 keeps 4 units and 0.4 of its texture
  // span. The span is scaled first, because the ratio needs the old size.
  if (start >= low && end >= far) {
    const float kept = far - start;
    uvSize *= kept / size;
    size = kept;
  } else if (start < low) {
    // With low 0, a glyph at -4 of size 10 keeps 6 units: the texture start moves by 0.4 of the
    // span, which then shrinks to 0.6. The start has to move before the span is changed.
    const float kept = end - low;
    uvPosition += uvSize * (1 - kept / size);
    uvSize *= kept / size;
    position = low;
    size = kept;
  }
  return true;
}
}  // namespace

// Returns false when the glyph lies wholly outside on either axis. The x values may already have
// been changed by then, so the caller has to drop the glyph rather than draw it.
bool SpriteBatch::_clipGlyph(const Rect& clip, Vector2& topLeft, Vector2& size, Rect& uv) {
  const float clipRight = clip.upperLeft.x + clip.size.x;
  const float clipBottom = clip.upperLeft.y + clip.size.y;
  return clipGlyphAxis(clip.upperLeft.x, clipRight, clipRight - 1, topLeft.x, size.x, uv.upperLeft.x,
                       uv.size.x) &&
         clipGlyphAxis(clip.upperLeft.y, clipBottom, clipBottom, topLeft.y, size.y, uv.upperLeft.y,
                       uv.size.y);
}

void SpriteBatch::flush() {
  if (mBatchMode == BM_NOT_STARTED) _fail("ERROR: flush has been called before a call to start");
  if (mBatchMode == BM_IMMEDIATE || mBatchMode == BM_IMMEDIATE_LAYERED)
    _flushImmediate();
  else
    _flushOptimal();
  // Comes after drawing, because it empties the layers and makes the batch ready for the next
  // start.
  _reset();
}

void SpriteBatch::_flushOptimal() {
  for (const auto& layer : mLayers)
    for (const DrawAction* action : layer.second)
      _flushToGL(action->textureName, action->verts, action->blendSections);
}

// The two actions must differ: inserting a vector's own range into itself is undefined. Sections
// with equal modes merge across the seam.
void SpriteBatch::_appendAction(DrawAction* into, const DrawAction* from) {
  into->verts.insert(into->verts.end(), from->verts.begin(), from->verts.end());
  for (const BlendSection& section : from->blendSections)
    _addToSections(into->blendSections, section.mode, section.vertexCount);
}

void SpriteBatch::_flushImmediate() {
  for (const auto& layer : mLayers) {
    // _reset empties the layer vectors but keeps their map entries, so a layer used in an earlier
    // frame can be empty here, and front() needs an element.
    if (layer.second.empty()) continue;
    DrawAction* run = layer.second.front();
    // Merges runs of neighbouring actions with the same texture and never reorders them: textures
    // 1, 1, 2, 1 become three draws, with the first two joined.
    for (size_t i = 1; i < layer.second.size(); ++i) {
      DrawAction* action = layer.second[i];
      if (action->textureName == run->textureName) {
        _appendAction(run, action);
        continue;
      }
      _flushToGL(run->textureName, run->verts, run->blendSections);
      run = action;
    }
    _flushToGL(run->textureName, run->verts, run->blendSections);
  }
}

void SpriteBatch::_flushToGL(unsigned textureName, const std::vector<PositionTextureColorVert>& verts,
                             const std::vector<BlendSection>& blendSections) {
  if (verts.empty()) return;
  GraphicsGL::setBlending(true);
  const GraphicsGL::State& state = GraphicsGL::getState();
  // Copied by value because state is a reference and the loop below may change what it refers to.
  const unsigned blendSrc = state.mBlendSrc;
  const unsigned blendDst = state.mBlendDst;
  // GL reads straight from this memory during drawArrays, so the vector must not grow or go away
  // before the last section is drawn.
  const char* base = reinterpret_cast<const char*>(verts.data());
  const GLsizei stride = sizeof(PositionTextureColorVert);

  if (textureName != 0) {
    GraphicsGL::setTextureEnabled(true);
    GraphicsGL::bindTexture(textureName);
    GLCalls::texCoordPointer(2, GL_FLOAT, stride, base + offsetof(PositionTextureColorVert, u));
    GraphicsGL::enableTextureClientState();
  } else {
    GraphicsGL::setTextureEnabled(false);
    GraphicsGL::bindTexture(0);
    GraphicsGL::disableTextureClientState();
  }
  GLCalls::vertexPointer(2, GL_FLOAT, stride, base);
  GraphicsGL::enableVertexClientState();
  GLCalls::colorPointer(4, GL_UNSIGNED_BYTE, stride, base + offsetof(PositionTextureColorVert, color));
  GraphicsGL::enableColorClientState();

  // Each section starts where the one before ended: counts of 6 and 12 are drawn as vertices 0 to
  // 5 and 6 to 17. Only the mode changes between them; the array pointers stay set.
  GLint first = 0;
  for (const BlendSection& section : blendSections) {
    GraphicsGL::setTextureEnvironmentMode(section.mode);
    if (section.mode == VCBM_ADD)
      GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
      GraphicsGL::setAlphaBlending(true, blendSrc, blendDst);
    GLCalls::drawArrays(GL_TRIANGLE_STRIP, first, section.vertexCount);
    first += section.vertexCount;
  }
  // Restores the blend factors that were in force before this call, so an additive section does
  // not affect later drawing.
  GraphicsGL::setTextureEnvironmentMode(VCBM_MODULATE);
  GraphicsGL::setAlphaBlending(true, blendSrc, blendDst);
}

void SpriteBatch::_reset() {
  mBatchMode = BM_NOT_STARTED;
  mNextLayer = 0;
  mCurrentLayer = 0;
  // Returns all used actions to the pool at once, without copying. They go to the front, so the
  // search by texture meets the latest ones first.
  mFreeActions.splice(mFreeActions.begin(), mUsedActions);
  for (auto& layer : mLayers) layer.second.clear();
  mCachedLayer = -1;
  mCachedTexture = -1;
  // The cached action is now in the free list and may be given to another texture, so the pointer
  // must not outlive the flush.
  mCachedAction = nullptr;
}

void SpriteBatch::setDefaultProjectionMatrix() {
  if (GLCalls::forwarding()) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The bottom edge gets the screen height and the top edge 0, so (0, 0) is the top left corner
    // and y grows downwards.
    glOrthof(0, ScreenCoord::sScreenSize.x, ScreenCoord::sScreenSize.y, 0, kNear, kFar);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
}

// Shows the area of the given size around centre, with y growing upwards, unlike the default
// projection. A centre of (0, 0) and a size of (800, 600) cover x from -400 to 400 and y from -300
// to 300. The arguments are only read.
void SpriteBatch::setCameraProjectionMatrix(Vector2& centre, Vector2& size) {
  if (GLCalls::forwarding()) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(centre.x - size.x / 2, centre.x + size.x / 2, centre.y - size.y / 2, centre.y + size.y / 2,
             kNear, kFar);
    // The matrix mode is switched back, but the model-view matrix keeps its contents, whereas
    // setDefaultProjectionMatrix resets it to identity.
    glMatrixMode(GL_MODELVIEW);
  }
}

}  // namespace Orvane
