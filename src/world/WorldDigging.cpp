/*
 * Clears the grid cells that a touch stroke passes over and makes sound, particles and buried
 * collectibles react. The short _clearMaterialInCapsule picks the radius and materials; the long
 * one walks the cells around the stroke, clears those that match and may throw chips or crumbs. It
 * finishes by checking the collectibles near the stroke, which has to follow the clearing because
 * exposure is counted from cells already empty. The list of removed materials is a member shared
 * by these calls, so a result lasts only until the next one.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "world/EffectParticle.h"
#include "world/objects/Collectible.h"
#include "world/objects/InteractiveObject.h"
#include "world/LoopSound.h"
#include "Math/VectorTools.h"
#include "Sound/SoundManager.h"
#include "world/World.h"

namespace Zelvo {

namespace {

constexpr int kTapSoundGroup = 0;
constexpr int kRockChipOneIn = 14;
constexpr int kRockChipFirstTexture = 13;
constexpr int kDirtCrumbImages = 13;
constexpr float kDigParticleMass = 0.5f;

bool listed(const std::vector<ZC::MaterialType>& materials, int m) {
  return std::find(materials.begin(), materials.end(), m) != materials.end();
}

// Longer strokes throw more crumbs: one in 10 for a short one, down to one in 5.
int crumbOneIn(const Orvane::Vector2& a, const Orvane::Vector2& b) {
  // A squared length of 100 or less gives 10, 200 gives a share of 0.5 and int(7.5) = 7, and 300
  // or more gives 5. The negated test also sends NaN to 10, so the result stays within 5 to 10 and
  // can serve as a divisor.
  const float share = ((a - b).lengthSquared() - 100.0f) * 0.005f;
  if (!(share > 0.0f)) return 10;
  return int(10.0f - 5.0f * std::min(1.0f, share));
}

}  // namespace

const std::vector<ZC::MaterialType>& World::_clearMaterialInCapsule(const Orvane::Vector2& a,
                                                                    const Orvane::Vector2& b) {
  const float radius = mIsBonusLevel ? ZC::TOUCH_RADIUS_BONUS : ZC::TOUCH_RADIUS;
  return _clearMaterialInCapsule(a, b, radius, mDiggableMaterials, false, true);
}

const std::vector<ZC::MaterialType>& World::_clearMaterialInCapsule(
    const Orvane::Vector2& a, const Orvane::Vector2& b, float radius,
    const std::vector<ZC::MaterialType>& materials, bool, bool effects) {
  // The returned reference is this member, emptied here, so an earlier result must not be passed
  // back in as materials.
  std::vector<ZC::MaterialType>& removed = mClearedMaterials;
  removed.clear();
  GridCell first, last;
  if (!std::isfinite(radius) || !_cellRectAround(a, b, radius, first, last)) return removed;
  const Orvane::Vector2 u = Orvane::VectorTools::unitOrSelf(b - a);
  const float length = (b - a).length();
  const int crumbs = crumbOneIn(a, b);
  for (int x = first.x; x <= last.x; ++x) {
    for (int y = first.y; y <= last.y; ++y) {
      const GridCell cell(x, y);
      const int m = _cell(cell).material;
      if (!listed(materials, m)) continue;
      const Orvane::Vector2 c = mGrid->getCellPos(cell);
      // Projects the cell onto the stroke and clamps to its ends. With a = (0,0), b = (10,0) and c
      // = (12,1), 12 becomes 10, the squared distance is 5, and a radius of 3 clears the cell. A
      // tap has length 0, which leaves a circle around a.
      const float t = std::max(0.0f, std::min(u.dot(c - a), length));
      if (!((c - (a + u * t)).lengthSquared() < radius * radius)) continue;
      if (!listed(removed, m)) removed.push_back(ZC::MaterialType(m));
      if (effects && m == ZC::MT_ROCK) _emitRockChip(c, a);
      if (effects && m == ZC::MT_DIRT) _emitDigCrumb(c, crumbs);
      // Clearing forgets the cell's dirt lattice, ice, algae or coal record and flags its block.
      _clearCell(cell);
      // Comes after _clearCell so that the check finds this cell already gone; m is a copy and
      // still holds the old material.
      if (m == ZC::MT_WOOD) _checkOrphanWoodAfterWoodCleard(cell);
    }
  }
  if (effects) {
    // A tap plays one sound and leaves the loop as it was; only a stroke that removed something
    // keeps it running.
    if (removed.empty())
      LoopSound::keepPaused(mSound1);
    else if (a == b)
      Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(kTapSoundGroup, 1.0f, 1.0f);
    else
      LoopSound::keepRunning(mSound1);
  }
  _revealCollectiblesIn(first, last);
  return removed;
}

void World::_emitRockChip(const Orvane::Vector2& c, const Orvane::Vector2& a) {
  if (!mEffectParticles || std::rand() % kRockChipOneIn != 0) return;
  EffectParticle chip;
  chip.mass = kDigParticleMass;
  chip.position = c;
  chip.previous = c + Orvane::VectorTools::unitOrSelf(c - a);
  chip.angle = EffectParticle::randomAngle();
  const float size = EffectParticle::draw() * 0.00005f + 3.0f;
  chip.size = Orvane::Vector2(size, size);
  chip.lifetime = EffectParticle::draw() * 0.000075f + 0.25f;
  chip.omega = EffectParticle::angularSpeed(30, 60);
  // Gives 13 to 22, just past the crumb images 0 to 12.
  chip.texture = kRockChipFirstTexture + std::rand() % 10;
  chip.emit(mEffectParticles);
}

void World::_emitDigCrumb(const Orvane::Vector2& c, int oneIn) {
  // oneIn must not be zero, as it divides; crumbOneIn never returns less than 5.
  if (!mEffectParticles || std::rand() % oneIn != 0) return;
  EffectParticle crumb;
  crumb.mass = kDigParticleMass;
  crumb.position = c;
  const float dx = EffectParticle::draw() * 0.00002f - 0.1f;
  const float dy = EffectParticle::draw() * 0.000003f - 0.075f;
  crumb.previous = c + Orvane::Vector2(dx, dy);
  crumb.angle = EffectParticle::randomAngle();
  const float size = EffectParticle::draw() * 0.00005f + 2.0f;
  crumb.size = Orvane::Vector2(size, size);
  crumb.lifetime = EffectParticle::draw() * 0.000075f + 0.25f;
  crumb.omega = EffectParticle::angularSpeed(30, 60);
  crumb.texture = std::rand() % kDirtCrumbImages;
  crumb.emit(mEffectParticles);
}

void World::_revealCollectiblesIn(const GridCell& first, const GridCell& last) {
  Orvane::AABB box;
  box.expandToInclude(mGrid->getCellPos(first));
  box.expandToInclude(mGrid->getCellPos(last));
  for (InteractiveObject* o : mObjects)
    if (o->mType == IOT_Collectible && o->mAABB.valid && o->mAABB.intersects(box))
      _collectibleIsRevealedCheck(o);
}

int World::_collectibleIsRevealedCheck(InteractiveObject* collectible) {
  // Without a grid or a valid box the answer is 2, fully exposed, and the collectible's own state
  // is left untouched.
  if (!mCells || !mGrid || !collectible->mAABB.valid) return 2;
  const GridCell a = mGrid->getCellForPos(collectible->mAABB.min);
  const GridCell b = mGrid->getCellForPos(collectible->mAABB.max);
  int inside = 0, empty = 0;
  for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y) {
    for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) {
      int shape = -1;
      if (!collectible->contains(mGrid->getCellPos(GridCell(x, y)), shape)) continue;
      ++inside;
      if (_cell(GridCell(x, y)).material == ZC::MT_EMPTY) ++empty;
    }
  }
  // With 12 cells inside the shape, 12 empty ones give 2, 5 give 1 and none gives 0. A shape that
  // contains no cell position compares 0 with 0 and counts as fully exposed.
  const int state = empty == inside ? 2 : (empty > 0 ? 1 : 0);
  // Membership in mCollectibles is what justifies the cast; other objects only get the return
  // value.
  if (mCollectibles.count(collectible))
    static_cast<Collectible*>(collectible)->setExposed(Collectible::ExposedState(state));
  return state;
}

}  // namespace Zelvo
