/*
 * Runs the level's frame and the changes between levels. update advances a restart fade first,
 * then, unless paused, the cameras, the win and loss check and the physics, and last the widgets
 * and cut-ins, which go on during a pause. A retry or a move to the next level resets the visit's
 * state and starts a fade; the world is rebuilt in update once the screen is covered. Being
 * stacked pauses play and sound, and coming back on top resumes them, though a pause held by a
 * cut-in stays.
 */
#include <algorithm>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "Graphics/GUI/WidgetManager.h"
#include "world/objects/Portal.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenManagement/TransitionLoader.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/NotificationSingleton.h"
#include "screens/ingame/Screen_Game.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
const char* const kScreenGameFrameTag = "Screen_Game";
constexpr int kWinOneStar = 130;
constexpr int kWinTwoStars = 131;
constexpr int kWinThreeStars = 132;
constexpr float kTipFade = 0.25f;
constexpr float kMusicFadeLength = 3.0f;
constexpr float kMusicFadeRate = 0.33333334f;
constexpr float kBannerSlideEnd = 1.0f;

void broadcast(int id, const Orvane::PropertyList& list) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}
}  // namespace

void Screen_Game::update(float dt, bool /*isTopScreen*/) {
  if (mLevelFailed) {
    mLevelFailed = false;
    _leave();
    return;
  }
  if (!mIsReady) return;
  // One storyline asks whether the intro has been shown, the others whether one is pending; either
  // way it plays once until the flag is set again.
  if (GameSettings::currentStoryline == ZC::SL_VROON) {
    if (!GameSettings::challenge2game && !GameSettings::going2ChallengeScreen &&
        !GameSettings::going2ChallengeFromResult && !mIntroDone && !mIsPaused) {
      _goGameIntro();
      mIntroDone = true;
    }
  } else if (mIntroPending) {
    _goGameIntro();
    mIntroPending = false;
  }
  if (mMusicPending) _startLevelMusic(false);
  _goTutorial();
  // Stands before the pause test, so a fade goes on while the level is paused.
  if (mRestartTransition && _updateRestartTransition(dt)) return;
  _updateHandAnimation(dt);
  if (mVisualHintsActive) _updateVisualHints(dt);

  if (!mIsPaused) {
    _updateCameras(dt);
    _updateTitleWidgets(dt);
    _updateStarCounter();
    _updateCollectibleAnimation(dt);
    _updateCharacterButtonPlacement();
    _updateSpecialAnimations(dt);
    _updateIdleTimer(dt);
    _updateBonusTimer(dt);
    _updateCharacter(dt);
    // Cleared after the character update and before the world step, so a value set during the step
    // can be read up to this point of the next unpaused frame.
    GameSettings::didExplode = false;
    mStarseedDead = false;
    _updateChallengeBanner(dt);
    if (!mRestartTransition && mIsPlayable) _updateWinAndLoss(dt);
    // A forced win stops the clock as a game-state win does.
    if (!mIsWon && !(mWorld->mGameState && mWorld->mGameState->isGameWon())) {
      mPlayTime += dt;
      GameSettings::addTotalPlayTimeInLevel(dt);
    }
    _updateMusicFadeIn(dt);
    _stepWorld(dt);
    _updateLevelSwitch();
  }
  mWidgetMgr->update(dt);
  // Finished actors are removed here before _updateCutin can start new ones. Both calls stand
  // outside the pause test because a cut-in itself holds the pause and would otherwise never end.
  _updateCutinActors(dt);
  _updateCutin(dt);
}

// True when the frame ends here.
bool Screen_Game::_updateRestartTransition(float dt) {
  // The rebuild waits for the update after the one that reported full cover, so the covered screen
  // can be drawn before loading begins.
  if (mRestartCovered) {
    mRestartCovered = false;
    _rebuildWorld();
    return true;
  }
  const unsigned int phase = mRestartTransition->update(dt);
  if (phase == Orvane::Transition::TP_Done) {
    delete mRestartTransition;
    mRestartTransition = nullptr;
    mLeaving = false;
  } else if (phase == Orvane::Transition::TP_Covered) {
    mRestartCovered = true;
    return true;
  }
  return false;
}

