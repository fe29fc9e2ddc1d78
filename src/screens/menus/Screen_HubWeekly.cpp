// The hub's level-of-the-week panel and countdown, the content check on connected network answers,
// and the answers it hears: the rate-me and gift prompts, the demo download and the shell's times.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/GUI/WidgetManager.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/PlatformManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenManagement/Transition.h"
#include "settings/ScreenSettings.h"
#include "game/ScreenTypes.h"
#include "screens/menus/Screen_Hub.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/StringHelper.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {
// Both keys name stored player events: the first is cleared once the player answers the prompt,
// the second holds the finished count that must be passed before the prompt shows.
const char* const kRateEligible = "RateMePromptEligible";
const char* const kRateThreshold = "RateMePromptNumToPrompt";
const int kGiftPage = 3;
const int kReviewPage = 4;
const int kWeekSeconds = 604800;
// Half a day: from here up the countdown is worded in days, below it in hours.
const int kDaysFromSeconds = 43200;
const int kDaySeconds = 86400;
const int kHourSeconds = 3600;
const int kStarStyles = 4;
const size_t kMaxCountdownLength = 255;
const float kTabletTitleScale = 1.5f;
const unsigned int kFadeTransition = 1;

void send(int id, const Orvane::PropertyList& list = Orvane::PropertyList()) {
  Orvane::BroadcastManager::getInstancePtr()->messageTx(Orvane::Message(MSG_CATEGORY_GAME, id, list));
}

void sendRateAnswer(const char* button, const char* from, const char* target) {
  Orvane::PropertyList event;
  event.setValueForKey(KEY_METHOD, Orvane::Property(std::string("navigation_action")));
  event.setValueForKey(KEY_BUTTON_PRESSED, Orvane::Property(std::string(button)));
  event.setValueForKey(KEY_FROM_LOCATION, Orvane::Property(std::string(from)));
  event.setValueForKey(KEY_TARGET_URL, Orvane::Property(std::string(target)));
  send(MSG_ANALYTICS_EVENT, event);
}

void openPage(int page) {
  Orvane::PropertyList link;
  link.setValueForKey(KEY_URL_NAME, Orvane::Property(page));
  send(MSG_OPEN_NAMED_URL, link);
}

void openDialogue(int id, int type, const char* header, const char* body) {
  Orvane::PropertyList dialogue;
  dialogue.setValueForKey(KEY_DIALOGUE_ID, Orvane::Property(id));
  dialogue.setValueForKey("DialogueType", Orvane::Property(type));
  dialogue.setValueForKey("Header", Orvane::Property(Orvane::TextManager::getString(header)));
  dialogue.setValueForKey("Body", Orvane::Property(Orvane::TextManager::getString(body)));
  ScreenSettings::goDialogue(dialogue);
}

// Reads an integer from a message. A missing key yields the caller's fallback, so each call site
// decides what silence means.
int intKey(const Orvane::PropertyList& list, const char* key, int absent) {
  const Orvane::Property* value = list.getValueForKey(key);
  return value != nullptr ? value->asInt() : absent;
}

bool isTablet() {
  return (Orvane::PlatformManager::getInstancePtr()->mDeviceType & Orvane::PlatformManager::kDeviceTablet) !=
         0;
}

// Rounds up for a value of zero or more and a positive divisor: 3601 seconds over 3600 gives 7200
// / 3600 = 2 hours, while exactly 3600 gives 1.
int ceilDiv(int value, int divisor) {
  return (value + divisor - 1) / divisor;
}
}  // namespace

// Picks the text id and puts the number to show in n. 43199 seconds stays in hours and rounds up
// to 12; 43200 switches to days and gives 1, which selects the singular text. Anything above a
// week is held at 7 days, and a negative time gives the plural hours text with 0.
std::string Screen_Hub::countdownTextId(int secondsUntil, bool played, int& n) {
  bool days = false;
  n = 0;
  if (secondsUntil >= 0) {
    const int s = std::min(secondsUntil, kWeekSeconds);
    days = s >= kDaysFromSeconds;
    n = days ? ceilDiv(s, kDaySeconds) : ceilDiv(s, kHourSeconds);
  }
  // Indexed by played, then days, then singular, so the order of the entries must match the three
  // tests in the return line.
  const char* const ids[2][2][2] = {
      {{"HOURS_LEFT_TO_PLAY", "HOUR_LEFT_TO_PLAY"}, {"DAYS_LEFT_TO_PLAY", "DAY_LEFT_TO_PLAY"}},
      {{"NEW_LEVEL_IN_HOURS", "NEW_LEVEL_IN_HOUR"}, {"NEW_LEVEL_IN_DAYS", "NEW_LEVEL_IN_DAY"}}};
  return ids[played ? 1 : 0][days ? 1 : 0][n == 1 ? 1 : 0];
}

