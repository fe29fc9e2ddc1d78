/*
 * Decides whether a level is won or lost. An init call collects the portals and star seeds,
 * setAdditionalRequirements reads extra rules from text, and the notification methods record what
 * happens in play. Each update turns portals, seeds and remaining fluid into mWon and mLost, and
 * stops judging once either is set. isGameWon and isGameOver then give the answer: when the level
 * has requirements, the recorded events are weighed as well, and mWon alone no longer decides.
 * mFluids and the goal pointers belong to the world, which must report removed objects through
 * _forgetObject.
 */
#include "world/GameState.h"

#include <algorithm>
#include <cstdlib>

#include "settings/GameSettings.h"
#include "world/objects/Generator.h"
#include "world/objects/InteractiveObject.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "world/objects/StarSeed.h"
#include "world/objects/Switch.h"
#include "world/objects/WaterBalloon.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {

// In the same unit as the dt given to update.
constexpr float kGraceTime = 0.6f;
// Serves both as the number of seeds that settles the star goals and as the cap on the counts
// reported.
constexpr int kStarGoalsToDecide = 3;

// Requirement texts come with downloaded levels: a number that is missing, unreadable or out of
// range reads as 0; the base comes from the prefix, as "%i" reads.
int readInt(const std::string& text) {
  return Orvane::StringHelper::leadingInt(text, 0, 0);
}

// Reads the longest numeric start of the text: "1.5s" gives 1.5, while text that does not begin
// with a number gives 0.
float readFloat(const std::string& text) {
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  return end == text.c_str() ? 0.0f : value;
}

// Names separated by ','; an empty name matches no object, so it is not kept.
std::vector<std::string> readNames(const std::string& text) {
  std::vector<std::string> names;
  for (std::string& name : Orvane::StringHelper::split(text, ','))
    if (!name.empty()) names.push_back(name);
  return names;
}

// False for an empty list, so a rule that was not set is never broken.
bool anyNamed(const std::vector<std::string>& names, const std::set<std::string>& seen) {
  return std::any_of(names.begin(), names.end(),
                     [&seen](const std::string& name) { return seen.count(name) != 0; });
}

}  // namespace

// The world or its fluids may not exist yet; init fetches the fluids again when they are still
// null.
GameState::GameState(World* world) : mWorld(world), mFluids(world ? world->mFluids : nullptr) {}

void GameState::reset() {
  mWon = mLost = mAllStarsSaved = mStarsFailed = false;
  // No grace is running, and a timer of 0 means none has been used. Together they let the first
  // dry step start one.
  mGraceOver = true;
  mLoseReason = LR_None;
  mWonTime = 0;
  mGraceTimer = 0;
  mDuckCount = mBombExplosions = mMixingExplosions = 0;
}

// The goal fluids are derived from the portals, so they have to go together with them.
void GameState::_dropGoals() {
  mGoals.clear();
  mStarGoals.clear();
  mGoalFluids.clear();
  mStarGoalsDecide = false;
}

void GameState::_clearGoals(StatePreset preset) {
  _dropGoals();
  mPreset = preset;
}

void GameState::init(StatePreset preset, std::vector<Portal*> portals, std::vector<StarSeed*> seeds) {
  _clearGoals(preset);
  // The preset also moves the global storyline; presets other than these two leave it alone.
  if (preset == SP_Vroon) GameSettings::currentStoryline = ZC::SL_VROON;
  if (preset == SP_Zelvo) GameSettings::currentStoryline = ZC::SL_ZELVO;
  // The fluids are made with the grid, after the state.
  if (!mFluids && mWorld) mFluids = mWorld->mFluids;
  for (Portal* portal : portals) {
    mGoals.push_back(Goal{portal, false});
    // The accepted fluids of all portals merge into one set. _noFluidLeft looks at that set as a
    // whole, not portal by portal.
    const std::set<ZC::FluidType> accepted = portal->getAcceptableFluids();
    mGoalFluids.insert(accepted.begin(), accepted.end());
  }
  for (StarSeed* seed : seeds) mStarGoals.push_back(SecondaryGoal{seed, false, false, seed->mStarType});
}

