/*
 * Rebuilds blocks of terrain and traces the edges of their material regions. A rebuild settles the
 * collision statuses first, then offers collision segments, then builds the meshes. Tracing walks
 * from edge cell to edge cell and records nodes, marks the steps and corners among them, slants
 * the steps and joins the result into a polyline. The output bits decide whether a strip yields
 * filler triangles, collision segments or an outline band. Strips share one node buffer, one point
 * buffer and the grid of cell marks, so each must be finished before the next begins.
 */
#include <algorithm>
#include <cstring>

#include <GLES/gl.h>

#include "Utilities/Logger.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr int kBlockSide = 1 << ZC::VIS_BLOCK_SHIFT_SIZE;
// A squared distance: points up to 0.1 world units apart count as the same.
constexpr float kMinPointDistanceSq = 0.01f;
// Dirty-flag values within a rebuild: flagged, reset, cleaned up. Flagging writes 1.
constexpr int kBlockFlagged = 1;
constexpr int kBlockReset = 3;
constexpr int kBlockCleaned = 2;
// Not a flag value: every block, whatever its flag.
constexpr int kEveryBlock = -1;

// The single edge of a closing node, by the mask of the cell the pass stood on before.
const int kStripEndForward[16] = {0, 1, 2, 2, 4, 1, 4, 4, 8, 1, 2, 2, 8, 1, 8, 0};
const int kStripEndBackward[16] = {0, 1, 2, 1, 4, 1, 2, 1, 8, 8, 2, 8, 4, 4, 2, 0};

// Corner triples (previous mask, own mask, next mask) that make a single-cell corner.
struct CornerTriple {
  int p, c, q;
};
// In a mask, 1 stands for an open side above, 2 to the right, 4 below and 8 to the left. {1, 3, 2}
// is thus a top edge, a cell open above and to the right, and then a right edge.
const CornerTriple kCornerTriples[] = {{1, 3, 2},  {1, 3, 6},  {9, 3, 2},  {2, 6, 4}, {2, 6, 12}, {3, 6, 4},
                                       {4, 12, 8}, {4, 12, 9}, {6, 12, 8}, {8, 9, 1}, {8, 9, 3},  {12, 9, 1}};

// Rows grow downwards, so up lowers y. Any value other than up, right or down steps left.
GridCell stepCell(const GridCell& c, int direction) {
  switch (direction) {
    case World::D_Up:
      return GridCell(c.x, c.y - 1);
    case World::D_Right:
      return GridCell(c.x + 1, c.y);
    case World::D_Down:
      return GridCell(c.x, c.y + 1);
    default:
      return GridCell(c.x - 1, c.y);
  }
}

// Forward passes turn counter-clockwise around the region, backward ones clockwise.
int turn(int direction, int pass) {
  // Both tables are indexed by the direction value itself, so the slots between 1, 2, 4 and 8 hold
  // 0. Each undoes the other: forward takes 1 to 8, backward takes 8 to 1.
  static const int forward[9] = {0, 8, 1, 0, 2, 0, 0, 0, 4};
  static const int backward[9] = {0, 2, 4, 0, 8, 0, 0, 0, 1};
  return direction >= 0 && direction <= 8 ? (pass == 0 ? forward : backward)[direction] : 0;
}

bool isCorner(int p, int c, int q) {
  for (const CornerTriple& t : kCornerTriples)
    if (t.p == p && t.c == c && t.q == q) return true;
  return false;
}

float distanceSq(const Orvane::Vector2& a, const Orvane::Vector2& b) {
  const Orvane::Vector2 d = a - b;
  return d.x * d.x + d.y * d.y;
}

}  // namespace

// The index is not checked, so the cell must lie in the grid; _walkPass tests its window before it
// asks.
int World::_getGridEdgeValue(const GridCell& cell, EdgeTypeFlag flag) const {
  return _edgeValue((*mCells)[size_t(cell.x) + size_t(cell.y) * size_t(mCells->mWidth)], flag);
}

