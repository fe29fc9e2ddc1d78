/*
 * Answers what a level can still supply in the way of fluids, heat, cold, sludge and water. The
 * answers come from the tables marked at load, from the object list and from the live fluid
 * particles, and are worked out afresh on each call. _initGameState joins the seeds and
 * goal-linked spouts to the game state and picks the goals, so the object lists must be filled
 * before it runs. The remaining methods report achievements and give the level tag and the
 * portal's place.
 */
#include <algorithm>

#include "Containers/MemberCallback.h"
#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "world/objects/Generator.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "world/objects/StarSeed.h"
#include "world/objects/TemperatureBall.h"
#include "world/objects/TemperatureRay.h"
#include "world/objects/WaterBalloon.h"
#include "Utilities/AchievementManager.h"
#include "world/World.h"

namespace Zelvo {

namespace {

// A source that never runs out.
constexpr int kEndless = 999;
// A spout's fluid temperature setting.
constexpr int kHotSpout = 1;
constexpr int kColdSpout = 2;

// The table must hold NUM_FLUID_TYPES entries, the size the constructor allocates for the fluid
// tables.
bool anyFlag(const bool* table) {
  return std::any_of(table, table + ZC::NUM_FLUID_TYPES, [](bool b) { return b; });
}

// The fluid an unblocked spout pours next; -1 when it pours nothing.
int pouringFluid(const InteractiveObject* object) {
  // The type tag is tested first, as the static_cast below checks nothing itself.
  if (object->mType != IOT_Spout) return -1;
  const auto* spout = static_cast<const Spout*>(object);
  // Only the front of the queue counts: with water ahead of oil the answer is water until the
  // water has gone. The empty test must come before front().
  if (spout->mMouthBlocked || spout->mParticleQueue.empty()) return -1;
  const int fluid = spout->mParticleQueue.front().fluid;
  return fluid >= 0 && fluid < ZC::NUM_FLUID_TYPES ? fluid : -1;
}

}  // namespace

// The seeds report hatching and dying, and the goal-linked spouts their intake, straight to the
// state. Objects report nothing while they are deleted, so the state may go before them.
void World::_initGameState() {
  if (!mGameState) return;
  typedef Orvane::MemberCallback<GameState> StateReceiver;
  // One receiver is shared by all the seeds, and a second one by all the goal-linked spouts.
  const Orvane::SharedPtr<Orvane::Callback> starChanges(
      new StateReceiver(mGameState, &GameState::_starChangeCallback));
  const Orvane::SharedPtr<Orvane::Callback> intake(
      new StateReceiver(mGameState, &GameState::_addParticleCallback));
  std::vector<StarSeed*> seeds;
  for (InteractiveObject* object : mStarSeeds) {
    if (object->mType != IOT_StarSeed) continue;
    seeds.push_back(static_cast<StarSeed*>(object));
    seeds.back()->mStarCallback = starChanges;
  }
  for (Spout* spout : mGoalLinkedSpouts) spout->mIntakeCallback = intake;
  // Portals take precedence: a bonus level that has a portal gets the portal goals. With neither a
  // portal nor the bonus flag, init is not called here.
  if (!mPortals.empty())
    mGameState->init(mGoalPreset, mPortals, seeds);
  else if (mIsBonusLevel)
    mGameState->init(GameState::SP_StarSeeds, seeds);
}

// Passing -1 asks whether any fluid is to be had. For a single fluid the touch spout table is not
// consulted here; canProduce looks at it separately.
bool World::hasSpoutFluidType(int fluid) {
  if (fluid == -1) {
    if (anyFlag(mTouchSpoutFluids)) return true;
    return std::any_of(mObjects.begin(), mObjects.end(),
                       [](const InteractiveObject* o) { return pouringFluid(o) != -1; });
  }
  // Keeps the index into the tables below within range.
  if (fluid < 0 || fluid >= ZC::NUM_FLUID_TYPES) return false;
  if (mEndlessSpoutFluids[fluid]) {
    // These three are marked at load; they count while a spout still pours them.
    if (fluid == ZC::FT_TOXICWATER) return mSpoutToxicWater;
    if (fluid == ZC::FT_OIL) return mSpoutOil;
    if (fluid == ZC::FT_BURNINGOIL) return mSpoutBurningOil;
    // For the other fluids the mark made at load is enough, whatever the spout holds now.
    return true;
  }
  // A fluid without the mark needs an unblocked spout with that fluid at the front of its queue.
  return std::any_of(mObjects.begin(), mObjects.end(),
                     [fluid](const InteractiveObject* o) { return pouringFluid(o) == fluid; });
}

// True if a spout gives the fluid, if it is flagged producible while particles are live, or if a
// balloon or generator holds it.
bool World::canProduce(int fluid) {
  if (fluid < 0 || fluid >= ZC::NUM_FLUID_TYPES) return false;
  if (mTouchSpoutFluids[fluid] || hasSpoutFluidType(fluid)) return true;
  if (mProducibleFluids[fluid] && mFluids) {
    int live = 0;
    // Particles of every fluid are added up, not just those of the fluid asked for: one live water
    // particle is enough for each fluid flagged as producible.
    for (const Fluid& f : mFluids->mFluids)
      if (f.hasParticles && f.particles) live += f.particles->mLiveCount;
    if (live > 0) return true;
  }
  return std::any_of(mObjects.begin(), mObjects.end(), [fluid](const InteractiveObject* o) {
    // A balloon counts for whatever it contains, a generator only for the fluid it releases next.
    if (o->mType == IOT_WaterBalloon) return static_cast<const WaterBalloon*>(o)->containsFluidType(fluid);
    return o->mType == IOT_Generator && static_cast<const Generator*>(o)->nextFluidInQueue() == fluid;
  });
}

// A negative sign counts ooze below zero, any other sign ooze above it. Ooze at exactly zero
// counts for neither.
int World::_blackOozeCount(int sign) {
  const Orvane::FluidParticleSet* set = mFluids ? mFluids->getParticlesForFluid(ZC::FT_BLACKOOZE) : nullptr;
  if (!set || set->mLiveCount <= 0) return 0;
  // A freed slot keeps its temperature: only live ooze is a source.
  int n = 0;
  // The smaller bound keeps the index inside the vector; an empty vector gives -1 and the loop
  // does not run.
  const int last = std::min(set->mHighestLiveIndex, int(set->mParticles.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    const Orvane::FluidParticle& p = set->mParticles[size_t(i)];
    if (p.mAlive && (sign < 0 ? p.mTemperature < 0 : p.mTemperature > 0)) ++n;
  }
  return n;
}

// A touch spout adds 1 whatever its queue holds. Other spouts need black ooze at the front, and
// then add 999 if open and infinite, otherwise 1. One touch spout and one such endless spout of
// the same setting give 1000.
int World::_temperatureSpoutCount(int setting) {
  int n = 0;
  for (const InteractiveObject* object : mObjects) {
    if (object->mType != IOT_Spout) continue;
    const auto* spout = static_cast<const Spout*>(object);
    if (spout->mFluidTemperature != setting) continue;
    if (spout->mSpoutType == Spout::SPT_TouchSpout) {
      ++n;
    } else if (!spout->mParticleQueue.empty() && spout->mParticleQueue.front().fluid == ZC::FT_BLACKOOZE) {
      n += spout->mSpoutType == Spout::SPT_OpenSpout && spout->mInfinite ? kEndless : 1;
    }
  }
  return n;
}

// Takes 1 for cold balls and 0 for hot ones, compared directly with mIsCold.
int World::_temperatureBallCount(int cold) {
  return int(std::count_if(mObjects.begin(), mObjects.end(), [cold](const InteractiveObject* o) {
    return o->mType == IOT_TemperatureBall && static_cast<const TemperatureBall*>(o)->mIsCold == cold;
  }));
}

// A touch ray that is off counts as endless: the player can always switch it on.
int World::coolingElementCount() {
  // A plain sum, so one endless source outweighs the rest: two icicles, a cold ball and an endless
  // cold ooze spout give 2 + 1 + 999 = 1002. Ice painted in the level counts through its lattice
  // cells.
  return int(mIcicles.size()) + _temperatureBallCount(1) +
         _temperatureRayCount(TemperatureRay::TT_Cold, false) + _blackOozeCount(-1) +
         _temperatureSpoutCount(kColdSpout) + int(mFrozenParticleCells.size());
}

// The hot counterpart, with coal dots in place of icicles and nothing to match the frozen cells.
int World::heatingElementCount() {
  return int(mCoalDots.size()) + _temperatureBallCount(0) +
         _temperatureRayCount(TemperatureRay::TT_Hot, false) + _blackOozeCount(+1) +
         _temperatureSpoutCount(kHotSpout);
}

int World::sludgingElementCount() {
  return _temperatureRayCount(TemperatureRay::TT_Sludge, false);
}

// A turf touch ray counts as endless also while it is lit.
int World::wateringElementCount() {
  return _temperatureRayCount(TemperatureRay::TT_Turf, true);
}

// A level without the property gives an empty string.
std::string World::getWorldlocationTag() {
  const Orvane::Property* tag = mLevelProperties.getValueForKey("LevelTag");
  return tag ? tag->asString() : std::string();
}

void World::checkOneTimeAchievements() {
  Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
  // Needs exactly one dig stroke in one particular level; the flag keeps later calls from
  // reporting it again.
  if (GameSettings::currentStoryline == ZC::SL_ZELVO && !mOneCutReported && mDigStrokeCount == 1 &&
      GameSettings::currentLevelPackIndex == ZC::SINGLECUT_ACHIEVEMENT_LEVEL_PACK_INDEX &&
      GameSettings::currentLevelIndex == ZC::SINGLECUT_ACHIEVEMENT_LEVEL_INDEX) {
    achievements->reportAchievement("ACH_CONFIDENCE_CHINA", 100, true);
    mOneCutReported = true;
  }
  if (mGameState && !mGameState->getGoalOverflow() && !mIsBonusLevel)
    achievements->reportAchievement("ACH_EFFICIENT_CUT_CHINA", 100, true);
}

Orvane::Vector2 World::getPortalPosition() {
  // Only the first portal is used; (-1, -1) stands for none.
  return mPortals.empty() ? Orvane::Vector2(-1, -1) : mPortals[0]->getWorldPosition();
}

}  // namespace Zelvo
