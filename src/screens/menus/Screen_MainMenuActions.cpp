// What the interactive main menu does with its buttons, the back key and the shell's answers.
#include <string>

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenManagement/Transition.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/Screen_Dialogue.h"
#include "screens/menus/Screen_MainMenu.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

using Orvane::Property;
using Orvane::PropertyList;

const char* const kLocation = "screen_main_menu";
const char* const kWater = "Water";
const char* const kFlyingPan = "Flying_pan";
const unsigned int kScreenMainMenuActionsFadeTransition = 1;
// Only the number travels in the message, so the receiver picks the address by these values;
// renumbering them on this side alone would open a different page.
enum UrlName { URL_SocialPage = 0, URL_ShortPosts = 1, URL_Microblog = 2 };

void openNamedUrl(int name) {
  PropertyList url;
  url.setValueForKey(KEY_URL_NAME, Property(name));
  Screen_MainMenu::_send(MSG_OPEN_NAMED_URL, url);
}

// A negative id or an empty header leaves its key out altogether instead of sending a blank value.
// The build information uses the first, the microblog question the second.
PropertyList dialogue(int id, int type, const std::string& header, const std::string& body) {
  PropertyList list;
  if (id >= 0) list.setValueForKey(KEY_DIALOGUE_ID, Property(id));
  list.setValueForKey("DialogueType", Property(type));
  if (!header.empty()) list.setValueForKey("Header", Property(header));
  list.setValueForKey("Body", Property(body));
  return list;
}

// A missing key yields otherwise, so each caller picks a default on which nothing happens: -1
// matches no DialogueId, and 0 reads as not connected or as no upgrade steps.
int intOf(const Orvane::Message& message, const char* key, int otherwise) {
  const Property* value = message.mProperties.getValueForKey(key);
  return value != nullptr ? value->asInt() : otherwise;
}

std::string textOf(const Orvane::Message& message, const char* key) {
  const Property* value = message.mProperties.getValueForKey(key);
  return value != nullptr ? value->asString() : std::string();
}

// False for a missing actor, so handleEvent needs no null check of its own before it tests a
// critter's animation.
bool playing(Orvane::SkeletonActor* actor, const char* animation) {
  return actor != nullptr && actor->getCurrentAnimationName() == animation;
}

void playOnce(Orvane::SkeletonActor* actor, const char* animation) {
  if (actor != nullptr) actor->playAnimation(animation, 0, Orvane::APM_PlayOnce, 1, false);
}

}  // namespace

// The one name serves both as the button pressed and as the target; the location is fixed because
// only this menu sends through here.
void Screen_MainMenu::_sendNavigation(const char* button) {
  PropertyList event;
  event.setValueForKey(KEY_METHOD, Property(std::string(ANALYTICS_NAVIGATION_ACTION)));
  event.setValueForKey(KEY_BUTTON_PRESSED, Property(std::string(button)));
  event.setValueForKey(KEY_FROM_LOCATION, Property(std::string(kLocation)));
  event.setValueForKey(KEY_TARGET_URL, Property(std::string(button)));
  Screen_MainMenu::_send(MSG_ANALYTICS_EVENT, event);
}

// The push and its commit belong together. The dialogues raised by a network answer come this way,
// while the quit, microblog and build dialogues go through ScreenSettings::goDialogue.
void Screen_MainMenu::_pushDialogueNow(const PropertyList& list) {
  Orvane::ScreenManager::pushScreen(ST_Dialogue, list);
  Orvane::ScreenManager::commitScreenChanges();
}

// Both heroes take the tap, but only the tapped one's own move can refuse it.
void Screen_MainMenu::_playTap(Orvane::SkeletonActor* tapped, const char* animation) {
  // Both names are tested because a tap on either hero starts the same animation on both. Brellow
  // may thus still be in Flying_pan from a tap on Grimbo, and restarting him would cut that short.
  if (tapped == nullptr || playing(tapped, kWater) || playing(tapped, kFlyingPan)) return;
  playOnce(mBrellowActor, animation);
  playOnce(mGrimboActor, animation);
}

void Screen_MainMenu::_pressPlay() {
  Screen_MainMenu::_send(MSG_HIDE_ADS);
  if (mAmbience && mAmbience->getState() == Orvane::SoundEffectInstance::SES_Playing) mAmbience->stop();
  // The counter spaces out the catalogue check: it is sent when the count is a multiple of
  // NUM_ZEPT_Notify + 1, and counting then restarts. Were that constant 3, a count of 0 sends and
  // stores 1, the counts 1, 2 and 3 pass quietly, and 4 % 4 == 0 sends again and stores 1.
  int times = GameSettings::mZEPTHDNotifyTimes;
  if (times % (GameSettings::NUM_ZEPT_Notify + 1) == 0) {
    Screen_MainMenu::_send(MSG_CHECK_CONTENT_CATALOG);
    times = 0;
  }
  GameSettings::mZEPTHDNotifyTimes = times + 1;
  if (GameSettings::graphicsTestPending()) {
    // Until the frame-rate check has stored a result, play measures the device over the test
    // level first; the check opens the hub and dismisses the banner when it is done.
    PropertyList test;
    test.setValueForKey("PerformanceTest", Property(1));
    ScreenSettings::goGame(test);
    return;
  }
  ScreenSettings::goHub(true, PropertyList());
  Screen_MainMenu::_send(MSG_DISMISS_DOWNLOAD_BANNER);
}