int World::_edgeValue(const MaterialInfo& info, EdgeTypeFlag flag) {
  switch (flag) {
    case ETF_Outline:
      return info.outlineEdges & 15;
    case ETF_Collision:
      return info.collisionEdges & 15;
    default:
      return info.smoothingEdges & 15;
  }
}

// Rebuilds just the flagged blocks, after their cleanup; the overload with a list takes every
// block, whatever its flag. The list gives the order in which each block's materials are built.
void World::createPolygonsForGrid() {
  static const std::vector<ZC::MaterialType> order = {ZC::MT_DIRT, ZC::MT_WOOD, ZC::MT_ROCK, ZC::MT_ICE};
  _rebuildBlocks(false, order);
}

void World::createPolygonsForGrid(const std::vector<ZC::MaterialType>& materials) {
  _rebuildBlocks(true, materials);
}

void World::rebuildPolygonsForGrid() {
  static const std::vector<ZC::MaterialType> order = {ZC::MT_DIRT, ZC::MT_ROCK, ZC::MT_WOOD, ZC::MT_ICE};
  createPolygonsForGrid(order);
}

void World::_rebuildBlocks(bool all, const std::vector<ZC::MaterialType>& materials) {
  if (!mCells || !mVisBlockDirty || mCells->mWidth <= 0) return;
  if (all) {
    // The reset is a sweep of its own, so that no block is calculated while a neighbour still
    // holds statuses from the previous build.
    _forFlaggedBlocks(kEveryBlock, [&](const GridCell& block) { _resetCollisionStatus(block); });
    _forFlaggedBlocks(kEveryBlock, [&](const GridCell& block) {
      calculateCollisionForGrid(mFillScratch, mEdgeScratch, block);
    });
  } else {
    _cleanUpFlaggedBlocks();
  }
  const int chosen = all ? kEveryBlock : kBlockFlagged;
  // Each stage finishes for every block before the next starts: segments reach into neighbours.
  _forFlaggedBlocks(
      chosen, [&](const GridCell& block) { createCollisionForGrid(mFillScratch, mEdgeScratch, block); });
  _forFlaggedBlocks(chosen, [&](const GridCell& block) {
    for (ZC::MaterialType m : materials) _rebuildBlockMeshes(block, m);
    _calculateClosestEdgeCellsForVisBlock(block);
  });
  // Leaves no vertex buffer bound: OpenGL ES would otherwise read a later client-side vertex
  // pointer as an offset into it.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void World::_rebuildBlockMeshes(const GridCell& block, ZC::MaterialType material) {
  // The scratch lists are shared by all blocks and materials, so they are emptied first; otherwise
  // a mesh would also receive the vertices of the one before.
  mFillScratch.clear();
  mEdgeScratch.clear();
  createPolygonsForGrid(mFillScratch, mEdgeScratch, block, material);
}

// The cleanup of one block clears cells that flag its neighbours. A block flagged that way (or
// flagged again after its cleanup) is reset and cleaned up in a further round before any strip
// walk, so none meets the walk with stale statuses. Every clear empties a solid cell, so the
// rounds end.
void World::_cleanUpFlaggedBlocks() {
  // For example, block A is flagged and goes from 1 to 3 to 2, and its cleanup writes 1 into its
  // neighbour B. The next round takes B the same way. Should B's cleanup flag A again, a third
  // round follows.
  IndexGrid<int>& dirty = *mVisBlockDirty;
  for (;;) {
    bool pending = false;
    for (size_t i = 0; i < dirty.size(); ++i) pending = pending || dirty[i] == kBlockFlagged;
    if (!pending) break;
    _forFlaggedBlocks(kBlockFlagged, [&](const GridCell& block) {
      _resetCollisionStatus(block);
      _block(block) = kBlockReset;
    });
    // Flags are read as the sweep reaches each block. One that a neighbour's cleanup has set back
    // to 1 is therefore passed over here and reset again in the next round.
    _forFlaggedBlocks(kBlockReset, [&](const GridCell& block) {
      calculateCollisionForGrid(mFillScratch, mEdgeScratch, block);
      _block(block) = kBlockCleaned;
    });
  }
  // Cleaned blocks go back to the flagged value, because the later stages of _rebuildBlocks select
  // by it. Blocks drawn in during the rounds are thereby included.
  for (size_t i = 0; i < dirty.size(); ++i)
    if (dirty[i] != 0) dirty[i] = kBlockFlagged;
}