void GameState::init(std::string storyline, std::vector<Portal*> portals, std::vector<StarSeed*> seeds) {
  // Any name other than exactly "Vroon" selects Zelvo.
  init(storyline == "Vroon" ? SP_Vroon : SP_Zelvo, portals, seeds);
}

// For levels decided by seeds alone. With another preset the goals are still dropped and the
// preset stored, which leaves update nothing to judge.
void GameState::init(StatePreset preset, std::vector<StarSeed*> seeds) {
  _clearGoals(preset);
  if (preset != SP_StarSeeds) return;
  if (!mFluids && mWorld) mFluids = mWorld->mFluids;
  mWon = mLost = mStarsFailed = false;
  for (StarSeed* seed : seeds) mStarGoals.push_back(SecondaryGoal{seed, false, false, seed->mStarType});
  mStarGoalsDecide = true;
}

// Reads tokens separated by spaces, each a key with an optional value: "ducks:3 nospout:a,b" asks
// for 3 ducks and forbids spouts a and b. Unknown keys are ignored. Repeating a key with a name
// list replaces the list, while "losefluid" adds to its set.
void GameState::setAdditionalRequirements(std::string& text) {
  for (const std::string& token : Orvane::StringHelper::split(text, ' ')) {
    const size_t colon = token.find(':');
    // Without a colon the whole token is the key, which is how flags such as "onlybombs" are read.
    const std::string key = token.substr(0, colon);
    // The value is the second ':' piece, as a split would give it.
    std::string value;
    // If no second colon follows, the count becomes huge and substr stops at the end of the token.
    // "touches:5:x" gives "5".
    if (colon != std::string::npos) value = token.substr(colon + 1, token.find(':', colon + 1) - colon - 1);
    if (key == "ducks") {
      mDuckGoal = readInt(value);
    } else if (key == "explosions") {
      mExplosionGoal = readInt(value);
    } else if (key == "nospout") {
      mForbiddenSpouts = readNames(value);
    } else if (key == "noswitch") {
      mForbiddenSwitches = readNames(value);
    } else if (key == "waitforwin") {
      mWaitForWin = readInt(value) == 1;
    } else if (key == "losefluid") {
      for (const std::string& name : readNames(value)) mFluidsToLose.insert(ZC::stringToFluidType(name));
    } else if (key == "nofingerpop") {
      mNoFingerPop = readNames(value);
    } else if (key == "nopop") {
      mNoPop = readNames(value);
    } else if (key == "onlybombs") {
      // The two "only" rules exclude each other, so the last one in the text wins.
      mOnlyBombs = true;
      mOnlyMixing = false;
    } else if (key == "onlymixing") {
      mOnlyMixing = true;
      mOnlyBombs = false;
    } else if (key == "ignoremixing") {
      mIgnoreMixing = true;
    } else if (key == "ignorebombs") {
      mIgnoreBombs = true;
    } else if (key == "winwait") {
      mWinWait = readFloat(value);
    } else if (key == "nomakeice") {
      mNoMakeIce = true;
    } else if (key == "noray") {
      mForbiddenRays = readNames(value);
    } else if (key == "touches") {
      mTouchLimit = readInt(value);
    } else if (key == "nosteamtouchice") {
      mNoSteamTouchIce = true;
    }
  }
}

void GameState::update(float dt) {
  // With 0.6 left and steps of 0.25 the timer goes 0.35, 0.10, -0.15, and the grace ends on the
  // third step.
  if (mGraceTimer > 0) {
    mGraceTimer -= dt;
    // 0 is reserved for "no grace used yet", so landing exactly on it is moved to -1; otherwise a
    // second grace could start.
    if (mGraceTimer == 0) mGraceTimer = -1;
    if (mGraceTimer <= 0) mGraceOver = true;
  }
  // Star seed levels need neither portals nor fluids. The others need fluids, and portals unless
  // the seeds decide, because the checks below use them without testing.
  if (mPreset != SP_StarSeeds && ((mGoals.empty() && !mStarGoalsDecide) || !mFluids)) return;
  if (!mWon && !mLost) {
    if (mPreset == SP_StarSeeds) {
      _evaluateStarGoals();
    } else {
      if (!mStarGoalsDecide) _evaluatePortalGoals();
      _evaluateStarGoals();
      // _noFluidLeft runs first, as the argument, and may set mLost and its reason;
      // _testGeneratorsAndGrace then confirms that or takes it back.
      _testGeneratorsAndGrace(_noFluidLeft());
    }
  }
  // Counts on until strictly past mWinWait, because _requirementsWon still refuses while the two
  // are equal. Starting from 0, it does not run at all with a wait of -1.
  if (mWon && mWonTime <= mWinWait) mWonTime += dt;
}

