// The text tables of downloaded packs, and the language the player chose in the game.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GLTestSupport.h"
#include "game/GameMessages.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/MessageReceiver.h"
#include "Text/TextManager.h"
#include "shell/GameDatabaseOperations.h"
#include "shell/ZelvoGameViewController.h"

namespace {

namespace fs = std::filesystem;
using ZelvoPlatform::ZelvoGameViewController;

// Writes a tab-separated table with a header row and a single entry, so the text found under
// GREETING tells which file was loaded last. Missing parent folders are made on the way.
void writeTable(const std::string& path, const std::string& value) {
  fs::create_directories(fs::path(path).parent_path());
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before a loader runs.
  std::ofstream(path) << "TEXT_ID\tenglish\t\nGREETING\t" << value << "\t\n";
}

// The language is passed explicitly, so the answer doesn't hang on mCurrentLanguage.
std::string greeting() {
  return Orvane::TextManager::getString("GREETING", Orvane::ENGLISH_NTSC);
}

class LocalizationTest : public ::testing::Test {
protected:
  LocalizationTest() : mViewController(ZelvoGameViewController::Services()) {}
  void SetUp() override {
    mLibrary = ZelvoTest::testOutputDir() + "/library";
    // The folder has a fixed name, so files left by an earlier test or run would otherwise be
    // loaded as packs.
    fs::remove_all(mLibrary);
    fs::create_directories(mLibrary);
    ZelvoGameViewController::StartupSettings startup;
    startup.libraryFolder = mLibrary;
    mViewController.setStartupSettings(startup);
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
  }
  // The dictionary is static and would carry its entries into the next test.
  void TearDown() override { Orvane::TextManager::mDictionary.clear(); }