// Puts n in place of the first %d or %i and leaves later ones as written: "%d of %d" with 5
// becomes "5 of %d". Since the text is never handed to a printf-style function, a translation with
// a stray conversion can't make it read arguments that don't exist.
std::string Screen_Hub::withNumber(const std::string& text, int n) {
  std::string result;
  size_t i = 0;
  bool replaced = false;
  while (i < text.size()) {
    if (replaced || text[i] != '%') {
      result += text[i++];
      continue;
    }
    // Steps over flags, width and length letters so that a form such as "%02ld" is recognised too.
    // They are dropped rather than applied: with 5 the result is "5", not "05".
    size_t end = i + 1;
    while (end < text.size() && std::strchr("-+ #0", text[end]) != nullptr) ++end;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    while (end < text.size() && (text[end] == 'l' || text[end] == 'h')) ++end;
    if (end < text.size() && (text[end] == 'd' || text[end] == 'i')) {
      result += Orvane::StringHelper::intToStr(n);
      replaced = true;
      i = end + 1;
    } else {
      // "%%" and other conversions stand as written.
      result += text[i++];
      // The second percent sign of a pair is copied along with the first. Left for the next round,
      // the one in "%%d" would be taken for the start of a placeholder.
      if (i < text.size() && text[i] == '%') result += text[i++];
    }
  }
  if (result.size() > kMaxCountdownLength) result.resize(kMaxCountdownLength);
  return result;
}

// Fills the two weekly buttons from the LOWInfo rows whose first column equals lineA and lineB.
// The countdown follows the first row alone, including whether its level has been played.
void Screen_Hub::_buildLOW(int lineA, int lineB) {
  if (isTablet()) {
    if (Orvane::Widget_Label* title = _label(W_WeeklyTitle)) {
      title->mBaseTextScale = kTabletTitleScale;
      title->mTextScale = kTabletTitleScale;
      title->_setTextTopLeft();
    }
  }
  // The read positions below follow this order: 0 is the level name, 1 the time to ask about, 2
  // the pack name. Reordering the list means changing those indices as well.
  const std::string columns = GameSettings::columnList(ZC::LOWInfoColumns, {4, 5, 2});
  const std::string where = std::string(ZC::LOWInfoColumns[0]) + "=?";
  const int lines[] = {lineA, lineB};
  for (int k = 0; k < 2; ++k) {
    Orvane::DatabaseIterator week(ZC::GAME_DB_ID, columns, "LOWInfo", where, ZC::LOWInfoColumns[3],
                                  Orvane::SQLBindings{lines[k]});
    while (week.next()) {
      const bool played = _styleWeeklyButton(k == 0 ? W_WeeklyFirst : W_WeeklySecond,
                                             week.getStringAtIndex(0), week.getStringAtIndex(2));
      if (k != 0) continue;
      Orvane::PropertyList ask;
      ask.setValueForKey(KEY_BRELLOW_TIME, Orvane::Property(week.getStringAtIndex(1)));
      // The reply, MSG_TIME_UNTIL, is stored in mTimeUntilNextLOW by messageRx(). The countdown
      // below uses whatever that field holds once this call returns.
      send(MSG_QUERY_TIME_UNTIL, ask);
      int n = 0;
      const std::string id = countdownTextId(mTimeUntilNextLOW, played, n);
      if (Orvane::Widget_Label* countdown = _label(W_Countdown)) {
        countdown->setText(withNumber(Orvane::TextManager::getString(id), n));
        ScreenSettings::wrapTextInLabel(countdown, 1.0f);
      }
    }
  }
}

// Gives the button the look that matches the player's stars and reports whether the level was
// played. A level and pack pair without a row counts as unplayed and leaves the button as it was.
bool Screen_Hub::_styleWeeklyButton(int buttonId, const std::string& levelName, const std::string& packName) {
  Orvane::DatabaseIterator level(ZC::GAME_DB_ID, GameSettings::columnList(ZC::LevelInfoColumns, {6, 4}),
                                 "LevelInfo",
                                 GameSettings::columnList(ZC::LevelInfoColumns, {1, 3}, "=? AND ") + "=?", "",
                                 Orvane::SQLBindings{levelName, packName});
  if (!level.next()) return false;
  const bool played = level.getIntAtIndex(0) > 0;
  const int stars = level.getIntAtIndex(1);
  Orvane::Widget_PushButton* button = _button(buttonId);
  // The layout carries one sample button per star count, at consecutive ids: 2 stars borrow the
  // textures of W_WeeklyStyle + 2. Counts outside 0 to 3 have no sample, so the button keeps its
  // own textures.
  Orvane::Widget_PushButton* style =
      stars >= 0 && stars < kStarStyles ? _button(W_WeeklyStyle + stars) : nullptr;
  if (button != nullptr && style != nullptr) {
    button->mTexture = style->mTexture;
    button->mHilightTexture = style->mHilightTexture;
    button->_applyTile();
  }
  return played;
}

