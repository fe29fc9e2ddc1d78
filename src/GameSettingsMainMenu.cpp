// The rows the main menu reads and writes: the Settings and PlayerData values by name, the
// finished-level total of the rate-me prompt and the chapter count of the build information.
#include <string>

#include "GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "SharedConstants.h"

namespace Zelvo {

namespace {

using Orvane::DatabaseIterator;
using Orvane::DatabaseManager;
using Orvane::SQLBindings;

// Positions in ZC::PlayerDataColumns, which must keep the same order. Entry 0 is the table's name,
// not a column, and is passed where a table is expected.
enum PlayerDataColumn { PD_Table = 0, PD_EventName = 2, PD_EventValue = 3, PD_EventStringValue = 4 };
// Positions in ZC::LevelPackInfoColumns. Here entry 0 is a real column, unlike in
// PlayerDataColumns.
enum LevelPackColumn { LP_ID = 0, LP_Storyline = 1, LP_IsLevelPack = 12 };
const int kLevelTimesFinished = 7;

// Gives "column=?" for a WHERE or SET clause. The value travels separately as a binding, so quotes
// in a name cannot break the statement.
std::string equals(const char* column) {
  return std::string(column) + "=?";
}

}  // namespace

bool GameSettings::subtitlesOn = true;
bool GameSettings::checkForZEPTVO = true;

// When no row has this name, value is left untouched, so a caller can put its default there first.
// With several matching rows only the first is read.
bool GameSettings::readSettingValue(const std::string& name, int& value) {
  DatabaseIterator it(ZC::GAME_DB_ID, ZC::SettingsColumns[1], "Settings", equals(ZC::SettingsColumns[0]), "",
                      SQLBindings{name});
  if (!it.next()) return false;
  value = it.getIntAtIndex(0);
  return true;
}

// Neither value nor text is changed when the row is missing. Pass null for text when only the
// number is wanted.
bool GameSettings::readPlayerDataEvent(const std::string& name, int& value, std::string* text) {
  DatabaseIterator it(ZC::GAME_DB_ID, columnList(ZC::PlayerDataColumns, {PD_EventValue, PD_EventStringValue}),
                      ZC::PlayerDataColumns[PD_Table], equals(ZC::PlayerDataColumns[PD_EventName]), "",
                      SQLBindings{name});
  if (!it.next()) return false;
  // Indexes count within the selected list, not the table: 0 is PD_EventValue and 1 is
  // PD_EventStringValue, in the order given to columnList.
  value = it.getIntAtIndex(0);
  if (text != nullptr) *text = it.getStringAtIndex(1);
  return true;
}

// Changes an existing row only and never inserts one; false means that the row is missing or that
// the update reported failure.
bool GameSettings::writePlayerDataEvent(const std::string& name, const Orvane::SQLValue& value) {
  const std::string where = equals(ZC::PlayerDataColumns[PD_EventName]);
  // Counted first because an SQL UPDATE that matches no row is not an error, so its success alone
  // would not show that the event exists.
  if (DatabaseManager::numResults(ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_EventName],
                                  ZC::PlayerDataColumns[PD_Table], where, SQLBindings{name}) == 0)
    return false;
  // The bindings follow the order of the question marks: the one in SET comes before the one in
  // WHERE, hence value before name.
  return DatabaseManager::updateEntry(ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_Table],
                                      equals(ZC::PlayerDataColumns[PD_EventValue]), where, SQLBindings{value, name});
}

// Lets the database add up the column: rows holding 2, 0 and 3 give 5. SUM over no rows is NULL,
// which IFNULL turns into 0.
int GameSettings::getTotalTimesFinished() {
  DatabaseIterator it(ZC::GAME_DB_ID,
                      std::string("IFNULL(SUM(") + ZC::LevelInfoColumns[kLevelTimesFinished] + "), 0)",
                      "LevelInfo");
  return it.next() ? it.getIntAtIndex(0) : 0;
}

// Counts the rows with a positive id that are flagged as level packs and belong to the
// ZC::SL_ZELVO storyline. Only the storyline is bound; the other two conditions are fixed text.
int GameSettings::getMainChapterCount() {
  const std::string where = std::string(ZC::LevelPackInfoColumns[LP_ID]) + " > 0 AND " +
                            ZC::LevelPackInfoColumns[LP_IsLevelPack] + " = 1 AND " +
                            equals(ZC::LevelPackInfoColumns[LP_Storyline]);
  return DatabaseManager::numResults(ZC::GAME_DB_ID, ZC::LevelPackInfoColumns[LP_ID], "LevelPackInfo", where,
                                     SQLBindings{static_cast<int>(ZC::SL_ZELVO)});
}

}  // namespace Zelvo