int& World::_block(const GridCell& block) {
  return (*mVisBlockDirty)[size_t(block.x) + size_t(block.y) * size_t(mVisBlockDirty->mWidth)];
}

// Visits the blocks row by row. The flag is tested just before each visit, so a visit can add or
// remove blocks that come later in the sweep.
template <class Visit>
void World::_forFlaggedBlocks(int flag, Visit visit) {
  const IndexGrid<int>& dirty = *mVisBlockDirty;
  for (int by = 0; by < dirty.mHeight; ++by)
    for (int bx = 0; bx < dirty.mWidth; ++bx)
      if (flag == kEveryBlock || dirty[size_t(bx) + size_t(by) * size_t(dirty.mWidth)] == flag)
        visit(GridCell(bx, by));
}

void World::_resetCollisionStatus(const GridCell& block) {
  // The last block may be cut off by the grid: with a side of 8 and 20 columns, block 2 covers
  // columns 16 to 19.
  const int x1 = std::min(mCells->mWidth, (block.x + 1) * kBlockSide);
  const int y1 = std::min(mCells->mHeight, (block.y + 1) * kBlockSide);
  for (int x = block.x * kBlockSide; x < x1; ++x) {
    for (int y = block.y * kBlockSide; y < y1; ++y) {
      MaterialInfo& info = _cell(GridCell(x, y));
      info.collisionStatus = uint8_t(info.material != ZC::MT_EMPTY ? CS_Solid : CS_Open);
      info.segmentTag = 0;
    }
  }
}

// Offers the collision segments of one block. The far corner is taken as inclusive further on, so
// with a side of 8 block 0 also starts walks in column and row 8, where these exist. The -1 asks
// for the materials' own smoothing lengths.
void World::createCollisionForGrid(VertexList& fill, VertexList& edge, GridCell block) {
  if (!mCells) return;
  const GridCell min(block.x * kBlockSide, block.y * kBlockSide);
  const GridCell max(std::min(mCells->mWidth, (block.x + 1) * kBlockSide),
                     std::min(mCells->mHeight, (block.y + 1) * kBlockSide));
  _processSmoothingStrips(min, max, ZC::MT_DIRT, ConsiderSameAll(), ETF_Collision, fill, edge, SO_Collision,
                          -1);
}