// mLevelPath decides what is loaded: a retry leaves it alone and nextLevel has already changed it.
// The pointer and both flags are cleared before loadLevel, since draw and update turn back while
// mIsReady is false and must not use the deleted world.
void Screen_Game::_rebuildWorld() {
  delete mWorld;
  mWorld = nullptr;
  mLevelLoaded = false;
  mIsReady = false;
  loadLevel(mLevelPath, mMetaFile);
  _setWidgetVisible(W_CutinLabel, false);
  _setWidgetVisible(W_CutinCanvas, false);
}

void Screen_Game::_updateWinAndLoss(float dt) {
  if (!mWorld->mIsBonusLevel && !mWorld->mPortals.empty()) {
    Portal* portal = mWorld->mPortals.front();
    // mPortalFull lets the focus on the character happen once, not in every frame the portal stays
    // full.
    if (!mPortalFull && portal->isWaterFull()) {
      mSliderActive = false;
      mPortalFull = true;
      _focusOnCharacter(true);
    }
    portal->checkFinish();
  }
  // The loss is asked first, so a loss and a win in one frame end as a loss. A bonus level's forced
  // win is its end, which is always a win: it comes before the loss, or the level would replay.
  bool decided = false;
  if (mForceWin && mWorld->mIsBonusLevel) {
    _gameWon();
    decided = true;
  } else if (GameState* state = mWorld->mGameState) {
    if (state->isGameOver()) {
      _gameLost();
      decided = true;
    } else if (state->isGameWon()) {
      _gameWon();
      decided = true;
    }
  }
  if (!decided && mForceWin) _gameWon();
  if (mIsLost) {
    // Time added here also settles the result: _gameWon and _gameLost turn back once mEndStateTime
    // is not 0, so a loss in a later frame cannot follow a win.
    mEndStateTime += dt;
    _updateLostState();
  } else if (mIsWon) {
    mEndStateTime += dt;
    _updateWonState();
  }
}

void Screen_Game::_updateMusicFadeIn(float dt) {
  if (!GameSettings::musicOn || !mMusicFadeIn || mMusicFadeTime > kMusicFadeLength || mTitleTime <= 0) return;
  // Time is counted double, so the fade of 3 units lasts 1.5 seconds; at 1.5 units the volume is
  // half of MUSIC_VOL.
  mMusicFadeTime += 2 * dt;
  const float fraction = mMusicFadeTime * kMusicFadeRate;
  Orvane::SoundManager::getInstancePtr()->setMusicVolume(ZC::MUSIC_VOL *
                                                         std::min(std::max(fraction, 0.0f), 1.0f));
  if (fraction >= 1) mMusicFadeIn = false;
}

void Screen_Game::_stepWorld(float dt) {
  const float rate = GameSettings::PhysicsUpdateRate;
  mWorld->preUpdate(dt);
  // Physics runs in steps of fixed length and the remainder is carried over. With a rate of 0.01
  // and 0.025 of scaled time, two steps run and 0.005 waits for the next frame. The rate must be
  // above 0, or the loop would never end.
  mPhysicsAccumulator += dt * GameSettings::PhysicsUpdateScaleFactor;
  while (mPhysicsAccumulator >= rate) {
    mWorld->update(rate);
    mPhysicsAccumulator -= rate;
  }
  mWorld->postUpdate(dt);
}

// The banner waits a second, then slides in over one.
void Screen_Game::_updateChallengeBanner(float dt) {
  if (GameSettings::currentLevelChallengeID <= 0 || mBannerTimer >= kBannerSlideEnd) return;
  mBannerTimer = std::min(mBannerTimer + dt, kBannerSlideEnd);
  Orvane::Widget* banner = mWidgetMgr->getWidget(W_ChallengeBanner);
  if (banner == nullptr) return;
  // While the timer is negative t stays 0 and the banner rests at its start. Without curve keys
  // the slide is linear, so at 0.5 it is half way.
  const float t = std::max(mBannerTimer, 0.0f);
  const float c = mChallengeCurve && mChallengeCurve->getKeyCount() > 0 ? mChallengeCurve->evaluate(t) : t;
  banner->setLocalPosition(mBannerStart + (mBannerEnd - mBannerStart) * c);
}

