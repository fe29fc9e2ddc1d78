/*
 * Drives the storyline character through a state machine whose state is the animation group now
 * playing. The per-frame update draws the gun when the portal has fluid queued, and the
 * end-of-animation event moves things on: gun out to firing, firing to firing again or holding,
 * win to run-out, run-out to the results screen. A loss plays a failure sequence, is counted in
 * the game database and sent to analytics, and ends by allowing the replay. For the gun draw, the
 * failure, the win and the run-out, a group that cannot be played has its follow-up run directly,
 * because no end event would come.
 */
#include "Animation/Animation.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "world/objects/Door.h"
#include "world/objects/FireWall.h"
#include "world/objects/Generator.h"
#include "world/objects/Portal.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "screens/ingame/Screen_Game_ZelvoStory.h"
#include "game/SharedConstants.h"
#include "Sound/SoundEffectInstance.h"
#include "Utilities/AchievementManager.h"
#include "media/VoiceController.h"
#include "world/World.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kFailuresRow = "TimesFailed";
const Orvane::Color kFailFlashBright(255, 32, 32, 255);
const Orvane::Color kFailFlashDark(128, 0, 0, 255);

const char* const kUnknownFailure = "unknown_failure";

// A failed generator: the character draws its gun, then plays the failure's animation.
struct GeneratorFailure {
  int reason;
  const char* animation;
  const char* text;
};

// A reason listed here makes _gameLost start with GunOut and play the row's animation afterwards;
// a reason left out plays Fail directly. A new generator reason therefore needs a row.
const GeneratorFailure kGeneratorFailures[] = {
    {GameState::LR_GeneratorKilled, "GnomeKilled", kUnknownFailure},
    {GameState::LR_GeneratorHot, "Fail_FireOil", "hot_ooze"},
    {GameState::LR_GeneratorCold, "Fail_Oil", "cold_ooze"},
    {GameState::LR_GeneratorNeutral, "Fail_Toxic", "black_ooze"},
};

// Null for the reasons that are no generator's.
const GeneratorFailure* generatorFailure(int reason) {
  for (const GeneratorFailure& failure : kGeneratorFailures)
    if (failure.reason == reason) return &failure;
  return nullptr;
}
}  // namespace

bool Screen_Game_ZelvoStory::_playGroup(const char* group, int loops, bool crossFade) {
  return _playGroup(group, loops, crossFade, mCharacter->getSoundState());
}

// The actor falls back to its current animation when the group has no member in its scene: that
// counts as not played.
bool Screen_Game_ZelvoStory::_playGroup(const char* group, int loops, bool crossFade,
                                        Orvane::SkeletonActor::AnimationSoundState state) {
  // A caller that took the fallback for a start would skip its own substitute step and wait for an
  // end event that never comes.
  return mCharacter->playAnimationFromGroup(group, state, Orvane::APM_PlayOnce, loops, crossFade) &&
         mCharacter->isCurrentAnimationMemberOfGroup(group);
}

bool Screen_Game_ZelvoStory::_characterIn(const char* group) const {
  return mCharacter != nullptr && mCharacter->isCurrentAnimationMemberOfGroup(group);
}

bool Screen_Game_ZelvoStory::_isKIVWithGun() const {
  return _characterIn("GunOut") || _characterIn("GunFire");
}

Portal* Screen_Game_ZelvoStory::_firstPortal() const {
  return mWorld == nullptr || mWorld->mPortals.empty() ? nullptr : mWorld->mPortals.front();
}

int Screen_Game_ZelvoStory::_loseReason() const {
  return mWorld != nullptr && mWorld->mGameState != nullptr ? mWorld->mGameState->mLoseReason
                                                            : int(GameState::LR_None);
}

void Screen_Game_ZelvoStory::_animateZelvo(bool in, AnimateZelvoHeadPreference) {
  if (mCharacter == nullptr) return;
  if (in) {
    _playGroup("RunIn", 0, false);
    return;
  }
  if (_playGroup("RunOut", 0, false)) {
    // Kept so that the Finished event can be matched by name and open the results screen.
    mRunOutAnimation = mCharacter->getCurrentArmatureName();
    return;
  }
  _pushLevelResultsScreen();
}

void Screen_Game_ZelvoStory::_goGameIntro() {
  if (mCharacter == nullptr) return;
  VoiceController::getInstancePtr()->playOpeningLine(ZC::VoiceLineTypes[0]);
  _playGroup("Idle", -1, true);
  mIntroAnimation = mCharacter->getCurrentArmatureName();
}

