// The victory screen's sharing: the microblog button, and the queue of social-network actions
// (a first three-star result, the achievements completed since the last publishing) that is
// worked through once the network is reachable and the player is logged in.
#include "DialogueID.h"
#include "GameMessages.h"
#include "GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "IO/DatabaseIterator.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenSettings.h"
#include "ScreenTypes.h"
#include "Screens/Screen_Victory.h"
#include "ShareText.h"
#include "SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/AchievementManager.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

using Orvane::Property;

const char* const kTag = "ZDL";
constexpr int kShareButton = 160;
constexpr int kIdle = -2;
constexpr int kStarting = -1;
constexpr float kProfileDelay = 0.1f;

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

void Screen_Victory::_publishLevelResultsToFacebook() {
  Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "_publishLevelResultsToFacebook()\n");
  if (GameSettings::getAllowFacebookPublishing() != 1) {
    Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "Facebook publishing NOT allowed by the user\n");
    return;
  }
  Orvane::Logger::printf(kTag, Orvane::Logger::DEBUG, "Facebook publishing is allowed by the user\n");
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
  achievements->clearCompletedAchievementsToPublishToFacebook();
  _send(MSG_QUERY_NETWORK);
}

void Screen_Victory::_queueFacebookAction(const char* actionType, const char* objectType,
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

void Screen_Victory::_doFacebookActions() {
  if (mFacebookActions.empty() || mFacebookActionIndex != kIdle) return;
  mFacebookActionIndex = kStarting;
  _publishNextFacebookAction();
}

// The shell is not handed the action at the index; its answer 1106 moves the index on.
void Screen_Victory::_publishNextFacebookAction() {
  if (mFacebookActionIndex == kIdle) return;
  ++mFacebookActionIndex;
  if (mFacebookActionIndex >= static_cast<int>(mFacebookActions.size())) _discardFacebookActions();
}

// Idle again, so that a later build of the queue is worked through too.
void Screen_Victory::_discardFacebookActions() {
  mFacebookActions.clear();
  mFacebookActionIndex = kIdle;
}

bool Screen_Victory::messageRx(const Orvane::Message& message) {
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
    case MSG_WEIBO_SENT:
    case MSG_SHARE_DONE:
      ShareText::reportShared();
      return false;
    default:
      return false;
  }
}

// The player's choice is stored only here, once asked: yes publishes, no offers the profile
// settings where it can be changed.
bool Screen_Victory::_publishPromptAnswered(const Orvane::Message& message, bool yes) {
  if (intOf(message, KEY_DIALOGUE_ID) != DID_FacebookPublish) return false;
  GameSettings::setAllowFacebookPublishing(yes ? 1 : 0);
  if (yes)
    _publishLevelResultsToFacebook();
  else
    mProfileTimer = kProfileDelay;
  return true;
}

bool Screen_Victory::_networkStatus(const Orvane::Message& message) {
  if (mFacebookActions.empty()) return false;
  if (intOf(message, KEY_IS_CONNECTED) == 1) {
    if (!mNotLoggedIn) _doFacebookActions();
    return false;
  }
  _discardFacebookActions();
  return true;
}

void Screen_Victory::_loginState(const Orvane::Message& message) {
  const int loggedIn = intOf(message, KEY_IS_LOGGED_IN);
  if (!mFacebookActions.empty() && loggedIn > 0) _doFacebookActions();
  mNotLoggedIn = loggedIn < 1;
}

void Screen_Victory::_likes(const Orvane::Message& message) {
  mUserLikes = intOf(message, KEY_USER_LIKES) == 1;
  const int count = intOf(message, KEY_NUMBER_LIKES) - (mUserLikes ? 1 : 0);
  if (count >= 0 && !mLeaving) mLikeCount = count;
}

// A like result without its key says nothing either way.
void Screen_Victory::_likeResult(const Orvane::Message& message) {
  const Property* success = message.mProperties.getValueForKey(KEY_LIKE_SUCCESSFUL);
  if (success == nullptr) return;
  if (success->asInt() != 1) {
    _showShareButton(true);
    return;
  }
  if (GameSettings::getAllowFacebookPublishing() != -1) return;
  Orvane::PropertyList prompt;
  prompt.setValueForKey(KEY_DIALOGUE_ID, Property(static_cast<int>(DID_FacebookPublish)));
  prompt.setValueForKey("Header", Property(Orvane::TextManager::getString("FB_POST_PROMPT_TITLE")));
  prompt.setValueForKey("Body", Property(Orvane::TextManager::getString("FB_POST_PROMPT_BODY")));
  Orvane::ScreenManager::pushScreen(ST_Dialogue, prompt);
  Orvane::ScreenManager::commitScreenChanges();
}

// The button stays away while the shell captures the screen and posts, so that it is pressed once.
void Screen_Victory::_shareToMicroblog() {
  _showShareButton(false);
  Orvane::PropertyList share;
  share.setValueForKey(KEY_TITLE, Property(Orvane::TextManager::getString("WEIBO_SHARE")));
  share.setValueForKey(KEY_SHARE_MESSAGE, Property(ShareText::weiboContent()));
  _send(MSG_SAVE_SCREENSHOT, share);
}

void Screen_Victory::_showShareButton(bool shown) {
  Orvane::Widget* button = mWidgetMgr->getWidget(kShareButton);
  if (button == nullptr) return;
  button->setEnabled(shown);
  button->mVisible = shown;
}

void Screen_Victory::_updateProfileTimer(float dt) {
  if (mProfileTimer <= 0) return;
  mProfileTimer -= dt;
  if (mProfileTimer <= 0) ScreenSettings::goSettingsProfile(true);
}

}  // namespace Zelvo
