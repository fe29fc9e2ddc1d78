/*
 * Turns widget events, the back key and broadcast messages into actions on the level or moves to
 * other screens. handleEvent sorts the widget events; restart and back refuse to act while a
 * restart transition runs, and mLeaving stops a second exit. A dialogue is answered in a later
 * message: _showChallengeDialog pushes it with an id, and messageRx recognises that id in the
 * answer and starts the countdown to the level switch.
 */
#include <string>

#include "game/DialogueID.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_FingerCatcher.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game.h"
#include "screens/ShareText.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"

namespace Zelvo {

namespace {
const char* const kScreenGameMessagesTag = "Screen_Game";
// Five frames let the dialogue's fade finish before the level is swapped.
constexpr int kLevelSwitchFrames = 5;
constexpr int kPlainDialogue = 0;

// The dialogue id of an answer; false when the key is missing or is not wholly a number.
bool dialogueId(const Orvane::Message& message, int& id) {
  // The id arrives as text, so it is parsed; an answer that fails here is left alone by messageRx.
  const Orvane::Property* value = message.mProperties.getValueForKey("ID");
  if (value == nullptr) return false;
  return Orvane::StringHelper::parseInt(value->asString(), id);
}

void broadcast(int id, const Orvane::PropertyList& list) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}
}  // namespace

void Screen_Game::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& ret,
                              Orvane::Widget* widget) {
  // Buttons report a press with the flag set; a release only in react-on-down mode.
  const bool pressed = ret.flag;
  switch (widgetId) {
    case W_Pause:
      if (pressed) backKeyPressed();
      break;
    case W_Restart:
      if (pressed) _restartPressed();
      break;
    // The banner, the finger catcher and the slider act on their events whatever the flag says;
    // the buttons below and above wait for a press.
    case W_ChallengeBanner:
      _showChallengeDialog();
      break;
    case W_FingerCatcher:
      if (widget != nullptr && widget->mWidgetType == Orvane::WT_FINGER_CATCHER)
        _deliverFingers(static_cast<Orvane::Widget_FingerCatcher*>(widget));
      break;
    case W_CameraSlider:
      // While a scripted move has the camera, slider events are dropped, as both would set its
      // position.
      if (mSliderActive && !mCameraController->isAnimating()) {
        _setCameraFromSlider();
        _updateCharacterButtonPlacement();
      }
      break;
    case W_Hints:
      if (pressed) _hintsPressed();
      break;
    case W_PowerUp:
      if (!pressed) break;
      ScreenSettings::goPowerUp(_tutorialList());
      _backTutorial();
      break;
    case W_FreeHint:
      if (!pressed) break;
      // Outside the tutorial this button replays the hint's cut-in; in the tutorial it opens the
      // hints screen as W_Hints does, without the analytics event.
      if (!mIsTutorial) {
        _replayHintCutin();
        break;
      }
      ScreenSettings::goHints(_tutorialList());
      _backTutorial();
      break;
    default:
      break;
  }
}

// Focus events of the character button end here and do not reach the base class.
void Screen_Game::handleFocus(Orvane::Widget* widget, Orvane::FocusEvent event) {
  if (widget != nullptr && widget->getWidgetNameAsInt() == W_CharacterButton) return;
  QSScreen::handleFocus(widget, event);
}

Orvane::PropertyList Screen_Game::_tutorialList() const {
  Orvane::PropertyList list;
  list.setValueForKey("isTutorial", Orvane::Property(mIsTutorial ? 1 : 0));
  return list;
}

void Screen_Game::_hintsPressed() {
  Orvane::PropertyList event;
  event.setValueForKey(KEY_METHOD, Orvane::Property(std::string(ANALYTICS_NAVIGATION_ACTION)));
  event.setValueForKey(KEY_BUTTON_PRESSED, Orvane::Property(std::string("hint_button")));
  event.setValueForKey(KEY_FROM_LOCATION, Orvane::Property(std::string("screen_game")));
  broadcast(MSG_ANALYTICS_EVENT, event);
  ScreenSettings::goHints(_tutorialList());
  _backTutorial();
}

// The cut-in state is reset even if a restart is already running, but the rest is skipped then, so
// a double press counts as one restart.
void Screen_Game::_restartPressed() {
  mCutinHoldsPause = false;
  _resetCutinState();
  if (mRestartTransition != nullptr) return;
  // Has to be noted before the level is replayed: _loadLevelPart2 reads mFreeHints at the end of
  // the reload to offer the free hint again.
  if (mPropsHasUse[ZC::PT_HITS]) {
    mFreeHints = true;
    showFreeButton();
  }
  // Drops the touches still held, so that a stroke begun in the old attempt does not carry on into
  // the new one.
  mWidgetMgr->_clearFingers();
  replayLevel(true);
  ++mRestartCount;
  mBannerTimer = -1;
  // A disabled pause button also blocks backKeyPressed. _loadLevelPart2 enables it again when the
  // reload succeeds.
  _setWidgetEnabled(W_Pause, false);
}