void Screen_Game_ZelvoStory::_startWinAnimation() {
  // The per-frame update does not stop for a win, so a gun left waiting would reach its time limit
  // and play GunBack over the cheer.
  mGunWaiting = false;
  mGunHoldTime = 0;
  if (_playGroup("Win", -1, true)) return;
  // Without the animation its marker never comes: the doors open and the run-out starts now.
  if (Portal* portal = _firstPortal()) portal->openAllDoors();
  _animateZelvo(false);
}

// Lets the fluid out even when the animation could not start. Clearing the waiting flag stops the
// hold timer, and the end of GunFire decides whether to fire again.
void Screen_Game_ZelvoStory::_fireGun() {
  _playGroup("GunFire", -1, true);
  if (Portal* portal = _firstPortal()) portal->outFire();
  mGunWaiting = false;
}

void Screen_Game_ZelvoStory::_updateCharacter(float dt) {
  if (mWorld == nullptr) return;
  if (mCharacter == nullptr) {
    // No one fires what the doors took in: once full they let it out at once, or they would never
    // finish and a level of a storyline without the character could not be won.
    Portal* portal = _firstPortal();
    if (portal != nullptr && !mIsLost && portal->isWaterFull()) portal->outFire();
    return;
  }
  // Nothing else moves the borrowed character, so it stands still while the level is paused.
  mCharacter->update(dt);
  _updateAnimatingZelvo(dt);
  // The gun logic above runs in lost and won levels too. The reactions below are limited to a
  // normal level in play, or they would replace the fail or win animation.
  if (mRestartTransition != nullptr || !mIsPlayable || mIsWon || mIsLost || GameSettings::currentLevelIsBonus)
    return;
  if (mStarseedDead) {
    // A drawn gun is left alone, since breaking off GunOut would lose the end event that fires it.
    if (!_isKIVWithGun()) _playGroup("GnomeKilled", -1, false);
  } else if (GameSettings::didExplode) {
    if (mCharacter->getCurrentAnimationName() != "ExplosionOccurred") _playGroup("GnomeKilled", -1, false);
  }
}

void Screen_Game_ZelvoStory::_updateAnimatingZelvo(float dt) {
  if (mCharacter->getZelvoSoundState() == Orvane::SoundEffectInstance::SES_Paused)
    mCharacter->_resumeAnimationSE();
  Portal* portal = _firstPortal();
  // Queued fluid has three cases. Without the gun in hand it is drawn; while GunOut or an
  // unfinished GunFire runs nothing happens, as its end event takes over; a gun held after firing
  // fires again at once.
  const bool queued = portal != nullptr && portal->getIncrement() >= 1;
  if (queued) {
    // A gun that cannot be drawn still lets the fluid out, or the portal would never finish.
    if (!_isKIVWithGun()) {
      if (!_playGroup("GunOut", -1, true)) _fireGun();
    } else if (_characterIn("GunFire") && mGunWaiting) {
      _fireGun();
    }
  }
  // The time grows while the gun waits and falls back to zero when a spout runs or fluid is
  // queued, so it measures one unbroken idle stretch.
  if (mGunWaiting) mGunHoldTime += dt;
  if (portal != nullptr && (portal->isSpoutActive() || queued)) mGunHoldTime = 0;
  if (mGunHoldTime > 0 && mGunHoldTime > HOLD_GUN_MAX_DURATION) {
    mGunHoldTime = 0;
    mGunWaiting = false;
    _playGroup("GunBack", -1, false);
  }
}

void Screen_Game_ZelvoStory::_gameLost() {
  // A second call for the same loss would count another failure and start the sequence again.
  if (mEndStateTime != 0 || mIsLost) return;
  Screen_Game::_gameLost();
  const int reason = _loseReason();
  bool sequencePlays = true;
  if (mCharacter) {
    if (generatorFailure(reason) != nullptr) {
      sequencePlays = _playGroup("GunOut", -1, true);
    } else {
      sequencePlays = _playGroup("Fail", -1, true);
      if (sequencePlays) mFailAnimation = mCharacter->getCurrentArmatureName();
    }
  }
  _countFailure();
  if (mCharacter) {
    // The fail animation's end allows the replay.
    mFailAnimationDone = false;
    // A queue left over would make the next update draw the gun over the Fail animation.
    if (Portal* portal = _firstPortal()) portal->clearIncrement();
    // Has to follow the reset of the flag above; the other way round the replay permission given
    // here would be overwritten.
    if (!sequencePlays) {
      if (generatorFailure(reason) != nullptr)
        _gunOutEndedInLoss();
      else
        _failAnimationEnded();
    }
  }
  Orvane::PropertyList event = _gameActionEvent("fail");
  event.setValueForKey(KEY_MESSAGE, Orvane::Property(_failText()));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_ANALYTICS_EVENT, event));
}