void GameState::_evaluatePortalGoals() {
  // An empty list would count as a win; the guard in update keeps that case away. The result is
  // assigned, so an open portal also clears mWon.
  mWon = std::all_of(mGoals.begin(), mGoals.end(), [](const Goal& goal) { return goal.portal->mIsOn; });
}

// Counts settled seeds, a success outranking a failure. Unless mStarGoalsDecide is set, only the
// two star flags change and the verdict is left to the portals.
void GameState::_evaluateStarGoals() {
  int saved = 0, failed = 0;
  for (const SecondaryGoal& goal : mStarGoals) {
    if (goal.success)
      ++saved;
    else if (goal.failure)
      ++failed;
  }
  if (saved >= kStarGoalsToDecide) {
    mAllStarsSaved = true;
    if (mStarGoalsDecide) mWon = true;
  } else if (failed >= kStarGoalsToDecide) {
    mStarsFailed = true;
    if (mStarGoalsDecide) mLost = true;
  } else if (mStarGoalsDecide && saved + failed >= kStarGoalsToDecide) {
    mWon = true;
  }
}

bool GameState::_isLive(int fluid) {
  const Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(fluid);
  // The set is checked for null before fluid is used as an index.
  return set && mFluids->mFluids[size_t(fluid)].hasParticles && set->mLiveCount > 0;
}

bool GameState::_liveOrProducible(int fluid) {
  return _isLive(fluid) || mWorld->canProduce(fluid);
}

// Asks whether the fluid exists now or could still appear, trying the cheap tests first. Ooze that
// is only hot or cold does not end the search; the producer and conversion tests below still run.
bool GameState::_fluidAvailable(ZC::FluidType fluid) {
  if (fluid == ZC::FT_BLACKOOZE) {
    // Hot or cold ooze is on its way to becoming something else; only neutral ooze counts.
    const Orvane::FluidParticleSet* set = mFluids->getParticlesForFluid(fluid);
    if (set && set->mLiveCount > 0) {
      // Clamped to the particles actually held; with none alive or an empty list the loop does not
      // run.
      const int last = std::min(set->mHighestLiveIndex, int(set->mParticles.size()) - 1);
      for (int i = 0; i <= last; ++i)
        if (set->mParticles[size_t(i)].mAlive && set->mParticles[size_t(i)].mTemperature == 0) return true;
    }
  } else if (_isLive(fluid)) {
    return true;
  }
  if (mWorld->canProduce(fluid)) return true;
  if (_convertibleInto(fluid)) return true;
  return mWorld->mProducibleFluids[fluid] && mWorld->hasSpoutFluidType(-1);
}

// Tells whether heating, cooling, watering or sludging elements could still make this fluid from
// what the level holds. Counts matter because each change uses up an element: frozen cells need
// one heating element to become water and a second to become steam.
bool GameState::_convertibleInto(ZC::FluidType fluid) {
  const int heating = mWorld->heatingElementCount();
  const int cooling = mWorld->coolingElementCount();
  const int watering = mWorld->wateringElementCount();
  const bool frozen = !mWorld->mFrozenParticleCells.empty();
  const bool lattice = !mWorld->mLatticeDirtCells.empty();
  switch (fluid) {
    case ZC::FT_STEAM:
      return (heating >= 1 && _liveOrProducible(ZC::FT_WATER)) || (heating >= 2 && frozen) ||
             (watering >= 1 && heating >= 1 && lattice) ||
             (watering >= 2 && ((heating >= 1 && cooling >= 1) || heating >= 2));
    case ZC::FT_BLACKOOZE:
      // _liveOrProducible ignores temperature, so hot or cold ooze counts here although
      // _fluidAvailable passed over it.
      return mWorld->sludgingElementCount() >= 1 &&
             (_liveOrProducible(ZC::FT_WATER) || _liveOrProducible(ZC::FT_BLACKOOZE) ||
              _liveOrProducible(ZC::FT_STEAM) || frozen);
    case ZC::FT_WATER:
      return (cooling >= 1 && _liveOrProducible(ZC::FT_STEAM)) || (heating >= 1 && frozen) ||
             (watering >= 1 && lattice) || (watering >= 2 && (heating >= 1 || cooling >= 1));
    // No other fluid can be made by conversion.
    default:
      return false;
  }
}

