// The power-ups the player buys for a level: the film and the prefill act on every star seed, the
// magnet puts a sucking fan on every living seed that travels with it until the seed is gone.
#include <algorithm>

#include "world/objects/Fan.h"
#include "world/objects/StarSeed.h"
#include "Utilities/PropertyList.h"
#include "world/World.h"

namespace Zelvo {

namespace {

const char* const kMagnetFanFile = "/Zelvo/Objects/vacuum_drain.hs";

Orvane::PropertyList magnetFanProperties(int allowedFluid) {
  Orvane::PropertyList p;
  const char* const settings[][2] = {
      {"Filename", kMagnetFanFile}, {"VacuumForce", "70"},     {"VacuumMaxD", "20"},
      {"VacuumMaxForce", "70"},     {"VacuumOn", "1"},         {"VacuumMinAngle", "0"},
      {"VacuumMaxAngle", "360"},    {"VacuumFriction", "0.05"}};
  for (const auto& setting : settings)
    p.setValueForKey(setting[0], Orvane::Property(std::string(setting[1])));
  p.setValueForKey("AllowFluid", Orvane::Property(allowedFluid));
  return p;
}

}  // namespace

void World::powerup(int kind) {
  for (InteractiveObject* object : mObjects)
    if (object->mType == IOT_StarSeed) static_cast<StarSeed*>(object)->usePowerup(kind);
}

// A seed that already has a fan keeps it, and a fan whose seed has gone keeps its record, so
// that a second magnet neither doubles a fan nor leaves one behind for good.
void World::activateMegnet() {
  std::vector<powerupInfo> previous;
  previous.swap(mPowerups);
  _initPowerups();
  for (powerupInfo& record : mPowerups) {
    const auto kept = std::find_if(previous.begin(), previous.end(), [&](const powerupInfo& old) {
      return old.seed == record.seed && old.fan;
    });
    if (kept != previous.end()) {
      record.fan = kept->fan;
      kept->fan = nullptr;
    }
    const auto* seed = static_cast<StarSeed*>(record.seed);
    record.active = seed->isStarSeedAlive();
    if (record.active && !record.fan)
      record.fan = _createFan(seed->getWorldPosition(), seed->mAllowedFluid, seed->mStarType);
  }
  for (const powerupInfo& old : previous)
    if (old.fan) mPowerups.push_back({nullptr, 0.2f, -1.0f, false, 0, false, old.fan, false});
}

Fan* World::_createFan(const Orvane::Vector2& position, int allowedFluid, int) {
  const float cell = mGrid ? mGrid->mAbsCellWidth : mCellSize;
  const float cellHeight = mGrid ? mGrid->mAbsCellHeight : mCellSize;
  Fan* fan = new Fan(position, 0.0f, Orvane::Vector2(cell, cellHeight));
  fan->mSwitchCallback = _objectReportReceiver(OR_Fan);
  fan->mWindCallback = _objectReportReceiver(OR_FanParticle);
  if (!mObjectReceiver)
    mObjectReceiver = Orvane::SharedPtr<Orvane::MemberCallback<World> >(
        new Orvane::MemberCallback<World>(this, &World::interactiveObjectLoaded));
  // The load report takes one pending load back, as for the level's own objects.
  ++mPendingLoads;
  fan->init(kMagnetFanFile, magnetFanProperties(allowedFluid),
            Orvane::static_pointer_cast<Orvane::Callback>(mObjectReceiver));
  // A definition that failed inside init has set the fan aside to be freed: it never joins.
  if (std::find(mFailedObjects.begin(), mFailedObjects.end(), fan) != mFailedObjects.end()) return nullptr;
  fan->mWorld = this;
  fan->mPowerupFan = true;
  mObjects.push_back(fan);
  return fan;
}

void World::_applyPowerups(float) {
  for (powerupInfo& record : mPowerups)
    if (record.seed && !static_cast<StarSeed*>(record.seed)->isStarSeedAlive()) record.active = false;
  for (size_t i = 0; i < mObjects.size(); ++i) {
    InteractiveObject* object = mObjects[i];
    if (object->mType != IOT_Fan) continue;
    for (auto record = mPowerups.begin(); record != mPowerups.end(); ++record) {
      if (record->fan != object) continue;
      if (record->active) {
        object->setLocalPosition(record->seed->getWorldPosition());
        continue;
      }
      if (!mFanSoundFlags.empty() && !mFanSoundStates.empty()) {
        const int users = --mFanSoundFlags[0];
        if (users <= 0 && users != -1) mFanSoundStates[0] = 0.0f;
      }
      mPowerups.erase(record);
      _forgetObject(object);
      mObjects.erase(mObjects.begin() + std::ptrdiff_t(i));
      delete object;
      return;
    }
  }
}

}  // namespace Zelvo
