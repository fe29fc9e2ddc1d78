/*
 * Carries the results screen from its intro to the next level or a replay, and handles the
 * Facebook traffic in between. _publishLevelResultsToFacebook fills mFacebookActions and then asks
 * for the network state; the answers arrive in messageRx, which starts the queue, moves it on or
 * drops it. mFacebookActionIndex holds the queue's progress and is kIdle when no work is under
 * way. The _update methods count down timers with the frame time, and _updateLeave also waits for
 * the game screen to finish loading before switching to it.
 */
#include "screens/ingame/Screen_Results.h"

#include "game/DialogueID.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "IO/DatabaseIterator.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/ingame/Screen_Game.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/Logger.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

using Orvane::Property;

const char* const kScreenResultsTag = "ZDL";
// Both values lie below the first valid index. kStarting is -1 so that the increment in
// _publishNextFacebookAction lands on action 0, while kIdle stays apart from it and marks a queue
// nobody is working through.
constexpr int kIdle = -2;
constexpr int kStarting = -1;
constexpr float kProfileDelay = 0.1f;

// A missing key reads as 0. A network message without its key therefore counts as disconnected,
// and a login message without its key as logged out.
int intOf(const Orvane::Message& message, const char* key) {
  const Property* value = message.mProperties.getValueForKey(key);
  return value != nullptr ? value->asInt() : 0;
}

// The photo of an achievement is found by its row number; -1 when the table has no such row.
int achievementCaption(const std::string& id) {
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "rowid", "Achievements", "ID=?", "", Orvane::SQLBindings{id});
  return row.next() ? row.getIntAtIndex(0) : -1;
}

}  // namespace

// mNotLoggedIn starts false, so until a login message says otherwise a connected network is enough
// to start the queue. mIntroTimer starts at the fade length and begins to run down with the first
// _updateLeave.
Screen_Results::Screen_Results(unsigned int screenId, int zelvoMusicGroup)
    : QSScreen(screenId),
      MessageReceiver(MSG_CATEGORY_GAME),
      mStars(0),
      mIsFirstTrignome(false),
      mLeaving(false),
      mFacebookActionIndex(kIdle),
      mNotLoggedIn(false),
      mUserLikes(false),
      mLikeCount(0),
      mProfileTimer(0),
      mMusicRetry(false),
      mMusicFailureLogged(false),
      mZelvoMusicGroup(zelvoMusicGroup),
      mReplayChosen(false),
      mLeaveTimer(0),
      mIntroTimer(ZC::DEFAULT_TRANSITION_FADE_LENGTH),
      mDrawCharacter(true) {}

void Screen_Results::_send(int id, const Orvane::PropertyList& list) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}

void Screen_Results::_publishLevelResultsToFacebook() {
  Orvane::Logger::printf(kScreenResultsTag, Orvane::Logger::DEBUG, "_publishLevelResultsToFacebook()\n");
  // Only 1 permits publishing. 0 is a stored refusal and -1 means the player has not been asked
  // yet, which _likeResult checks before it opens the prompt.
  if (GameSettings::getAllowFacebookPublishing() != 1) {
    Orvane::Logger::printf(kScreenResultsTag, Orvane::Logger::DEBUG,
                           "Facebook publishing NOT allowed by the user\n");
    return;
  }
  Orvane::Logger::printf(kScreenResultsTag, Orvane::Logger::DEBUG,
                         "Facebook publishing is allowed by the user\n");
  _queueOwnFacebookActions();
  // The caption is the level number counted from one, so level index 0 gives 1.
  if (mStars == 3 && mIsFirstTrignome)
    _queueFacebookAction("tri_gnome", "level", Orvane::TextManager::getString(GameSettings::currentLevelName),
                         GameSettings::currentLevelPackFacebookName, GameSettings::currentLevelIndex + 1);
  Orvane::AchievementManager* achievements = Orvane::AchievementManager::getInstancePtr();
  for (const Orvane::Achievement* done : achievements->mCompletedAchievementsToPublishToFacebook) {
    if (done == nullptr) continue;
    _queueFacebookAction("succeed_in", "achievement",
                         Orvane::TextManager::getString(done->facebookDescription), "Zelvo Achievements",
                         achievementCaption(done->id));
  }
  // Emptied once its entries are queued, so that a second call does not queue the same
  // achievements again. Without permission the method returns earlier and the list stays as it
  // was.
  achievements->clearCompletedAchievementsToPublishToFacebook();
  // Sent last because _networkStatus ignores an answer while the queue is empty.
  _send(MSG_QUERY_NETWORK);
}