// More than a test: when none of the goal fluids can be had, it also records the loss, unless the
// first portal is full. One available fluid is enough to go on. The return value tells that the
// level is dry even when no loss was set.
bool GameState::_noFluidLeft() {
  for (ZC::FluidType fluid : mGoalFluids)
    if (_fluidAvailable(fluid)) return false;
  if (!_firstPortalFull()) {
    mLost = true;
    mLoseReason = LR_NoFluidLeft;
  }
  return true;
}

// Looks at the world's portal list and not at mGoals, so it still works when the seeds decide.
bool GameState::_firstPortalFull() const {
  return !mWorld->mPortals.empty() && mWorld->mPortals[0]->isWaterFull();
}

// The dry verdict of this step is undone while the grace runs; a killed generator is final once
// the grace is over.
void GameState::_testGeneratorsAndGrace(bool noFluidLeft) {
  for (InteractiveObject* object : mWorld->mObjects) {
    // The type check must precede the cast. The first killed generator found settles the reason,
    // and the early return skips the dry-level handling.
    if (object->mType != IOT_Generator || !static_cast<Generator*>(object)->mKilled) continue;
    const float kill = static_cast<Generator*>(object)->mKillValue;
    // The sign of the kill value selects the reason: above 0 is hot, below 0 is cold, and exactly
    // 0 is neutral.
    mLoseReason = kill > 0 ? LR_GeneratorHot : kill < 0 ? LR_GeneratorCold : LR_GeneratorNeutral;
    if (mGraceOver && !_firstPortalFull()) mLost = true;
    return;
  }
  if (mLoseReason == LR_NoFluidLeft) {
    // The first dry step starts the grace and withdraws the loss. Later dry steps withdraw it
    // again while the timer runs. Afterwards the timer is negative, so the next dry step stands;
    // if fluid came back in time, nothing is lost. Only reset allows another grace.
    if (mGraceTimer == 0) {
      mGraceOver = false;
      mGraceTimer = kGraceTime;
      mLoseReason = LR_None;
      mLost = false;
    } else if (!mGraceOver) {
      mLoseReason = LR_None;
      mLost = false;
    } else if (noFluidLeft && !_firstPortalFull()) {
      mLost = true;
    }
  } else if (noFluidLeft && mGraceOver && !_firstPortalFull()) {
    mLost = true;
  }
}

bool GameState::isGameWon() {
  // Requirements replace the plain verdict. The portals then count only through "waitforwin" or
  // the win timer.
  return _hasRequirements() ? _requirementsWon() : mWon;
}

bool GameState::isGameOver() {
  // Checked before mLost, so a broken requirement overwrites any earlier reason. Asking therefore
  // changes state.
  if (_hasRequirements() && _requirementsFailed()) {
    mLoseReason = LR_Requirement;
    return true;
  }
  return mLost;
}

int GameState::getGoalOverflow() {
  int overflow = 0;
  for (const Goal& goal : mGoals) overflow += goal.portal->getOverflow();
  return overflow;
}

// A type of -1 matches every seed and a null flag counts them regardless of outcome. Five matching
// seeds are reported as 3.
int GameState::_countStarGoals(int type, bool SecondaryGoal::*flag) {
  int n = 0;
  for (const SecondaryGoal& goal : mStarGoals)
    if ((type == -1 || goal.starType == type) && (!flag || goal.*flag)) ++n;
  return std::min(n, kStarGoalsToDecide);
}

