/*
 * Pins down how a grid turns positions into cells and cells into centres, and how cells compare
 * and sort. The position tests build a grid whose height is negative, so y falls as the row number
 * rises, and look up each position both clipped to the cell range and unclipped. Odd input such as
 * NaN, infinity or a grid with no cells must still give a defined cell.
 */
#include "grid/Grid.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

using Orvane::Vector2;
using Zelvo::Grid;
using Zelvo::GridCell;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Ten by ten unit cells, origin at the top-left corner, rows growing downwards.
Grid topLeftGrid() {
  // The height of -10 over 10 rows gives a cell height of -1, so y = 9.5 lies in row 0 and y = 0.5
  // in row 9.
  return Grid(Vector2(0, 10), 10, -10, 10, 10);
}

TEST(GridTest, DerivedSizesKeepTheirSign) {
  const Grid g = topLeftGrid();
  EXPECT_FLOAT_EQ(g.mCellWidth, 1.0f);
  EXPECT_FLOAT_EQ(g.mCellHeight, -1.0f);
  EXPECT_FLOAT_EQ(g.mAbsCellHeight, 1.0f);
  EXPECT_FLOAT_EQ(g.mHalfCellWidth, 0.5f);
  EXPECT_FLOAT_EQ(g.mHalfCellHeight, -0.5f);
}

TEST(GridTest, PositionsToCellsClippedAndNot) {
  // For (5.5, -3.5) the row is (-3.5 - 10) / -1 = 13.5, cut to 13 unclipped and held to 9 when
  // clipped.
  struct Case {
    Vector2 position;
    GridCell clipped;
    GridCell unclipped;
  };
  const Case cases[] = {
      {{0.5f, 9.5f}, {0, 0}, {0, 0}},
      {{9.99f, 0.01f}, {9, 9}, {9, 9}},
      {{3.2f, 4.5f}, {3, 5}, {3, 5}},
      // Truncation toward zero: up to one cell outside the origin edge is still column 0.
      {{-0.5f, 9.5f}, {0, 0}, {0, 0}},
      {{-1.5f, 9.5f}, {0, 0}, {-1, 0}},
      {{1000.0f, 5.5f}, {9, 4}, {1000, 4}},
      {{5.5f, -3.5f}, {5, 9}, {5, 13}},
      // No float reaches int unchecked: NaN is outside every grid unclipped, huge values saturate.
      {{kNaN, 9.5f}, {0, 0}, {-1, 0}},
      {{5.5f, kNaN}, {5, 0}, {5, -1}},
      {{kInf, 9.5f}, {9, 0}, {INT_MAX, 0}},
      {{-kInf, 9.5f}, {0, 0}, {INT_MIN, 0}},
      {{1e30f, -1e30f}, {9, 9}, {INT_MAX, INT_MAX}},
      {{-1e30f, 1e30f}, {0, 0}, {INT_MIN, INT_MIN}},
  };
  const Grid g = topLeftGrid();
  for (const Case& c : cases) {
    EXPECT_EQ(g.getCellForPos(c.position), c.clipped) << c.position.x << ", " << c.position.y;
    EXPECT_EQ(g.getCellForPosNoClip(c.position), c.unclipped) << c.position.x << ", " << c.position.y;
  }
}

TEST(GridTest, CellCentres) {
  const Grid g = topLeftGrid();
  EXPECT_EQ(g.getCellPos(GridCell(0, 0)), Vector2(0.5f, 9.5f));
  EXPECT_EQ(g.getCellPos(GridCell(9, 9)), Vector2(9.5f, 0.5f));
  // A centre maps back to its own cell.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(g.getCellForPos(g.getCellPos(GridCell(x, y))), GridCell(x, y));
}

TEST(GridTest, AGridWithoutCellsGivesCellZero) {
  // With a count of zero or less there is no last cell to clip to, and the all-zero grid has no
  // cell size to divide by, yet the clipped lookup must still answer (0, 0).
  const Grid grids[] = {Grid(Vector2(0, 0), 10, 10, 0, 0), Grid(Vector2(0, 0), 0, 0, 0, 0),
                        Grid(Vector2(0, 0), 10, 10, -4, -4)};
  const Vector2 positions[] = {{5, 5}, {-5, 20}, {1e30f, -1e30f}, {kNaN, kInf}};
  for (const Grid& g : grids)
    for (const Vector2& p : positions) EXPECT_EQ(g.getCellForPos(p), GridCell(0, 0)) << g.mCellCountX;
}

TEST(GridTest, ResolutionChangesInPlace) {
  Grid g = topLeftGrid();
  // Cells become 8 / 4 = 2 wide and -8 / 2 = -4 high, so (3.9, -3.9) gives 7.9 / 2 = 3.95 and -7.9
  // / -4 = 1.975, cell (3, 1).
  g._setGridResolution(Vector2(-4, 4), 8, -8, 4, 2);
  EXPECT_FLOAT_EQ(g.mCellWidth, 2.0f);
  EXPECT_FLOAT_EQ(g.mCellHeight, -4.0f);
  EXPECT_EQ(g.getCellForPos(Vector2(3.9f, -3.9f)), GridCell(3, 1));
  EXPECT_EQ(g.getCellPos(GridCell(0, 0)), Vector2(-3, 2));
}

TEST(GridCellTest, RowMajorOrder) {
  EXPECT_TRUE(GridCell(5, 1) < GridCell(0, 2));
  EXPECT_FALSE(GridCell(0, 2) < GridCell(5, 1));
  EXPECT_TRUE(GridCell(0, 1) < GridCell(5, 1));
  EXPECT_FALSE(GridCell(3, 3) < GridCell(3, 3));
  // The repeated (2, 1) collapses, which needs equal cells to be unordered both ways.
  const std::set<GridCell> cells = {{2, 1}, {0, 2}, {-1, 0}, {1, 1}, {7, 0}, {2, 1}};
  const std::vector<GridCell> expected = {{-1, 0}, {7, 0}, {1, 1}, {2, 1}, {0, 2}};
  EXPECT_EQ(std::vector<GridCell>(cells.begin(), cells.end()), expected);
}

TEST(GridCellTest, EqualityComparesBothMembers) {
  EXPECT_EQ(GridCell(3, 4), GridCell(3, 4));
  EXPECT_NE(GridCell(3, 4), GridCell(4, 3));
  EXPECT_NE(GridCell(3, 4), GridCell(3, 5));
  EXPECT_EQ(GridCell(), GridCell(0, 0));
}

}  // namespace