void Screen_Results::_queueFacebookAction(const char* actionType, const char* objectType,
                                          const std::string& title, const std::string& album, int caption) {
  Orvane::PropertyList action;
  action.setValueForKey(KEY_ACTION_TYPE, Property(std::string(actionType)));
  action.setValueForKey(KEY_OBJECT_TYPE, Property(std::string(objectType)));
  action.setValueForKey(KEY_OBJECT_TITLE, Property(title));
  action.setValueForKey(KEY_ALBUM_NAME, Property(album));
  action.setValueForKey(KEY_PHOTO_CAPTION, Property(caption));
  action.setValueForKey(KEY_LOCALE,
                        Property(Orvane::TextManager::getISOLanguageCountryCodeForCurrentLanguage()));
  mFacebookActions.push_back(action);
}

// Safe to call on every connected or logged-in message: a run in progress has an index other than
// kIdle and is not restarted.
void Screen_Results::_doFacebookActions() {
  if (mFacebookActions.empty() || mFacebookActionIndex != kIdle) return;
  mFacebookActionIndex = kStarting;
  _publishNextFacebookAction();
}

// The shell is not handed the action at the index; its answer 1106 moves the index on.
void Screen_Results::_publishNextFacebookAction() {
  // An action-done message that arrives while no run is active is ignored here. With two actions
  // the index goes from -1 to 0, then 1, and at 2 the queue is discarded and the index returns to
  // -2. The size is read anew at each step, so actions added during a run are still reached.
  if (mFacebookActionIndex == kIdle) return;
  ++mFacebookActionIndex;
  if (mFacebookActionIndex >= static_cast<int>(mFacebookActions.size())) _discardFacebookActions();
}

// Idle again, so that a later build of the queue is worked through too.
void Screen_Results::_discardFacebookActions() {
  mFacebookActions.clear();
  mFacebookActionIndex = kIdle;
}

// The result does not tell whether a message was acted on: login states, like results and finished
// actions are handled and still return false.
bool Screen_Results::messageRx(const Orvane::Message& message) {
  switch (message.mId) {
    case MSG_DIALOGUE_YES:
      return _publishPromptAnswered(message, true);
    case MSG_DIALOGUE_NO:
      return _publishPromptAnswered(message, false);
    case MSG_NETWORK_STATUS:
      return _networkStatus(message);
    case MSG_FACEBOOK_LOGIN_STATE:
      _loginState(message);
      return false;
    case MSG_FACEBOOK_LIKES:
      _likes(message);
      return true;
    case MSG_FACEBOOK_LIKE_RESULT:
      _likeResult(message);
      return false;
    case MSG_FACEBOOK_ACTION_DONE:
      _publishNextFacebookAction();
      return false;
    default:
      return false;
  }
}

// The player's choice is stored only here, once asked: yes publishes, no offers the profile
// settings where it can be changed.
bool Screen_Results::_publishPromptAnswered(const Orvane::Message& message, bool yes) {
  if (intOf(message, KEY_DIALOGUE_ID) != DID_FacebookPublish) return false;
  // Stored before publishing, because _publishLevelResultsToFacebook reads the setting back and
  // gives up unless it is 1.
  GameSettings::setAllowFacebookPublishing(yes ? 1 : 0);
  if (yes)
    _publishLevelResultsToFacebook();
  else
    mProfileTimer = kProfileDelay;
  return true;
}

