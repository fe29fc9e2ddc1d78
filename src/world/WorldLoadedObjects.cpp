// What the world does once an object's definition has arrived: star seeds and flip switches clear
// the terrain around them, algae hiders grow their algae, cold icicles join the icicle list.
#include <cmath>

#include "grid/Grid.h"
#include "world/objects/AlgaeHider.h"
#include "world/objects/IcyHot.h"
#include "world/objects/StarSeed.h"
#include "world/objects/Switch.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const float kHalfPi = 1.5707963f;
const int kHiderFillRing = 20;
const float kSwitchCutDistance = 5.0f;

const std::vector<ZC::MaterialType>& diggable() {
  static const std::vector<ZC::MaterialType> materials = {ZC::MT_DIRT, ZC::MT_WOOD, ZC::MT_ALGAE};
  return materials;
}

}  // namespace

void World::_prepareLoadedObject(InteractiveObject* object) {
  const Orvane::Vector2 at = object->getWorldPosition();
  switch (object->mType) {
    case IOT_StarSeed:
      _clearMaterialInCapsule(at, at, float(ZC::RUBBER_DUCKY_CUT_RADIUS), diggable(), false, false);
      break;
    case IOT_AlgaeHider:
      _addAlgaeHiderAlgaeDots(static_cast<AlgaeHider*>(object));
      break;
    case IOT_IcyHot:
      if (static_cast<IcyHot*>(object)->isColdIcicle()) mIcicles.push_back(object);
      break;
    case IOT_Switch: {
      if (static_cast<Switch*>(object)->mSwitchType != Switch::ST_Flip) break;
      const float a = object->getLocalAngle() + kHalfPi;
      const Orvane::Vector2 c = at + Orvane::Vector2(std::cos(a), std::sin(a)) *
                                         (kSwitchCutDistance * object->getWorldScale().length());
      _clearMaterialInCapsule(c, c, float(ZC::SWITCH_CUT_RADIUS), diggable(), false, false);
      break;
    }
    default:
      break;
  }
}

// Rows from the box's bottom (the highest row index) up; the call that takes the hider's last
// place is answered false, so a hider ends with one cell fewer than its count.
void World::_addAlgaeHiderAlgaeDots(AlgaeHider* hider) {
  if (!mGrid || !mCells || !hider->mAABB.valid) return;
  const auto clampCell = [this](GridCell c) {
    c.x = std::max(0, std::min(c.x, mCells->mWidth - 1));
    c.y = std::max(0, std::min(c.y, mCells->mHeight - 1));
    return c;
  };
  const GridCell low = clampCell(mGrid->getCellForPos(hider->mAABB.min));
  const GridCell high = clampCell(mGrid->getCellForPos(hider->mAABB.max));
  const auto grow = [this](const GridCell& c) {
    MaterialInfo& info = _cell(c);
    info.material = ZC::MT_ALGAE;
    info.collisionStatus = CS_Solid;
    info.burnAmount = 0;
    _addAlgaeDot(c, false);
  };
  bool refused = false;
  unsigned added = 0;
  const int step = high.y <= low.y ? -1 : 1;
  for (int y = low.y;; y += step) {
    for (int x = std::min(low.x, high.x); x <= std::max(low.x, high.x); ++x) {
      const GridCell c(x, y);
      int shape = -1;
      if (_cell(c).material != ZC::MT_EMPTY || !hider->contains(mGrid->getCellPos(c), shape)) continue;
      if (!hider->addAlgae(c)) {
        refused = true;
        break;
      }
      grow(c);
      ++added;
    }
    if (y == high.y) break;
  }
  if (refused) return;
  const GridCell centre = clampCell(mGrid->getCellForPos((hider->mAABB.min + hider->mAABB.max) * 0.5f));
  while (added < hider->mAlgaeCount) {
    const GridCell c = _getClosestGridCell(centre, kHiderFillRing, ZC::MT_EMPTY);
    if (c == centre || !hider->addAlgae(c)) return;
    grow(c);
    ++added;
  }
}

}  // namespace Zelvo
