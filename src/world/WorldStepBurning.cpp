#include <cstdlib>

#include "world/EffectParticle.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr float kAlgaeBurntAt = 0.5f;

// A burnt cell's neighbour, and the bit of the neighbour's own smoothing edges on its far side.
struct BurnSide {
  int dx, dy, bit;
};
const BurnSide kBurnSides[4] = {{0, 1, 4}, {0, -1, 1}, {-1, 0, 8}, {1, 0, 2}};

}  // namespace

void World::_burnOutAlgae() {
  if (!mCells) return;
  for (auto& entry : mAlgaeDots) {
    if (!(entry.second.burnAmount >= kAlgaeBurntAt)) continue;
    _makeNearestWoodOrAlgaeBurn(entry.first);
    mCellsToClear.push_back(Orvane::Vector2(float(entry.first.x), float(entry.first.y)));
    if (std::rand() % 2 == 0) _emitBurnOutSmoke(entry.first);
  }
}

// The pass changes cells, never the map (burnt cells are cleared after it), so the index holds
// for the whole walk, and a cell lit by one earlier in the walk is still met in its turn.
void World::_burnWood() {
  if (!mCells) return;
  if (mWoodCellsChanged || mWoodCellIndices.size() != mBurningCells.size()) _indexWoodCells();
  MaterialInfo* const cells = mCells->mArray;
  const int width = mCells->mWidth;
  for (const int index : mWoodCellIndices) {
    if (index < 0) continue;
    MaterialInfo& info = cells[index];
    // Wood that was never lit nor charred has nothing to do; most of a level's wood is such.
    if (!info.charred && info.burnAmount == 0) continue;
    _burnWoodCell(GridCell(index % width, index / width), info);
  }
}

void World::_indexWoodCells() {
  mWoodCellIndices.clear();
  mWoodCellIndices.reserve(mBurningCells.size());
  for (const auto& entry : mBurningCells)
    mWoodCellIndices.push_back(_inGrid(entry.first) ? entry.first.x + entry.first.y * mCells->mWidth : -1);
  mWoodCellsChanged = false;
}

// Lit wood chars at once, glows a while, spreads the fire once as it passes a threshold that its
// wood value sets, and goes when it has burnt long enough, taking thin wood beside it.
void World::_burnWoodCell(const GridCell& cell, MaterialInfo& info) {
  const int kill = ZC::WOOD_KILL_COUNT;
  const int step = info.woodValue / 33 + 1;
  const auto keepBurning = [&]() {
    if (info.burnAmount == 0) return;
    info.burnAmount = uint8_t(info.burnAmount + step);
    if (info.material == ZC::MT_WOOD) info.charred = 1;
    _makeNearstWoodToBurningWood(cell);
  };
  if (!info.charred) {
    keepBurning();
    return;
  }
  if (info.burnAmount < kill) {
    const float threshold = (float(info.woodValue) * 0.25f + 65.0f) * 0.01f * float(kill);
    const float b = float(info.burnAmount);
    if (!(threshold <= b && b <= threshold + float(step))) {
      keepBurning();
      return;
    }
    _makeNearestWoodOrAlgaeBurn(cell);
    info.burnAmount = uint8_t(info.burnAmount + step);
    if (std::rand() % 2 == 0) _emitBurnOutSmoke(cell);
    return;
  }
  mCellsToClear.push_back(Orvane::Vector2(float(cell.x), float(cell.y)));
  for (const BurnSide& side : kBurnSides) {
    const GridCell next(cell.x + side.dx, cell.y + side.dy);
    if (!_inGrid(next)) continue;
    const MaterialInfo& there = _cell(next);
    if (there.material != ZC::MT_WOOD || (there.smoothingEdges & side.bit) == 0) continue;
    mCellsToClear.push_back(Orvane::Vector2(float(next.x), float(next.y)));
    _makeNearestWoodOrAlgaeBurn(next);
  }
}

void World::_clearQueuedCells() {
  if (mCellsToClear.empty()) return;
  for (const Orvane::Vector2& c : mCellsToClear) _clearCell(GridCell(int(c.x), int(c.y)));
  mWoodMaskDirty = true;
  mCellsToClear.clear();
}

void World::_emitBurnOutSmoke(const GridCell& cell) {
  EffectParticle smoke;
  smoke.mass = -1.0f;
  smoke.position = mGrid->getCellPos(cell);
  smoke.previous = smoke.position + Orvane::Vector2(EffectParticle::draw() * 0.00002f - 0.1f,
                                                    EffectParticle::draw() * -0.000004f - 0.01f);
  const float size = EffectParticle::draw() * 0.0002f + 3.0f;
  smoke.size = Orvane::Vector2(size, size);
  smoke.force = Orvane::Vector2(0.0f, 100.0f);
  smoke.lifetime = EffectParticle::draw() * 0.00003f + 0.8f;
  smoke.omega = EffectParticle::angularSpeed(30, 60);
  smoke.texture = 83 + std::rand() % 3;
  smoke.emit(mEffectParticles);
}

}  // namespace Zelvo
