// The rows the main menu reads and writes: Settings and PlayerData values by name, the
// finished-level total of the rate-me prompt and the chapter count of the build information.
#include <algorithm>
#include <cstdint>
#include <string>

#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "screens/menus/Screen_MainMenu.h"
#include "game/SharedConstants.h"
#include "game/ZC.h"

namespace Zelvo {

namespace {

using Orvane::DatabaseIterator;
using Orvane::DatabaseManager;
using Orvane::SQLBindings;

enum PlayerDataColumn { PD_Table = 0, PD_EventName = 2, PD_EventValue = 3, PD_EventStringValue = 4 };
enum LevelPackColumn { LP_ID = 0, LP_Storyline = 1, LP_IsLevelPack = 12 };
const int kLevelTimesFinished = 7;

std::string bound(const char* column) {
  return std::string(column) + "=?";
}

}  // namespace

bool Screen_MainMenu::settingValue(const std::string& name, int& value) {
  DatabaseIterator it(ZC::GAME_DB_ID, ZC::SettingsColumns[1], "Settings", bound(ZC::SettingsColumns[0]), "",
                      SQLBindings{name});
  if (!it.next()) return false;
  value = it.getIntAtIndex(0);
  return true;
}

bool Screen_MainMenu::playerDataEvent(const std::string& name, int& value, std::string* text) {
  const std::string columns =
      std::string(ZC::PlayerDataColumns[PD_EventValue]) + ", " + ZC::PlayerDataColumns[PD_EventStringValue];
  DatabaseIterator it(ZC::GAME_DB_ID, columns, ZC::PlayerDataColumns[PD_Table],
                      bound(ZC::PlayerDataColumns[PD_EventName]), "", SQLBindings{name});
  if (!it.next()) return false;
  value = it.getIntAtIndex(0);
  if (text != nullptr) *text = it.getStringAtIndex(1);
  return true;
}

bool Screen_MainMenu::setPlayerDataEvent(const std::string& name, int value) {
  return DatabaseManager::updateEntry(ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_Table],
                                      bound(ZC::PlayerDataColumns[PD_EventValue]),
                                      bound(ZC::PlayerDataColumns[PD_EventName]), SQLBindings{value, name});
}

// Row by row, so that each count is read within its range as every other count is (a sum in SQL
// has no column to limit: a huge stored value overflowed it, a negative one took finishes away),
// and the total kept to what one count may hold, so that raising the prompt's threshold stays an int.
int Screen_MainMenu::totalTimesFinished() {
  const int64_t most = GameSettings::maxStoredCount;
  DatabaseIterator it(ZC::GAME_DB_ID, ZC::LevelInfoColumns[kLevelTimesFinished], "LevelInfo");
  int64_t total = 0;
  while (it.next()) total = std::min(most, total + std::clamp<int64_t>(it.getIntAtIndex(0), 0, most));
  return static_cast<int>(total);
}

int Screen_MainMenu::mainChapterCount() {
  const std::string where = std::string(ZC::LevelPackInfoColumns[LP_ID]) + " > 0 AND " +
                            ZC::LevelPackInfoColumns[LP_IsLevelPack] + " = 1 AND " +
                            bound(ZC::LevelPackInfoColumns[LP_Storyline]);
  return DatabaseManager::numResults(ZC::GAME_DB_ID, ZC::LevelPackInfoColumns[LP_ID], "LevelPackInfo", where,
                                     SQLBindings{static_cast<int>(ZC::SL_ZELVO)});
}

}  // namespace Zelvo
