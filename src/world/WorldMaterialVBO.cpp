// The terrain's vertex buffers: one fill and one edge buffer per visibility block and drawable
// material; a block's rebuild and upload; and the fill and
// outline draws with their texture-unit set-ups. Texture environments are set here directly
// (the state cache knows only modulate and add) and put back to modulate before anything else
// draws, so later sprites are unaffected.
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>

#include "settings/GameSettings.h"
#include "Graphics/GLCalls.h"
#include "Graphics/GraphicsGL.h"
#include "IO/PlatformManager.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr int kWorldMaterialVBOBlockSide = 1 << ZC::VIS_BLOCK_SHIFT_SIZE;
constexpr int kVertexBytes = int(sizeof(Orvane::PositionTwoTextureColorVert));
// The materials that get buffers, in the order they are made.
const int kBufferMaterials[] = {ZC::MT_DIRT, ZC::MT_ROCK, ZC::MT_ICE, ZC::MT_WOOD};
// Strips that end in a block may start up to this many cells beyond its right and bottom edges.
constexpr int kStripReach = 6;

const void* byteOffset(size_t offset) {
  return reinterpret_cast<const void*>(offset);
}

}  // namespace

void World::_applyCombine(const Combine& c) {
  Orvane::GLCalls::texEnvi(GL_TEXTURE_ENV_MODE, GL_COMBINE);
  Orvane::GLCalls::texEnvi(GL_COMBINE_RGB, c.rgb);
  Orvane::GLCalls::texEnvi(GL_SRC0_RGB, c.src0);
  Orvane::GLCalls::texEnvi(GL_OPERAND0_RGB, c.operand0);
  Orvane::GLCalls::texEnvi(GL_SRC1_RGB, c.src1);
  Orvane::GLCalls::texEnvi(GL_OPERAND1_RGB, c.operand1);
  Orvane::GLCalls::texEnvi(GL_COMBINE_ALPHA, c.alpha);
  Orvane::GLCalls::texEnvi(GL_SRC0_ALPHA, c.alphaSrc0);
  Orvane::GLCalls::texEnvi(GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
  Orvane::GLCalls::texEnvi(GL_SRC1_ALPHA, GL_PREVIOUS);
  Orvane::GLCalls::texEnvi(GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
}

void World::_setEnvironmentColour(const Orvane::Color& colour) {
  const GLfloat c[4] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f};
  if (Orvane::GLCalls::forwarding()) glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, c);
}

void World::_useUnit(int unit, bool on, unsigned texture) {
  Orvane::GraphicsGL::setActiveTexture(unit);
  Orvane::GraphicsGL::setTextureEnabled(on);
  if (on) Orvane::GraphicsGL::bindTexture(texture);
}

void World::_restoreTextureUnits() {
  Orvane::GraphicsGL::State& state = Orvane::GraphicsGL::getState();
  for (int unit = 2; unit >= 0; --unit) {
    Orvane::GraphicsGL::setActiveTexture(unit);
    if (unit > 0) Orvane::GraphicsGL::setTextureEnabled(false);
    Orvane::GLCalls::texEnvi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
    state.mTextures[unit].mEnvMode = Orvane::VCBM_MODULATE;
  }
}

Orvane::SharedPtr<Orvane::Texture> World::_materialTexture(int m) const {
  if (m < ZC::MT_DIRT || size_t(m) > mMaterialTextures.size()) return Orvane::SharedPtr<Orvane::Texture>();
  return mMaterialTextures[size_t(m - 1)];
}

