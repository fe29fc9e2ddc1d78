// The machine behind a portal door. A relay drain hands it every particle it catches: the right
// fluid at the right temperature is counted for the doors (and, with a spawn offset, poured out
// again), anything else kills it for good. The world owns it; it points at its doors, which it
// does not own.
#pragma once

#include <deque>
#include <set>
#include <vector>

#include "world/objects/InteractiveObject.h"

namespace Zelvo {

class Door;

class Generator : public InteractiveObject {
public:
  enum TemperatureSetting { TS_Neutral = 0, TS_Hot = 1, TS_Cold = 2, TS_Any = 3 };

  Generator(Orvane::Vector2 position, float angle, Orvane::Vector2 scale);

  void setProperties(const Orvane::PropertyList& properties) override;
  void update(float dt) override;
  void notifyObjectDestroyed(InteractiveObject* other) override;
  void _initFinished() override;

  // True when the particle is used up: taken, or fatal (also every particle after the kill that
  // would not have been taken).
  bool addParticles(int fluid, int count, float temperature);
  // Accepted particles since the last call; the count starts again at 0.
  int getParticleData();
  // -1 when nothing waits to be poured out again.
  int nextFluidInQueue() const;
  bool addDoor(Door* door);
  bool removeDoor(Door* door);
  // One of "WIGGLE_0".."3", or "WIGGLE_WIN_0".."1", on every meter.
  void playRandomMeterAnimation(bool win);

  bool mKilled = false;
  std::set<ZC::FluidType> mAcceptedFluids;
  std::set<ZC::FluidType> mRefusedFluids;
  unsigned mTemperatureSetting = TS_Any;
  std::vector<Door*> mDoors;
  int mGearSpriteIndex = -1;
  float mFeedTimer = 0;
  int mParticleCount = 0;
  bool mReEmit = false;
  Fluids* mFluids = nullptr;
  std::deque<int> mEmissionQueue;
  float mEmissionAccumulator = 0;
  Orvane::Vector2 mSpawnOffset;
  float mParticleSpeed = 1.0f;
  int mParticlesPerSecond = 1;
  Orvane::Vector2 mSpawnDirection = Orvane::Vector2(1, 1);
  std::set<int> mMeterSprites;
  // +1 killed by a hot particle, -1 by a cold one, 0 by a wrong fluid.
  float mKillValue = 0;

private:
  bool _accepts(int fluid, float temperature) const;
  void _kill(float temperature);
  void _spinGear(float dt);
  void _emit(float dt);
  void _playOnMeters(const std::string& name);
};

}  // namespace Zelvo