void Screen_Game::_updateLevelSwitch() {
  // Counts unpaused frames, not seconds: a value of 3 lets two calls pass and acts in the third.
  // At 0 nothing is pending.
  if (mLevelSwitchCountdown <= 0 || --mLevelSwitchCountdown > 0) return;
  bool available = false;
  std::string levelName;
  std::string requirements;
  GameSettings::getChallengeInfo(GameSettings::currentLevelChallengeID, available, levelName, requirements);
  if (!available) return;
  GameSettings::currentLevelIsChallenge = true;
  GameSettings::goPlayLevel(levelName, true, GameSettings::currentLevelChallengeID);
}

void Screen_Game::_gameWon() {
  // The game state may go on reporting the win in later frames; this guard keeps the sound and the
  // resets to the first.
  if (mEndStateTime != 0 || mIsWon) return;
  if (GameSettings::currentStoryline == ZC::SL_ZELVO) {
    const int group = mStarsCollected >= 3   ? kWinThreeStars
                      : mStarsCollected == 2 ? kWinTwoStars
                                             : kWinOneStar;
    Orvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
  }
  mIsWon = true;
  mTipFadeTime = kTipFade;
  if (!mCameFromEditor)
    for (int id : {int(W_Pause), int(W_Hints), int(W_PowerUp), int(W_ChallengeBanner)})
      _setWidgetEnabled(id, false);
  if (!mCameFromEditor && mPropsHasUse[ZC::PT_HITS]) _setWidgetEnabled(W_FreeHint, false);
  mFailCount = 0;
}

void Screen_Game::_gameLost() {
  if (mEndStateTime != 0 || mIsLost) return;
  ++mFailCount;
  mSliderActive = false;
  _focusOnCharacter(true);
  mRestartCount = 0;
  mIsLost = true;
  mFailAnimationDone = true;
  mTalking = false;
  mCutinKinds.clear();
  _deActivateVisualHints();
}

void Screen_Game::_startRestartFade(float duration) {
  // A second request during a fade starts the fade again rather than leaking the first.
  delete mRestartTransition;
  mRestartTransition = Orvane::TransitionLoader::createTransition(FADE_TRANSITION);
  mRestartCovered = false;
  if (mRestartTransition == nullptr) {
    Orvane::Logger::printf(kScreenGameFrameTag, Orvane::Logger::ERROR,
                           "no fade transition: rebuilding at once\n");
    mRestartCovered = true;
    return;
  }
  mRestartTransition->setup(duration, Orvane::PropertyList());
}

void Screen_Game::replayLevel(bool slow) {
  // Hints bought in this visit stay owned in the next try; the other power-ups are bought again.
  const bool hintsOwned = mPropsHasUse[ZC::PT_HITS];
  // The loop clears the hint flag as well, which is why it was read beforehand and is handed on
  // through mFreeHints at the end.
  for (bool& bought : mPropsHasUse) bought = false;
  mLevelActive = false;
  mFreshLevel = false;
  ++mTimesRetriedDelta;
  mIsPaused = false;
  mVisualHintsActive = true;
  if (mIsWon) ++mWinReplayCount;
  mBonusClock = 0;
  mForceWin = false;
  mBonusCountdown = true;
  mTipTime = 0;
  // Only the fade starts here; the level is rebuilt later by _updateRestartTransition, from the
  // same mLevelPath.
  _startRestartFade(slow ? SLOW_RETRY_FADE : FAST_RETRY_FADE);
  mLevelStarted = true;
  broadcast(MSG_ANALYTICS_EVENT, _gameActionEvent("retry"));
  if (hintsOwned) mFreeHints = true;
}

Orvane::PropertyList Screen_Game::_gameActionEvent(const char* action) {
  Orvane::PropertyList event;
  event.setValueForKey(KEY_METHOD, Orvane::Property(std::string(ANALYTICS_GAME_ACTION)));
  // Pack and level are sent counted from 1, the pack as text and the level as a number.
  event.setValueForKey(
      KEY_CONTEXT, Orvane::Property(Orvane::StringHelper::intToStr(GameSettings::currentLevelPackIndex + 1)));
  event.setValueForKey(KEY_ACTION, Orvane::Property(std::string(action)));
  event.setValueForKey(KEY_LEVEL, Orvane::Property(GameSettings::currentLevelIndex + 1));
  return event;
}

