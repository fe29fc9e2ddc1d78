/*
 * Keeps a doubly linked list of particles per grid cell and turns those lists into flat arrays for
 * the neighbour search. Appending and removing relink nodes, adjust the counts and row bits at
 * once, and mark the column as changed. The flat arrays lag behind until layOut, which reorders
 * what was marked and then reads the positions afresh. noteFluids combines the current counts and
 * row bits with the laid-out bounds, so it must follow a layOut with no list change in between.
 */
#include "fluids/FluidCellLists.h"

namespace Zelvo {

// Negative counts become 0 here, since converted to size_t they would ask for an enormous number
// of slots.
FluidCellLists::FluidCellLists(int width, int height, int fluids, int slotsPerFluid)
    : mWidth(0),
      mHeight(0),
      mFluidCount(fluids > 0 ? fluids : 0),
      mSlotsPerFluid(slotsPerFluid > 0 ? slotsPerFluid : 0) {
  resize(width, height);
}

// The per-slot arrays are taken when the first particle is listed or laid out, so that fluids
// that never step do not pay for them.
void FluidCellLists::_takeSlots() {
  // mParticles is filled last and includes the padding, so it is non-empty once everything is
  // taken, even with zero slots.
  if (!mParticles.empty()) return;
  const size_t slots = size_t(mFluidCount) * size_t(mSlotsPerFluid);
  mNodes.resize(slots);
  // Keys run through one fluid's slots before the next: with 100 slots per fluid, key 250 belongs
  // to fluid 2. This fluid number stays with the node for good.
  for (size_t k = 0; k < slots; ++k) mNodes[k] = Node{-1, -1, -1, int16_t(k / size_t(mSlotsPerFluid)), false};
  mEntries.resize(slots);
  // Room for every slot, the most one cell can hold, so list() never has to reallocate.
  mListCopy.reserve(slots);
  mXs.assign(slots + PADDING, 0.0f);
  mYs.assign(slots + PADDING, 0.0f);
  mKeys.assign(slots + PADDING, 0);
  mFluidsOf.assign(slots + PADDING, 0);
  mParticles.assign(slots + PADDING, nullptr);
}

// A width or height of zero or less makes both zero, so no array is sized from a negative number.
void FluidCellLists::resize(int width, int height) {
  const bool empty = width <= 0 || height <= 0;
  mWidth = empty ? 0 : width;
  mHeight = empty ? 0 : height;
  mHead.assign(size(), -1);
  mTail.assign(size(), -1);
  mCount.assign(size(), 0);
  mColumnCount.assign(size_t(mWidth), 0);
  mColumnChanged.assign(size_t(mWidth), 1);
  mBound.assign(size_t(mWidth) * size_t(mHeight + 1), 0);
  mCellFluids.assign(size_t(mWidth) * size_t(mHeight + 1), 0);
  // Rounded up: 64 rows need one word, 65 need two.
  mRowWords = (mHeight + 63) / 64;
  mRowBits.assign(size_t(mWidth) * size_t(mRowWords), 0);
  mRuns.assign(size(), ColumnRuns());
  _fillRuns();
  // Nodes survive a resize and may still name cells of the old grid; unlinking one of those later
  // would index the new arrays with an old cell number.
  clear();
}

// Cells are numbered row by row but bounds column by column, so each run stores both. In a grid 4
// wide and 3 high, cell 0 gets two runs: cells 0 to 4 with bounds 0 to 2, and cells 1 to 5 with
// bounds 4 to 6. The upper bound is exclusive.
void FluidCellLists::_fillRuns() {
  for (int y = 0; y < mHeight; ++y) {
    for (int x = 0; x < mWidth; ++x) {
      ColumnRuns& runs = mRuns[size_t(x + y * mWidth)];
      runs.count = 0;
      const int top = y > 0 ? y - 1 : y, bottom = y + 1 < mHeight ? y + 1 : y;
      for (int nx = x - 1; nx <= x + 1; ++nx) {
        if (nx < 0 || nx >= mWidth) continue;
        runs.first[runs.count] = nx + top * mWidth;
        runs.last[runs.count] = nx + bottom * mWidth;
        runs.column[runs.count] = nx;
        runs.from[runs.count] = nx * (mHeight + 1) + top;
        runs.to[runs.count] = nx * (mHeight + 1) + bottom + 1;
        ++runs.count;
      }
    }
  }
}

// The particles' own mCellIndex is not touched here; Fluids::_clearParticlesInsideGrid resets it
// alongside.
void FluidCellLists::clear() {
  mReorder = true;
  for (Node& n : mNodes) n.previous = n.next = n.cell = -1;
  for (size_t c = 0; c < size(); ++c) {
    mHead[c] = mTail[c] = -1;
    mCount[c] = 0;
  }
  for (int32_t& b : mBound) b = 0;
  for (uint64_t& bits : mRowBits) bits = 0;
  for (int32_t& n : mColumnCount) n = 0;
  for (unsigned char& changed : mColumnChanged) changed = 1;
}

// In a grid 2 wide, cell 135 is column 1, row 67, so its bit is bit 3 of that column's second
// word.
void FluidCellLists::_markRow(int cell, bool occupied) {
  const int y = cell / mWidth;
  uint64_t& bits = mRowBits[size_t(cell % mWidth) * size_t(mRowWords) + size_t(y / 64)];
  const uint64_t bit = uint64_t(1) << (y % 64);
  bits = occupied ? bits | bit : bits & ~bit;
}

// With 100 slots per fluid, slot 5 of fluid 2 has key 205. The range check matters because slot
// 100 of fluid 0 would otherwise share key 100 with slot 0 of fluid 1.
int FluidCellLists::_key(const ParticleDescription& particle) const {
  if (particle.fluid < 0 || particle.fluid >= mFluidCount || particle.index < 0 ||
      particle.index >= mSlotsPerFluid)
    return -1;
  return particle.fluid * mSlotsPerFluid + particle.index;
}

// Closes the gap between the neighbours, moving the head or tail where there is none. Resetting
// the node's cell makes a second call do nothing.
void FluidCellLists::_unlink(int key) {
  Node& n = mNodes[size_t(key)];
  if (n.cell < 0) return;
  const size_t cell = size_t(n.cell);
  if (n.previous >= 0)
    mNodes[size_t(n.previous)].next = n.next;
  else
    mHead[cell] = n.next;
  if (n.next >= 0)
    mNodes[size_t(n.next)].previous = n.previous;
  else
    mTail[cell] = n.previous;
  if (--mCount[cell] == 0) _markRow(int(cell), false);
  mColumnCount[cell % size_t(mWidth)] -= 1;
  mColumnChanged[cell % size_t(mWidth)] = 1;
  n.previous = n.next = n.cell = -1;
  mReorder = true;
}

void FluidCellLists::append(int cell, const ParticleDescription& particle) {
  const int key = _key(particle);
  if (key < 0 || cell < 0 || size_t(cell) >= size()) return;
  _takeSlots();
  // Leaving the old list first keeps a node in one list at most; a particle appended again to its
  // own cell moves to the end.
  _unlink(key);
  Node& n = mNodes[size_t(key)];
  n.cell = cell;
  // A snapshot from the description: a later change to the particle does not show until it is
  // listed again.
  n.alive = particle.alive;
  n.previous = mTail[size_t(cell)];
  if (n.previous >= 0)
    mNodes[size_t(n.previous)].next = key;
  else
    mHead[size_t(cell)] = key;
  mTail[size_t(cell)] = key;
  if (mCount[size_t(cell)]++ == 0) _markRow(cell, true);
  mColumnCount[size_t(cell % mWidth)] += 1;
  mColumnChanged[size_t(cell % mWidth)] = 1;
  mReorder = true;
}

// A stale cell number, or the -1 of an unlisted particle, leaves the lists alone. Before the first
// append there are no nodes to look at.
void FluidCellLists::remove(int cell, const ParticleDescription& particle) {
  const int key = _key(particle);
  if (key < 0 || cell < 0 || mNodes.empty() || mNodes[size_t(key)].cell != cell) return;
  _unlink(key);
}

size_t FluidCellLists::count(int cell) const {
  if (cell < 0 || size_t(cell) >= size()) return 0;
  return size_t(mCount[size_t(cell)]);
}

// Every call fills the same buffer, and changes made to it do not reach the lists. A cell outside
// the grid gives an empty one.
std::vector<ParticleDescription>& FluidCellLists::list(int cell) {
  mListCopy.clear();
  if (cell < 0 || size_t(cell) >= size()) return mListCopy;
  for (int key = mHead[size_t(cell)]; key >= 0; key = mNodes[size_t(key)].next) {
    const Node& n = mNodes[size_t(key)];
    mListCopy.push_back(ParticleDescription(n.fluid, key - n.fluid * mSlotsPerFluid, n.alive));
  }
  return mListCopy;
}

// Packs the columns one after another, with at as the next free entry. If column 0 grows from 5
// entries to 6, an unchanged column 1 must still be rewritten from 6; if column 0 swaps one
// particle for another, column 1 stays.
void FluidCellLists::_order(Orvane::FluidParticle* const* bases) {
  // Slot addresses are fixed once a fluid has any, but a fluid's first one may name new ones.
  bool sameBases = mOrderedBases.size() == size_t(mFluidCount);
  for (int f = 0; sameBases && f < mFluidCount; ++f) sameBases = mOrderedBases[size_t(f)] == bases[f];
  if (!sameBases) {
    // The layout stores particle pointers, so a changed base makes every column's entries out of
    // date.
    mOrderedBases.assign(bases, bases + mFluidCount);
    for (unsigned char& changed : mColumnChanged) changed = 1;
  }
  int32_t at = 0;
  for (int x = 0; x < mWidth; ++x) {
    // An empty column's cells are left as they were: the search skips the column.
    if (mColumnCount[size_t(x)] == 0) continue;
    int32_t* const bound = mBound.data() + size_t(x) * size_t(mHeight + 1);
    // A column whose lists did not change and whose entries start where they did holds them
    // already.
    if (!mColumnChanged[size_t(x)] && bound[0] == at) {
      // Columns to the left have written only below at, so these entries are still whole.
      at = bound[mHeight];
      continue;
    }
    mColumnChanged[size_t(x)] = 0;
    const uint64_t* const rows = mRowBits.data() + size_t(x) * size_t(mRowWords);
    // Only the rows that hold particles are walked; the empty ones between them begin and end
    // where the next one begins.
    int y = 0;
    for (int word = 0; word < mRowWords; ++word) {
      for (uint64_t bits = rows[word]; bits != 0; bits &= bits - 1) {
        // Takes the lowest set bit, which the loop then clears: bits 10100 give row 2, then row 4.
        const int row = word * 64 + __builtin_ctzll(bits);
        // With at = 10, three entries in row 2 and one in row 5, bounds 0 to 2 become 10, bounds 3
        // to 5 become 13, and the loop after the rows sets the rest to 14.
        for (; y <= row; ++y) bound[y] = at;
        for (int key = mHead[size_t(x + row * mWidth)]; key >= 0; key = mNodes[size_t(key)].next) {
          const int32_t fluid = mNodes[size_t(key)].fluid;
          mKeys[size_t(at)] = key;
          mFluidsOf[size_t(at)] = fluid;
          mParticles[size_t(at)] = bases[fluid] + (key - fluid * mSlotsPerFluid);
          mEntries[size_t(at)] = Entry{key, fluid};
          ++at;
        }
      }
    }
    for (; y <= mHeight; ++y) bound[y] = at;
  }
  mLaidOut = at;
  mReorder = false;
}

// Only the rows that hold particles are worked out: an empty cell keeps the fluids it held last,
// more than it holds and never fewer, which can only make a search look where it need not.
void FluidCellLists::noteFluids() {
  // Shifting a 32-bit value by 32 or more is undefined, so with more fluids than bits each
  // occupied cell claims them all.
  const bool fewFluids = mFluidCount <= 32;
  const int32_t* const fluidsOf = mFluidsOf.data();
  for (int x = 0; x < mWidth; ++x) {
    if (mColumnCount[size_t(x)] == 0) continue;
    const int32_t* const bound = columnBounds(x);
    const uint64_t* const rows = rowBits(x);
    uint32_t* const cellFluids = mCellFluids.data() + size_t(x) * size_t(mHeight + 1);
    for (int word = 0; word < mRowWords; ++word) {
      for (uint64_t bits = rows[word]; bits != 0; bits &= bits - 1) {
        const int y = word * 64 + __builtin_ctzll(bits);
        uint32_t fluids = fewFluids ? 0u : ~0u;
        // A cell holding fluids 1 and 3 gets binary 1010.
        if (fewFluids)
          for (int32_t e = bound[y]; e < bound[y + 1]; ++e) fluids |= 1u << fluidsOf[e];
        cellFluids[y] = fluids;
      }
    }
  }
}

// Positions are read on every call because particles move inside a cell without changing a list.
// The bases, one per fluid, are compared only in _order, so new ones take effect once a list has
// changed too.
void FluidCellLists::layOut(Orvane::FluidParticle* const* bases) {
  _takeSlots();
  if (mReorder) _order(bases);
  Orvane::FluidParticle* const* particles = mParticles.data();
  for (int32_t i = 0; i < mLaidOut; ++i) {
    const Orvane::Vector2 position = particles[i]->mPosition;
    mXs[size_t(i)] = position.x;
    mYs[size_t(i)] = position.y;
  }
}

}  // namespace Zelvo