// Starts a walk from each edge cell of the rectangle that no earlier walk has marked. Both corners
// are inclusive and are clamped to the grid first.
template <class Policy>
void World::_processSmoothingStrips(GridCell min, GridCell max, int material, Policy policy,
                                    EdgeTypeFlag flag, VertexList& fill, VertexList& edge, int bits,
                                    int smoothingLength) {
  if (!mCells || !mCellMarks || mCells->mWidth <= 0) return;
  _takeStripBuffers();
  const int w = mCells->mWidth, h = mCells->mHeight;
  min = GridCell(std::max(min.x, 0), std::max(min.y, 0));
  max = GridCell(std::min(max.x, w - 1), std::min(max.y, h - 1));
  // Walks never leave the rectangle plus one cell, so only that part of the marks is cleared.
  const int x0 = std::max(min.x - 1, 0), x1 = std::min(max.x + 1, w - 1);
  for (int y = std::max(min.y - 1, 0); y <= std::min(max.y + 1, h - 1); ++y)
    if (x1 >= x0)
      std::memset(&(*mCellMarks)[size_t(x0) + size_t(y) * size_t(w)], 0, sizeof(int) * size_t(x1 - x0 + 1));
  // The rectangle lies in the grid: its cells and marks are read directly, as every cell of every
  // block is tested once for each material's strips and once for the collision's.
  const MaterialInfo* cells = mCells->mArray;
  const int* marks = mCellMarks->mArray;
  for (int x = min.x; x <= max.x; ++x) {
    for (int y = min.y; y <= max.y; ++y) {
      const size_t i = size_t(x) + size_t(y) * size_t(w);
      // Marks are read afresh for each cell, since the walks started here set them. Cells with no
      // open side are left out because a walk takes its first direction from the start's edge
      // mask.
      if (!Policy::belongs(cells[i].material, material) || marks[i] != 0 || _edgeValue(cells[i], flag) == 0)
        continue;
      _walkStrip(GridCell(x, y), min, max, material, policy, flag, fill, edge, bits, smoothingLength);
    }
  }
}

// Follows the edge forward from the start. If that does not lead back to the start, a second pass
// follows the other end, beginning one cell behind, as the start is already recorded and marked.
template <class Policy>
void World::_walkStrip(const GridCell& start, const GridCell& min, const GridCell& max, int material, Policy,
                       EdgeTypeFlag flag, VertexList& fill, VertexList& edge, int bits, int smoothingLength) {
  StripWalk walk = {start, min, max, material, flag, bits, 0, 0, false, &fill, &edge};
  const bool closed = _walkPass<Policy>(walk, start, 0);
  if (!closed) {
    const GridCell back = stepCell(start, mEdgeWalkTable[_getGridEdgeValue(start, flag)].backward);
    if (back.x >= min.x && back.x < max.x && back.y >= min.y && back.y < max.y)
      _walkPass<Policy>(walk, back, 1);
  }
  if (walk.forward + walk.backward > 0) _processStrip(walk, closed, smoothingLength);
}

// Allocated at the first strip and reused by later ones, so both arrays rely on the capacity
// staying the same.
void World::_takeStripBuffers() {
  if (!mStripNodes) mStripNodes = new StripNode[mStripNodeCapacity]();
  if (!mStripPoints) mStripPoints = new Orvane::Vector2[mStripNodeCapacity];
}

// Forward nodes fill the buffer from the front, backward ones from the end. Checking the sum of
// both counts keeps them from meeting. With a capacity of 100 the first backward node lands at 99,
// the second at 98. The warning is printed once per strip.
bool World::_recordNode(StripWalk& walk, const GridCell& cell, int edges, int pass) {
  if (walk.forward + walk.backward >= mStripNodeCapacity) {
    if (!walk.full)
      Orvane::Logger::printf("ZDL", Orvane::Logger::WARN, "strip from cell %d,%d ends at %d nodes\n",
                             walk.start.x, walk.start.y, mStripNodeCapacity);
    walk.full = true;
    return false;
  }
  const int index = pass == 0 ? walk.forward++ : mStripNodeCapacity - 1 - walk.backward++;
  StripNode& node = mStripNodes[index];
  // The slot may hold a node of an earlier strip, whose points and flags would otherwise leak into
  // this one.
  node = StripNode();
  node.x = node.pivotX = cell.x;
  node.y = node.pivotY = cell.y;
  node.edges = edges;
  // 2 is a plain node. _markCorners changes it to 1 for a step or 0 for a single-cell corner.
  node.kind = 2;
  return true;
}

