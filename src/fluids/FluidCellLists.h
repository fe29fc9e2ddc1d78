// The particle lists of the fluid cells: per cell, the particles inside it in the order they
// entered. Every particle slot of every fluid has one node, linked into at most one cell's list,
// so listing, moving and dropping a particle never allocates however many pile into one cell.
// Once a step the lists are laid out flat, with the particles' positions, for the neighbour
// search: column by column, so that the cells of one column of a 3 x 3 block lie in one run. The
// order is worked out again only when a list changed since the last layout, and then only for the
// columns that changed or moved and the cells that hold particles; otherwise only the positions are
// read again. Owned by Zelvo::Fluids.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Graphics/Particles/FluidParticle.h"
#include "fluids/ParticleDescription.h"

namespace Zelvo {

class FluidCellLists {
public:
  // One listed particle in the flat layout. key = fluid * slots per fluid + slot, so keys order
  // particles by fluid and then slot. Its position is xs()[i], ys()[i].
  struct Entry {
    int32_t key;
    int32_t fluid;
  };

  // The cells of the 3 x 3 block around a cell that lie inside the grid, in the neighbour
  // lists' order, as one run of cells per column: first to last, downward. A run's entries are
  // bound(from) to bound(to).
  struct ColumnRuns {
    int count;
    int first[3];
    int last[3];
    int column[3];
    int from[3];
    int to[3];
  };

  FluidCellLists(int width, int height, int fluids, int slotsPerFluid);

  // Every list empty, at the new size.
  void resize(int width, int height);
  // Every list empty.
  void clear();
  size_t size() const { return size_t(mWidth) * size_t(mHeight); }

  // Appends the particle to cell's list (out of any list it was in first).
  void append(int cell, const ParticleDescription& particle);
  // Drops the particle from cell's list; nothing when it is not listed there.
  void remove(int cell, const ParticleDescription& particle);
  size_t count(int cell) const;
  // A copy of cell's list, valid until the next call.
  std::vector<ParticleDescription>& list(int cell);

  // Lays every list out flat, reading positions through bases[fluid][slot].
  void layOut(Orvane::FluidParticle* const* bases);
  // The layout as columns for the search, entry i of each: x, y, key and fluid. Each array is
  // readable PADDING entries past the last one, so the search may read whole groups of entries.
  static constexpr int PADDING = 4;
  const float* xs() const { return mXs.data(); }
  const float* ys() const { return mYs.data(); }
  const int32_t* keys() const { return mKeys.data(); }
  const int32_t* fluidsOf() const { return mFluidsOf.data(); }
  Orvane::FluidParticle* const* particles() const { return mParticles.data(); }
  bool columnHoldsParticles(int column) const { return mColumnCount[size_t(column)] > 0; }
  // Where the laid-out entries of a column's rows begin, from one row to the next, as ColumnRuns
  // name them.
  int32_t bound(int index) const { return mBound[size_t(index)]; }
  // The laid-out entries of cell, as of the last layOut; a column's cells follow each other, so
  // begin(first) to end(last) of a run holds the run's entries in order.
  // Only the columns that hold a particle are laid out: begin and end are those of the last
  // layout that had a particle in the cell's column.
  const Entry* begin(int cell) const { return mEntries.data() + mBound[_boundOf(cell)]; }
  const Entry* end(int cell) const { return mEntries.data() + mBound[_boundOf(cell) + 1]; }
  const ColumnRuns& runsAround(int cell) const { return mRuns[size_t(cell)]; }
  // How many entries the last layout holds.
  int32_t laidOut() const { return mLaidOut; }
  // The layout by column: height + 1 bounds, row y's entries from bounds[y] to bounds[y + 1]
  // (valid while the column holds particles), and a bit per row that holds any, in rowWords()
  // words from bit 0 of the first.
  const int32_t* columnBounds(int column) const { return mBound.data() + size_t(column) * size_t(mHeight + 1); }
  // Works out columnFluids for the columns holding particles, from the last layout.
  void noteFluids();
  // Per row of a column, a bit for each fluid (fluidBit) its cell holds, as of the last
  // noteFluids (an empty cell: at least those); height + 1 of them, the last one always 0.
  const uint32_t* columnFluids(int column) const {
    return mCellFluids.data() + size_t(column) * size_t(mHeight + 1);
  }
  // Fluids past the bits stand for every fluid.
  static uint32_t fluidBit(int fluid) { return fluid < 32 ? 1u << fluid : ~0u; }
  const uint64_t* rowBits(int column) const { return mRowBits.data() + size_t(column) * size_t(mRowWords); }
  int rowWords() const { return mRowWords; }

  int slotsPerFluid() const { return mSlotsPerFluid; }

  int mWidth;
  int mHeight;

private:
  struct Node {
    int32_t previous;
    int32_t next;
    int32_t cell;
    int16_t fluid;
    // The flag of the description that listed it.
    bool alive;
  };

  void _takeSlots();
  // The node of a particle, or -1 when the description names no slot.
  int _key(const ParticleDescription& particle) const;
  // Where cell's entries begin in mBound.
  size_t _boundOf(int cell) const {
    return size_t(cell % mWidth) * size_t(mHeight + 1) + size_t(cell / mWidth);
  }
  // A cell's list gained its first particle or lost its last.
  void _markRow(int cell, bool occupied);
  void _unlink(int key);
  void _fillRuns();
  // The entries' order, cell by cell, from the lists.
  void _order(Orvane::FluidParticle* const* bases);

  int mFluidCount;
  int mSlotsPerFluid;
  std::vector<Node> mNodes;
  std::vector<int32_t> mHead;
  std::vector<int32_t> mTail;
  std::vector<int32_t> mCount;
  // Particles listed per column of cells.
  std::vector<int32_t> mColumnCount;
  // Per column: a list of it changed since its entries were last ordered.
  std::vector<unsigned char> mColumnChanged;
  // The slot bases of the last ordering.
  std::vector<Orvane::FluidParticle*> mOrderedBases;
  std::vector<Entry> mEntries;
  // Column by column, height + 1 each: row y of column x holds entries mBound[x * (height + 1)
  // + y] to the next one.
  std::vector<int32_t> mBound;
  // Indexed as mBound: the fluids of each cell.
  std::vector<uint32_t> mCellFluids;
  // Per column, a bit per row whose list is not empty, in mRowWords words.
  std::vector<uint64_t> mRowBits;
  int mRowWords = 0;
  std::vector<ColumnRuns> mRuns;
  std::vector<ParticleDescription> mListCopy;
  std::vector<float> mXs;
  std::vector<float> mYs;
  std::vector<int32_t> mKeys;
  std::vector<int32_t> mFluidsOf;
  std::vector<Orvane::FluidParticle*> mParticles;
  int32_t mLaidOut = 0;
  // A list changed since the entries were ordered.
  bool mReorder = true;
};

}  // namespace Zelvo