void World::_initializeMaterialVBOs() {
  _cleanupVboVao();
  if (!mVisBlockDirty) return;
  mThreeUnitShading = GameSettings::getGLMaxTextureUnits() >= 3 &&
                      Orvane::PlatformManager::getInstancePtr()->mMemoryClass > 128;
  const int w = mVisBlockDirty->mWidth, h = mVisBlockDirty->mHeight;
  mFillVBOs = new IndexGrid<BlockBuffers>(w, h);
  mEdgeVBOs = new IndexGrid<BlockBuffers>(w, h);
  for (size_t i = 0; i < mFillVBOs->size(); ++i) {
    for (int m : kBufferMaterials) {
      _createBlockBuffer((*mFillVBOs)[i], m, ZC::MATERIAL_FILL_MAX_VERTS);
      _createBlockBuffer((*mEdgeVBOs)[i], m, ZC::MATERIAL_EDGE_MAX_VERTS);
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void World::_createBlockBuffer(BlockBuffers& buffers, int material, int maxVertices) {
  VBOData data = {0, 0};
  glGenBuffers(1, &data.buffer);
  glBindBuffer(GL_ARRAY_BUFFER, data.buffer);
  Orvane::GLCalls::bufferData(GL_ARRAY_BUFFER, GLsizeiptr(maxVertices) * kVertexBytes, nullptr,
                              GL_DYNAMIC_DRAW);
  buffers[material] = data;
}

// Mesa's ES 1.1 context refuses the vertex array objects it lists (GL_INVALID_OPERATION), so the
// arrays are pointed into a block's buffer before each of its draws.
void World::_pointArraysInto(unsigned buffer) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  Orvane::GLCalls::vertexPointer(2, GL_FLOAT, kVertexBytes, byteOffset(0));
  Orvane::GraphicsGL::enableVertexClientState();
  Orvane::GLCalls::colorPointer(4, GL_UNSIGNED_BYTE, kVertexBytes,
                                byteOffset(offsetof(Orvane::PositionTwoTextureColorVert, color)));
  Orvane::GraphicsGL::enableColorClientState();
  const size_t offsets[3] = {offsetof(Orvane::PositionTwoTextureColorVert, u0),
                             offsetof(Orvane::PositionTwoTextureColorVert, u1),
                             offsetof(Orvane::PositionTwoTextureColorVert, u2)};
  const int active = Orvane::GraphicsGL::getState().mActiveTexture;
  for (int unit = 0; unit < (mThreeUnitShading ? 3 : 2); ++unit) {
    Orvane::GraphicsGL::setActiveTexture(unit);
    Orvane::GLCalls::texCoordPointer(2, GL_FLOAT, kVertexBytes, byteOffset(offsets[unit]));
    Orvane::GraphicsGL::enableTextureClientState();
  }
  Orvane::GraphicsGL::setActiveTexture(active);
}

// Later draws use client memory: arrays of the units they do not set must not point anywhere.
void World::_releaseArrays() {
  const int active = Orvane::GraphicsGL::getState().mActiveTexture;
  for (int unit = 1; unit < 3; ++unit) {
    Orvane::GraphicsGL::setActiveTexture(unit);
    Orvane::GraphicsGL::disableTextureClientState();
  }
  Orvane::GraphicsGL::setActiveTexture(active);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void World::_cleanupVboVao() {
  for (IndexGrid<BlockBuffers>* grid : {mFillVBOs, mEdgeVBOs}) {
    if (!grid) continue;
    for (size_t i = 0; i < grid->size(); ++i) {
      for (auto& entry : (*grid)[i]) glDeleteBuffers(1, &entry.second.buffer);
      (*grid)[i].clear();
    }
  }
  _forgetMaterialVBOs();
}

void World::_forgetMaterialVBOs() {
  delete mFillVBOs;
  delete mEdgeVBOs;
  mFillVBOs = mEdgeVBOs = nullptr;
}

void World::createPolygonsForGrid(VertexList& fill, VertexList& edge, GridCell block,
                                  ZC::MaterialType material) {
  if (!mCells || !mCellMarks || !mGrid) return;
  const int w = mCells->mWidth;
  const int x0 = block.x * kWorldMaterialVBOBlockSide, y0 = block.y * kWorldMaterialVBOBlockSide;
  const int x1 = std::min(w, x0 + kWorldMaterialVBOBlockSide) - 1,
            y1 = std::min(mCells->mHeight, y0 + kWorldMaterialVBOBlockSide) - 1;
  const Orvane::SharedPtr<Orvane::Texture> picture = _materialTexture(material);
  // The block grid has a column and a row past the cells: those blocks have no cells to mark.
  for (int y = y0; y <= y1 && x0 <= x1; ++y)
    std::fill_n(&(*mCellMarks)[size_t(x0) + size_t(y) * size_t(w)], x1 - x0 + 1, 0);
  // The block lies in the grid: its cells and marks are read directly, as every cell of every
  // block is tested once for each material.
  const MaterialInfo* cells = mCells->mArray;
  const int* marks = mCellMarks->mArray;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1;) {
      const int index = x + y * w;
      if (cells[index].material != material || marks[index] != 0) {
        ++x;
        continue;
      }
      int width = 1, height = 1;
      _findLargestQuadFromStartingGridCell(*mCellMarks, GridCell(x, y), index, material, width, height,
                                           x1 + 1, y1 + 1);
      _createPolyWithGridCells(material, picture, fill, GridCell(x, y),
                               GridCell(x + width - 1, y + height - 1));
      x += width;
    }
  }
  const size_t b = mVisBlockDirty ? size_t(block.x) + size_t(block.y) * size_t(mVisBlockDirty->mWidth) : 0;
  const bool hasEdge = mEdgeVBOs && b < mEdgeVBOs->size() && (*mEdgeVBOs)[b].count(material) != 0;
  const GridCell lo(x0, y0), hi(x1 + kStripReach, y1 + kStripReach);
  if (material == ZC::MT_ROCK) {
    _processSmoothingStrips(lo, hi, material, ConsiderSameDefault(), ETF_Smoothing, fill, edge, SO_Fill, -1);
    if (hasEdge)
      _processSmoothingStrips(lo, hi, material, ConsiderSameRockOutline(), ETF_Outline, fill, edge,
                              SO_Outline, -1);
  } else if (material == ZC::MT_DIRT || material == ZC::MT_WOOD || material == ZC::MT_ICE) {
    // Without its edge buffer the block shows none of this material's smoothing.
    if (!hasEdge) return;
    _processSmoothingStrips(lo, hi, material, ConsiderSameDefault(), ETF_Smoothing, fill, edge,
                            SO_Fill | SO_Outline, -1);
  } else {
    return;
  }
  _uploadBlockBuffer(mEdgeVBOs, block, material, edge, ZC::MATERIAL_EDGE_MAX_VERTS);
  _uploadBlockBuffer(mFillVBOs, block, material, fill, ZC::MATERIAL_FILL_MAX_VERTS);
}

void World::_uploadBlockBuffer(IndexGrid<BlockBuffers>* buffers, const GridCell& block, int material,
                               const VertexList& list, int maxVertices) {
  if (!buffers || block.x < 0 || block.y < 0 || block.x >= buffers->mWidth || block.y >= buffers->mHeight)
    return;
  BlockBuffers& entries = (*buffers)[size_t(block.x) + size_t(block.y) * size_t(buffers->mWidth)];
  const auto it = entries.find(material);
  if (it == entries.end()) return;
  // The count keeps the full size; what lies past the buffer is neither uploaded nor drawn.
  it->second.count = int(list.size());
  const int uploaded = std::min(it->second.count, maxVertices);
  if (uploaded <= 0) return;
  glBindBuffer(GL_ARRAY_BUFFER, it->second.buffer);
  Orvane::GLCalls::bufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(uploaded) * kVertexBytes, list.data());
}