  std::string mLibrary;
  ZelvoGameViewController mViewController;
};

// Later files win: sorted within a folder, the level-of-the-week pack after the discount store.
TEST_F(LocalizationTest, PackTablesLoadSortedAndOnlyRegularTxtFiles) {
  const std::string store = mLibrary + "/ZEPT/DiscountStore";
  writeTable(store + "/a.txt", "store a");
  writeTable(store + "/deep/b.txt", "store deep b");
  writeTable(store + "/c.TXT", "capital extension");
  writeTable(mLibrary + "/outside.txt", "outside");
  fs::create_symlink(mLibrary + "/outside.txt", store + "/link.txt");
  // A link to itself can't be resolved, and the loader has to pass over it without giving up on
  // the files beside it.
  fs::create_symlink(store + "/loop.txt", store + "/loop.txt");
  // Opening a pipe for reading waits for a writer, so a loader that didn't check the file type
  // would hang here.
  ASSERT_EQ(mkfifo((store + "/fifo.txt").c_str(), 0600), 0);
  mViewController.loadLocalizationScript();
  EXPECT_EQ(greeting(), "store deep b");

  writeTable(mLibrary + "/ZEPT/LevelOfWeek/z.txt", "week");
  mViewController.loadLocalizationScript();
  EXPECT_EQ(greeting(), "week");

  // With deep/b.txt gone, c.TXT and link.txt would both sort after a.txt and win if they were
  // loaded. In the first load deep/b.txt came after c.TXT and would have hidden it.
  fs::remove(store + "/deep/b.txt");
  fs::remove(mLibrary + "/ZEPT/LevelOfWeek/z.txt");
  mViewController.loadLocalizationScript();
  EXPECT_EQ(greeting(), "store a") << "neither the capital extension nor a link is loaded";
}

class LanguageChangeCounter : public Orvane::MessageReceiver {
public:
  LanguageChangeCounter() : MessageReceiver(Zelvo::MSG_CATEGORY_GAME) {}
  bool messageRx(const Orvane::Message& message) override {
    // The receiver is registered for a whole category, so other messages may arrive and are left
    // out of the count.
    if (message.mId == Zelvo::MSG_LANGUAGE_CHANGED) ++mCount;
    return false;
  }
  int mCount = 0;
};

// A user database under the player's passphrase with one preferred-language row.
void writeUserDatabase(const std::string& path, const char* value, int eventValue) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The key has to be given before the first statement that touches the file, so that the table is
  // written under it.
  const std::string key = "PRAGMA key = '" + ZelvoPlatform::GameDatabaseOperations::getSqliteKey() + "';";
  sqlite3_exec(db, key.c_str(), nullptr, nullptr, nullptr);
  const std::string sql =
      "CREATE TABLE PlayerData (EventName TEXT, EventValue INTEGER, EventStringValue TEXT);"
      "INSERT INTO PlayerData VALUES ('PreferredLanguage', " +
      std::to_string(eventValue) + ", '" + value + "');";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

TEST_F(LocalizationTest, AStoredLanguageWinsOnlyWhenOfferedAndDifferent) {
  const std::string path = mLibrary + "/zelvo.db";
  struct Case {
    const char* stored;
    int eventValue;
    Orvane::Language device;
    Orvane::Language expected;
    int messages;
  };
  // The second row stores the language already in use, so no message is sent. In the third an
  // event value of -1 makes the stored name count for nothing. The French row starts from
  // simplified Chinese, so a fall back to English would show.
  const Case cases[] = {
      {"chinesetraditional", 1, Orvane::ENGLISH_NTSC, Orvane::CHINESE_TRADITIONAL, 1},
      {"chinesetraditional", 1, Orvane::CHINESE_TRADITIONAL, Orvane::CHINESE_TRADITIONAL, 0},
      {"chinesetraditional", -1, Orvane::ENGLISH_NTSC, Orvane::ENGLISH_NTSC, 0},
      {"french", 1, Orvane::CHINESE_SIMPLIFIED, Orvane::CHINESE_SIMPLIFIED, 0},
      {"no such language", 1, Orvane::ENGLISH_NTSC, Orvane::ENGLISH_NTSC, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " " + std::to_string(c.eventValue));
    // The helper creates the table anew, which would fail on the file of the row before.
    fs::remove(path);
    writeUserDatabase(path, c.stored, c.eventValue);
    Orvane::TextManager::mCurrentLanguage = c.device;
    // A new counter for each row, made before the call, so it starts from zero and hears just this
    // row's messages.
    LanguageChangeCounter counter;
    mViewController.getUserSettingTemporary();
    EXPECT_EQ(Orvane::TextManager::mCurrentLanguage, c.expected);
    EXPECT_EQ(counter.mCount, c.messages);
    // The lookup by 1000 must find nothing: the settings are read through a database that is
    // closed again before the call returns.
    EXPECT_EQ(Orvane::DatabaseManager::getDatabase(1000), nullptr) << "left open";
  }
  // Garbage, a folder, or a database under another key: the device's language, quietly.
  for (const char* kind : {"garbage", "folder", "other key"}) {
    SCOPED_TRACE(kind);
    // remove_all, because the folder case may leave a directory at this path.
    fs::remove_all(path);
    if (std::string(kind) == "garbage") std::ofstream(path) << std::string(4096, 'x');
    if (std::string(kind) == "folder") fs::create_directories(path);
    if (std::string(kind) == "other key") {
      sqlite3* db = nullptr;
      sqlite3_open(path.c_str(), &db);
      // A table is created so that the file really holds content written under the other key; an
      // empty file wouldn't test that.
      sqlite3_exec(db, "PRAGMA key = 'another';CREATE TABLE PlayerData (EventName TEXT);", nullptr, nullptr,
                   nullptr);
      sqlite3_close(db);
    }
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    LanguageChangeCounter counter;
    mViewController.getUserSettingTemporary();
    EXPECT_EQ(Orvane::TextManager::mCurrentLanguage, Orvane::ENGLISH_NTSC);
    EXPECT_EQ(counter.mCount, 0);
    EXPECT_EQ(Orvane::DatabaseManager::getDatabase(1000), nullptr);
  }
  fs::remove_all(path);
}

TEST(Localization, DeviceLanguageRules) {
  struct Case {
    const char* language;
    const char* locale;
    Orvane::Language expected;
  };
  const Case cases[] = {
      {"es", "es_ES", Orvane::ENGLISH_NTSC},  // Castilian is no language the game offers
      {"zh-Hant", "zh_TW", Orvane::CHINESE_TRADITIONAL},
      {"zh-Hans", "zh_CN", Orvane::CHINESE_SIMPLIFIED},
      {"fr", "fr_FR", Orvane::ENGLISH_NTSC},
      {"en", "en", Orvane::ENGLISH_NTSC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ZelvoGameViewController viewController{ZelvoGameViewController::Services()};
    ZelvoGameViewController::StartupSettings startup;
    startup.locale.language = c.language;
    startup.locale.localeIdentifier = c.locale;
    viewController.setStartupSettings(startup);
    // Japanese is not the expected result of any row, so a call that left the language alone would
    // fail each of them, the English ones included.
    Orvane::TextManager::mCurrentLanguage = Orvane::JAPANESE;
    viewController.initLocalization();
    EXPECT_EQ(Orvane::TextManager::mCurrentLanguage, c.expected);
  }
  // Both are statics shared with other tests, so the table loaded here and the last row's language
  // are undone.
  Orvane::TextManager::mDictionary.clear();
  Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
}

}  // namespace
