// Maps world positions to cell addresses and back over a rectangle cut into equal cells. Sizes
// are signed: a negative height puts row 0 at the top with rows growing downwards while world y
// grows upwards. A plain value type; nothing is owned.
#pragma once

#include "GridCell.h"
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
  Orvane::Vector2 getCellPos(const GridCell& c) const;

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
};

}  // namespace Zelvo