void Screen_MainMenu::_pushDeveloperScreen(unsigned int screen, const PropertyList& list) {
  Orvane::ScreenManager::pushScreen(screen, list);
  PropertyList pause;
  pause.setValueForKey(Orvane::Transition::tk_pauseLength,
                       Property(ZC::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
  Orvane::ScreenManager::commitScreenChanges(kScreenMainMenuActionsFadeTransition,
                                             ZC::DEFAULT_TRANSITION_FADE_LENGTH, pause);
}

void Screen_MainMenu::handleEvent(int widgetId, const Orvane::Widget::WidgetActionRet& /*ret*/,
                                  Orvane::Widget* /*widget*/) {
  switch (widgetId) {
    case W_Play:
      _pressPlay();
      break;
    case W_ReferralStore:
      _sendNavigation("referral_store");
      // Set before the query goes out, so that the answer finds it however soon it arrives.
      // _onNetworkStatus reads it to tell a press on the store button from a status nobody here
      // asked for.
      mReferralStorePending = true;
      Screen_MainMenu::_send(MSG_QUERY_NETWORK);
      break;
    case W_Settings:
      ScreenSettings::goSettings(true, PropertyList());
      break;
    case W_Story:
      Screen_MainMenu::_send(MSG_HIDE_ADS);
      ScreenSettings::goStory(PropertyList());
      break;
    case W_Quit:
      // The button shares the back key's path and so its guards as well; the application quits
      // only once messageRx gets a yes carrying D_Quit.
      backKeyPressed();
      break;
    case W_Extra:
      Screen_MainMenu::_send(MSG_MAIN_MENU_EXTRA_BUTTON);
      break;
    case W_AnimationTest: {
      // The stack is emptied before the push; the other way round the test screen would be popped
      // with the rest. The achievements test skips this and opens on top of the menu.
      Orvane::ScreenManager::popAllScreens();
      PropertyList camera;
      camera.setValueForKey("CameraSize", Property(Orvane::Vector2(64, 96)));
      camera.setValueForKey("CameraPos", Property(Orvane::Vector2(0, 0)));
      _pushDeveloperScreen(ST_AnimationTest, camera);
      break;
    }
    case W_AchievementsTest:
      _pushDeveloperScreen(ST_AchievementsTest, PropertyList());
      break;
    case W_Microblog:
      // The page is not opened here: the press only asks, and messageRx records the navigation and
      // opens the address when the answer is yes.
      ScreenSettings::goDialogue(
          dialogue(D_Microblog, DT_OutApp, "", Orvane::TextManager::getString("CONNECT_TO_WEB")));
      break;
    case W_SocialPage:
      _sendNavigation("facebook");
      openNamedUrl(URL_SocialPage);
      break;
    case W_ShortPosts:
      _sendNavigation("tweeter");
      openNamedUrl(URL_ShortPosts);
      break;
    case W_Brellow:
      _playTap(mBrellowActor, kWater);
      break;
    case W_Grimbo:
      _playTap(mGrimboActor, kFlyingPan);
      break;
    case W_Spider:
      // A critter reacts only from its idle animation, so repeated taps cannot restart a click
      // already running. The spider's names are lower case and the snail's capitalised, so the two
      // pairs cannot be merged.
      if (playing(mSpiderActor, "default")) playOnce(mSpiderActor, "click");
      break;
    case W_Snail:
      if (playing(mSnailActor, "Default")) playOnce(mSnailActor, "Click");
      break;
    default:
      break;
  }
}

void Screen_MainMenu::backKeyPressed() {
  // Ignored while another screen is on top, during the first load and during a transition. The
  // first test also keeps a second press from stacking another quit dialogue over the open one.
  if (Orvane::ScreenManager::peekTop() != this || !mLoaded || Orvane::ScreenManager::isTransitioning())
    return;
  ScreenSettings::goDialogue(dialogue(D_Quit, DT_YesNo, Orvane::TextManager::getString("ARE_YOU_SURE_BASIC"),
                                      Orvane::TextManager::getString("QUIT_APP")));
}

bool Screen_MainMenu::messageRx(const Orvane::Message& message) {
  switch (message.mId) {
    case MSG_DIALOGUE_YES: {
      // A yes may belong to another screen's dialogue. An answer without an id becomes -1 and,
      // like a foreign id, matches neither branch.
      const int dialogueId = intOf(message, KEY_DIALOGUE_ID, -1);
      if (dialogueId == D_Microblog) {
        _sendNavigation("SinaWeibo");
        openNamedUrl(URL_Microblog);
      } else if (dialogueId == D_Quit) {
        Screen_MainMenu::_send(MSG_QUIT_APPLICATION);
      }
      return false;
    }
    case MSG_BUILD_INFO_TEXT:
      _showBuildInfo(message);
      return true;
    case MSG_PLATFORM_PLAYER_AUTHENTICATED:
      Screen_MainMenu::_send(MSG_REGISTER_PUSH);
      return true;
    case MSG_PUSH_REGISTERED:
    case MSG_LEVEL_OF_WEEK_DOWNLOAD_FAILED:
      return true;
    case MSG_DB_UPDATE_STEPS:
      // This flag releases _updateDatabase, which repeats its question until the flag is set. An
      // answer without a count is taken as 0 steps, and that stage then goes straight to its
      // closing messages.
      mGotNumUpdateSteps = true;
      mNumUpdateSteps = intOf(message, KEY_NUM_STEPS, 0);
      // The upgrade's length is unknown when loadPropertyList sets the total, so it is added here,
      // one unit for each step that _updateDatabase will run.
      mLoadProgressTotal += mNumUpdateSteps;
      return false;
    case MSG_DB_UPDATE_DONE:
      _onDatabaseUpdateDone();
      return false;
    case MSG_NETWORK_STATUS:
      _onNetworkStatus(message);
      return true;
    case MSG_DEVICE_MODEL:
      Orvane::Logger::printf("KTB", Orvane::Logger::ERROR, "modelName='%s'\n",
                             textOf(message, KEY_MODEL_NAME).c_str());
      return true;
    default:
      return false;
  }
}

// Any connected status may raise the rate prompt, but the store opens only after its button was
// pressed. Being offline is reported only in that case too; otherwise it passes silently.
void Screen_MainMenu::_onNetworkStatus(const Orvane::Message& message) {
  if (intOf(message, KEY_IS_CONNECTED, 0) == 1) {
    _notifyNetworkConnectionTest(true);
    if (mReferralStorePending) {
      Screen_MainMenu::_send(MSG_SHOW_REFERRAL_STORE);
      mResumeAmbience = true;
      if (mAmbience && mAmbience->getState() == Orvane::SoundEffectInstance::SES_Playing) mAmbience->stop();
    }
  } else if (mReferralStorePending) {
    _pushDialogueNow(dialogue(D_NetworkError, DT_Ok, Orvane::TextManager::getString("WHOOPS"),
                              Orvane::TextManager::getString("ERROR_NETWORK")));
  }
  // Cleared on both outcomes, or a later status would open the store or show the error again
  // without a press.
  mReferralStorePending = false;
}

// The gates run in order: the eligible row, the available setting, then the finished total against
// the stored threshold. A missing row counts as a refusal, and the walk over every level row is
// left until the two switches have passed.
void Screen_MainMenu::_notifyNetworkConnectionTest(bool connected) {
  if (!connected) return;
  int eligible = 0;
  int available = 0;
  if (!playerDataEvent("RateMePromptEligible", eligible, nullptr) || eligible == 0) return;
  if (!settingValue("RateAppAvailable", available) || available == 0) return;
  const int finished = totalTimesFinished();
  int threshold = 0;
  if (!playerDataEvent("RateMePromptNumToPrompt", threshold, nullptr) || finished <= threshold) return;
  // Raising the threshold before the dialogue opens means that one showing uses up the prompt,
  // whatever the answer. With a threshold of 10, 11 finishes and an increment of, say, 20, it
  // becomes 31, so the next prompt needs at least 32.
  setPlayerDataEvent("RateMePromptNumToPrompt", finished + ZC::CompletionRatePromptIncrement);
  _pushDialogueNow(dialogue(D_Rate, DT_Rate, Orvane::TextManager::getString("RATE_TITLE"),
                            Orvane::TextManager::getString("RATE_PROMPT")));
}

// The text is built from the message and the database together; without a DatabaseVersion row the
// version reads -1. The id of -1 makes dialogue() send none, as no answer is awaited.
void Screen_MainMenu::_showBuildInfo(const Orvane::Message& message) {
  int version = -1;
  if (!settingValue("DatabaseVersion", version)) version = -1;
  const std::string body = textOf(message, KEY_VERSION) + "\n" +
                           Orvane::StringHelper::intToStr(mainChapterCount()) + " Mudlo Chapters" +
                           "\nDB Version: " + Orvane::StringHelper::intToStr(version);
  ScreenSettings::goDialogue(dialogue(-1, DT_Ok, textOf(message, KEY_BUILD_INFO), body));
}

}  // namespace Zelvo
