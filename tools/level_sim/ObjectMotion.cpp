/*
 * Turns the state of the watched objects into event lines by comparing it after a step with what
 * was stored before. One call of watch sorts the world's objects into lists, and an object can be
 * in several of them. afterStep then goes through each list, prints where a value has changed and
 * stores the new one. It has to run once per fixed step, since moving is judged by the distance
 * covered between two calls.
 */
#include "ObjectMotion.h"

#include <cstdio>

#include "fluids/Fluids.h"
#include "grid/Grid.h"
#include "world/objects/FluidConverter.h"
#include "world/objects/Grate.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Spout.h"
#include "world/World.h"
#include "game/ZC.h"

namespace ZelvoTools {

namespace {

// Less than this per step is standing still (a motor's slowest move is far above it).
constexpr float kStill = 0.001f;

// The particle list holds free slots too, so mAlive is tested before the position is.
int waterInZone(const Zelvo::World& world, const Zelvo::InteractiveObject& object) {
  int count = 0;
  for (const auto& particle : world.mFluids->getParticlesForFluid(ZC::FT_WATER)->mParticles)
    if (particle.mAlive && object.shapeContains(particle.mPosition, object.mVacuumShapeIndex)) ++count;
  return count;
}

}  // namespace

// The stored start values are those of this moment, so a motor already running or a tap already
// open prints nothing until it changes.
void ObjectMotion::watch(Zelvo::World& world) {
  for (Zelvo::InteractiveObject* object : world.mObjects) {
    const Watched entry{object, object->getWorldPosition(), false, 0};
    if (object->mVacuumShapeIndex >= 0) mWinds.push_back(entry);
    if (!object->mPathPoints.empty()) mMovers.push_back(entry);
    if (object->mType == Zelvo::IOT_Grate) mGrates.push_back(entry);
    if (object->mGearIndex >= 0) mMotors.push_back(Watched{object, entry.last, object->mMotorRunning, 0});
    if (object->mType == Zelvo::IOT_Spout &&
        static_cast<const Zelvo::Spout*>(object)->mSpoutType == Zelvo::Spout::SPT_TouchSpout)
      mTaps.push_back(Watched{object, entry.last, object->mIsOn, 0});
    if (object->mType == Zelvo::IOT_FluidConverter)
      mConverters.push_back(
          Watched{object, entry.last, false, static_cast<const Zelvo::FluidConverter*>(object)->getCurrentFluid()});
  }
}

void ObjectMotion::afterStep(Zelvo::World& world, long step) {
  for (Watched& w : mWinds) {
    // A wind that is off counts as having no water, so one switched off and on again over the same
    // pool prints a second line.
    const int water = w.object->mVacuumOn ? waterInZone(world, *w.object) : 0;
    if (water > 0 && w.water == 0)
      std::printf("step=%ld %s %s %s water=%d\n", step, w.object->mType == Zelvo::IOT_Fan ? "fan" : "vacuum",
                  w.object->getName(), w.object->mVacuumBlows ? "push" : "pull", water);
    w.water = water;
  }
  for (Watched& w : mGrates) {
    // moving is set here and not cleared again, which limits a grate to one line per run.
    if (w.moving || static_cast<const Zelvo::Grate*>(w.object)->mHitsThisSample == 0) continue;
    std::printf("step=%ld grate %s holds\n", step, w.object->getName());
    w.moving = true;
  }
  for (Watched& w : mMotors) {
    if (w.object->mMotorRunning == w.moving) continue;
    w.moving = w.object->mMotorRunning;
    std::printf("step=%ld motor %s %s\n", step, w.object->getName(), w.moving ? "runs" : "halts");
  }
  for (Watched& w : mTaps) {
    if (w.object->mIsOn == w.moving) continue;
    w.moving = w.object->mIsOn;
    std::printf("step=%ld spout %s %s\n", step, w.object->getName(), w.moving ? "pours" : "closes");
  }
  for (Watched& w : mConverters) {
    const int fluid = static_cast<const Zelvo::FluidConverter*>(w.object)->getCurrentFluid();
    if (fluid == w.water) continue;
    w.water = fluid;
    std::printf("step=%ld converter %s fluid=%d\n", step, w.object->getName(), fluid);
  }
  const Zelvo::Grid& grid = *world.mGrid;
  for (Watched& w : mMovers) {
    const Orvane::Vector2 now = w.object->getWorldPosition();
    const bool moving = (now - w.last).length() > kStill;
    if (moving && !w.moving) std::printf("step=%ld object %s moves\n", step, w.object->getName());
    // The place is divided into cells: 8.0 units right of the origin with cells 0.8 wide prints as
    // 10.0.
    if (!moving && w.moving)
      std::printf("step=%ld object %s stops at=%.1f,%.1f\n", step, w.object->getName(),
                  (now.x - grid.mOrigin.x) / grid.mCellWidth, (now.y - grid.mOrigin.y) / grid.mCellHeight);
    w.moving = moving;
    // Renewed even while the object stands still, so kStill limits the move of one step and not a
    // slow drift summed over many.
    w.last = now;
  }
}

}  // namespace ZelvoTools
