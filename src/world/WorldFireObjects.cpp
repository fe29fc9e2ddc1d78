// Fire rays and fire walls in the level: their keyword rows, the rays' on/off reports and the
// beam loops they keep running, the rays' per-frame stage, and the cells the jets set alight.
// The impact sprites are drawn with the objects, in WorldDraw.cpp.
#include "world/objects/FireRay.h"
#include "world/objects/FireWall.h"
#include "world/LoopSound.h"
#include "world/World.h"

namespace Zelvo {

InteractiveObject* World::_makeFireRay(World& world, const Orvane::Vector2& position, float angle) {
  auto* ray = new FireRay(position, angle, Orvane::Vector2(world.mCellSize, world.mCellSize), world.mFluids);
  if (!world.mFireRayReceiver)
    world.mFireRayReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(&world, &World::_fireRayStateChangeCallback));
  ray->mStateCallback = Orvane::static_pointer_cast<Orvane::Callback>(world.mFireRayReceiver);
  return ray;
}

// The last wall made is the one the world draws before the fluids.
InteractiveObject* World::_makeFireWall(World& world, const Orvane::Vector2& position, float angle) {
  auto* wall =
      new FireWall(position, angle, Orvane::Vector2(world.mCellSize, world.mCellSize), world.mFluids);
  world.mPortalFireWall = wall;
  return wall;
}

// The game state is not told about fire rays.
void World::_fireRayStateChangeCallback(void* record) {
  const auto* data = static_cast<InteractiveObject::ActiveStateCallbackData*>(record);
  _countRayState(data->object, data->kind, data->on);
}

// A ray reports its state when it finishes loading and again on each change, so a ray is counted
// at most once per kind: a repeated report must not keep a loop running after the ray is out.
void World::_countRayState(InteractiveObject* ray, int kind, bool on) {
  if (kind < 0 || size_t(kind) >= mLaserSoundFlags.size()) return;
  int& count = mLaserSoundFlags[size_t(kind)];
  const std::pair<int, InteractiveObject*> entry(kind, ray);
  if (on) {
    if (mLitRays.insert(entry).second) ++count;
    return;
  }
  if (mLitRays.erase(entry) != 0 && count > 0) --count;
  for (size_t i = 0; i < mLaserSounds.size() && i < mLaserSoundFlags.size(); ++i)
    if (mLaserSoundFlags[i] < 1) LoopSound::keepPaused(mLaserSounds[i]);
}

void World::_forgetFireObject(InteractiveObject* object) {
  if (object == mPortalFireWall) mPortalFireWall = nullptr;
  for (auto it = mLitRays.begin(); it != mLitRays.end();) {
    const auto entry = *it++;
    if (entry.second == object) _countRayState(object, entry.first, false);
  }
}

void World::_postUpdateFireRays(float dt) {
  for (size_t i = 0; i < mObjects.size(); ++i)
    if (mObjects[i]->mType == IOT_FireRay) static_cast<FireRay*>(mObjects[i])->postUpdate(dt);
}

void World::igniteCell(const GridCell& cell) {
  if (_inGrid(cell)) _lightCell(cell);
}

}  // namespace Zelvo
