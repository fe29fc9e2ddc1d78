// Maps world positions to cell addresses and back over a rectangle cut into equal cells. Sizes
// are signed: a negative height puts row 0 at the top with rows growing downwards while world y
// grows upwards. A plain value type; nothing is owned.
#pragma once

#include <climits>
#include <cmath>

#include "grid/GridCell.h"
#include "Math/Vector2.h"

namespace Zelvo {

class Grid {
public:
  Grid(const Orvane::Vector2& origin, float width, float height, int cellCountX, int cellCountY);

  // Stores the inputs and recomputes the derived cell sizes.
  void _setGridResolution(const Orvane::Vector2& origin, float width, float height, int cellCountX,
                          int cellCountY);

  // Always a cell of the grid (0 when a count is 0 or less); NaN gives 0.
  GridCell getCellForPos(const Orvane::Vector2& p) const;
  // Not clamped: callers test the result against the counts. NaN gives -1, outside every grid.
  GridCell getCellForPosNoClip(const Orvane::Vector2& p) const;
  // The centre of cell c.
  Orvane::Vector2 getCellPos(GridCell c) const;

  Orvane::Vector2 mOrigin;
  float mWidth;
  float mHeight;
  int mCellCountX;
  int mCellCountY;
  float mCellWidth;
  float mCellHeight;
  float mAbsCellWidth;
  float mAbsCellHeight;
  float mHalfCellWidth;
  float mHalfCellHeight;

private:
  // Truncates toward zero, limited in float first so that the conversion never overflows: values
  // beyond the int range saturate, NaN gives nanIndex.
  static int _cellIndex(float quotient, int nanIndex) {
    if (std::isnan(quotient)) return nanIndex;
    if (quotient >= 2147483648.0f) return INT_MAX;
    if (quotient < -2147483648.0f) return INT_MIN;
    return int(quotient);
  }
  // The upper bound first, so a count of 0 or less gives 0.
  static int _clampToCount(int index, int count) {
    if (count <= 0) return 0;
    if (index > count - 1) index = count - 1;
    return index < 0 ? 0 : index;
  }
  GridCell _truncatedCell(const Orvane::Vector2& p, int nanIndex) const {
    return GridCell(_cellIndex((p.x - mOrigin.x) / mCellWidth, nanIndex),
                    _cellIndex((p.y - mOrigin.y) / mCellHeight, nanIndex));
  }
};

// Inline: the fluid step asks for a cell once per particle.
inline GridCell Grid::getCellForPos(const Orvane::Vector2& p) const {
  const float x = (p.x - mOrigin.x) / mCellWidth;
  const float y = (p.y - mOrigin.y) / mCellHeight;
  // Inside the grid, as nearly every particle is, the truncated quotient is the cell already.
  if (x >= 0.0f && y >= 0.0f && x < float(mCellCountX) && y < float(mCellCountY))
    return GridCell(int(x), int(y));
  const GridCell c = _truncatedCell(p, 0);
  return GridCell(_clampToCount(c.x, mCellCountX), _clampToCount(c.y, mCellCountY));
}

inline GridCell Grid::getCellForPosNoClip(const Orvane::Vector2& p) const {
  return _truncatedCell(p, -1);
}

// Inline: every terrain vertex is placed from cell centres.
inline Orvane::Vector2 Grid::getCellPos(GridCell c) const {
  return Orvane::Vector2(mOrigin.x + mHalfCellWidth + float(c.x) * mCellWidth,
                         mOrigin.y + mHalfCellHeight + float(c.y) * mCellHeight);
}

}  // namespace Zelvo
