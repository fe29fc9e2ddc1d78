// The hub's questions to the game database: the rate-me prompt's PlayerData rows and the counts
// that a storyline card keeps as SQL text in HubInfo.
#include <cctype>

#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {
enum PlayerDataColumn { PD_Table = 0, PD_EventName = 2, PD_EventValue = 3 };

const std::string kByEventName = std::string(ZC::PlayerDataColumns[PD_EventName]) + "=?";

// Transaction control, ATTACH and pragmas count as read-only to SQLite: a query must be a SELECT.
bool isSelect(const std::string& sql) {
  const size_t start = sql.find_first_not_of(" \t\r\n");
  if (start == std::string::npos || sql.size() - start < 6) return false;
  std::string word = sql.substr(start, 6);
  for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return word == "SELECT";
}
}  // namespace

bool GameSettings::getPlayerEventValue(const std::string& eventName, int& value) {
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_EventValue],
                               ZC::PlayerDataColumns[PD_Table], kByEventName, "",
                               Orvane::SQLBindings{eventName});
  if (!row.next()) return false;
  value = row.getIntAtIndex(0);
  return true;
}

bool GameSettings::setPlayerEventValue(const std::string& eventName, int value) {
  int current = 0;
  if (!getPlayerEventValue(eventName, current)) return false;
  return Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_Table],
                                              std::string(ZC::PlayerDataColumns[PD_EventValue]) + "=?",
                                              kByEventName, Orvane::SQLBindings{value, eventName});
}

// The text comes from a file the player can reach: only a statement that reads is stepped.
bool GameSettings::storedQueryValue(const std::string& sql, std::string& value) {
  if (sql.empty()) return false;
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, sql);
  if (!row.isValid()) return false;
  if (!isSelect(sql) || !row.isReadOnly()) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "hub: refused a stored query that writes: %s\n",
                           sql.c_str());
    return false;
  }
  if (!row.next()) return false;
  value = row.getStringAtIndex(0);
  return true;
}

}  // namespace Zelvo