// True when the walk came back to its start.
template <class Policy>
bool World::_walkPass(StripWalk& walk, GridCell cell, int pass) {
  // The window is the rectangle plus one cell on each side, the same part whose marks
  // _processSmoothingStrips clears. Further out the marks would be left over from other walks.
  const int w = mCells->mWidth, h = mCells->mHeight;
  const auto inWindow = [&](const GridCell& c) {
    return c.x >= walk.min.x - 1 && c.x <= walk.max.x + 1 && c.y >= walk.min.y - 1 && c.y <= walk.max.y + 1 &&
           c.x >= 0 && c.y >= 0 && c.x < w && c.y < h;
  };
  const auto belongs = [&](const GridCell& c) { return Policy::belongs(_cell(c).material, walk.material); };
  const auto marked = [&](const GridCell& c) {
    return (*mCellMarks)[size_t(c.x) + size_t(c.y) * size_t(w)] != 0;
  };
  // Needed by a backward pass that begins on a cell with no open side: it turns from the direction
  // that led there. A forward pass begins on an edge cell, which sets the direction itself.
  int direction = pass == 0 ? 0 : mEdgeWalkTable[_getGridEdgeValue(walk.start, walk.flag)].backward;
  bool turned = false;
  int before = 0;  // the mask of the cell stood on before this one: 0 at the first and after a turn
  for (;;) {
    const int r = _getGridEdgeValue(cell, walk.flag);
    if (!belongs(cell) || marked(cell)) {
      // A dirt strip that is not for collision gets a closing node on the cell that stopped it.
      // After a cell with mask 3, a forward pass closes with edge 2 and a backward one with edge
      // 1.
      if (walk.material == ZC::MT_DIRT && (walk.bits & SO_Collision) == 0)
        _recordNode(walk, cell, (pass == 0 ? kStripEndForward : kStripEndBackward)[before], pass);
      return false;
    }
    if (r != 0) {
      if (!_recordNode(walk, cell, r, pass)) return false;
      (*mCellMarks)[size_t(cell.x) + size_t(cell.y) * size_t(w)] = 1;
      turned = false;
      direction = pass == 0 ? mEdgeWalkTable[r].forward : mEdgeWalkTable[r].backward;
    } else {
      // A cell with no open side is the inside of a concave corner: the walk crosses it unrecorded
      // and turns once. A second such cell in a row means the edge is lost, and the walk ends
      // instead of circling.
      if (turned) return false;
      direction = turn(direction, pass);
      turned = true;
    }
    GridCell next = stepCell(cell, direction);
    if (!inWindow(next)) return false;
    const int q = _getGridEdgeValue(next, walk.flag);
    if (belongs(next) && r != 0 && q != 0) {
      const int other = pass == 0 ? mEdgeWalkTable[q].backward : mEdgeWalkTable[q].forward;
      // Both cells have edges, but the way back from the next one must lead here for them to be
      // the same edge. If it does not, that cell is crossed unrecorded and the walk turns past it.
      if (stepCell(next, other) != cell) {
        if (turned) return false;
        direction = turn(direction, pass);
        next = stepCell(next, direction);
        turned = true;
        if (!inWindow(next)) return false;
      }
    }
    // The start already holds a node, so a closed strip ends before recording it twice.
    if (next == walk.start) return true;
    before = r;
    cell = next;
  }
}

// Numbers the nodes along the edge, from the far end of the backward pass to the end of the
// forward one. With a capacity of 100, two backward and three forward nodes, positions 0 to 4 are
// slots 98, 99, 0, 1 and 2. Outside the range a closed strip wraps, so -1 is the last node, and an
// open one stops at its ends. The strip must not be empty, as the wrap divides by its length.
World::StripNode& World::_stripNode(const StripWalk& walk, int position, bool closed) {
  const int n = walk.forward + walk.backward;
  // Nearly every call is in range: the divisions are kept for those that are not.
  if (position < 0 || position >= n)
    position = closed ? ((position % n) + n) % n : atLeast(atMost(position, n - 1), 0);
  // Backward nodes fill the buffer from its end: position 0 is the last of them.
  const int index =
      position < walk.backward ? mStripNodeCapacity - walk.backward + position : position - walk.backward;
  return mStripNodes[index];
}

