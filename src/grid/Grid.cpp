/*
 * Prepares the cell sizes that the position lookups divide and multiply by. The constructor zeroes
 * the fields and then fills them through _setGridResolution, so building a grid and changing it
 * later follow the same path.
 */
#include "grid/Grid.h"

#include <cmath>

namespace Zelvo {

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
  mOrigin = origin;
  mWidth = width;
  mHeight = height;
  mCellCountX = cellCountX;
  mCellCountY = cellCountY;
  // The quotients keep their sign: height -480 over 48 rows gives -10, with 10 as its absolute
  // value.
  mCellWidth = width / float(cellCountX);
  mCellHeight = height / float(cellCountY);
  mAbsCellWidth = std::fabs(mCellWidth);
  mAbsCellHeight = std::fabs(mCellHeight);
  mHalfCellWidth = mCellWidth * 0.5f;
  mHalfCellHeight = mCellHeight * 0.5f;
}

}  // namespace Zelvo
