/*
 * Decides what follows a lost or won level in the story game. Both state updates work from
 * mEndStateTime, the time spent in the end state: a loss waits, then replays the level and
 * broadcasts that the game screen shows again, while a win starts the jingle once and lowers the
 * music frame by frame.
 */
#include "Screens/Screen_Game_ZelvoStory.h"

#include <algorithm>

#include "GameMessages.h"
#include "GameSettings.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenTypes.h"
#include "Sound/SoundManager.h"
#include "World.h"
#include "ZC.h"

namespace Zelvo {

Screen_Game_ZelvoStory::Screen_Game_ZelvoStory() : Screen_Game(), mWinJinglePlayed(false) {}

void Screen_Game_ZelvoStory::_finalLoadStep() {
  mWinJinglePlayed = false;
  Screen_Game::_finalLoadStep();
}

void Screen_Game_ZelvoStory::_updateLostState() {
  const float wait = mWorld->mIsBonusLevel ? BONUS_LOSE_DURATION : LOSE_DURATION;
  if (mEndStateTime <= wait) return;
  // An ordinary level also waits for the fail animation, and is not replayed if it counts as won;
  // a bonus level needs only the time.
  if (!mWorld->mIsBonusLevel && (mIsWon || !mFailAnimationDone)) return;
  _replayAfterLoss();
}

void Screen_Game_ZelvoStory::_replayAfterLoss() {
  mEndStateTime = 0;
  replayLevel(true);
  mIsLost = false;
  Orvane::PropertyList shown;
  shown.setValueForKey(KEY_SCREEN_NAME, Orvane::Property(int(ST_Game)));
  shown.setValueForKey("GameLost", Orvane::Property(1));
  // The key is spelled so on the shell's side.
  shown.setValueForKey("LeveLInfo", Orvane::Property(1));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_SCREEN_SHOWN, shown));
}

void Screen_Game_ZelvoStory::_updateWonState() {
  // Without a character no run-out ends the win: it is recorded after the bonus level's wait.
  if (mEndStateTime > WIN_DURATION && (mWorld->mIsBonusLevel || _getCharacter() == nullptr))
    _pushLevelResultsScreen();
  if (GameSettings::musicOn && !mWinJinglePlayed) mWorld->playSuccessSE(mStarsCollected);
  // Set even with music off, so switching music on later in the won state does not start a late
  // jingle.
  mWinJinglePlayed = true;
  if (mWorld->mIsBonusLevel) return;
  if (mEndStateTime > WIN_DOOR_DELAY && !mWinAnimationStarted) {
    mWinAnimationStarted = true;
    mTalking = false;
  }
  if (GameSettings::musicOn) {
    // Silent from one second after the win on, not below.
    const float fade = std::max(0.0f, 1 - 0.5f * mEndStateTime / WIN_ZOOM_DELAY);
    // The factor is 0.5 when mEndStateTime equals WIN_ZOOM_DELAY and reaches 0 at twice that.
    Orvane::SoundManager::getInstancePtr()->setMusicVolume(ZC::MUSIC_VOL * fade);
    mMusicFadeIn = true;
    mMusicFadeTime = 0;
  }
}

}  // namespace Zelvo