int GameState::getNumSecondaryGoalsOfType(int type) {
  return _countStarGoals(type, nullptr);
}
int GameState::getNumSecondaryGoalSuccesses(int type) {
  return _countStarGoals(type, &SecondaryGoal::success);
}
int GameState::getNumSecondaryGoalFailures(int type) {
  return _countStarGoals(type, &SecondaryGoal::failure);
}

bool GameState::_hasRequirements() const {
  // A number of 0 or more means the rule was set, so "ducks:0" is a requirement. Modifiers such as
  // "onlybombs" or "winwait" do not make one by themselves.
  return mDuckGoal >= 0 || !mForbiddenSpouts.empty() || !mForbiddenSwitches.empty() || mExplosionGoal >= 0 ||
         !mFluidsToLose.empty() || !mNoFingerPop.empty() || !mNoPop.empty() || mNoMakeIce ||
         !mForbiddenRays.empty() || mTouchLimit >= 0 || mNoSteamTouchIce;
}

// True only when every rule that was set is met; each test returns early on the first that is not.
// Numbers of ducks and explosions must match exactly.
bool GameState::_requirementsWon() const {
  if (mWinWait != -1 && mWonTime <= mWinWait) return false;
  if (mDuckGoal >= 0 && mDuckCount != mDuckGoal) return false;
  if (mExplosionGoal >= 0) {
    if (mBombExplosions + mMixingExplosions != mExplosionGoal) return false;
    if (mMixingExplosions > 0 && mOnlyBombs) return false;
    // The failure rules refuse a bomb under "onlymixing"; the win must not take it either.
    if (mBombExplosions > 0 && mOnlyMixing) return false;
    // The explosions must all be of one kind: for a goal of 3, three bombs pass, but two bombs and
    // one mixing do not.
    if (mMixingExplosions != 0 && mBombExplosions > 0) return false;
  }
  if (anyNamed(mForbiddenSpouts, mActiveSpouts) || anyNamed(mForbiddenSwitches, mChangedSwitches) ||
      anyNamed(mForbiddenRays, mChangedRays))
    return false;
  for (ZC::FluidType fluid : mFluidsToLose) {
    // A fluid without a particle set counts as gone.
    const Orvane::FluidParticleSet* set = mFluids ? mFluids->getParticlesForFluid(fluid) : nullptr;
    if (set && mFluids->mFluids[size_t(fluid)].hasParticles && set->mLiveCount != 0) return false;
  }
  for (const std::string& name : mNoFingerPop) {
    const auto reason = mBalloonReasons.find(name);
    // A named balloon has to burst, and for a reason other than 0. Under "nopop" below, having
    // burst at all is what refuses the win.
    if (reason == mBalloonReasons.end() || reason->second == 0) return false;
  }
  for (const std::string& name : mNoPop)
    if (mBalloonReasons.count(name)) return false;
  if (mNoMakeIce && mMadeIce) return false;
  const bool touches = mTouchLimit < 0 || mTouchCount <= mTouchLimit;
  const bool steam = !mNoSteamTouchIce || !mSteamTouchedIce;
  // Without "waitforwin" the level can be won with portals still closed.
  if (!mWaitForWin) return touches && steam;
  return touches && steam && mWon && mWonTime >= mWinWait;
}

// Not the opposite of _requirementsWon: between the two lies a state where play goes on. It
// reports only what can no longer be put right.
bool GameState::_requirementsFailed() const {
  // With a goal of 3, a fourth duck fails at once, but having only 2 fails just when the level is
  // won and the wait is over.
  if (mDuckGoal >= 0 && (mDuckCount > mDuckGoal || (mDuckCount < mDuckGoal && mWon && mWonTime >= mWinWait)))
    return true;
  if (mExplosionGoal >= 0) {
    if (mWinWait != -1 && mWonTime <= mWinWait) return false;
    const int sum = mBombExplosions + mMixingExplosions;
    if ((mOnlyBombs && mMixingExplosions > 0) || (mOnlyMixing && mBombExplosions > 0) ||
        sum > mExplosionGoal || (sum < mExplosionGoal && mWon))
      return true;
  }
  bool fingerPopped = false;
  for (const std::string& name : mNoFingerPop) {
    const auto reason = mBalloonReasons.find(name);
    // A balloon that has not burst is no failure yet, though it still holds back the win.
    fingerPopped = fingerPopped || (reason != mBalloonReasons.end() && reason->second == 0);
  }
  const bool popped = std::any_of(mNoPop.begin(), mNoPop.end(), [this](const std::string& name) {
    return mBalloonReasons.count(name) != 0;
  });
  if (anyNamed(mForbiddenSpouts, mActiveSpouts) || anyNamed(mForbiddenSwitches, mChangedSwitches) ||
      fingerPopped || popped || (mNoMakeIce && mMadeIce) || anyNamed(mForbiddenRays, mChangedRays) ||
      (mTouchLimit >= 0 && mTouchCount > mTouchLimit))
    return true;
  return mNoSteamTouchIce && mSteamTouchedIce;
}