Orvane::Vector2 World::_stripCorner(const StripNode& node, bool end) const {
  const EdgeWalkEntry& row = mEdgeWalkTable[node.edges & 15];
  const Orvane::Vector2 k = end ? row.endCorner : row.startCorner;
  return mGrid->getCellPos(GridCell(node.x, node.y)) +
         Orvane::Vector2(k.x * mGrid->mAbsCellWidth / 2, k.y * mGrid->mAbsCellHeight / 2);
}

void World::_processStrip(const StripWalk& walk, bool closed, int smoothingLength) {
  const int n = walk.forward + walk.backward;
  const int a = smoothingLength == -1 ? mMaterialEdgeMode[walk.material & 7] : smoothingLength;
  // A closed strip runs on past its seam so that steps and corners there see their real
  // neighbours: with 10 nodes and a length of 3, positions 10 to 12 are nodes 0 to 2 again. An
  // open strip stops one node early, because a step needs a next node.
  const int last = closed ? n + std::min(n, a) - 1 : n - 2;
  // All kinds must be set before the first step is smoothed, since the counting looks at the kinds
  // of nodes on both sides.
  _markCorners(walk, closed, last);
  for (int i = 0; i <= last; ++i)
    if (_stripNode(walk, i, closed).kind == 1) _smoothStep(walk, closed, i, smoothingLength);
  _emitPolyline(walk, closed, closed ? n + a - 1 : n - 1);
}

void World::_markCorners(const StripWalk& walk, bool closed, int last) {
  for (int i = 0; i <= last; ++i) {
    StripNode& node = _stripNode(walk, i, closed);
    const StripNode& next = _stripNode(walk, i + 1, closed);
    const int d = mEdgeWalkTable[node.edges & 15].forward;
    // The next cell lies to the left of the walking direction: the edge makes a step there.
    if ((d == D_Up && next.x < node.x) || (d == D_Right && next.y < node.y) ||
        (d == D_Down && next.x > node.x) || (d == D_Left && next.y > node.y)) {
      node.kind = 1;
      continue;
    }
    // The first position has no previous mask, and -1 matches no triple. On a closed strip the
    // second lap meets the same node again with its true predecessor.
    const int p = i == 0 ? -1 : _stripNode(walk, i - 1, closed).edges;
    if (isCorner(p, node.edges, next.edges)) {
      node.kind = 0;
      node.second = _stripCorner(node, false);
      node.hasSecond = 1;
    }
  }
}

// Counts how far the edge runs on after the step, including the node that ends the run. Meeting
// another step halves the count, so that the two share the stretch. On a closed strip the limit is
// what bounds the loop.
int World::_countAhead(const StripWalk& walk, bool closed, int i, int limit) {
  const int n = walk.forward + walk.backward;
  const int e = mEdgeWalkTable[_stripNode(walk, i, closed).edges & 15].keepAhead;
  int count = 0;
  for (int j = i + 1; closed || j < n; ++j) {
    const StripNode& node = _stripNode(walk, j, closed);
    ++count;
    if (node.edges != e) break;
    if (node.kind == 1) {
      count /= 2;
      break;
    }
    if (count > limit) break;
  }
  return count;
}

int World::_countBehind(const StripWalk& walk, bool closed, int i, int limit) {
  const int n = walk.forward + walk.backward;
  const int f = mEdgeWalkTable[_stripNode(walk, i, closed).edges & 15].keepBehind;
  // A node whose own mask does not match has no straight run behind it to slant.
  if (_stripNode(walk, i, closed).edges != f) return 0;
  int count = 0;
  // A closed strip is visited at most once around.
  for (int j = i - 1; (closed ? j > i - n : j >= 0) && count <= limit; --j) {
    const StripNode& node = _stripNode(walk, j, closed);
    if (node.edges == f) {
      ++count;
    } else if (node.kind != 1) {
      ++count;
      break;
    } else if (_stripNode(walk, j + 1, closed).edges == f) {
      // The counterpart of the halving in _countAhead. With steps six nodes apart, five nodes lie
      // between them: the earlier step reaches 6 / 2 = 3 ahead and the later one (5 + 1) / 2 - 1 =
      // 2 back. They end on the neighbouring nodes 3 and 4 and do not cross.
      count = (count + 1) / 2 - 1;
      break;
    }
  }
  return count;
}

