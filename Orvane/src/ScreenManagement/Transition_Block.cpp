/*
 * Covers the view with a grid of coloured blocks that appear in random order and later vanish in
 * random order. setup sizes the grid, update turns the progress into a number of blocks to flip,
 * and draw paints the blocks whose entry in mBlocks is set.
 */
#include "ScreenManagement/Transition_Block.h"

#include <cstdlib>

#include "Utilities/ScreenCoord.h"

namespace Orvane {

namespace {
const int kDefaultColumns = 10;
const int kDefaultRows = 15;
// Finer grids show nothing more on any screen; the bound keeps columns x rows an int.
const int kMaxBlocksPerSide = 1024;

// Truncated toward zero; NaN, negative and huge sizes would make no int.
int gridSide(float value) {
  if (!(value >= 1.0f)) return 0;
  return value >= float(kMaxBlocksPerSide) ? kMaxBlocksPerSide : int(value);
}
}  // namespace

Transition_Block::Transition_Block()
    : mColumns(kDefaultColumns), mRows(kDefaultRows), mBlockCount(0), mShownCount(0), mQuadAngle(0) {}

void Transition_Block::setup(float duration) {
  _resetTiming(duration);
  mColor = Color(0, 0, 0, 255);
  _setGrid(kDefaultColumns, kDefaultRows);
}

void Transition_Block::setup(float duration, const PropertyList& list) {
  setup(duration);
  Transition::setup(duration, list);
  if (const Property* dimensions = list.getValueForKey(tk_blockDimensions)) {
    const Vector2 grid = dimensions->asVector2();
    _setGrid(gridSide(grid.x), gridSide(grid.y));
  }
  _readFlag(list, tk_blockIn, mPlayIn);
  _readFlag(list, tk_blockOut, mPlayOut);
}

// 10 by 15 on a 320 x 480 screen gives 150 blocks of 32 x 32. A side of 0 gives an empty grid, for
// which no block is flipped or drawn.
void Transition_Block::_setGrid(int columns, int rows) {
  mColumns = columns;
  mRows = rows;
  mBlockSize = ScreenCoord::sScreenSize / Vector2(float(columns), float(rows));
  mBlockCount = columns * rows;
  mShownCount = 0;
  mBlocks.assign(mBlockCount > 0 ? size_t(mBlockCount) : 0, false);
}

// Picks again until it hits a block not yet in the wanted state, so at least count such blocks
// must be left or the loop does not end.
void Transition_Block::_flipRandomBlocks(int count, bool set) {
  for (int i = 0; i < count; ++i) {
    int block = std::rand() % mBlockCount;
    while (mBlocks[block] == set) block = std::rand() % mBlockCount;
    mBlocks[block] = set;
  }
}

// mShownCount is the number flipped in this half, not the number visible. With 150 blocks,
// progress 0.5 flips 75, and 0.75 raises the target to 112 and flips 37 more.
void Transition_Block::_showUpTo(int target, bool set) {
  if (target - mShownCount <= 0) return;
  _flipRandomBlocks(target - mShownCount, set);
  mShownCount = target;
}

unsigned int Transition_Block::update(float elapsedSeconds) {
  float progress = 0;
  const Stage stage = _advance(elapsedSeconds, progress);
  // The progress is clamped, so the target never passes the block count and a block to flip is
  // always left.
  const int target = int(mBlockCount * progress);
  switch (stage) {
    case STAGE_COVERING:
      _showUpTo(target, true);
      break;
    case STAGE_COVER_DONE:
    case STAGE_COVERED:
      mBlocks.assign(mBlocks.size(), true);
      // With the old count kept, uncovering would find its targets already met and hide nothing.
      mShownCount = 0;
      break;
    case STAGE_UNCOVERING:
      _showUpTo(target, false);
      break;
    case STAGE_DONE:
      // Hides the blocks that the last uncovering step left.
      mBlocks.assign(mBlocks.size(), false);
      break;
  }
  return _phaseOf(stage);
}

void Transition_Block::draw() {
  _startViewBatch(true);
  for (size_t i = 0; i < mBlocks.size(); ++i) {
    if (!mBlocks[i]) continue;
    // Blocks run row by row: with 10 columns, block 23 is column 3 of row 2, centred at 0.35 of
    // the width.
    const int column = int(i) % mColumns;
    const int row = int(i) / mColumns;
    const Vector2 relative((column + 0.5f) / mColumns, (row + 0.5f) / mRows);
    mSpriteBatch.drawQuadColored(ScreenCoord::toScreen(ScreenCoord(relative, Vector2(0, 0))), mQuadAngle,
                                 mBlockSize, mColor);
  }
  _drawFont();
  mSpriteBatch.flush();
}

}  // namespace Orvane
