/*
 * Answers each screen announcement with one message that says which ad placements may show and
 * carries the text used to target them. messageRx drives it all: it turns the screen id into a
 * name, has the targeting text built from that name, the language and the stored play times, then
 * picks the placements by screen id. The object keeps no state of its own between messages; the
 * times come from GameSettings, which may load them from the database on the way.
 */
#include "screens/BurstlyMessageReceiver.h"

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "ScreenManagement/BroadcastManager.h"
#include "game/ScreenTypes.h"
#include "screens/menus/Screen_MainMenu.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

const char* const kScreenName = "ScreenName";
const char* const kLocalLanguage = "LocalLanguage";
const char* const kInstalledTime = "InstalledTime";
const char* const kTotalPlayTime = "TotalPlayTimeInLevel";
const int kFirstScreenId = 500;

// The ST_ name of a screen id; empty, with a warning, for an id outside the list.
std::string screenTypeName(int id) {
  const int count = static_cast<int>(sizeof ZC::ScreenTypeNames / sizeof ZC::ScreenTypeNames[0]);
  // Id 500 is entry 0 of the table; with ten names, 509 would be the last id accepted.
  if (id >= kFirstScreenId && id < kFirstScreenId + count) return ZC::ScreenTypeNames[id - kFirstScreenId];
  Orvane::Logger::printf("ADS", Orvane::Logger::WARN, "screen announcement for unknown screen id %d\n", id);
  return std::string();
}

Orvane::Property flag(bool on) {
  return Orvane::Property(on ? 1 : 0);
}

}  // namespace

BurstlyMessageReceiver::BurstlyMessageReceiver() : MessageReceiver(MSG_CATEGORY_GAME) {}

BurstlyMessageReceiver* BurstlyMessageReceiver::getInstance() {
  // Lives to the end of the process, as the broadcast manager expects of its first receivers.
  static BurstlyMessageReceiver* instance = new BurstlyMessageReceiver();
  return instance;
}

void BurstlyMessageReceiver::addParam(std::string& list, const std::string& key, const std::string& value) {
  if (!list.empty()) list += ",";
  list += key + "='" + value + "'";
}

std::string BurstlyMessageReceiver::targetingText(const std::string& screenName) {
  std::string text;
  addParam(text, kScreenName, screenName);
  addParam(text, kLocalLanguage, Orvane::TextManager::getString("LANGUAGE_TYPE"));
  // A time of 0 or more is used as it is. A negative one triggers a load from the database, and
  // when that fails the pair is left out of the text. The play time below follows the same rule.
  if (GameSettings::firstInstallTime >= 0 || GameSettings::loadFirstInstallTimeInDB())
    addParam(text, kInstalledTime,
             std::to_string(GameSettings::getTimeNowMin() - GameSettings::firstInstallTime));
  if (GameSettings::totalPlayTimeInLevel_min >= 0 || GameSettings::loadPlayTimeInLevelFormDB())
    addParam(text, kTotalPlayTime, std::to_string(GameSettings::totalPlayTimeInLevel_min));
  return text;
}

bool BurstlyMessageReceiver::messageRx(const Orvane::Message& message) {
  if (message.mId != MSG_SCREEN_SHOWN) return false;
  const Orvane::Property* screen = message.mProperties.getValueForKey(KEY_SCREEN_NAME);
  // Without the key the id is 0, which lies outside the list: a warning is logged and the
  // announcement goes on with an empty name.
  const int id = screen != nullptr ? screen->asInt() : 0;
  const std::string name = screenTypeName(id);
  const std::string text = targetingText(name);

  bool bottom = false, title = false, pre = false;
  if (id == ST_HintsOverlay || id == ST_PowerUpOverlay) {
    bottom = true;
  } else if (id == ST_MainMenu && !Screen_MainMenu::mFirstLoadWidgets) {
    // The pre placement depends on the title one: it can be on only for the main menu, and only
    // when the announcement asks for it.
    title = true;
    const Orvane::Property* preAds = message.mProperties.getValueForKey(KEY_PRE_ADS_SHOW);
    pre = preAds != nullptr && preAds->asBool();
  }

  Orvane::PropertyList list;
  list.setValueForKey(KEY_SCREEN_ID, Orvane::Property(id));
  list.setValueForKey(KEY_SCREEN_NAME, Orvane::Property(name));
  // The five placements share one text, so a new placement needs its key here and a flag below.
  for (const char* key : {KEY_ALL_MENUS_BOTTOM_TARGET_PARAM, KEY_MAIN_TITLE_TARGET_PARAM,
                          KEY_GAME_LOADER_TARGET_PARAM, KEY_POST_TARGET_PARAM, KEY_PRE_TARGET_PARAM})
    list.setValueForKey(key, Orvane::Property(text));
  list.setValueForKey(KEY_ALL_MENUS_BOTTOM_SHOW_ADS, flag(bottom));
  list.setValueForKey(KEY_MAIN_TITLE_SHOW_ADS, flag(title));
  list.setValueForKey(KEY_GAME_LOADER_SHOW_ADS, flag(false));
  list.setValueForKey(KEY_POST_SHOW_ADS, flag(false));
  list.setValueForKey(KEY_PRE_SHOW_ADS, flag(pre));
  // The answer uses the category this receiver listens to. Its different id fails the first test
  // in messageRx, so it cannot set off another round.
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_SHOW_ADS, list));
  return true;
}

}  // namespace Zelvo
