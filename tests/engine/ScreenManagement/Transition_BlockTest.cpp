/*
 * Checks the transition that hides a 320 x 480 view behind a grid of blocks. Setup turns the grid
 * dimensions into a block count, a block size and one flag per block; updates then set flags until
 * half time and clear them again afterwards. The tests compare the flags with the elapsed time,
 * and try grids that are empty, negative, huge or not a number.
 */
#include "ScreenManagement/Transition_Block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "TransitionTestSupport.h"

using namespace Orvane;

namespace {

class BlockTest : public TransitionTest::ViewSizeTest {
protected:
  static int setCount(const Transition_Block& block) {
    return int(std::count(block.mBlocks.begin(), block.mBlocks.end(), true));
  }
};

TEST_F(BlockTest, TheDefaultGridIsTenByFifteenInBlack) {
  PropertyList list;
  Transition_Block block;
  block.setup(1.0f, list);
  // 320 / 32 = 10 columns and 480 / 32 = 15 rows.
  EXPECT_EQ(block.mBlockCount, 150);
  EXPECT_EQ(block.mBlockSize, Vector2(32, 32));
  EXPECT_EQ(block.mColor, Color(0, 0, 0, 255));
}

TEST_F(BlockTest, DimensionsSetTheGridAndTheCoverIsCompleteAtHalfTime) {
  PropertyList list;
  list.setValueForKey("blockDimensions", Property(Vector2(4, 2)));
  list.setValueForKey("color", Property(Color(10, 20, 30, 255)));
  Transition_Block block;
  block.setup(1.0f, list);
  ASSERT_EQ(block.mBlockCount, 8);
  EXPECT_EQ(block.mBlockSize, Vector2(80, 240));
  EXPECT_EQ(block.mColor, Color(10, 20, 30, 255));
  // Covering: the drawn blocks follow the time, each block at most once.
  const struct {
    // A step, not a total: the elapsed times are 0.0625, 0.125, 0.25 and 0.4375 s. With 8 blocks
    // over 0.5 s, the last gives 8 x 0.875 = 7.
    float dt;
    int drawn;
  } cover[] = {{0.0625f, 1}, {0.0625f, 2}, {0.125f, 4}, {0.1875f, 7}};
  for (const auto& step : cover) {
    EXPECT_EQ(block.update(step.dt), Transition::TP_Covering);
    EXPECT_EQ(setCount(block), step.drawn);
    // If a block were picked twice, the counter would run ahead of the number of set flags.
    EXPECT_EQ(block.mShownCount, step.drawn);
  }
  EXPECT_EQ(block.update(0.0625f), Transition::TP_Covering);  // half time: fully covered
  EXPECT_EQ(setCount(block), 8);
  EXPECT_EQ(block.update(0.01f), Transition::TP_Covered);
  // Now at 0.625 s, a quarter of the way through the uncover, so 2 of the 8 blocks are gone.
  EXPECT_EQ(block.update(0.115f), Transition::TP_Uncovering);
  EXPECT_EQ(setCount(block), 6);
  while (block.update(0.05f) != Transition::TP_Done) EXPECT_GE(setCount(block), 0);
  EXPECT_EQ(setCount(block), 0);
}

TEST_F(BlockTest, ADegenerateGridDrawsNothing) {
  for (const Vector2& grid : {Vector2(0, 5), Vector2(-3, 4)}) {
    PropertyList list;
    list.setValueForKey("blockDimensions", Property(grid));
    Transition_Block block;
    block.setup(1.0f, list);
    EXPECT_TRUE(block.mBlocks.empty());
    // The helper gives up after 1000 frames, so ending on done shows that a grid without blocks
    // still finishes.
    EXPECT_EQ(TransitionTest::phases(block, 0.1f).back(), unsigned(Transition::TP_Done));
  }
}

TEST_F(BlockTest, HugeGridsAreBounded) {
  const struct {
    Vector2 grid;
    int columns;
    int rows;
  } cases[] = {
      {Vector2(65536, 65536), 1024, 1024},
      {Vector2(1e9f, 3), 1024, 3},
      {Vector2(3e38f, 3e38f), 1024, 1024},
      {Vector2(std::nanf(""), 3), 0, 3},
      {Vector2(1024.9f, 2), 1024, 2},
  };
  // Each side is capped at 1024 before multiplying: 65536 x 65536 would overflow a 32-bit int,
  // while 1024 x 1024 fits. NaN counts as 0 columns, which leaves no blocks.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.grid.x) + " x " + std::to_string(c.grid.y));
    PropertyList list;
    list.setValueForKey("blockDimensions", Property(c.grid));
    Transition_Block block;
    block.setup(1.0f, list);
    EXPECT_EQ(block.mColumns, c.columns);
    EXPECT_EQ(block.mRows, c.rows);
    EXPECT_EQ(block.mBlockCount, c.columns * c.rows);
    EXPECT_EQ(block.mBlocks.size(), size_t(c.columns * c.rows));
  }
}

}  // namespace