// Spaces out the download requests by counting calls. With an interval of 3, a counter of 0 asks
// and is stored as 1, the next two calls raise it to 3, and the call after that asks again.
void Screen_Hub::_requredZEPT() {
  int c = GameSettings::mZEPTLOTWNotifyTimes;
  // The lower bound of 1 keeps an interval of zero from dividing by zero.
  if (c % std::max(1, GameSettings::NUM_ZEPT_Notify) == 0) {
    // The flag lets this object send the request once; the counter starts over even when the
    // request is held back.
    if (!mLOWQuerySent) {
      mLOWQuerySent = true;
      send(MSG_START_LEVEL_OF_WEEK_DOWNLOADS);
    }
    c = 0;
  }
  GameSettings::mZEPTLOTWNotifyTimes = c + 1;
}

bool Screen_Hub::messageRx(const Orvane::Message& message) {
  const Orvane::PropertyList& keys = message.mProperties;
  const int id = intKey(keys, KEY_DIALOGUE_ID, -1);
  switch (message.mId) {
    case MSG_DIALOGUE_YES:
      if (id == HD_Rate) _rateMeAnswer(true);
      if (id == HD_Gift) {
        // The gift page waits for the network answer; the flag carries the player's yes over to
        // _networkAnswer().
        mGiftPending = true;
        send(MSG_QUERY_NETWORK);
      }
      return id == HD_Rate || id == HD_Gift;
    case MSG_DIALOGUE_NO:
      if (id == HD_Rate) _rateMeAnswer(false);
      return id == HD_Rate || id == HD_Gift;
    case MSG_DIALOGUE_BACK:
      // Going back records no answer, so the rate prompt stays eligible and can return once its
      // raised threshold is passed.
      return keys.keyExists(KEY_DIALOGUE_ID);
    case MSG_NETWORK_STATUS:
      _networkAnswer(intKey(keys, KEY_IS_CONNECTED, 0) != 0);
      return true;
    case MSG_DEMO_DOWNLOAD_STATE:
      _demoAnswer(intKey(keys, KEY_EXISTS, 0) == 1);
      return true;
    case MSG_LEVEL_OF_WEEK_READY:
      return true;
    case MSG_TIME_UNTIL:
      // A message without the interval keeps the time already known.
      mTimeUntilNextLOW = intKey(keys, KEY_TIME_INTERVAL, mTimeUntilNextLOW);
      return false;
    default:
      return false;
  }
}

void Screen_Hub::_networkAnswer(bool connected) {
  // Taken and cleared before anything else, so one yes is used up by one network answer and a
  // later status message can't open the page or the error again.
  const bool giftPending = mGiftPending;
  mGiftPending = false;
  if (!connected) {
    if (giftPending) openDialogue(HD_NetworkError, 1, "WHOOPS", "ERROR_NETWORK");
    return;
  }
  _requredZEPT();
  _rateMeCheck();
  if (giftPending) openPage(kGiftPage);
}

void Screen_Hub::_rateMeCheck() {
  int eligible = 0;
  if (!GameSettings::getPlayerEventValue(kRateEligible, eligible) || eligible == 0) return;
  const int finished =
      Orvane::DatabaseManager::sumColAsInt(ZC::GAME_DB_ID, ZC::LevelInfoColumns[7], "LevelInfo", "");
  int threshold = 0;
  // The count must exceed the threshold, not just reach it: with a threshold of 20, 20 finished
  // does nothing and 21 prompts.
  if (!GameSettings::getPlayerEventValue(kRateThreshold, threshold) || finished <= threshold) return;
  // Raised before the dialogue opens, so the next connected answer doesn't prompt again at the
  // same count.
  GameSettings::setPlayerEventValue(kRateThreshold, finished + ZC::CompletionRatePromptIncrement);
  openDialogue(HD_Rate, 3, "RATE_TITLE", "RATE_PROMPT");
}

void Screen_Hub::_rateMeAnswer(bool yes) {
  if (yes)
    sendRateAnswer("rate_prompt_yes", "screen_main_menu", "app_store");
  else
    sendRateAnswer("rate_prompt_no", "Screen_Hub", "Screen_Hub");
  // Either answer ends eligibility for good as far as this screen goes: _rateMeCheck() then stops
  // at its first test.
  GameSettings::setPlayerEventValue(kRateEligible, 0);
  if (yes) openPage(kReviewPage);
}

void Screen_Hub::_demoAnswer(bool exists) {
  // The hub is on the stack being emptied, so nothing below touches a member. Both branches push a
  // replacement and commit it.
  Orvane::ScreenManager::popAllScreens();
  if (exists) {
    Orvane::PropertyList transition;
    transition.setValueForKey("UnloadCharacters", Orvane::Property(1));
    Orvane::ScreenManager::pushScreen(ST_GameTransition, transition);
    Orvane::ScreenManager::commitScreenChanges();
    return;
  }
  Orvane::ScreenManager::pushScreen(ST_RillmoorDemo, Orvane::PropertyList());
  Orvane::PropertyList fade;
  fade.setValueForKey(Orvane::Transition::tk_pauseLength,
                      Orvane::Property(ZC::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
  Orvane::ScreenManager::commitScreenChanges(kFadeTransition, ZC::DEFAULT_TRANSITION_FADE_LENGTH, fade);
}

}  // namespace Zelvo
