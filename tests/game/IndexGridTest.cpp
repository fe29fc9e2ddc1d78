/*
 * Checks a two-dimensional array stored in one block, row after row: its index rule, the default
 * state of its elements, and what resizing does to contents and dimensions.
 */
#include "grid/IndexGrid.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using Zelvo::IndexGrid;

namespace {

// Has no initialisers of its own, so the zeros expected below must come from the grid creating its
// elements.
struct Record {
  int material;
  float amount;
  unsigned char mask;
};

TEST(IndexGridTest, CellXYIsElementXPlusYTimesWidth) {
  IndexGrid<int> grid(4, 3);
  ASSERT_EQ(grid.size(), 12u);
  // Each value spells its cell as row then column, so element 1 + 1 * 4 = 5 holds 11 and element 3
  // + 2 * 4 = 11 holds 23.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) grid[size_t(x + y * grid.mWidth)] = 10 * y + x;
  EXPECT_EQ(grid.mArray[5], 11);   // (1, 1)
  EXPECT_EQ(grid.mArray[11], 23);  // (3, 2)
}

TEST(IndexGridTest, ElementsStartDefault) {
  IndexGrid<Record> records(5, 4);
  for (size_t i = 0; i < records.size(); ++i) {
    ASSERT_EQ(records[i].material, 0);
    ASSERT_EQ(records[i].amount, 0.0f);
    ASSERT_EQ(records[i].mask, 0);
  }
  IndexGrid<std::vector<int> > lists(3, 3);
  for (size_t i = 0; i < lists.size(); ++i) ASSERT_TRUE(lists[i].empty());
}

TEST(IndexGridTest, ResizeDropsTheContents) {
  IndexGrid<std::vector<int> > lists(2, 2);
  IndexGrid<Record> records(2, 2);
  for (size_t i = 0; i < 4; ++i) {
    lists[i].assign(3, int(i));
    records[i] = {7, 1.5f, 3};
  }
  lists.resize(3, 5);
  // Keeping the same size still has to reset the elements; an early return for unchanged
  // dimensions would leave material at 7.
  records.resize(2, 2);
  EXPECT_EQ(lists.mWidth, 3);
  EXPECT_EQ(lists.mHeight, 5);
  ASSERT_EQ(lists.size(), 15u);
  for (size_t i = 0; i < lists.size(); ++i) EXPECT_TRUE(lists[i].empty()) << i;
  for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i].material, 0) << i;
}

TEST(IndexGridTest, SizeZeroOrLessIsEmpty) {
  // The pair (-2, -2) multiplies to a positive 4, so each dimension has to be tested by itself.
  // One bad dimension also zeroes the other, as (0, 7) must report height 0.
  const int sizes[][2] = {{0, 0}, {0, 7}, {7, 0}, {-3, 4}, {4, -3}, {-2, -2}};
  for (const auto& s : sizes) {
    IndexGrid<std::map<int, int> > grid(s[0], s[1]);
    EXPECT_EQ(grid.size(), 0u) << s[0] << " x " << s[1];
    EXPECT_EQ(grid.mWidth, 0);
    EXPECT_EQ(grid.mHeight, 0);
    EXPECT_EQ(grid.mArray, nullptr);
    grid.resize(2, 3);
    EXPECT_EQ(grid.size(), 6u);
    grid.resize(s[0], s[1]);
    EXPECT_EQ(grid.size(), 0u);
  }
}

}  // namespace