// The first generator decides: what it accepts for a level that ran dry, how it died otherwise.
std::string Screen_Game_ZelvoStory::_failText() const {
  const Generator* generator = nullptr;
  for (const InteractiveObject* object : mWorld->mObjects) {
    if (object->mType != IOT_Generator) continue;
    generator = static_cast<const Generator*>(object);
    break;
  }
  const int reason = _loseReason();
  // Water is tested before steam, so a generator that accepts both reports out_of_water. One that
  // accepts neither falls through to the table, which has no row for this reason, and gives
  // unknown_failure.
  if (reason == GameState::LR_NoFluidLeft && generator != nullptr) {
    if (generator->mAcceptedFluids.count(ZC::FT_WATER) != 0) return "out_of_water";
    if (generator->mAcceptedFluids.count(ZC::FT_STEAM) != 0) return "out_of_steam";
  }
  const GeneratorFailure* failure = generatorFailure(reason);
  return failure != nullptr ? failure->text : kUnknownFailure;
}

void Screen_Game_ZelvoStory::_countFailure() {
  Orvane::DatabaseManager::incrementValue(ZC::GAME_DB_ID, "PlayerData", "EventValue", "EventName = ?",
                                          Orvane::SQLBindings{std::string(kFailuresRow)});
  // Runs after the increment, so the exact test sees the new count and matches in the loss that
  // reaches the mark.
  _reportFailureAchievement(false);
}

void Screen_Game_ZelvoStory::_reportFailureAchievement(bool pastTheMarkToo) {
  Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, "EventValue", "PlayerData", "EventName = ?", "",
                                Orvane::SQLBindings{std::string(kFailuresRow)});
  while (rows.next()) {
    const int failures = rows.getIntAtIndex(0);
    const bool reached =
        pastTheMarkToo ? failures >= ZC::Times_failed_ACHIEVEMENT : failures == ZC::Times_failed_ACHIEVEMENT;
    if (reached)
      Orvane::AchievementManager::getInstancePtr()->reportAchievement("ACH_FAIL80_CHINA", 100, true);
  }
}

void Screen_Game_ZelvoStory::_failAnimationEnded() {
  mFailAnimationDone = true;
  _reportFailureAchievement(true);
}

void Screen_Game_ZelvoStory::_gunOutEndedInLoss() {
  // The replay is allowed before the failure's own animation starts, so it does not wait for that
  // one to end.
  _failAnimationEnded();
  const GeneratorFailure* failure = generatorFailure(_loseReason());
  if (failure == nullptr) return;
  _playGroup(failure->animation, -1, true);
  Portal* portal = _firstPortal();
  if (portal != nullptr && !portal->mDoors.empty())
    portal->mDoors.front()->flashAllLights(kFailFlashBright, kFailFlashDark, ZC::NUM_FLASHES_ON_FAIL, true);
}

void Screen_Game_ZelvoStory::_handleAnimationEvent(Orvane::AnimationCallbackParameters* params) {
  if (params == nullptr || mCharacter == nullptr) return;
  if (params->event == Orvane::AET_Marker) {
    Portal* portal = _firstPortal();
    if (_characterIn("Win") && params->markerValue == 1 && portal != nullptr) portal->openAllDoors();
    return;
  }
  if (params->event != Orvane::AET_Finished) return;
  mTapPlaying = false;
  // A missing animation gives an empty name; the empty() tests below keep it from matching a
  // stored name that was never set.
  const std::string name = params->animation != nullptr ? params->animation->getName() : std::string();
  if (!mFailAnimation.empty() && name == mFailAnimation) {
    _failAnimationEnded();
  } else if (_characterIn("RunIn")) {
    // The animation list leads on to the idle by itself.
  } else if (_characterIn("Win")) {
    _animateZelvo(false);
  } else if (_characterIn("GunOut")) {
    if (mIsLost)
      _gunOutEndedInLoss();
    else
      _fireGun();
  } else if (_characterIn("GunFire")) {
    Portal* portal = _firstPortal();
    // With no flames left on the wall the remaining queue is dropped, so the update does not start
    // another shot from it. A spout still running gets another round of GunFire; otherwise the gun
    // is held and the timer starts.
    if (mFireWall != nullptr && mFireWall->mFlames.empty() && portal != nullptr) portal->clearIncrement();
    if (portal != nullptr && portal->isSpoutActive())
      _fireGun();
    else
      mGunWaiting = true;
  } else if (!mIntroDone && !mIntroAnimation.empty() && name == mIntroAnimation) {
    mIntroPending = true;
    mIntroDone = true;
  } else if (!mRunOutAnimation.empty() && name == mRunOutAnimation) {
    _pushLevelResultsScreen();
  }
}

}  // namespace Zelvo
