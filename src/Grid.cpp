/*
 * Converts between world positions and cell indexes by dividing by, or multiplying with, signed
 * cell sizes. _setGridResolution derives those sizes, and both lookups share truncatedCell,
 * differing only in the index given for NaN and in whether the result is then clamped. getCellPos
 * goes the other way and returns a cell's centre.
 */
#include "Grid.h"

#include <climits>
#include <cmath>

namespace Zelvo {

namespace {

// Exactly representable as a float, which INT_MAX is not. That is why the upper test uses >= while
// the lower one uses <: -2147483648 itself still fits an int.
constexpr float kTwoToThe31 = 2147483648.0f;

// Truncates toward zero, limited in float first so that the conversion never overflows: values
// beyond the int range saturate, NaN gives nanIndex.
int cellIndex(float quotient, int nanIndex) {
  // Must come first: every comparison with NaN is false, so it would otherwise fall through to the
  // cast.
  if (std::isnan(quotient)) return nanIndex;
  if (quotient >= kTwoToThe31) return INT_MAX;
  if (quotient < -kTwoToThe31) return INT_MIN;
  return int(quotient);
}

// Dividing by a signed size makes mirrored axes work: with origin y 100 and cell height -10, y 75
// gives -25 / -10 = 2.5, hence row 2.
GridCell truncatedCell(const Grid& grid, const Orvane::Vector2& p, int nanIndex) {
  return GridCell(cellIndex((p.x - grid.mOrigin.x) / grid.mCellWidth, nanIndex),
                  cellIndex((p.y - grid.mOrigin.y) / grid.mCellHeight, nanIndex));
}

// The upper bound first, so a count of 0 or less gives 0.
int clampToCount(int index, int count) {
  if (count <= 0) return 0;
  if (index > count - 1) index = count - 1;
  return index < 0 ? 0 : index;
}

}  // namespace

Grid::Grid(const Orvane::Vector2& origin, float width, float height, int cellCountX, int cellCountY)
    : mWidth(0),
      mHeight(0),
      mCellCountX(0),
      mCellCountY(0),
      mCellWidth(0),
      mCellHeight(0),
      mAbsCellWidth(0),
      mAbsCellHeight(0),
      mHalfCellWidth(0),
      mHalfCellHeight(0) {
  _setGridResolution(origin, width, height, cellCountX, cellCountY);
}

void Grid::_setGridResolution(const Orvane::Vector2& origin, float width, float height, int cellCountX,
                              int cellCountY) {
  // The fields are public, so changing a size or count directly leaves the derived ones stale; go
  // through this method instead.
  mOrigin = origin;
  mWidth = width;
  mHeight = height;
  mCellCountX = cellCountX;
  mCellCountY = cellCountY;
  mCellWidth = width / float(cellCountX);
  mCellHeight = height / float(cellCountY);
  mAbsCellWidth = std::fabs(mCellWidth);
  mAbsCellHeight = std::fabs(mCellHeight);
  // Keeps the sign of the cell size, so that in getCellPos the half step points into the cell on a
  // mirrored axis too.
  mHalfCellWidth = mCellWidth * 0.5f;
  mHalfCellHeight = mCellHeight * 0.5f;
}

// Points outside land on the nearest border cell: with 5 columns, a quotient of 7.2 gives column 4
// and one of -3 gives column 0.
GridCell Grid::getCellForPos(const Orvane::Vector2& p) const {
  const GridCell c = truncatedCell(*this, p, 0);
  return GridCell(clampToCount(c.x, mCellCountX), clampToCount(c.y, mCellCountY));
}

GridCell Grid::getCellForPosNoClip(const Orvane::Vector2& p) const {
  return truncatedCell(*this, p, -1);
}

// With origin 0 and cell width 10, column 3 gives 5 + 30 = 35. The cell is not checked against the
// counts, so column -1 gives -5.
Orvane::Vector2 Grid::getCellPos(const GridCell& c) const {
  return Orvane::Vector2(mOrigin.x + mHalfCellWidth + float(c.x) * mCellWidth,
                         mOrigin.y + mHalfCellHeight + float(c.y) * mCellHeight);
}

}  // namespace Zelvo
