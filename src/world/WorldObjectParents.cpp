/*
 * Hangs level objects under the parents they name and gives the fluid particles inside level
 * regions a starting velocity. Each parent name is looked up in the world's object list and tested
 * for a loop, and only then is the child moved under its parent with its world pose kept. Region
 * velocities are stored as a shifted previous position, so the fluids, the grid and the live
 * particles must exist before they are applied.
 */
#include <cmath>

#include "settings/GameSettings.h"
#include "Graphics/Particles/FluidParticleSet.h"
#include "world/objects/InteractiveObject.h"
#include "Utilities/Logger.h"
#include "world/World.h"

namespace Zelvo {

// With duplicate names the first object in list order wins, and a name nobody bears leaves the
// child where it was. An object naming itself finds itself and is refused by the loop test.
void World::_setupObjectParents() {
  for (InteractiveObject* child : mObjects) {
    if (child->mParentName.empty()) continue;
    InteractiveObject* parent = nullptr;
    for (InteractiveObject* candidate : mObjects) {
      if (child->mParentName == candidate->getName()) {
        parent = candidate;
        break;
      }
    }
    if (!parent) continue;
    if (_wouldCycle(child, parent)) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                             "level object '%s': parent '%s' closes a loop; none used\n", child->getName(),
                             parent->getName());
      continue;
    }
    _attachToParent(child, parent);
  }
}

// A node tree with a loop would send every transform walk round it for ever.
bool World::_wouldCycle(InteractiveObject* child, InteractiveObject* parent) const {
  // The walk starts at the parent itself, so a child that is its own parent counts as a loop too.
  for (const Orvane::PCSNode* node = parent; node; node = node->getParent())
    if (node == child) return true;
  return false;
}

void World::_attachToParent(InteractiveObject* child, InteractiveObject* parent) {
  parent->addChildObject(child);
  // World values are read before the relinking below, while the child still hangs on its old
  // parent.
  const Orvane::Vector2 parentPos = parent->getWorldPosition(), parentScale = parent->getWorldScale();
  const float parentAngle = parent->getWorldAngle();
  // Undoes the parent's shift, then scale, then rotation. Parent at (10, 0), scale 2, angle 90
  // degrees, child at (10, 4): offset is (0, 2), c is 0, s is -1, so local is (2, 0).
  const Orvane::Vector2 offset = (child->getWorldPosition() - parentPos) / parentScale;
  const float c = std::cos(-parentAngle), s = std::sin(-parentAngle);
  const Orvane::Vector2 local(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
  const Orvane::Vector2 scale = child->getWorldScale() / parentScale;
  const float angle = child->getWorldAngle() - parentAngle;
  if (child->getParent()) child->getParent()->removeChild(child);
  parent->addChild(child);
  child->setLocalPosition(local);
  child->setLocalAngle(angle);
  child->setLocalScale(scale);
  child->setWorldPosDirty(true);
  child->setWorldScaleDirty(true);
  child->setWorldAngleDirty(true);
}

void World::_applyRegionVelocities() {
  if (!mFluids || !mGrid) return;
  for (const RegionInfo& region : mRegions) _applyRegionVelocity(region);
}

void World::_applyRegionVelocity(const RegionInfo& region) {
  const Orvane::Property* fluidName = region.properties.getValueForKey("FluidType");
  // A region that names no fluid means water. One with no velocity means zero, which brings its
  // particles to rest.
  const int fluid = fluidName ? int(ZC::stringToFluidType(fluidName->asString())) : int(ZC::FT_WATER);
  const Orvane::Property* initial = region.properties.getValueForKey("InitialVelocity");
  const Orvane::Vector2 velocity = initial ? initial->asVector2() : Orvane::Vector2(0, 0);
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "level region: velocity is not finite; region skipped\n");
    return;
  }
  if (fluid < 0 || fluid >= ZC::NUM_FLUID_TYPES) return;
  const float half = mCellSize / 2;
  // Cell positions are centres, so the box grows by half a cell to cover the corner cells whole.
  // The y axis points up: the bottom right corner supplies the lower y.
  const Orvane::Vector2 tl = mGrid->getCellPos(GridCell(region.topLeftX, region.topLeftY));
  const Orvane::Vector2 br = mGrid->getCellPos(GridCell(region.bottomRightX, region.bottomRightY));
  const Orvane::AABB box(Orvane::Vector2(tl.x - half, br.y - half),
                         Orvane::Vector2(br.x + half, tl.y + half));
  // Particle speed is position minus previous position, so the velocity becomes the distance
  // covered in one physics step.
  const Orvane::Vector2 step = velocity * GameSettings::PhysicsUpdateRate;
  Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(fluid);
  if (!set) return;
  // Dead slots may lie between live ones, hence the test on each particle.
  for (int i = 0; i <= set->mHighestLiveIndex && i < int(set->mParticles.size()); ++i) {
    Orvane::FluidParticle& p = set->mParticles[size_t(i)];
    if (p.mAlive && box.contains(p.mPosition)) p.mPreviousPosition = p.mPosition - step;
  }
}

}  // namespace Zelvo
