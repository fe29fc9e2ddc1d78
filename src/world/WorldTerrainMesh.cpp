// The terrain's geometry in vertices: the rectangles that fill a block's cells of one material,
// the filler triangles of the smoothed edges, the outline band along them, and the coordinate
// sets every terrain vertex carries for its draw.
#include <algorithm>

#include "Math/VectorTools.h"
#include "world/World.h"

namespace Zelvo {

namespace {

// A segment's direction turned a quarter counter-clockwise.
Orvane::Vector2 perpendicular(const Orvane::Vector2& from, const Orvane::Vector2& to) {
  // The direction is normalised before it is turned, so the offset built from it does not depend
  // on the segment's length: a segment running along (1, 0) gives (0, 1).
  const Orvane::Vector2 d = Orvane::VectorTools::unitOrSelf(to - from);
  return Orvane::Vector2(-d.y, d.x);
}

}  // namespace

// Grows a rectangle from the start cell until neither direction can be extended; a direction that
// fails once is not tried again. In a free area three cells wide and two high the size goes 1x1,
// 2x1, 2x2, 3x2. Marks are written for the columns and rows that are added, not for the start cell
// itself.
void World::_findLargestQuadFromStartingGridCell(IndexGrid<int>& marks, const GridCell& start, int startIndex,
                                                 int material, int& width, int& height, int xLimit,
                                                 int yLimit) {
  width = height = 1;
  // Alternating one column and one row keeps the rectangles square rather than long.
  bool right = true, down = true;
  while (right || down) {
    if (right) right = _searchRightWithHeight(marks, start, startIndex, material, height, width, xLimit);
    if (down) down = _searchDownWithWidth(marks, start, startIndex, material, width, height, yLimit);
  }
}

bool World::_searchRightWithHeight(IndexGrid<int>& marks, const GridCell& start, int startIndex, int material,
                                   int height, int& width, int xLimit) {
  if (start.x + width >= xLimit) return false;
  const size_t stride = size_t(mCells->mWidth);
  const size_t column = size_t(startIndex) + size_t(width);
  for (int dy = 0; dy < height; ++dy) {
    const size_t i = column + size_t(dy) * stride;
    if ((*mCells)[i].material != material || marks[i] != 0) return false;
  }
  // Marking waits until the whole column has passed, so a failed attempt leaves no marks behind.
  for (int dy = 0; dy < height; ++dy) marks[column + size_t(dy) * stride] = 1;
  ++width;
  return true;
}

// The same for the row below the rectangle, at its current width. The row's marks are written once
// every material in it has matched, so a refused row stays unchanged.
bool World::_searchDownWithWidth(IndexGrid<int>& marks, const GridCell& start, int startIndex, int material,
                                 int width, int& height, int yLimit) {
  if (start.y + height >= yLimit) return false;
  const size_t row = size_t(startIndex) + size_t(height) * size_t(mCells->mWidth);
  if (marks[row] != 0) return false;
  for (int dx = 0; dx < width; ++dx)
    if ((*mCells)[row + size_t(dx)].material != material) return false;
  for (int dx = 0; dx < width; ++dx) marks[row + size_t(dx)] = 1;
  ++height;
  return true;
}

// Both cells are inclusive, and the rectangle runs to their outer borders, half a cell beyond the
// centres. World y grows upwards while rows grow downwards, so minCell supplies the top edge and
// maxCell the bottom one.
void World::_createPolyWithGridCells(ZC::MaterialType material,
                                     const Orvane::SharedPtr<Orvane::Texture>& texture, VertexList& fill,
                                     const GridCell& minCell, const GridCell& maxCell) {
  const float w = mGrid->mAbsCellWidth / 2, h = mGrid->mAbsCellHeight / 2;
  const Orvane::Vector2 low = mGrid->getCellPos(minCell), high = mGrid->getCellPos(maxCell);
  // Texture coordinates are measured from the grid's top left corner and not from the rectangle's,
  // so the pictures run on unbroken from one rectangle to the next.
  const Orvane::Vector2 origin = mGrid->getCellPos(GridCell(0, 0)) + Orvane::Vector2(-w, h);
  const Orvane::Vector2 topLeft(low.x - w, low.y + h), bottomLeft(low.x - w, high.y - h);
  const Orvane::Vector2 topRight(high.x + w, low.y + h), bottomRight(high.x + w, high.y - h);
  const int m = material & 7;
  const Orvane::Color colour = m < NUM_MATERIAL_SHADES ? mMaterialColors[m] : Orvane::Color::White;
  const Orvane::Vector2 offset = m < NUM_MATERIAL_SHADES ? mMaterialTexOffsets[m] : Orvane::Vector2();
  // One strip piece with doubled ends, so that consecutive rectangles join through degenerate
  // triangles.
  const Orvane::Texture* picture = texture.get();
  // The order is top left twice, bottom left, top right, bottom right twice. Six vertices are an
  // even number, so the next rectangle starts with the same winding.
  fill.push_back(_terrainVertex(material, picture, topLeft, origin, colour, offset));
  fill.push_back(fill.back());
  fill.push_back(_terrainVertex(material, picture, bottomLeft, origin, colour, offset));
  fill.push_back(_terrainVertex(material, picture, topRight, origin, colour, offset));
  fill.push_back(_terrainVertex(material, picture, bottomRight, origin, colour, offset));
  fill.push_back(fill.back());
}

void World::_addSmoothingTriangle(const Orvane::SharedPtr<Orvane::Texture>& texture, VertexList& fill,
                                  const Orvane::Vector2& origin, const Orvane::Vector2& p1,
                                  const Orvane::Vector2& p2, const Orvane::Vector2& p3,
                                  const Orvane::Color& colour, const Orvane::Vector2& shadowOffset,
                                  ZC::MaterialType material) {
  // The doubled first and last points let this triangle be chained to its neighbours in one strip:
  // the joining triangles have two equal corners and cover no area.
  const Orvane::Vector2* points[5] = {&p1, &p1, &p2, &p3, &p3};
  for (const Orvane::Vector2* p : points)
    fill.push_back(_terrainVertex(material, texture.get(), *p, origin, colour, shadowOffset));
}

// Every terrain vertex asks for it before the masks exist, so it takes no loop.
int World::_maskSize(int cells) {
  static_assert((MAX_MASK_SIZE & (MAX_MASK_SIZE - 1)) == 0, "the masks' largest side is a power of two");
  // Returning here also keeps the multiplication by four below from overflowing.
  if (cells > MAX_MASK_SIZE / 4) return MAX_MASK_SIZE;
  if (cells <= 0) return 2;
  // The smallest power of two not under four times the cells.
  const unsigned wanted = unsigned(cells) * 4;
  // Subtracting one keeps exact powers of two: 16 cells want 64 and get 64, while 5 cells want 20
  // and get 32. The argument is at least 3 here, so the builtin never receives zero, for which its
  // result is undefined.
  return int(1u << (32 - __builtin_clz(wanted - 1)));
}

// Maps a world point to the masks. The point is rotated first and the origin subtracted
// afterwards. The offset counts mask texels, hence the division by the texture size. With no angle
// and no offset, v is dv at the grid's top edge and twice dv at its bottom edge.
Orvane::Vector2 World::_shadowCoords(Orvane::Vector2 p, Orvane::Vector2 origin, float angle,
                                     Orvane::Vector2 offset) const {
  // Both masks have the rock mask's size; before it exists, the size it will have.
  const Orvane::RenderTexture2D* mask = mRockMask.get();
  const float du = mask ? mask->mMaxUV.x - mask->mMinUV.x : 1.0f;
  const float dv = mask ? mask->mMaxUV.y - mask->mMinUV.y : 1.0f;
  const float rw = float(mask ? mask->mTextureSize[0] : _maskSize(mCells->mWidth));
  const float rh = float(mask ? mask->mTextureSize[1] : _maskSize(mCells->mHeight));
  const Orvane::Vector2 r = Orvane::VectorTools::rotate(p, angle);
  return Orvane::Vector2((r.x - origin.x) / mGrid->mWidth * du + offset.x / rw,
                         (1.0f - (r.y - origin.y) / mGrid->mHeight) * dv + offset.y / rh);
}

// Which texture unit receives the picture depends on the material: the first for ice, the third
// for dirt with three-unit shading and the second otherwise. The draw that binds the textures has
// to follow the same order.
Orvane::PositionTwoTextureColorVert World::_terrainVertex(int material, const Orvane::Texture* picture,
                                                          Orvane::Vector2 p, Orvane::Vector2 origin,
                                                          Orvane::Color colour,
                                                          Orvane::Vector2 shadowOffset) const {
  const Orvane::Vector2 uvMin = picture ? picture->mMinUV : Orvane::Vector2(0, 0);
  const Orvane::Vector2 uvMax = picture ? picture->mMaxUV : Orvane::Vector2(1, 1);
  const Orvane::Vector2 span = uvMax - uvMin;
  Orvane::Vector2 uv;
  if (material == ZC::MT_ROCK) {
    // Rock's picture spans the whole grid once.
    uv = Orvane::Vector2((p.x - origin.x) / mGrid->mWidth * span.x,
                         (p.y - origin.y) / mGrid->mHeight * span.y);
  } else {
    // One factor serves both axes, so the picture is not stretched. With a factor of 0.1 and a
    // full-size picture, it spans 10 world units.
    const float k = mTexCoordScale.x;
    uv = Orvane::Vector2(uvMin.x + span.x * k * (p.x - origin.x), uvMin.y + span.y * k * (origin.y - p.y));
  }
  const int m = material & 7;
  const float angle = m < NUM_MATERIAL_SHADES ? mMaterialTexAngles[m] : 0.0f;
  const Orvane::Vector2 shadow = _shadowCoords(p, origin, angle, shadowOffset);
  Orvane::PositionTwoTextureColorVert v = {p.x, p.y, 0, 0, 0, 0, colour, 0, 0};
  const auto put = [](float& u, float& w, const Orvane::Vector2& c) {
    u = c.x;
    w = c.y;
  };
  if (material == ZC::MT_ICE) {
    put(v.u0, v.v0, uv);
    put(v.u1, v.v1, shadow);
  } else if (material == ZC::MT_DIRT && mThreeUnitShading) {
    put(v.u0, v.v0, shadow);
    put(v.u1, v.v1, _shadowCoords(p, origin, angle, mWoodMaskTexOffset));
    put(v.u2, v.v2, uv);
  } else {
    put(v.u0, v.v0, shadow);
    put(v.u1, v.v1, uv);
  }
  return v;
}

// Builds a strip of two vertices per point from the first count entries of mStripPoints, which
// _emitPolyline has just filled. A single point has no direction, so at least two are needed; two
// points give six vertices with the doubled ends.
void World::_appendOutlineBand(int material, VertexList& edge, int count) {
  if (count < 2) return;
  const int m = material & 7;
  if (m >= NUM_MATERIAL_SHADES) return;
  const float half = mMaterialEdgeFactor[m] / 2;
  const Orvane::Vector2 origin = mGrid->getCellPos(GridCell(0, 0)) +
                                 Orvane::Vector2(-mGrid->mAbsCellWidth / 2, mGrid->mAbsCellHeight / 2);
  const Orvane::Vector2* points = mStripPoints;
  for (int i = 0; i < count; ++i) {
    Orvane::Vector2 offset;
    if (i == count - 1) {
      offset = perpendicular(points[i - 1], points[i]) * half;
    } else {
      const Orvane::Vector2 leaving = perpendicular(points[i], points[i + 1]);
      // The first point has no segment arriving, so it takes the direction of the one leaving.
      const Orvane::Vector2 arriving = i == 0 ? leaving : perpendicular(points[i - 1], points[i]);
      const Orvane::Vector2 direction = Orvane::VectorTools::unitOrSelf(arriving + leaving);
      // A sharp corner widens the band so that its sides stay parallel to the segments.
      float c = std::max(-1.0f, std::min(1.0f, direction.dot(leaving)));
      // At a right angle c is about 0.707 and the offset grows to 1.41 times the half width. Near
      // a full reversal the division would grow without bound, so values under 0.1 fall back to
      // the plain half width.
      if (c > -0.1f && c < 0.1f) c = 1;
      offset = direction * (c > 0 ? half / c : half);
    }
    for (int side = 1; side >= -1; side -= 2) {
      const Orvane::Vector2 p = points[i] + offset * float(side);
      const Orvane::Vector2 shadow = _shadowCoords(p, origin, mMaterialTexAngles[m], mMaterialTexOffsets[m]);
      // The second coordinate set is the same for every vertex, so that unit samples one spot
      // along the whole band.
      const Orvane::PositionTwoTextureColorVert v = {
          p.x, p.y, shadow.x, shadow.y, 0.5f, 0.5f, mMaterialColors[m], 0, 0};
      edge.push_back(v);
      if (i == 0 && side == 1) edge.push_back(v);
    }
  }
  edge.push_back(edge.back());
}

}  // namespace Zelvo