// When connected but logged out, the queue is kept and waits for _loginState to start it. When
// disconnected, the queue is dropped, and only then is the result true.
bool Screen_Results::_networkStatus(const Orvane::Message& message) {
  if (mFacebookActions.empty()) return false;
  if (intOf(message, KEY_IS_CONNECTED) == 1) {
    if (!mNotLoggedIn) _doFacebookActions();
    return false;
  }
  _discardFacebookActions();
  return true;
}

void Screen_Results::_loginState(const Orvane::Message& message) {
  const int loggedIn = intOf(message, KEY_IS_LOGGED_IN);
  if (!mFacebookActions.empty() && loggedIn > 0) _doFacebookActions();
  mNotLoggedIn = loggedIn < 1;
}

// The player's own like is taken out of the total, so 120 likes including theirs become 119. A
// total of 0 with the player's like gives -1, which is rejected, and mLikeCount keeps its old
// value. It is also kept while the screen is leaving; _likesArrived is told either way.
void Screen_Results::_likes(const Orvane::Message& message) {
  mUserLikes = intOf(message, KEY_USER_LIKES) == 1;
  const int count = intOf(message, KEY_NUMBER_LIKES) - (mUserLikes ? 1 : 0);
  const bool counted = count >= 0 && !mLeaving;
  if (counted) mLikeCount = count;
  _likesArrived(counted);
}

// A like result without its key says nothing either way.
void Screen_Results::_likeResult(const Orvane::Message& message) {
  const Property* success = message.mProperties.getValueForKey(KEY_LIKE_SUCCESSFUL);
  if (success == nullptr) return;
  if (success->asInt() != 1) {
    _likeFailed();
    return;
  }
  _likeSucceeded();
  // The prompt opens only if the player has never answered it. The answer comes back through
  // messageRx and is recognised by the same dialogue id in _publishPromptAnswered.
  if (GameSettings::getAllowFacebookPublishing() != -1) return;
  Orvane::PropertyList prompt;
  prompt.setValueForKey(KEY_DIALOGUE_ID, Property(static_cast<int>(DID_FacebookPublish)));
  prompt.setValueForKey("Header", Property(Orvane::TextManager::getString("FB_POST_PROMPT_TITLE")));
  prompt.setValueForKey("Body", Property(Orvane::TextManager::getString("FB_POST_PROMPT_BODY")));
  Orvane::ScreenManager::pushScreen(ST_Dialogue, prompt);
  Orvane::ScreenManager::commitScreenChanges();
}

// Fires once per start: the step that takes the timer to zero or below opens the profile settings,
// and later calls stop at the first test. From 0.1, steps of 0.06 leave 0.04 and then -0.02, which
// fires.
void Screen_Results::_updateProfileTimer(float dt) {
  if (mProfileTimer <= 0) return;
  mProfileTimer -= dt;
  if (mProfileTimer <= 0) ScreenSettings::goSettingsProfile(true);
}

void Screen_Results::_updateLeave(float dt) {
  Screen_Game* game = _gameScreen();
  // First stage of leaving: when the timer runs out, the game screen is told to replay or to go on
  // to the next level. mLeaving has to be set together with a positive mLeaveTimer, since with a
  // timer of zero this block, and with it the request, is skipped.
  if (mLeaveTimer > 0) {
    mLeaveTimer -= dt;
    if (mLeaveTimer <= 0 && mLeaving) {
      mDrawCharacter = false;
      if (game != nullptr && mReplayChosen)
        game->replayLevel(false);
      else if (game != nullptr)
        game->nextLevel(false, false);
    }
  }
  if (mIntroTimer > 0) {
    mIntroTimer -= dt;
    if (mIntroTimer <= 0 && game != nullptr) game->setIsDrawPause(true);
  }
  // Second stage, tested after the first so that the level has been requested before
  // finishedLoading is asked. Clearing mLeaving makes the switch to the game happen once.
  if (mLeaving && mLeaveTimer <= 0 && game != nullptr && game->finishedLoading()) {
    mLeaving = false;
    game->setIsDrawPause(false);
    ScreenSettings::goGame(Orvane::PropertyList());
  }
}

