// The bridge's content rows: the download folder (1047), the download question (1049), the
// voice-over folder (1112) and the time until a date (1154).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "MessageBridgeFixture.h"
#include "ScopedRestore.h"
#include "Sound/SoundManager.h"
#include "TemporaryFolder.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"

namespace {

namespace fs = std::filesystem;

// Drives the bridge through send and reads its answers from mLog. SetUp builds a scratch Library
// and a one-row PlayerData table. TearDown undoes what a case left in the shared file manager,
// sound manager and text manager, so the two can also be called in the middle of a test to start
// over.
class BridgeContentTest : public ZelvoTest::MessageBridgeTest {
protected:
  void SetUp() override {
    MessageBridgeTest::SetUp();
    ASSERT_TRUE(mTemporary.made());
    // Made afresh by each SetUp: some cases start over within a test.
    mLibrary = mTemporary / "Library";
    // Removing before creating clears any ZEPT folder or file an earlier case left, and also works
    // when a case has deleted Library itself.
    fs::remove_all(mLibrary);
    fs::create_directories(mLibrary);
    Zelvo::GameSettings::UserStoreBasePath = mLibrary;
    // There is no IF NOT EXISTS, so this counts on the base SetUp giving a database without the
    // table, also when a case starts the fixture over.
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "CREATE TABLE PlayerData (EventName TEXT, EventValue INTEGER)"));
    // The tests look for either this exact value, meaning the row was left alone, or 0, meaning it
    // was reset.
    ASSERT_TRUE(Orvane::DatabaseManager::queryDatabase(
        ZC::GAME_DB_ID, "INSERT INTO PlayerData VALUES ('DateOfNextZEPTCheck', 1999999999)"));
  }
  void TearDown() override {
    // The base paths belong to the file manager's shared instance and would otherwise outlive the
    // test, still naming a folder that is gone.
    auto& paths = Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths;
    // The prefix comparison also catches folders below Library, such as Library/ZEPT/Content.
    // Taking the iterator that erase returns keeps the loop valid after a removal.
    for (auto it = paths.begin(); it != paths.end();)
      it = it->second.compare(0, mLibrary.size(), mLibrary) == 0 ? paths.erase(it) : std::next(it);
    Orvane::SoundManager::getInstancePtr()->mLocalizedFolders.clear();
    Orvane::TextManager::mCurrentLanguage = Orvane::ENGLISH_NTSC;
    MessageBridgeTest::TearDown();
  }
  // A missing row gives -1, which stays distinct from the 0 that one case expects as a real value.
  long long nextCheck() {
    Orvane::DatabaseIterator rows(ZC::GAME_DB_ID, "EventValue", "PlayerData",
                                  "EventName='DateOfNextZEPTCheck'");
    return rows.next() ? rows.getLongAtIndex(0) : -1;
  }
  // Only entries registered under 0 count; the same folder under another number is not a match.
  bool searched(const std::string& folder) {
    for (const auto& entry : Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths)
      if (entry.first == 0 && entry.second == folder) return true;
    return false;
  }
  // Initialised at construction, before SetUp points the store path at the temporary folder, so it
  // holds the value from before the test.
  ZelvoTest::ScopedRestore<std::string> mStoreBefore{Zelvo::GameSettings::UserStoreBasePath};
  ZelvoTest::TemporaryFolder mTemporary{"content"};
  std::string mLibrary;
};