// Replaces a step by a slant from a node behind it to a node ahead. With -1, the shorter length of
// the two cells' materials applies.
void World::_smoothStep(const StripWalk& walk, bool closed, int i, int smoothingLength) {
  StripNode& node = _stripNode(walk, i, closed);
  const StripNode& next = _stripNode(walk, i + 1, closed);
  int l = smoothingLength;
  if (l == -1)
    l = std::min(mMaterialEdgeMode[_cell(GridCell(node.x, node.y)).material & 7],
                 mMaterialEdgeMode[_cell(GridCell(next.x, next.y)).material & 7]);
  // The counts look 2 * l nodes far, so that a count halved at another step can still reach l.
  const int m = std::min(_countAhead(walk, closed, i, 2 * l), l);
  const int k = std::min(_countBehind(walk, closed, i, 2 * l), l - 1);
  StripNode& p = k >= 1 ? _stripNode(walk, i - k, closed) : node;
  StripNode& q = m >= 2 ? _stripNode(walk, i + m, closed) : _stripNode(walk, i + 1, closed);
  p.second = _stripCorner(p, false);
  p.hasSecond = 1;
  q.first = _stripCorner(q, true);
  q.hasFirst = 1;
  const Orvane::Vector2 s = p.second, e = q.first;
  // The two cells of a step touch diagonally, so the middle between their centres is the corner
  // they share. The filler triangles use it as their inner point.
  const Orvane::Vector2 mid =
      (mGrid->getCellPos(GridCell(node.x, node.y)) + mGrid->getCellPos(GridCell(next.x, next.y))) * 0.5f;
  // Without a run on both sides, one straight slant and one triangle are enough.
  if (m < 2 || k < 1) {
    _addFillerTriangle(walk, s, e, mid);
    return;
  }
  // The long case moves the step's point out to the open cell in front of it.
  const int open = node.edges == 4 ? D_Down : node.edges == 2 ? D_Right : node.edges == 1 ? D_Up : D_Left;
  const GridCell pivot = stepCell(GridCell(node.x, node.y), open);
  // The pivot is kept with the node because _offerSegment sizes its rectangle by it; the node's
  // own cell stays unchanged.
  node.pivotX = pivot.x;
  node.pivotY = pivot.y;
  const Orvane::Vector2 k2 = mEdgeWalkTable[node.edges & 15].startCorner;
  node.second = mGrid->getCellPos(pivot) +
                Orvane::Vector2(k2.x * mGrid->mAbsCellWidth / 2, k2.y * mGrid->mAbsCellHeight / 2);
  node.hasSecond = 1;
  // The edge now bends at the moved point, so each half of the slant gets its own triangle.
  _addFillerTriangle(walk, s, node.second, mid);
  _addFillerTriangle(walk, node.second, e, mid);
}

// Closes the gap between the cell squares and a slanted edge (output bit 1).
void World::_addFillerTriangle(const StripWalk& walk, const Orvane::Vector2& a, const Orvane::Vector2& b,
                               const Orvane::Vector2& c) {
  if ((walk.bits & SO_Fill) == 0) return;
  const int m = walk.material;
  // The colour and offset arrays have no entry outside this range, hence the defaults below.
  const bool drawable = m >= ZC::MT_DIRT && m < NUM_MATERIAL_SHADES;
  const Orvane::Vector2 origin(mWorldBounds.min.x, mWorldBounds.max.y);
  _addSmoothingTriangle(_materialTexture(m), *walk.fill, origin, a, b, c,
                        drawable ? mMaterialColors[m] : Orvane::Color::White,
                        drawable ? mMaterialTexOffsets[m] : Orvane::Vector2(), ZC::MaterialType(m));
}

