/*
 * Prints the state of each fire ray and fire wall in object order, checking the type code before
 * each cast.
 */
#include "FireReport.h"

#include <cstdio>

#include "world/objects/FireRay.h"
#include "world/objects/FireWall.h"
#include "world/World.h"

namespace ZelvoTools {

namespace {

// Indexed by material code; the bound of 8 in materialName must change with the number of entries.
const char* const kMaterials[] = {"empty", "dirt", "wood", "rock", "ice", "algae", "coal", "portal"};

// The hit flag is tested first, so a material left in the field without a hit prints as "-"; a
// code outside the table prints as "?".
const char* materialName(bool hit, int material) {
  if (!hit) return "-";
  return material >= 0 && material < 8 ? kMaterials[material] : "?";
}

void printRay(const Zelvo::FireRay& ray) {
  std::printf("fire ray %s lit=%d units=%d max=%d", ray.getName(), ray.mIsOn ? 1 : 0, ray.mUnitCount,
              ray.mMaxUnits);
  // The distance is printed only while the impact is visible.
  if (ray.mImpactVisible)
    std::printf(" impact=%.2f", double(ray.mImpactDistance));
  else
    std::printf(" impact=-");
  std::printf(" a=%s b=%s seed=%d\n", materialName(ray.mCellHitA, ray.mMaterialA),
              materialName(ray.mCellHitB, ray.mMaterialB), ray.mStarSeedHit ? 1 : 0);
}

}  // namespace

void printFireObjects(const Zelvo::World& world) {
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    if (object->mType == Zelvo::IOT_FireRay) printRay(*static_cast<const Zelvo::FireRay*>(object));
    if (object->mType != Zelvo::IOT_FireWall) continue;
    const auto* wall = static_cast<const Zelvo::FireWall*>(object);
    std::printf("fire wall %s lit=%d flames=%zu water=%d\n", wall->getName(), wall->mIsOn ? 1 : 0,
                wall->mFlames.size(), wall->mWaterHits);
  }
}

}  // namespace ZelvoTools