TEST_F(BridgeContentTest, PreparingDownloadsMakesTheFolderAndSearchesItsContent) {
  enum Before { Nothing, AFile, AFolder, NoLibrary };
  struct Case {
    const char* name;
    Before before;
    bool folderAfter;
    bool searchedAfter;
    long long nextCheckAfter;
    bool error;
  };
  const Case cases[] = {
      {"nothing there", Nothing, true, true, 1999999999, false},
      {"a file in its place", AFile, true, true, 0, false},
      {"the folder already", AFolder, true, true, 1999999999, false},
      {"no Library folder", NoLibrary, false, false, 1999999999, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case swaps the fixture's state by hand. The SetUp that the framework already ran is
    // paired with the first TearDown here, and the last SetUp with the framework's own TearDown.
    TearDown();
    SetUp();
    const fs::path folder = fs::path(mLibrary) / "ZEPT";
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before the message is sent.
    if (c.before == AFile) std::ofstream(folder) << "not a folder";
    // The inner folder is a marker: if the handler deleted and remade an existing ZEPT, it would
    // be missing afterwards.
    if (c.before == AFolder) fs::create_directories(folder / "kept");
    if (c.before == NoLibrary) fs::remove_all(mLibrary);
    ::testing::internal::CaptureStderr();
    send(Zelvo::MSG_INIT_CONTENT_DOWNLOADS);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // is_directory is false for a plain file, so the "a file in its place" case passes only if the
    // file has given way to a folder.
    EXPECT_EQ(fs::is_directory(folder), c.folderAfter);
    if (c.before == AFolder) {
      EXPECT_TRUE(fs::is_directory(folder / "kept"));
    }
    EXPECT_EQ(searched((folder / "Content").string()), c.searchedAfter);
    // Only the case that had to replace a file expects the stored date to become 0; the other
    // three expect 1999999999 untouched, even when making the folder failed.
    EXPECT_EQ(nextCheck(), c.nextCheckAfter);
    EXPECT_EQ(errors.find("ERROR") != std::string::npos, c.error) << errors;
    EXPECT_TRUE(mLog.empty()) << "handled, nothing answered";
  }
}

TEST_F(BridgeContentTest, TheDownloadQuestionIsAnsweredOnlyOnlineAndWhenNotDeferred) {
  ZelvoPlatform::UserDefaults defaults(mLibrary + "/defaults.txt");
  ZelvoPlatform::ZelvoGameAppDelegate delegate(defaults, nullptr);
  // The controller gets a plain pointer to a local object, so it has to be cleared before this
  // test body ends.
  mViewController->appDelegate = &delegate;
  struct Case {
    bool deferred;
    int network;
    bool waiting;
    const char* answer;  // null: none
  };
  // When there is an answer, its value follows the waiting flag. Being deferred, or a network
  // status of 0, silences the question even with assets waiting.
  const Case cases[] = {{false, 2, true, "screen 1050 isDownloadAvailable=1"},
                        {false, 1, false, "screen 1050 isDownloadAvailable=0"},
                        {true, 2, true, nullptr},
                        {false, 0, true, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "deferred " << c.deferred << ", network " << c.network);
    mLog.clear();
    defaults.setBool("NOT_YET_DOWNLOAD", c.deferred);
    mReachability.mStatus = c.network;
    mViewController->hasAssetsToDownload = c.waiting;
    send(Zelvo::MSG_QUERY_DOWNLOAD_AVAILABLE);
    if (c.answer != nullptr)
      EXPECT_EQ(mLog, ZelvoTest::CallLog({c.answer}));
    else
      EXPECT_TRUE(mLog.empty());
  }
  // TearDown runs after the local delegate is destroyed, so the controller must not still point at
  // it.
  mViewController->appDelegate = nullptr;
}

TEST_F(BridgeContentTest, TheVoiceOverFolderIsMappedForASupportedLanguageWithAPack) {
  struct Case {
    const char* name;
    Orvane::Language language;
    bool pack;
    bool mapped;
  };
  const Case cases[] = {{"English with a pack", Orvane::ENGLISH_NTSC, true, false},
                        {"simplified Chinese with a pack", Orvane::CHINESE_SIMPLIFIED, true, true},
                        {"simplified Chinese without", Orvane::CHINESE_SIMPLIFIED, false, false},
                        {"French, not a game language", Orvane::FRENCH_NTSC, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this and the folder removal below, the mapping and pack from the second case would
    // still be there for the third, which expects neither.
    Orvane::SoundManager::getInstancePtr()->mLocalizedFolders.clear();
    fs::remove_all(fs::path(mLibrary) / "ZEPT");
    if (c.pack) fs::create_directories(fs::path(mLibrary) / "ZEPT" / "Localized_VO" / "Content");
    Orvane::TextManager::mCurrentLanguage = c.language;
    send(Zelvo::MSG_MAP_LOCALIZED_VOICE);
    const auto& folders = Orvane::SoundManager::getInstancePtr()->mLocalizedFolders;
    const auto found = folders.find(c.language);
    EXPECT_EQ(found != folders.end() && found->second == "Localized", c.mapped);
    // The size check catches a folder mapped under some other language, which the lookup above
    // would miss.
    EXPECT_EQ(folders.size(), c.mapped ? 1u : 0u);
  }
}

// The date as the game writes it: Beijing time.
std::string beijingDate(long long secondsSinceEpoch) {
  // Adding eight hours and then formatting as UTC gives Beijing time without consulting TZ, which
  // the test keeps changing. For example, 0 becomes 1970-01-01 08:00:00.
  const std::time_t at = static_cast<std::time_t>(secondsSinceEpoch + 8 * 3600);
  std::tm parts{};
  gmtime_r(&at, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

TEST_F(BridgeContentTest, TheTimeUntilADateIsBeijingTimeWhateverTheLocalZone) {
  struct Case {
    const char* name;
    long long offset;  // from now; 0 with text
    const char* text;
    int low, high;
  };
  // Each range allows one second to tick over between writing the date and the bridge reading the
  // clock: 90 may come back as 89, and -3600 as -3601. Text that is no date must give exactly 0.
  const Case cases[] = {{"in 90 seconds", 90, nullptr, 89, 90},
                        {"an hour ago", -3600, nullptr, -3601, -3600},
                        {"not a date", 0, "next Friday", 0, 0},
                        {"no date", 0, "", 0, 0}};
  const char* const zones[] = {"UTC", "America/New_York", "Asia/Kolkata", "Asia/beijing"};
  for (const char* zone : zones) {
    setenv("TZ", zone, 1);
    // Makes the C library take up the new TZ value at once.
    tzset();
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.name << " with TZ=" << zone);
      mLog.clear();
      // The date is made afresh for each case, right before sending, so time spent on earlier
      // zones does not eat into the one-second margin.
      const std::string date = c.text != nullptr ? c.text : beijingDate(std::time(nullptr) + c.offset);
      send(Zelvo::MSG_QUERY_TIME_UNTIL, ZelvoTest::props({{"brellowTime", date.c_str()}}));
      ASSERT_EQ(mLog.size(), 1u);
      const std::string prefix = "screen 1155 timeInterval=";
      // Must stop the test on a mismatch, since the next line reads from a fixed distance into the
      // string.
      ASSERT_EQ(mLog[0].compare(0, prefix.size(), prefix), 0) << mLog[0];
      const int interval = std::atoi(mLog[0].c_str() + prefix.size());
      EXPECT_GE(interval, c.low);
      EXPECT_LE(interval, c.high);
    }
  }
  // TZ belongs to the whole process, so it is removed and reread for the tests that follow.
  unsetenv("TZ");
  tzset();
}

}  // namespace
