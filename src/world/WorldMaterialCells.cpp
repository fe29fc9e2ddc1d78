/*
 * Edits the level's grid of material cells and keeps everything that depends on a cell in step
 * with it: clearing and filling cells, lighting and putting out fire, placing algae and coal, and
 * widening tunnels. The cells hold the material, while maps keyed by cell hold extras such as dots
 * and burning wood, so a change of material has to go through both. Area operations get their
 * bounds from _cellRectAround and then test each cell's distance. Changes that alter the terrain
 * mesh are passed to _flagCellForRedraw, which marks the visibility blocks to rebuild.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "world/LoopSound.h"
#include "Math/VectorTools.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr int kBlockSide = 1 << ZC::VIS_BLOCK_SHIFT_SIZE;
// A changed cell this close to a block edge also changes the neighbour block's mesh.
constexpr int kBlockMargin = 11;
constexpr float kPi = 3.14159265f;
constexpr float kDegreesToRadians = 0.017453292f;
// Algae whose burn value is below kAlgaeUnlitBelow is set to this value when fire reaches it; a
// dot already burning keeps its progress.
constexpr float kAlgaeLitBurn = 0.1f;
constexpr float kAlgaeUnlitBelow = 0.01f;

// The four direct neighbours in the order the fire helpers visit them.
const GridCell kSides[4] = {GridCell(0, 1), GridCell(0, -1), GridCell(-1, 0), GridCell(1, 0)};

// Continuous draws from the one seeded source: rand() % 10001 scaled to 0..1.
float randomUnit() {
  return float(std::rand() % 10001) / 10000.0f;
}

// The fallback avoids a modulo by zero for an empty list and still uses up one draw, so the random
// sequence does not depend on whether the textures are there. The index may then lie past the end
// of the list.
int randomIndex(size_t count, int fallback) {
  return std::rand() % (count > 0 ? int(count) : fallback);
}

// Algae and coal count as open space here, so _expandTunnel does not see them as walls.
bool isPassable(int material) {
  return material == ZC::MT_EMPTY || material == ZC::MT_ALGAE || material == ZC::MT_COAL;
}

bool isDirtOrRock(int material) {
  return material == ZC::MT_DIRT || material == ZC::MT_ROCK;
}

GridCell offset(const GridCell& c, int dx, int dy) {
  return GridCell(c.x + dx, c.y + dy);
}

}  // namespace

// Does no checks: the caller makes sure that mVisBlockDirty exists and that the block lies inside
// it.
void World::_flagBlock(int bx, int by) {
  (*mVisBlockDirty)[size_t(bx) + size_t(by) * size_t(mVisBlockDirty->mWidth)] = 1;
}

void World::_flagCellForRedraw(GridCell cell) {
  if (!_inGrid(cell) || !mVisBlockDirty) return;
  const int bx = cell.x >> ZC::VIS_BLOCK_SHIFT_SIZE, by = cell.y >> ZC::VIS_BLOCK_SHIFT_SIZE;
  // Offset of the cell inside its block. With a block side of 32, offsets 0 to 10 also reach the
  // block before and offsets 22 to 31 the block after; those between touch only their own.
  const int ox = cell.x - (bx << ZC::VIS_BLOCK_SHIFT_SIZE), oy = cell.y - (by << ZC::VIS_BLOCK_SHIFT_SIZE);
  const int blocksX = mVisBlockDirty->mWidth, blocksY = mVisBlockDirty->mHeight;
  if (bx >= blocksX || by >= blocksY) return;
  _flagBlock(bx, by);
  int dx = 0, dy = 0;
  if (ox < kBlockMargin && bx > 0) dx = -1;
  if ((bx + 1) * kBlockSide - cell.x < kBlockMargin && bx < blocksX - 1) dx = 1;
  if (oy < kBlockMargin && by > 0) dy = -1;
  if ((by + 1) * kBlockSide - cell.y < kBlockMargin && by < blocksY - 1) dy = 1;
  if (dx != 0) _flagBlock(bx + dx, by);
  if (dy != 0) _flagBlock(bx, by + dy);
  // Near a corner the diagonal block shares the changed surroundings too, so up to four blocks are
  // marked.
  if (dx != 0 && dy != 0) _flagBlock(bx + dx, by + dy);
}

// The cell is taken by value, so a caller may pass a key out of one of the maps below although its
// entry is erased before the cell is used again.
void World::_clearCell(GridCell cell) {
  if (!_inGrid(cell)) return;
  MaterialInfo& info = _cell(cell);
  // The old material decides which map loses its entry, so this must run before the material is
  // overwritten.
  switch (info.material) {
    case ZC::MT_DIRT:
      mLatticeDirtCells.erase(cell);
      break;
    case ZC::MT_WOOD:
      if (mBurningCells.erase(cell) != 0) mWoodCellsChanged = true;
      break;
    case ZC::MT_ICE:
      mFrozenParticleCells.erase(cell);
      break;
    case ZC::MT_ALGAE:
      // Only the dot goes; the cell stays in mAlgaeCells, which is why _addAlgaeDot looks there
      // before inserting.
      mAlgaeDots.erase(cell);
      break;
    case ZC::MT_COAL:
      mCoalDots.erase(cell);
      break;
    default:
      break;
  }
  info.material = ZC::MT_EMPTY;
  info.burnAmount = 0;
  info.collisionStatus = CS_Open;
  info.smoothingEdges = info.outlineEdges = info.collisionEdges = 0;
  _flagCellForRedraw(cell);
  if (mCleanupScanning) _wakeSettledAround(cell);
}

// Walks square rings outwards from ring 1 to rings - 1, so the starting cell is never tested and a
// limit of 1 finds nothing. Within a ring the top row comes first, so the result is nearest by
// ring, not by straight distance: in ring 2 the corner (2, -2) is found before (2, 0).
GridCell World::_ringSearch(const GridCell& cell, int rings, uint8_t MaterialInfo::*field, int value) {
  for (int i = 1; i < rings; ++i) {
    for (int dy = -i; dy <= i; ++dy) {
      const bool edgeRow = dy == -i || dy == i;
      // Edge rows from the middle outwards; the rows between only at both ends.
      for (int k = edgeRow ? 0 : i; k <= i; ++k) {
        // The middle of an edge row has no mirror image, so k = 0 is tried once.
        for (int sign = 1; sign >= (k == 0 ? 1 : -1); sign -= 2) {
          const GridCell c = offset(cell, sign * k, dy);
          if (_inGrid(c) && _cell(c).*field == value) return c;
        }
      }
    }
  }
  // Not found: the starting cell comes back, so callers have to check whether the result really
  // matches.
  return cell;
}

GridCell World::_getClosestGridCell(const GridCell& cell, int maxRing, ZC::MaterialType m) {
  return _ringSearch(cell, std::min(maxRing, ZC::GRID_NEAREST_SEARCH_MAX_RADIUS), &MaterialInfo::material, m);
}

GridCell World::_getClosestGridCellFromColStatus(const GridCell& cell, int maxRing, CollisionStatus status) {
  return _ringSearch(cell, std::min(maxRing, ZC::GRID_NEAREST_EDGE_SEARCH_MAX_RADIUS),
                     &MaterialInfo::collisionStatus, status);
}

// Returns the cell's centre moved away from nearby dirt and rock, or a zero vector for a cell
// outside the grid.
Orvane::Vector2 World::_checkBurningWoodEdge(const GridCell& cell, float d) {
  if (!_inGrid(cell)) return Orvane::Vector2();
  Orvane::Vector2 p = mGrid->getCellPos(cell);
  // Up to three cells along (dx, dy); the first dirt or rock closer than d along that axis pushes
  // p to d from it. Rows count downward while world y grows upward, hence the signs.
  const auto keepClear = [&](int dx, int dy, int lastIndex) {
    for (int i = 1; i <= 3; ++i) {
      const GridCell c = offset(cell, dx * i, dy * i);
      const int index = dx != 0 ? c.x : c.y;
      if (index < 0 || index > lastIndex) return;
      const Orvane::Vector2 q = mGrid->getCellPos(c);
      float& axis = dx != 0 ? p.x : p.y;
      const float wall = dx != 0 ? q.x : q.y;
      if (isDirtOrRock(_cell(c).material) && std::fabs(wall - axis) < d) {
        // With d = 15 and a wall on the left at x = 100, a point at 110 moves to 115; a wall on
        // the right at 120 would move it to 105.
        axis = wall + (dx != 0 ? -float(dx) : float(dy)) * d;
        return;
      }
    }
  };
  // The order matters: each call starts from the point the one before has moved, so between two
  // close walls the right and lower ones have the last word. The last column and row are not
  // looked at.
  keepClear(-1, 0, mCells->mWidth - 2);
  keepClear(1, 0, mCells->mWidth - 2);
  keepClear(0, -1, mCells->mHeight - 2);
  keepClear(0, 1, mCells->mHeight - 2);
  return p;
}

// The cell must lie in the grid. Wood keeps its burn state in the cell, algae in its dot.
void World::_lightCell(const GridCell& cell) {
  MaterialInfo& info = _cell(cell);
  if (info.material == ZC::MT_WOOD) {
    // Only unburnt wood is started; wood already alight must not fall back to 1.
    if (info.burnAmount == 0) info.burnAmount = 1;
    return;
  }
  if (info.material != ZC::MT_ALGAE) return;
  const auto dot = mAlgaeDots.find(cell);
  if (dot != mAlgaeDots.end() && dot->second.burnAmount < kAlgaeUnlitBelow)
    dot->second.burnAmount = kAlgaeLitBurn;
}

void World::_makeNearestWoodOrAlgaeBurn(const GridCell& cell) {
  for (const GridCell& side : kSides) {
    const GridCell c = offset(cell, side.x, side.y);
    if (_inGrid(c)) _lightCell(c);
  }
}

// Marks neighbouring wood as charred without lighting it.
void World::_makeNearstWoodToBurningWood(const GridCell& cell) {
  for (const GridCell& side : kSides) {
    const GridCell c = offset(cell, side.x, side.y);
    if (_inGrid(c) && _cell(c).material == ZC::MT_WOOD) _cell(c).charred = 1;
  }
}

// Covers the 24 cells around the given one and leaves that cell itself alone.
void World::_makeNearestWoodOrAlgaeExtinguishing(const GridCell& cell) {
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const GridCell c = offset(cell, dx, dy);
      if ((dx == 0 && dy == 0) || !_inGrid(c)) continue;
      if (_cell(c).material == ZC::MT_WOOD) _cell(c).burnAmount = 0;
      const auto dot = mAlgaeDots.find(c);
      if (dot != mAlgaeDots.end() && dot->second.burnAmount > 0) dot->second.burnAmount = 0;
    }
  }
}

// Gives the inclusive cell range that encloses the segment from a to b widened by r, cut to the
// grid. r is changed in place, and callers compare distances with the limited value. False means
// there is no grid and first and last are not set.
bool World::_cellRectAround(const Orvane::Vector2& a, const Orvane::Vector2& b, float& r, GridCell& first,
                            GridCell& last) const {
  if (!mCells || !mGrid) return false;
  // Limited before any int conversion: no cell lies farther off than the grid's width plus height.
  const float cellSide = std::max(mGrid->mAbsCellWidth, mGrid->mAbsCellHeight);
  const float reach = cellSide * float(mCells->mWidth + mCells->mHeight);
  // Written as a negation so that NaN becomes 0 as well.
  if (!(r > 0)) r = 0;
  if (r > reach) r = reach;
  // Rounded up so that partly covered cells are included: r = 10 with cells of 4 gives 3.
  const int k = int(std::ceil(r / cellSide));
  const GridCell ca = mGrid->getCellForPos(a), cb = mGrid->getCellForPos(b);
  first = GridCell(std::max(std::min(ca.x, cb.x) - k, 0), std::max(std::min(ca.y, cb.y) - k, 0));
  last = GridCell(std::min(std::max(ca.x, cb.x) + k, mCells->mWidth - 1),
                  std::min(std::max(ca.y, cb.y) + k, mCells->mHeight - 1));
  return true;
}

// Lights wood and algae within r of the segment, provided the material is also in the list. The
// first bool is ignored and the returned list is always empty.
std::vector<ZC::MaterialType> World::_burnMaterialInCapsule(const Orvane::Vector2& a,
                                                            const Orvane::Vector2& b, float r,
                                                            const std::vector<ZC::MaterialType>& materials,
                                                            bool, bool stopDigSound) {
  GridCell first, last;
  const bool scanned = _cellRectAround(a, b, r, first, last);
  if (scanned) {
    for (int y = first.y; y <= last.y; ++y) {
      for (int x = first.x; x <= last.x; ++x) {
        const GridCell c(x, y);
        const int material = _cell(c).material;
        if (material != ZC::MT_WOOD && material != ZC::MT_ALGAE) continue;
        if (std::find(materials.begin(), materials.end(), material) == materials.end()) continue;
        float t = 0;
        const Orvane::Vector2 p = mGrid->getCellPos(c);
        const Orvane::Vector2 d = Orvane::VectorTools::closestPointOnLineSegment(a, b, p, t) - p;
        // Squared lengths spare a root. The comparison is strict, so a radius of 0 lights nothing.
        if (d.x * d.x + d.y * d.y < r * r) _lightCell(c);
      }
    }
  }
  if (stopDigSound) LoopSound::keepPaused(mSound1);
  // Burnt algae may have uncovered a collectible.
  if (scanned) _revealCollectiblesIn(first, last);
  return std::vector<ZC::MaterialType>();
}

// Chars every wood cell in the circle, including wood that was not burning.
void World::_ExtinguishWoodInCapsule(const Orvane::Vector2& centre, float r) {
  GridCell first, last;
  if (!_cellRectAround(centre, centre, r, first, last)) return;
  for (int y = first.y; y <= last.y; ++y) {
    for (int x = first.x; x <= last.x; ++x) {
      const GridCell c(x, y);
      MaterialInfo& info = _cell(c);
      const Orvane::Vector2 d = mGrid->getCellPos(c) - centre;
      if (info.material != ZC::MT_WOOD || !(d.x * d.x + d.y * d.y < r * r)) continue;
      _flagCellForRedraw(c);
      info.charred = 1;
      info.burnAmount = 0;
    }
  }
}

void World::_addAlgaeDot(const GridCell& cell, bool placedByLevel) {
  if (!_inGrid(cell)) return;
  // Listed once, in cell order: regrown algae must not be drawn twice. The level's cells come
  // in order, so they land at the end.
  const auto at = std::lower_bound(mAlgaeCells.begin(), mAlgaeCells.end(), cell);
  if (at == mAlgaeCells.end() || *at != cell) mAlgaeCells.insert(at, cell);
  AlgaeDot dot = AlgaeDot();
  const Orvane::Vector2 p = mGrid->getCellPos(cell);
  dot.x = p.x;
  dot.y = p.y;
  // Picks 0 and 1 give that variant. Pick 2 gives variant 2 half the time, otherwise 1 to 4 halved
  // in whole numbers, which is 0, 1, 1 or 2. Overall the variants 0, 1 and 2 come up in about 9,
  // 10 and 5 of 24 cases.
  const int pick = std::rand() % 3;
  // rand() stands in for random() too: one seeded source for the whole world.
  if (pick < 2)
    dot.variant = pick;
  else
    dot.variant = std::rand() % 2 == 0 ? 2 : (std::rand() % 4 + 1) / 2;
  dot.baseSway = dot.sway = kPi;
  // Sides range from about 3.96 to 5.54.
  const float side = (1.0f + randomUnit() * 0.4f) * 3.95505f;
  dot.baseWidth = dot.baseHeight = dot.width = dot.height = side;
  dot.phaseSpeed = 0.01f + float(std::rand() % 25) * 0.0001f;
  dot.placedByLevel = placedByLevel;
  dot.fireFrame = randomIndex(mFireTextures.size(), 7);
  // The entry is created before the size is read, so a new dot counts itself and the first one
  // gets ordinal 1.
  AlgaeDot& stored = mAlgaeDots[cell];
  dot.ordinal = int(mAlgaeDots.size());
  stored = dot;
}

void World::_addCoalDot(const GridCell& cell) {
  if (!_inGrid(cell)) return;
  CoalDot dot = CoalDot();
  const Orvane::Vector2 p = mGrid->getCellPos(cell);
  dot.x = p.x;
  dot.y = p.y;
  dot.image = randomIndex(mCoalTextures.size(), 5);
  dot.angle = float(std::rand() % 360) * kDegreesToRadians;
  dot.sizeX = dot.sizeY = 1.8f + float(std::rand() % 100) * 0.013f;
  dot.color = Orvane::Color::White;
  dot.glowTime = randomUnit() * 0.4f;
  dot.glowRising = true;
  // Read before the insertion, so the dots added at sizes 0, 3, 6 and so on are marked.
  dot.everyThird = mCoalDots.size() % 3 == 0;
  mCoalDots[cell] = dot;
}

// Once wood is gone from this cell, a wood neighbour that is also open on its far side would be
// left one cell thin, so it is cleared too. The check does not carry on from there, and it relies
// on the edge bits as last stored.
void World::_checkOrphanWoodAfterWoodCleard(const GridCell& cell) {
  // Each side's neighbour, with the edge bit that says it is open on its far side.
  const int farEdge[4] = {D_Down, D_Up, D_Left, D_Right};
  // farEdge follows the order of kSides: the neighbour at (0, 1) lies below, so its far side is
  // D_Down.
  for (int i = 0; i < 4; ++i) {
    const GridCell c = offset(cell, kSides[i].x, kSides[i].y);
    if (!_inGrid(c)) continue;
    const MaterialInfo& info = _cell(c);
    if (info.material == ZC::MT_WOOD && (info.smoothingEdges & farEdge[i]) != 0) _clearCell(c);
  }
}

// width and height can set a tighter limit than the grid; a cell beyond either is no wall.
bool World::_isWallAt(GridCell c, int width, int height) {
  return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height && _inGrid(c) && !isPassable(_cell(c).material);
}

// Looks at the two cells beside the direction of travel and removes at most one dirt wall. Going
// up from (5, 5), these are (4, 5) and (6, 5).
bool World::_expandTunnel(GridCell cell, Direction direction, int width, int height) {
  if (!_inGrid(cell) || !isPassable(_cell(cell).material)) return false;
  GridCell a;
  switch (direction) {
    case D_Up:
      a = offset(cell, -1, 0);
      break;
    case D_Down:
      a = offset(cell, 1, 0);
      break;
    case D_Right:
      a = offset(cell, 0, -1);
      break;
    default:
      a = offset(cell, 0, 1);
      break;
  }
  // The other side is the mirror of the first through the cell.
  const GridCell b = offset(cell, cell.x - a.x, cell.y - a.y);
  // Not a lambda: its captures would live on the sanitizers' guarded stack, set up per step.
  const bool wallA = _isWallAt(a, width, height), wallB = _isWallAt(b, width, height);
  if (wallA && _cell(a).material == ZC::MT_DIRT)
    _clearCell(a);
  else if (wallB && _cell(b).material == ZC::MT_DIRT)
    _clearCell(b);
  // Tells whether both sides were walls before the clearing, so it is true even when one has just
  // been opened or neither was dirt.
  return wallA && wallB;
}

// Fills only empty cells whose centre is closer than r. Dots for algae or coal are not made here.
void World::createAreaOfMaterialAtPosition(const Orvane::Vector2& c, ZC::MaterialType m, float r) {
  GridCell first, last;
  if (!_cellRectAround(c, c, r, first, last)) return;
  for (int y = first.y; y <= last.y; ++y) {
    for (int x = first.x; x <= last.x; ++x) {
      const GridCell cell(x, y);
      MaterialInfo& info = _cell(cell);
      const Orvane::Vector2 d = mGrid->getCellPos(cell) - c;
      if (info.material != ZC::MT_EMPTY || !(d.x * d.x + d.y * d.y < r * r)) continue;
      info.material = uint8_t(m);
      // Selects dirt on evenly spaced diagonals: with a spacing of 4, (1, 5) and (6, 2) qualify
      // and (1, 2) does not. _clearCell removes the entry again.
      if (m == ZC::MT_DIRT && x % ZC::CELLS_PER_FROZEN_PARTICLE == y % ZC::CELLS_PER_FROZEN_PARTICLE)
        mLatticeDirtCells[cell] = 1;
      _flagCellForRedraw(cell);
    }
  }
}

}  // namespace Zelvo