template <class SetUp>
void World::_drawBlockBuffers(IndexGrid<BlockBuffers>* buffers, int material, const GridCell& first,
                              const GridCell& last, int maxVertices, SetUp setUp) {
  if (!buffers) return;
  bool ready = false;
  const int xEnd = std::min(last.x, buffers->mWidth - 1), yEnd = std::min(last.y, buffers->mHeight - 1);
  for (int by = std::max(first.y, 0); by <= yEnd; ++by) {
    for (int bx = std::max(first.x, 0); bx <= xEnd; ++bx) {
      const BlockBuffers& entries = (*buffers)[size_t(bx) + size_t(by) * size_t(buffers->mWidth)];
      const auto it = entries.find(material);
      if (it == entries.end() || it->second.count <= 0) continue;
      // Every block of a material draws with the same units: they are set up once.
      if (!ready) setUp();
      ready = true;
      _pointArraysInto(it->second.buffer);
      Orvane::GLCalls::drawArrays(GL_TRIANGLE_STRIP, 0, std::min(it->second.count, maxVertices));
    }
  }
  if (ready) _releaseArrays();
}

void World::_drawGridMaterialFill(int material, GridCell& firstBlock, GridCell& lastBlock, bool setUp) {
  const Orvane::SharedPtr<Orvane::Texture> picture = _materialTexture(material);
  const unsigned pictureName = picture ? picture->mName : 0;
  const unsigned rockMask = mRockMask ? mRockMask->mName : 0;
  const unsigned woodMask = mWoodMask ? mWoodMask->mName : 0;
  const Combine modulate = {GL_MODULATE,  GL_TEXTURE,  GL_SRC_COLOR, GL_PREVIOUS,
                            GL_SRC_COLOR, GL_MODULATE, GL_TEXTURE};
  // Where the shifted rock silhouette lies the vertex colour shows; elsewhere the sum saturates.
  const Combine shadow = {GL_ADD,
                          GL_PREVIOUS,
                          GL_SRC_COLOR,
                          GL_TEXTURE,
                          GLint(material == ZC::MT_ROCK ? GL_SRC_COLOR : GL_ONE_MINUS_SRC_COLOR),
                          GL_REPLACE,
                          GL_PREVIOUS};
  _drawBlockBuffers(mFillVBOs, material, firstBlock, lastBlock, ZC::MATERIAL_FILL_MAX_VERTS, [&]() {
    const bool shaded = material == ZC::MT_DIRT || material == ZC::MT_WOOD || material == ZC::MT_ROCK;
    if (!shaded) {
      _useUnit(2, false, 0);
      _useUnit(1, false, 0);
      _useUnit(0, true, pictureName);
      Orvane::GLCalls::texEnvi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
      return;
    }
    const bool threeUnits = material == ZC::MT_DIRT && mThreeUnitShading;
    if (!threeUnits) _useUnit(2, false, 0);
    _useUnit(0, true, setUp ? rockMask : Orvane::GraphicsGL::getState().mTextures[0].mBoundTexture);
    if (setUp) _applyCombine(shadow);
    if (threeUnits) {
      _useUnit(1, true, woodMask);
      _applyCombine(modulate);
    }
    _useUnit(threeUnits ? 2 : 1, true, pictureName);
    if (setUp) Orvane::GLCalls::texEnvi(GL_TEXTURE_ENV_MODE, GL_MODULATE);
  });
  _restoreTextureUnits();
}

