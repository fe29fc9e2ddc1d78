// The rules of the level being played: portal goals, the three star-seed goals and the extra
// requirements of the level's requirement text; it decides won and lost and why. The world owns
// it (made and deleted with the world, reset on a reload, initialised when loading ends), feeds
// it the objects' reports and steps it at the end of every physics step. Portals, seeds and the
// fluids belong to the world; the state only points at them.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "game/ZC.h"

namespace Zelvo {

class World;
class Fluids;
class Portal;
class StarSeed;
class Spout;
class InteractiveObject;
class BloatleVacuum;

class GameState {
public:
  enum StatePreset { SP_Zelvo = 0, SP_Vroon = 1, SP_StarSeeds = 2 };

  // 1 no goal fluid can reach the portal; 3, 4, 5 a generator killed by a hot, cold or refused
  // neutral particle (2 is only a step on the way there); 6 a requirement failed.
  enum LoseReason {
    LR_None = 0,
    LR_NoFluidLeft = 1,
    LR_GeneratorKilled = 2,
    LR_GeneratorHot = 3,
    LR_GeneratorCold = 4,
    LR_GeneratorNeutral = 5,
    LR_Requirement = 6
  };

  struct Goal {
    Portal* portal;
    // Nothing sets it, so it never counts.
    bool failed;
  };

  struct SecondaryGoal {
    StarSeed* seed;
    bool success;
    bool failure;
    int starType;
  };

  // What a balloon last reported; 0 is a pop by a finger.
  typedef int BalloonReason;

  explicit GameState(World* world);

  // Won, lost and the explosion and duck counts start again; names seen, touches and made ice
  // stay.
  void reset();
  // The objects of the last level are gone: no goals are left until the next init.
  void _dropGoals();
  void init(StatePreset preset, std::vector<Portal*> portals, std::vector<StarSeed*> seeds);
  // "Vroon" is the villain's storyline; any other text the hero's.
  void init(std::string storyline, std::vector<Portal*> portals, std::vector<StarSeed*> seeds);
  // Only the star-seed preset sets anything up: the seeds alone decide.
  void init(StatePreset preset, std::vector<StarSeed*> seeds);
  // Requirement tokens separated by spaces; unknown tokens are ignored and a missing or
  // unreadable number reads as 0.
  void setAdditionalRequirements(std::string& text);
  void update(float dt);

  bool isGameWon();
  // A failed requirement sets lose reason 6.
  bool isGameOver();
  int getGoalOverflow();
  // Star goals of that star type (-1 any), all, succeeded or failed; each at most 3.
  int getNumSecondaryGoalsOfType(int type);
  int getNumSecondaryGoalSuccesses(int type);
  int getNumSecondaryGoalFailures(int type);

  // Object reports, through the world.
  void _starChangeCallback(void* record);
  void _switchChangeCallback(void* record);
  void _notifySpoutActivity(Spout* spout);
  // Receives InteractiveObject::ActiveStateCallbackData.
  void _temperatureRayChangeCallback(void* record);
  // A bomb's explosion with the bomb, a fluid mixing explosion with none.
  void _notifyExplosion(const Orvane::Vector2& position, InteractiveObject* object);
  void _notifyMadeIce();
  void _notifyTouch();
  void _addParticleCallback(void* record);
  // Receives WaterBalloon::WaterBalloonCallbackData; the bursts are recorded by balloon name.
  void _notifyBalloonCallback(void* record);
  // A water balloon that meets the vacuum shrinks away.
  void _notifyBalloonVacuumImpact(BloatleVacuum* vacuum, InteractiveObject* object);

  // An object leaving the level: a portal stops being a goal; a seed's goal keeps its result.
  void _forgetObject(InteractiveObject* object);

  bool _hasRequirements() const;
  bool _requirementsWon() const;
  bool _requirementsFailed() const;

  std::set<ZC::FluidType> mGoalFluids;
  std::vector<Goal> mGoals;
  std::vector<SecondaryGoal> mStarGoals;
  World* mWorld;
  Fluids* mFluids;
  bool mWon = false;
  bool mLost = false;
  bool mAllStarsSaved = false;
  bool mStarsFailed = false;
  int mLoseReason = LR_None;
  bool mStarGoalsDecide = false;
  StatePreset mPreset = SP_Zelvo;
  bool mWaitForWin = true;
  bool mGraceOver = true;
  float mWonTime = 0;
  // -1: no wait.
  float mWinWait = -1;
  // 0 never started; running while above 0; used up below 0.
  float mGraceTimer = 0;
  int mDuckGoal = -1;
  int mDuckCount = 0;
  std::vector<std::string> mForbiddenSpouts;
  std::set<std::string> mActiveSpouts;
  std::vector<std::string> mForbiddenSwitches;
  std::set<std::string> mChangedSwitches;
  int mExplosionGoal = -1;
  int mBombExplosions = 0;
  int mMixingExplosions = 0;
  bool mOnlyBombs = false;
  bool mOnlyMixing = false;
  bool mIgnoreMixing = false;
  bool mIgnoreBombs = false;
  std::set<ZC::FluidType> mFluidsToLose;
  std::vector<std::string> mNoFingerPop;
  std::vector<std::string> mNoPop;
  std::map<std::string, BalloonReason> mBalloonReasons;
  bool mNoMakeIce = false;
  bool mMadeIce = false;
  std::vector<std::string> mForbiddenRays;
  std::set<std::string> mChangedRays;
  int mTouchLimit = -1;
  int mTouchCount = 0;
  bool mNoSteamTouchIce = false;
  // Nothing sets it yet.
  bool mSteamTouchedIce = false;

private:
  void _clearGoals(StatePreset preset);
  void _evaluatePortalGoals();
  void _evaluateStarGoals();
  // True when no goal fluid can reach the portal any more.
  bool _noFluidLeft();
  bool _fluidAvailable(ZC::FluidType fluid);
  bool _convertibleInto(ZC::FluidType fluid);
  bool _isLive(int fluid);
  bool _liveOrProducible(int fluid);
  void _testGeneratorsAndGrace(bool noFluidLeft);
  bool _firstPortalFull() const;
  int _countStarGoals(int type, bool SecondaryGoal::*flag);
};

}  // namespace Zelvo
