// The rows the main menu reads and writes: Settings and PlayerData values by name, the
// finished-level total of the rate-me prompt and the chapter count of the build information.
#include <string>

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

int Screen_MainMenu::totalTimesFinished() {
  DatabaseIterator it(ZC::GAME_DB_ID,
                      std::string("IFNULL(SUM(") + ZC::LevelInfoColumns[kLevelTimesFinished] + "), 0)",
                      "LevelInfo");
  return it.next() ? it.getIntAtIndex(0) : 0;
}

int Screen_MainMenu::mainChapterCount() {
  const std::string where = std::string(ZC::LevelPackInfoColumns[LP_ID]) + " > 0 AND " +
                            ZC::LevelPackInfoColumns[LP_IsLevelPack] + " = 1 AND " +
                            bound(ZC::LevelPackInfoColumns[LP_Storyline]);
  return DatabaseManager::numResults(ZC::GAME_DB_ID, ZC::LevelPackInfoColumns[LP_ID], "LevelPackInfo", where,
                                     SQLBindings{static_cast<int>(ZC::SL_ZELVO)});
}

}  // namespace Zelvo