void Screen_Game::nextLevel(bool slow, bool) {
  mFailCount = 0;
  mWinReplayCount = 0;
  if (GameSettings::onLastLevelInPack()) {
    mLevelActive = false;
    ScreenSettings::goPayoff(GameSettings::currentLevelPackIndex, ST_WorldSelect, ST_WorldSelect);
    return;
  }
  if (GameSettings::currentLevelName == "NULL") return;
  std::string path;
  if (GameSettings::currentLevelIndex == -1) {
    GameSettings::getNextLevelPath(path);
  } else {
    std::string name;
    std::string filename;
    int index = -1;
    // Unlocking comes first, and the stored level changes only when both calls succeed. Otherwise
    // path stays empty and the resets further down are skipped.
    if (GameSettings::unlockNextLevel() && GameSettings::nextLevelInPack(name, filename, index)) {
      GameSettings::currentLevelName = name;
      GameSettings::currentLevelIndex = index;
      GameSettings::currentLevelIsBonus = false;
      path = filename + ".png";
    }
  }
  // Nothing follows: the level stays as it is, ready to be replayed.
  if (path.empty() || path == ".png") {
    Orvane::Logger::printf(kScreenGameFrameTag, Orvane::Logger::ERROR, "no level after %s\n",
                           mLevelPath.c_str());
    return;
  }
  mLevelActive = false;
  mFreshLevel = true;
  mLevelPath = path;
  // The old level's meta file must not reach loadLevel together with the new path.
  mMetaFile.clear();
  _resetChallengeBanner();
  _startRestartFade(slow ? ZC::DEFAULT_TRANSITION_FADE_LENGTH : FAST_NEXT_LEVEL_FADE);
  mFreeHints = false;
  _setWidgetVisible(W_Hints, true);
  _setWidgetVisible(W_FreeHint, false);
  mIsPaused = false;
  mVisualHintsActive = true;
  mSliderActive = false;
  _setWidgetVisible(W_Title, false);
  for (bool& bought : mPropsHasUse) bought = false;
}

void Screen_Game::beingStacked() {
  QSScreen::beingStacked();
  if (mIsPlayable && !mPerformanceTest) {
    mIsPaused = true;
    mVisualHintsActive = false;
  }
  if (mWidgetsLoaded) {
    if (mTitleTime > 0) {
      for (int id : {int(W_Title), int(W_Shorthand), int(W_LevelNumber)}) _setWidgetVisible(id, false);
    } else if (mBonusCountdown) {
      _setWidgetVisible(W_Title, false);
    }
  }
  _pauseSounds();
}

void Screen_Game::regainedTop() {
  // A cut-in that holds the level keeps it paused; _finishCutin lifts the hold when the group
  // ends.
  if (!mCutinHoldsPause) {
    mIsPaused = false;
    mVisualHintsActive = true;
  }
  mResultsPushed = false;
  mLeaving = false;
  if (mTitleTime > 0 && !mCameraController->isAnimating()) {
    _setWidgetVisible(W_Title, true);
    _setWidgetVisible(W_Shorthand, true);
  } else if (mBonusCountdown) {
    _setWidgetVisible(W_Title, true);
  }
  _resumeSounds();
  broadcast(MSG_HIDE_ADS, Orvane::PropertyList());
}

void Screen_Game::_pauseSounds() {
  if (mWorld) mWorld->stopSounds();
  if (!mIsWon && NotificationSingleton::instanceExists())
    NotificationSingleton::getInstancePtr()->mSubtitleHidden = true;
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  const bool bonus = mWorld != nullptr && mWorld->mIsBonusLevel;
  // Only the level's own music is paused, so a different group that is playing goes on.
  if (mIsPlayable && sound->getCurrentMusicGroup() == levelMusicGroup(bonus) && sound->isMusicPlaying())
    sound->pauseMusic();
}

void Screen_Game::_resumeSounds() {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  if (sound->isMusicPaused()) sound->resumeMusic();
}

}  // namespace Zelvo
