// What the level screen tests share: the shipped game database in place of the bench's (which
// holds only the event table), and a log of the game's broadcast messages of one id.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameMessages.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "Utilities/PropertyList.h"

namespace ZelvoTest {

inline std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs SQL on the bench's database file, outside the game's connection.
inline void runSql(const std::string& dir, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2((dir + "/game.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

inline void loadShippedDatabase(const std::string& dir) {
  std::string sql = "DROP TABLE TimebasedEventInfo;";
  for (const char* file : {"/Zelvo/Data/schema.sql", "/Zelvo/Data/data.sql"})
    sql += fileText(std::string(ZELVO_BUILD_CONTENT_DIR) + file);
  runSql(dir, sql);
}

// Every message of one id, with its keys.
class Messages : public Orvane::MessageReceiver {
public:
  explicit Messages(int id) : MessageReceiver(Zelvo::MSG_CATEGORY_GAME), mId(id) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId == mId) mLists.push_back(message.mProperties);
    return false;
  }
  // The lists whose "action" is the one given.
  std::vector<Orvane::PropertyList> withAction(const std::string& action) const {
    std::vector<Orvane::PropertyList> found;
    for (const Orvane::PropertyList& list : mLists)
      if (list.keyExists("action") && list["action"].asString() == action) found.push_back(list);
    return found;
  }
  std::vector<Orvane::PropertyList> mLists;

private:
  int mId;
};

}  // namespace ZelvoTest