// Joins the nodes' points in order. Nodes without a point add nothing, so five cells in a straight
// row give two points: the start corner of the first and the end corner of the last.
void World::_emitPolyline(const StripWalk& walk, bool closed, int last) {
  int count = 0;
  const StripNode* previous = nullptr;
  const auto append = [&](const StripNode& node, const Orvane::Vector2& p, bool keep) {
    // The strip's end corners are kept even when they coincide with the point before; the test
    // below then keeps a segment of no length from being offered.
    if (count > 0 && !keep && distanceSq(p, mStripPoints[count - 1]) <= kMinPointDistanceSq) return;
    if (count >= mStripNodeCapacity) return;
    mStripPoints[count] = p;
    if (count > 0 && (walk.bits & SO_Collision) != 0 &&
        distanceSq(p, mStripPoints[count - 1]) > kMinPointDistanceSq)
      _offerSegment(*previous, node, mStripPoints[count - 1], p);
    ++count;
    previous = &node;
  };
  for (int i = 0; i <= last; ++i) {
    const StripNode& node = _stripNode(walk, i, closed);
    if (node.hasFirst) {
      append(node, node.first, false);
    } else {
      if (i == 0) append(node, _stripCorner(node, false), true);
      if (i == last) append(node, _stripCorner(node, true), true);
    }
    if (node.hasSecond) append(node, node.second, false);
  }
  if ((walk.bits & SO_Outline) != 0) _appendOutlineBand(walk.material, *walk.edge, count);
}

// Offers the segment to each cell of the rectangle spanned by the two pivots. Pivots at x 3 and 6
// cover columns 3 to 6, and one at -1 is pulled in to 0.
void World::_offerSegment(const StripNode& from, const StripNode& to, const Orvane::Vector2& a,
                          const Orvane::Vector2& b) {
  // Moved pivots may lie one cell off the grid; the rectangle is clamped to it.
  const int x0 = atLeast(atMost(atMost(from.pivotX, to.pivotX), 9999), 0);
  const int y0 = atLeast(atMost(atMost(from.pivotY, to.pivotY), 9999), 0);
  const int x1 = atMost(atLeast(atLeast(from.pivotX, to.pivotX), 0), mCells->mWidth - 1);
  const int y1 = atMost(atLeast(atLeast(from.pivotY, to.pivotY), 0), mCells->mHeight - 1);
  // The tag comes from the node's own cell and not from its pivot, which may be the open cell in
  // front or lie off the grid.
  const uint8_t tag = _cell(GridCell(from.x, from.y)).material;
  for (int x = x0; x <= x1; ++x)
    for (int y = y0; y <= y1; ++y) _considerOutlineForCollision(GridCell(x, y), a, b, Orvane::Vector2(), tag);
}

// The template's body is in this source file, so other sources can link only against the policies
// listed here; a new policy needs its own line.
template void World::_processSmoothingStrips<ConsiderSameDefault>(GridCell, GridCell, int,
                                                                  ConsiderSameDefault, EdgeTypeFlag,
                                                                  VertexList&, VertexList&, int, int);
template void World::_processSmoothingStrips<ConsiderSameRockOutline>(GridCell, GridCell, int,
                                                                      ConsiderSameRockOutline, EdgeTypeFlag,
                                                                      VertexList&, VertexList&, int, int);
template void World::_processSmoothingStrips<ConsiderSameAll>(GridCell, GridCell, int, ConsiderSameAll,
                                                              EdgeTypeFlag, VertexList&, VertexList&, int,
                                                              int);

}  // namespace Zelvo