// Serves both the pause button and the back key. A missing pause button does not block it, so a
// level that runs without its layout can still be left.
void Screen_Game::backKeyPressed() {
  Orvane::Widget* pause = mWidgetMgr->getWidget(W_Pause);
  if (mLeaving || (pause != nullptr && !pause->mEnabled) || mRestartTransition != nullptr) return;
  mWidgetMgr->_clearFingers();
  mLeaving = true;
  // A level started from the editor has no game menu: its screen is popped at once. Otherwise the
  // menu opens and is told what kind of level it covers.
  if (mCameFromEditor) {
    _leave();
    return;
  }
  Orvane::PropertyList list;
  list.setValueForKey("IsBonus", Orvane::Property(mWorld != nullptr && mWorld->mIsBonusLevel ? 1 : 0));
  list.setValueForKey("IsSecret", Orvane::Property(GameSettings::currentLevelIsSecret ? 1 : 0));
  list.setValueForKey("IsWeekly", Orvane::Property(GameSettings::currentLevelIsLOTW ? 1 : 0));
  ScreenSettings::goGameMenu(list);
}

void Screen_Game::_leave() {
  Orvane::ScreenManager::popScreen(false);
  Orvane::ScreenManager::commitScreenChanges();
}

void Screen_Game::_showChallengeDialog() {
  const int challenge = GameSettings::currentLevelChallengeID;
  bool available = false;
  std::string levelName;
  std::string requirements;
  // Fills in the three variables after the id; the decision here rests on available alone.
  GameSettings::getChallengeInfo(challenge, available, levelName, requirements);
  // Yes could not take the player anywhere: offer nothing.
  if (!available) {
    Orvane::Logger::printf(kScreenGameMessagesTag, Orvane::Logger::ERROR,
                           "challenge %d is missing or unavailable: not offered\n", challenge);
    return;
  }
  bool described = false;
  Orvane::PropertyList list;
  list.setValueForKey("DialogueType", Orvane::Property(kPlainDialogue));
  list.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString("CHALLENGE_AVAILABLE")));
  list.setValueForKey("Body", Orvane::Property(GameSettings::getChallengeDescription(challenge, described)));
  list.setValueForKey("NoText", Orvane::Property(Orvane::TextManager::getString("LITE_UPSELL_MAYBELATER")));
  list.setValueForKey("VroonUI", Orvane::Property(1));
  // Comes back with the answer and is what messageRx compares; a different id would leave Yes
  // without effect.
  list.setValueForKey("ID", Orvane::Property(static_cast<int>(DID_Challenge)));
  list.setValueForKey("YesText", Orvane::Property(Orvane::TextManager::getString("TRY_NOW")));
  Orvane::ScreenManager::pushScreen(ST_Dialogue, list);
  Orvane::ScreenManager::commitScreenChanges();
}

// Returns true for one case, Yes to the challenge. The other messages return false even where they
// were acted on.
bool Screen_Game::messageRx(const Orvane::Message& message) {
  int id = 0;
  switch (message.mId) {
    case MSG_DIALOGUE_YES:
      if (!dialogueId(message, id)) return false;
      if (id == DID_Challenge) {
        // The level is not swapped here; the countdown is only set, so the dialogue can close
        // first.
        mLevelSwitchCountdown = kLevelSwitchFrames;
        return true;
      }
      if (id == DID_TutorialHints) ScreenSettings::goHints(_tutorialList());
      if (id == DID_TutorialPowerUp) ScreenSettings::goPowerUp(_tutorialList());
      return false;
    // A No to any dialogue clears both counts. As power-ups are offered at every third won replay,
    // the player has three more to go before the next offer.
    case MSG_DIALOGUE_NO:
      mFailCount = 0;
      mWinReplayCount = 0;
      return false;
    case MSG_POWERUP_ABSORBER_USED:
      if (mWorld != nullptr) mWorld->powerup(0);
      return false;
    case MSG_POWERUP_VACUUM_USED:
      if (mWorld != nullptr) mWorld->activateMegnet();
      return false;
    case MSG_CHECK_ACHIEVEMENTS:
      _checkAllAchievements();
      return false;
    case MSG_WEIBO_SENT:
    case MSG_SHARE_DONE:
      ShareText::reportShared();
      return false;
    default:
      return false;
  }
}

}  // namespace Zelvo