// Only the five listed languages are changed. The height is scaled from whatever mBaseSize holds
// at the call, so 40 becomes 27, while the width stays; ids without a widget are skipped.
void Screen_Results::_shrinkScoreTexts() {
  switch (Orvane::TextManager::mCurrentLanguage) {
    case Orvane::JAPANESE:
    case Orvane::KOREAN:
    case Orvane::CHINESE_SIMPLIFIED:
    case Orvane::CHINESE_TRADITIONAL:
    case Orvane::CZECH:
      break;
    default:
      return;
  }
  for (int id : {140, 141, 142, 143, 150, 151, 152, 153}) {
    Orvane::Widget* widget = mWidgetMgr->getWidget(id);
    if (widget != nullptr)
      widget->setBaseSize(Orvane::Vector2(widget->mBaseSize.x, widget->mBaseSize.y * 0.675f));
  }
}

void Screen_Results::_startMusic() {
  // Cleared first, so that each early return below leaves no retry pending.
  mMusicRetry = false;
  Orvane::DatabaseIterator setting(ZC::GAME_DB_ID, ZC::SettingsColumns[1], "Settings",
                                   std::string(ZC::SettingsColumns[0]) + "=?", "",
                                   Orvane::SQLBindings{"MusicOn"});
  if (!setting.next() || !setting.getBoolAtIndex(0)) return;
  int group = -1;
  if (GameSettings::currentStoryline == ZC::SL_ZELVO) group = mZelvoMusicGroup;
  if (GameSettings::currentStoryline == ZC::SL_VROON) group = 5;
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  // A storyline without a group keeps -1 and changes nothing. A group that is already current is
  // left alone, so its music does not start over.
  if (group < 0 || sound->getCurrentMusicGroup() == group) return;
  sound->setMusicVolume(ZC::MUSIC_VOL);
  mMusicRetry = !sound->playMusicFromGroup(group, false);
  // mMusicRetry stays true after a failed start, but the warning is logged only the first time,
  // since repeated attempts would otherwise fill the log.
  if (!mMusicRetry || mMusicFailureLogged) return;
  mMusicFailureLogged = true;
  Orvane::Logger::printf(kScreenResultsTag, Orvane::Logger::WARN,
                         "results music %d did not start; trying every frame\n", group);
}

void Screen_Results::_goBackToPack() {
  Orvane::DatabaseIterator pack(
      ZC::GAME_DB_ID, "Unlocked", "LevelPackInfo", "Storyline=? AND PackName=?", "",
      Orvane::SQLBindings{GameSettings::currentStoryline, GameSettings::currentLevelPackName});
  // If the pack has no row, the player stays on this screen.
  if (!pack.next()) return;
  if (pack.getBoolAtIndex(0))
    ScreenSettings::goLevelSelect(false);
  else
    ScreenSettings::goChapterSelect(false, Orvane::PropertyList());
}

void Screen_Results::_clearChallenge() {
  GameSettings::currentLevelIsChallenge = false;
  GameSettings::currentLevelChallengeID = -1;
}

// The cast is unchecked, so the screen registered as ST_Game has to be a Screen_Game. A null
// result passes through, and _updateLeave tests for it before each use.
Screen_Game* Screen_Results::_gameScreen() {
  return static_cast<Screen_Game*>(Orvane::ScreenManager::getScreenWithName(ST_Game));
}

int Screen_Results::_flagOf(const Orvane::PropertyList& list, const char* key) {
  const Property* value = list.getValueForKey(key);
  return value != nullptr ? value->asInt() : 0;
}

// Unlike _flagOf, which turns a missing key into 0, this leaves out untouched, so the caller's
// earlier value serves as the default.
void Screen_Results::_readInt(const Orvane::PropertyList& list, const char* key, int& out) {
  if (const Property* value = list.getValueForKey(key)) out = value->asInt();
}

}  // namespace Zelvo