void World::_drawGridMaterialOutline(int material, GridCell& firstBlock, GridCell& lastBlock, bool setUp) {
  if (material < ZC::MT_DIRT || material >= NUM_MATERIAL_SHADES) return;
  const Orvane::SharedPtr<Orvane::Texture>& outline = mMaterialOutlineTextures[material];
  if (setUp && !outline) return;
  const unsigned rockMask = mRockMask ? mRockMask->mName : 0;
  _drawBlockBuffers(mEdgeVBOs, material, firstBlock, lastBlock, ZC::MATERIAL_EDGE_MAX_VERTS, [&]() {
    if (!setUp) return;
    if (material >= ZC::MT_ROCK) {
      _useUnit(0, false, 0);
      _useUnit(1, true, outline->mName);
      _applyCombine(
          {GL_REPLACE, GL_TEXTURE, GL_SRC_COLOR, GL_PREVIOUS, GL_SRC_COLOR, GL_REPLACE, GL_TEXTURE});
      return;
    }
    // Dirt and wood outlines darken to the material's colour under the rock's shadow.
    _useUnit(0, true, rockMask);
    _applyCombine(
        {GL_ADD, GL_TEXTURE, GL_ONE_MINUS_SRC_COLOR, GL_CONSTANT, GL_SRC_COLOR, GL_REPLACE, GL_PREVIOUS});
    _setEnvironmentColour(mMaterialColors[material]);
    _useUnit(1, true, outline->mName);
    _applyCombine(
        {GL_MODULATE, GL_PREVIOUS, GL_SRC_COLOR, GL_TEXTURE, GL_SRC_COLOR, GL_REPLACE, GL_PREVIOUS});
  });
}

}  // namespace Zelvo
