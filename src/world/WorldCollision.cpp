#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Math/VectorTools.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr int kBlockSide = 1 << ZC::VIS_BLOCK_SHIFT_SIZE;

// The neighbourhood in the order of the weights: rows y - 1, y, y + 1; columns x - 1, x, x + 1.
const GridCell kNeighbourhood[9] = {GridCell(-1, -1), GridCell(0, -1), GridCell(1, -1),
                                    GridCell(-1, 0),  GridCell(0, 0),  GridCell(1, 0),
                                    GridCell(-1, 1),  GridCell(0, 1),  GridCell(1, 1)};

// Eight neighbour weights of one bit each give sums below this.
constexpr int kNeighbourSums = 256;

// The first ring of the closest-cell search, in its order: the row above from the middle
// outwards (right before left), the two sides, the row below likewise.
const GridCell kFirstRing[8] = {GridCell(0, -1), GridCell(1, -1), GridCell(-1, -1), GridCell(1, 0),
                                GridCell(-1, 0), GridCell(0, 1),  GridCell(1, 1),   GridCell(-1, 1)};

// The neighbour each of the four edge bits looks at, lowest bit first.
const GridCell kEdgeSteps[4] = {GridCell(0, -1), GridCell(1, 0), GridCell(0, 1), GridCell(-1, 0)};

constexpr unsigned bit(int material) {
  return 1u << material;
}
constexpr unsigned kOpen = bit(ZC::MT_EMPTY) | bit(ZC::MT_ALGAE);
constexpr unsigned kAll = 0xffu;

// Per material: the neighbour materials that open an edge of each mask.
constexpr unsigned kSmoothingOpen[World::NUM_MATERIALS] = {
    0,
    kOpen | bit(ZC::MT_WOOD) | bit(ZC::MT_COAL),
    kOpen | bit(ZC::MT_DIRT),
    kAll & ~bit(ZC::MT_ROCK),
    kOpen | bit(ZC::MT_DIRT) | bit(ZC::MT_ROCK) | bit(ZC::MT_COAL),
    0,
    kAll & ~bit(ZC::MT_COAL),
    kAll & ~bit(ZC::MT_PORTAL)};
constexpr unsigned kOutlineOpen[World::NUM_MATERIALS] = {
    0,
    kSmoothingOpen[1],
    kSmoothingOpen[2],
    kOpen | bit(ZC::MT_DIRT) | bit(ZC::MT_WOOD) | bit(ZC::MT_COAL),
    kSmoothingOpen[4],
    bit(ZC::MT_EMPTY),
    kSmoothingOpen[6],
    kSmoothingOpen[7]};
constexpr unsigned kCollisionOpen[World::NUM_MATERIALS] = {0, kOpen, kOpen, kOpen, kOpen, 0, kOpen, kOpen};

bool isOpen(int material) {
  return material == ZC::MT_EMPTY || material == ZC::MT_ALGAE;
}

bool isOpenOrCoal(int material) {
  return isOpen(material) || material == ZC::MT_COAL;
}

GridCell offset(const GridCell& c, const GridCell& d) {
  return GridCell(c.x + d.x, c.y + d.y);
}