// The record must be a StarChangeData. Its flags overwrite the goal's, so the latest report
// counts. Every hatching adds a duck when a duck goal is set, even for a seed that is not among
// the star goals.
void GameState::_starChangeCallback(void* record) {
  const auto* change = static_cast<const StarSeed::StarChangeData*>(record);
  for (SecondaryGoal& goal : mStarGoals) {
    if (goal.seed != change->seed) continue;
    goal.success = change->hatched;
    goal.failure = change->died;
    break;
  }
  if (mDuckGoal >= 0 && change->hatched) ++mDuckCount;
}

void GameState::_switchChangeCallback(void* record) {
  const auto* change = static_cast<const Switch::SwitchCallbackData*>(record);
  // Names go into a set, so switching the same one repeatedly leaves a single entry.
  if (change->sw) mChangedSwitches.insert(change->sw->getName());
}

void GameState::_notifySpoutActivity(Spout* spout) {
  mActiveSpouts.insert(spout->getName());
}

void GameState::_temperatureRayChangeCallback(void* record) {
  const auto* change = static_cast<const InteractiveObject::ActiveStateCallbackData*>(record);
  // Only a ray that goes off is recorded; turning one on breaks no rule.
  if (change->object && !change->on) mChangedRays.insert(change->object->getName());
}

// An object means a bomb went off, and null means fluids mixed. An ignored kind is not counted, so
// it can neither fulfil nor exceed the goal.
void GameState::_notifyExplosion(const Orvane::Vector2&, InteractiveObject* object) {
  if (object) {
    if (!mIgnoreBombs) ++mBombExplosions;
  } else if (!mIgnoreMixing) {
    ++mMixingExplosions;
  }
}

// Call before the object is deleted, since update reads through the portal pointers. A portal's
// goal is removed, whereas a seed's goal stays with a null pointer so that its success or failure
// still counts.
void GameState::_forgetObject(InteractiveObject* object) {
  mGoals.erase(std::remove_if(mGoals.begin(), mGoals.end(),
                              [object](const Goal& goal) { return goal.portal == object; }),
               mGoals.end());
  for (SecondaryGoal& goal : mStarGoals)
    if (goal.seed == object) goal.seed = nullptr;
}

void GameState::_notifyMadeIce() {
  mMadeIce = true;
}

void GameState::_notifyTouch() {
  // The limit itself is allowed: with 5, the sixth touch fails the level.
  ++mTouchCount;
}

// The goal spouts report their intake here; it changes no rule.
void GameState::_addParticleCallback(void*) {}

void GameState::_notifyBalloonCallback(void* record) {
  const auto* report = static_cast<const WaterBalloon::WaterBalloonCallbackData*>(record);
  // Reports that are not bursts are left out, because the mere presence of a name counts as
  // popped. A repeated burst under one name keeps the last reason.
  if (WaterBalloon::isBurst(report->reason) && report->balloon)
    mBalloonReasons[report->balloon->getName()] = report->reason;
}

// It changes no rule.
void GameState::_notifyBalloonVacuumImpact(BloatleVacuum*, InteractiveObject* object) {
  if (object && object->mType == IOT_WaterBalloon)
    static_cast<WaterBalloon*>(object)->goScaleDown(0.5f, 0.2f);
}

}  // namespace Zelvo