bool finite(const Orvane::Vector2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

float length(const Orvane::Vector2& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// Moves a onto the box along a-b when it lies outside (Liang-Barsky); false when the segment
// misses the box. The point found takes the entered side's coordinate exactly: for far ends the
// product's rounding alone can be larger than the box. Real is the type the span is taken in.
template <typename Real>
bool clipStartInto(Orvane::Vector2& a, const Orvane::Vector2& b, float left, float right, float bottom,
                   float top) {
  const Real d[2] = {Real(b.x) - Real(a.x), Real(b.y) - Real(a.y)};
  const Real lo[2] = {left, bottom}, hi[2] = {right, top};
  const Real p[2] = {a.x, a.y};
  Real t0 = 0, t1 = 1;
  int enteredAxis = -1;
  for (int i = 0; i < 2; ++i) {
    if (d[i] == 0) {
      if (p[i] < lo[i] || p[i] > hi[i]) return false;
      continue;
    }
    Real ta = (lo[i] - p[i]) / d[i], tb = (hi[i] - p[i]) / d[i];
    if (ta > tb) std::swap(ta, tb);
    if (ta > t0) {
      t0 = ta;
      enteredAxis = i;
    }
    t1 = std::min(t1, tb);
  }
  if (t0 > t1) return false;
  if (enteredAxis < 0) return true;
  Real q[2];
  for (int i = 0; i < 2; ++i) q[i] = std::min(std::max(p[i] + d[i] * t0, lo[i]), hi[i]);
  q[enteredAxis] = d[enteredAxis] > 0 ? lo[enteredAxis] : hi[enteredAxis];
  a = Orvane::Vector2(float(q[0]), float(q[1]));
  return true;
}

// Ends on either side of float's range have a span that overflows to infinity, which makes every
// parameter 0 and leaves the start where it was, far off the grid: such spans are taken in double.
bool clipStartToBox(Orvane::Vector2& a, const Orvane::Vector2& b, float left, float right, float bottom,
                    float top) {
  if (std::isfinite(b.x - a.x) && std::isfinite(b.y - a.y))
    return clipStartInto<float>(a, b, left, right, bottom, top);
  return clipStartInto<double>(a, b, left, right, bottom, top);
}

}  // namespace

// The steps of the cleanup scan's per-cell loop, inlined into it: called, each took its cell and
// out-parameters through memory, which the sanitizers check at every access.
#define ZELVO_SCAN_STEP inline __attribute__((always_inline))

void World::calculateCollisionForGrid(VertexList&, VertexList&, GridCell block) {
  if (!mCells) return;
  _calculateCollisionGrid(block.x * kBlockSide, block.y * kBlockSide,
                          std::min(mCells->mWidth, (block.x + 1) * kBlockSide),
                          std::min(mCells->mHeight, (block.y + 1) * kBlockSide));
}

void World::_calculateCollisionGrid(int xMin, int yMin, int xMax, int yMax) {
  if (!mCells || !mGrid || mCells->mWidth <= 0) return;
  // The set as a table for the scan's inner loop; refreshed each call, as the set is public.
  mEdgeMaskBits.reset();
  for (int sum : mEdgeMaskSet)
    if (sum >= 0 && sum < kNeighbourSums) mEdgeMaskBits.set(size_t(sum));
  xMin = atLeast(xMin, 0);
  yMin = atLeast(yMin, 0);
  xMax = atMost(xMax, mCells->mWidth - 1);
  yMax = atMost(yMax, mCells->mHeight - 1);
  if (xMin > xMax || yMin > yMax) return;
  // Every restart clears at least one cell, so the scan ends. A settled cell's test would change
  // nothing again, so the scan passes it by until a clear within its reach wakes it.
  _beginCleanupScan(yMin, xMax, yMax);
  int x = xMin, y = yMin;
  // Out here, the out-parameters are set up once rather than at each cell.
  GridCell restart;
  int reach = 1;
  while (_nextPendingCell(x, y)) {
    const unsigned clears = mCleanupClears;
    reach = 1;
    if (_cleanupCell(GridCell(x, y), xMin, yMin, xMax, yMax, restart, reach)) {
      x = restart.x;
      y = restart.y;
      continue;
    }
    if (reach <= 2 && clears == mCleanupClears && mCleanupPassesSettled) _settleCell(x, y, reach);
    ++y;
  }
  mCleanupScanning = false;
  _setEdgeMasks(xMin, yMin, xMax, yMax);
}

void World::_beginCleanupScan(int yMin, int xMax, int yMax) {
  mCleanupFirstRow = yMin;
  mCleanupLast = GridCell(xMax, yMax);
  const int rows = yMax + 1;
  mCleanupWords = (rows + 63) / 64;
  const size_t words = size_t(xMax + 1) * size_t(mCleanupWords);
  mCleanupPending.assign(words, ~uint64_t(0));
  // Read only for settled cells, and settling writes it, so what the last scan left is harmless.
  mCleanupReachTwo.resize(words);
  // Bits past the last row stay clear, so that a column's search never finds them.
  if (rows % 64 != 0)
    for (size_t i = size_t(mCleanupWords - 1); i < mCleanupPending.size(); i += size_t(mCleanupWords))
      mCleanupPending[i] = (uint64_t(1) << (rows % 64)) - 1;
  mCleanupScanning = true;
}

ZELVO_SCAN_STEP bool World::_nextPendingCell(int& x, int& y) const {
  for (; x <= mCleanupLast.x; ++x, y = mCleanupFirstRow) {
    const uint64_t* column = &mCleanupPending[size_t(x) * size_t(mCleanupWords)];
    for (int word = y / 64; word < mCleanupWords; ++word) {
      uint64_t bits = column[word];
      if (word == y / 64) bits &= ~uint64_t(0) << (y % 64);
      if (bits == 0) continue;
      y = word * 64 + __builtin_ctzll(bits);
      return true;
    }
  }
  return false;
}

void World::_settleCell(int x, int y, int reach) {
  const size_t i = size_t(x) * size_t(mCleanupWords) + size_t(y / 64);
  const uint64_t bit = uint64_t(1) << (y % 64);
  mCleanupPending[i] &= ~bit;
  mCleanupReachTwo[i] = reach == 2 ? mCleanupReachTwo[i] | bit : mCleanupReachTwo[i] & ~bit;
}

namespace {

// The bits of rows first..last (clamped to the word) of the column's word-th word.
uint64_t rowBits(int word, int first, int last) {
  const int lo = atLeast(first - word * 64, 0), hi = atMost(last - word * 64, 63);
  if (lo > hi) return 0;
  return (~uint64_t(0) >> (63 - hi)) & (~uint64_t(0) << lo);
}

}  // namespace

// A settled test read one or two cells away (its reach); one that followed a tunnel farther is
// never settled. A cell is woken only if its test reached the cleared one: on the first ring
// every settled cell, on the second those of reach two.
void World::_wakeSettledAround(GridCell cell) {
  ++mCleanupClears;
  const int x0 = atLeast(cell.x - 2, 0), x1 = atMost(cell.x + 2, mCleanupLast.x);
  const int y0 = atLeast(cell.y - 2, 0), y1 = atMost(cell.y + 2, mCleanupLast.y);
  if (y0 > y1) return;
  const size_t words = size_t(mCleanupWords);
  for (int x = x0; x <= x1; ++x) {
    uint64_t* pending = &mCleanupPending[size_t(x) * words];
    const uint64_t* reachTwo = &mCleanupReachTwo[size_t(x) * words];
    const bool nearColumn = x >= cell.x - 1 && x <= cell.x + 1;
    for (int word = y0 / 64; word <= y1 / 64; ++word) {
      uint64_t woken = reachTwo[word] & rowBits(word, y0, y1);
      if (nearColumn) woken |= rowBits(word, cell.y - 1, atMost(cell.y + 1, y1));
      pending[word] |= woken;
    }
  }
}

namespace {

// The scan reads the cell array directly: it is the terrain's hottest loop, and every index is
// tested against the grid's size first (a negative coordinate wraps to a large one). Forced
// inline: under the sanitizers these look too costly to the inliner, and a call per read costs
// more than the read.
#define ZELVO_CELL_READ __attribute__((always_inline))
struct CellView {
  World::MaterialInfo* array;
  size_t w, h;
  ZELVO_CELL_READ bool has(int x, int y) const { return size_t(x) < w && size_t(y) < h; }
  ZELVO_CELL_READ World::MaterialInfo& at(int x, int y) const { return array[size_t(x) + size_t(y) * w]; }
  // -1, no material, outside the grid.
  ZELVO_CELL_READ int material(int x, int y) const { return has(x, y) ? int(at(x, y).material) : -1; }
  ZELVO_CELL_READ bool inner(int x, int y) const {
    return x > 0 && y > 0 && size_t(x) + 1 < w && size_t(y) + 1 < h;
  }
  // Of a cell in the grid.
  ZELVO_CELL_READ bool openOrCoal(int x, int y) const { return isOpenOrCoal(at(x, y).material); }
};
#undef ZELVO_CELL_READ

CellView viewOf(IndexGrid<World::MaterialInfo>& cells) {
  return CellView{cells.mArray, size_t(cells.mWidth), size_t(cells.mHeight)};
}

// What an open cell's test makes of a side, by its material: bit 0 open, bit 1 wood.
struct SideKinds {
  uint8_t kind[256];
  constexpr SideKinds() : kind() {
    kind[ZC::MT_EMPTY] = kind[ZC::MT_ALGAE] = 1;
    kind[ZC::MT_WOOD] = 2;
  }
  constexpr unsigned operator[](uint8_t material) const { return kind[material]; }
};
constexpr SideKinds kSideKinds;
// Stands for a side off the grid: neither open nor wood.
const World::MaterialInfo kOffGrid = [] {
  World::MaterialInfo info = {};
  info.material = ZC::MT_ROCK;
  return info;
}();

}  // namespace

ZELVO_SCAN_STEP bool World::_cleanupCell(GridCell cell, int xMin, int yMin, int xMax, int yMax,
                                         GridCell& restart, int& reach) {
  const CellView cells = viewOf(*mCells);
  const int material = cells.at(cell.x, cell.y).material;
  restart = GridCell(cell.x < 2 ? cell.x : cell.x - 2, cell.y < 2 ? cell.y + 1 : cell.y - 1);
  if (material == ZC::MT_COAL || material == ZC::MT_ALGAE) {
    bool kin = false;
    for (const GridCell& d : kNeighbourhood)
      if ((d.x != 0 || d.y != 0) && cells.material(cell.x + d.x, cell.y + d.y) == material) kin = true;
    if (!kin) _clearCell(cell);
    return false;
  }
  if (material == ZC::MT_EMPTY) return _fillOrWidenAt(cell, xMin, yMin, xMax, yMax, reach);
  if (material >= NUM_MATERIALS) return false;
  const bool border =
      cell.x == 0 || cell.y == 0 || cell.x == mCells->mWidth - 1 || cell.y == mCells->mHeight - 1;
  if (border || !_shouldRemoveSolid(cell, reach)) return false;
  _clearCell(cell);
  return true;
}

ZELVO_SCAN_STEP int World::_neighbourSum(GridCell cell) {
  const CellView cells = viewOf(*mCells);
  const MaterialInfo& self = cells.at(cell.x, cell.y);
  const ptrdiff_t w = ptrdiff_t(cells.w);
  const bool inner = cells.inner(cell.x, cell.y);
  const int* bits = mNeighbourBits.data();
  int sum = 0;
#pragma GCC unroll 9
  for (int i = 0; i < 9; ++i) {
    const GridCell& d = kNeighbourhood[i];
    if (i == 4 || (!inner && !cells.has(cell.x + d.x, cell.y + d.y))) continue;
    const MaterialInfo& other = (&self)[d.x + d.y * w];
    if (other.material == ZC::MT_EMPTY) continue;
    // Charring parts wood from the terrain around it.
    const bool parted = self.material == ZC::MT_WOOD && other.material != ZC::MT_WOOD &&
                        (other.charred != 0 || self.charred != 0);
    if (!parted) sum += bits[i];
  }
  return sum;
}

ZELVO_SCAN_STEP bool World::_shouldRemoveSolid(GridCell cell, int& reach) {
  const CellView cells = viewOf(*mCells);
  const int x = cell.x, y = cell.y, w = mCells->mWidth, h = mCells->mHeight;
  const MaterialInfo& self = cells.at(x, y);
  const int material = self.material;
  const int sum = _neighbourSum(cell);
  bool force = false;
  if (material >= ZC::MT_DIRT && material <= ZC::MT_ICE) {
    // The corner cases look two cells away.
    if (sum == 11 || sum == 22 || sum == 104 || sum == 208) reach = 2;
    if (sum == 11) force = x > 1 && y > 1 && !(cells.openOrCoal(x, y - 2) && cells.openOrCoal(x - 2, y));
    if (sum == 22) force = x < w - 2 && y > 1 && !(cells.openOrCoal(x + 2, y) && cells.openOrCoal(x, y - 2));
    if (sum == 104) force = x > 1 && y < h - 2 && !(cells.openOrCoal(x - 2, y) && cells.openOrCoal(x, y + 2));
    if (sum == 208) {
      force = true;
      if (material == ZC::MT_DIRT && x < w - 2 && y < h - 2 && _neighbourSum(GridCell(x + 1, y)) == 104 &&
          _neighbourSum(GridCell(x, y + 1)) == 22 && _neighbourSum(GridCell(x + 1, y + 1)) == 11) {
        _clearCell(GridCell(x, y + 1));
        _clearCell(GridCell(x + 1, y));
        _clearCell(GridCell(x + 1, y + 1));
      }
    }
  }
  if (material == ZC::MT_ROCK || material == ZC::MT_WOOD) {
    bool kin = false;
    for (const GridCell& d : kEdgeSteps)
      if (cells.material(x + d.x, y + d.y) == material) kin = true;
    if (!kin) force = true;
  }
  if (material == ZC::MT_WOOD && self.charred != 0) return false;
  return force || (sum >= 0 && sum < kNeighbourSums && mEdgeMaskBits.test(size_t(sum)));
}

namespace {

// Up, down, left, right: the order in which an open cell's last open side is remembered.
const World::Direction kSideDirections[4] = {World::D_Up, World::D_Down, World::D_Left, World::D_Right};
const GridCell kSideSteps[4] = {GridCell(0, -1), GridCell(0, 1), GridCell(-1, 0), GridCell(1, 0)};

}  // namespace

ZELVO_SCAN_STEP bool World::_fillOrWidenAt(GridCell cell, int xMin, int yMin, int xMax, int yMax,
                                           int& reach) {
  const CellView cells = viewOf(*mCells);
  const MaterialInfo& self = cells.at(cell.x, cell.y);
  const ptrdiff_t row = ptrdiff_t(cells.w);
  // Counted by table rather than tested side by side: this runs for every open cell of a scan.
  // One side at a time, as an array of the sides would live on the sanitizers' guarded stack.
  int open = 0, openMask = 0, openSides = 0, charred = 0;
  const auto count = [&](const MaterialInfo& side, int i) __attribute__((always_inline)) {
    const unsigned kind = kSideKinds[side.material];
    charred += int(kind >> 1) * side.charred;
    open += int(kind & 1);
    openMask |= int(kind & 1) * kSideDirections[i];
    openSides |= int(kind & 1) << i;
  };
  count(cell.y > 0 ? *(&self - row) : kOffGrid, 0);
  count(size_t(cell.y) + 1 < cells.h ? *(&self + row) : kOffGrid, 1);
  count(cell.x > 0 ? *(&self - 1) : kOffGrid, 2);
  count(size_t(cell.x) + 1 < cells.w ? *(&self + 1) : kOffGrid, 3);
  if (open == 0 && charred == 0) {
    bool cleared = false;
    for (const GridCell& d : kNeighbourhood) {
      if (cells.material(cell.x + d.x, cell.y + d.y) != ZC::MT_DIRT) continue;
      _clearCell(offset(cell, d));
      cleared = true;
    }
    return cleared;
  }
  const Direction last = open == 0 ? D_Up : kSideDirections[31 - __builtin_clz(unsigned(openSides))];
  Direction direction;
  if (open == 1)
    direction = last;
  else if (open == 2 && openMask == (D_Up | D_Down))
    direction = D_Up;
  else if (open == 2 && openMask == (D_Left | D_Right))
    direction = D_Left;
  else
    return false;
  const bool vertical = direction == D_Up || direction == D_Down;
  const GridCell side(vertical ? 1 : 0, vertical ? 0 : 1);
  if (cells.material(cell.x + side.x, cell.y + side.y) == ZC::MT_WOOD ||
      cells.material(cell.x - side.x, cell.y - side.y) == ZC::MT_WOOD)
    return false;
  const GridCell step = kSideSteps[direction == D_Up     ? 0
                                   : direction == D_Down ? 1
                                   : direction == D_Left ? 2
                                                         : 3];
  const int w = mCells->mWidth, h = mCells->mHeight;
  GridCell c = cell;
  // The test at the k-th tunnel cell on reads it and its two sides, k cells away.
  int along = 0;
  while (_expandTunnel(c, direction, w, h)) {
    c = offset(c, step);
    if (c.x < xMin || c.x >= xMax || c.y < yMin || c.y >= yMax) break;
    reach = atLeast(reach, ++along);
  }
  return false;
}

namespace {

// By a cell's material and a neighbour's, whether the edge between them is open for each mask:
// the smoothing bit at 0, the outline bit at 4, the collision bit at 8. A neighbour of no known
// material opens none; a cell of none looks as empty does.
struct EdgeKinds {
  uint16_t kind[World::NUM_MATERIALS][256];
  constexpr EdgeKinds() : kind() {
    for (int m = 0; m < World::NUM_MATERIALS; ++m)
      for (int other = 0; other < World::NUM_MATERIALS; ++other)
        kind[m][other] = uint16_t(((kSmoothingOpen[m] >> other) & 1) | ((kOutlineOpen[m] >> other) & 1) << 4 |
                                  ((kCollisionOpen[m] >> other) & 1) << 8);
  }
};

}  // namespace

void World::_setEdgeMasks(int xMin, int yMin, int xMax, int yMax) {
  static constexpr EdgeKinds kEdgeKinds;
  const CellView cells = viewOf(*mCells);
  const ptrdiff_t w = ptrdiff_t(cells.w);
  for (int y = yMin; y <= yMax; ++y) {
    for (int x = xMin; x <= xMax; ++x) {
      MaterialInfo& info = cells.at(x, y);
      const uint16_t* kinds = kEdgeKinds.kind[info.material < NUM_MATERIALS ? info.material : 0];
      const bool inner = cells.inner(x, y);
      // The four sides' kinds, side i shifted by i, so that each mask is one nibble.
      unsigned edges = 0;
#pragma GCC unroll 4
      for (int i = 0; i < 4; ++i) {
        const GridCell& d = kEdgeSteps[i];
        if (!inner && !cells.has(x + d.x, y + d.y)) continue;
        edges |= unsigned(kinds[(&info)[d.x + d.y * w].material]) << i;
      }
      info.smoothingEdges = uint8_t(edges & 15);
      info.outlineEdges = uint8_t(edges >> 4 & 15);
      info.collisionEdges = uint8_t(edges >> 8 & 15);
    }
  }
}

void World::_considerOutlineForCollision(GridCell cell, Orvane::Vector2 start, Orvane::Vector2 end,
                                         Orvane::Vector2, uint8_t tag) {
  if (!_inGrid(cell)) return;
  MaterialInfo& info = _cell(cell);
  const int previous = info.collisionStatus;
  info.collisionStatus = CS_Surface;
  const Orvane::Vector2 centre = mGrid->getCellPos(cell);
  if (previous == CS_Surface) {
    // The segment the cell centre projects nearest the middle of wins.
    float tOld = 0, tNew = 0;
    Orvane::VectorTools::closestPointOnLineSegment(info.segmentStart, info.segmentEnd, centre, tOld);
    Orvane::VectorTools::closestPointOnLineSegment(start, end, centre, tNew);
    if (!(std::fabs(0.5f - tNew) < std::fabs(0.5f - tOld))) return;
  }
  info.segmentStart = start;
  info.segmentEnd = end;
  info.segmentTag = tag;
}

// The closest-cell search over collision statuses reaches one ring; this is that search
// without the generic ring walk, as the flat index of the cell found or -1.
int World::_closestSurfaceInFirstRing(GridCell cell) {
  static_assert(ZC::GRID_NEAREST_EDGE_SEARCH_MAX_RADIUS == 2, "the search reaches one ring");
  const CellView cells = viewOf(*mCells);
  const MaterialInfo& self = cells.at(cell.x, cell.y);
  const int w = mCells->mWidth;
  const bool inner = cells.inner(cell.x, cell.y);
#pragma GCC unroll 8
  for (const GridCell& d : kFirstRing) {
    if (!inner && !cells.has(cell.x + d.x, cell.y + d.y)) continue;
    if ((&self)[d.x + d.y * w].collisionStatus == CS_Surface) return cell.x + d.x + (cell.y + d.y) * w;
  }
  return -1;
}

void World::_calculateClosestEdgeCellsForVisBlock(GridCell block) {
  if (!mCells || !mGrid) return;
  const int x0 = atLeast(block.x * kBlockSide, 0), y0 = atLeast(block.y * kBlockSide, 0);
  const int x1 = atMost(mCells->mWidth, (block.x + 1) * kBlockSide);
  const int y1 = atMost(mCells->mHeight, (block.y + 1) * kBlockSide);
  for (int x = x0; x < x1; ++x) {
    for (int y = y0; y < y1; ++y) {
      MaterialInfo& info = mCells->mArray[size_t(x) + size_t(y) * size_t(mCells->mWidth)];
      if (info.collisionStatus != CS_Solid) continue;
      info.closestEdgeCell = _closestSurfaceInFirstRing(GridCell(x, y));
    }
  }
}

int World::getMaterialForPosition(const Orvane::Vector2& p) {
  if (!mCells || !mGrid || mCells->mWidth <= 0) return ZC::MT_EMPTY;
  return _cell(mGrid->getCellForPos(p)).material;
}

bool World::_beginRaycast(const Orvane::Vector2& start, const Orvane::Vector2& end, RaycastResults& results) {
  results.hitObject = nullptr;
  results.hitMaterial = ZC::MT_EMPTY;
  results.hitPoint = end;
  results.distance = length(end - start);
  return finite(start) && finite(end);
}

bool World::raycast(const Orvane::Vector2& start, const Orvane::Vector2& end, float minDistance,
                    const Orvane::SharedPtr<Orvane::Callback>& filter,
                    const std::vector<ZC::MaterialType>& ignored, RaycastResults& results,
                    bool oneSidedMatter) {
  if (!_beginRaycast(start, end, results)) return false;
  const bool hitObject = _raycastObjects(start, end, filter, results, oneSidedMatter);
  if (!mCells || !mGrid || mCells->mWidth <= 0) return hitObject;
  return _raycastTerrain(start, minDistance, ignored, results) || hitObject;
}

bool World::_raycastTerrain(const Orvane::Vector2& start, float minDistance,
                            const std::vector<ZC::MaterialType>& ignored, RaycastResults& results) {
  const float best = results.distance;
  // A far start first comes to the grid's edge, so the walk is never longer than the grid.
  Orvane::Vector2 from = start;
  if (!clipStartToBox(from, results.hitPoint, mWorldBounds.min.x, mWorldBounds.max.x, mWorldBounds.min.y,
                      mWorldBounds.max.y))
    return false;
  const GridCell a = mGrid->getCellForPosNoClip(from), b = mGrid->getCellForPos(results.hitPoint);
  const int dx = b.x - a.x, dy = b.y - a.y;
  const int n = std::min(std::max(std::abs(dx), std::abs(dy)), mCells->mWidth + mCells->mHeight);
  float px = float(a.x), py = float(a.y);
  // The walk changes no cell: the grid's shape is read once.
  const MaterialInfo* const cells = mCells->mArray;
  const int width = mCells->mWidth, height = mCells->mHeight;
  for (int i = 0; i < n; ++i, px += float(dx) / float(n), py += float(dy) / float(n)) {
    const GridCell c{int(px), int(py)};
    if (c.x < 0 || c.y < 0 || c.x >= width || c.y >= height) continue;
    const int material = cells[size_t(c.x) + size_t(c.y) * size_t(width)].material;
    if (material == ZC::MT_EMPTY ||
        std::find(ignored.begin(), ignored.end(), ZC::MaterialType(material)) != ignored.end())
      continue;
    const Orvane::Vector2 centre = mGrid->getCellPos(c);
    const float d = length(centre - start);
    if (!(d >= minDistance && d < best)) continue;
    results.hitObject = nullptr;
    results.hitMaterial = material;
    results.hitPoint = centre;
    results.hitCellX = c.x;
    results.hitCellY = c.y;
    results.distance = d;
    return true;
  }
  return false;
}

#undef ZELVO_SCAN_STEP

}  // namespace Zelvo
