// Counting and running the game database's upgrade steps on keyed databases the tests make: what
// the main menu is told, what the user's database holds afterwards, and that nothing of a failed
// step is kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "FaultVfs.h"
#include "GameDatabaseFixture.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"
#include "Utilities/Logger.h"
#include "shell/GameDatabaseOperations.h"

namespace {

namespace fs = std::filesystem;
using Orvane::DatabaseManager;
using ZelvoPlatform::GameDatabaseOperations;
using ZelvoTest::GameDatabaseFixture;

// The common starting point: a shipped database at version 3 and both scripts on disk, so a user
// database at version 1 is two steps behind. The user database itself is left to each test.
class GameDatabaseStepsTest : public GameDatabaseFixture {
protected:
  void SetUp() override {
    GameDatabaseFixture::SetUp();
    makeBundle(3);
    writeShippedScripts();
  }
};

TEST_F(GameDatabaseStepsTest, FirstRunCopiesTheShippedDatabaseUnderTheUserKey) {
  // With no user database the whole work is one step, the copy, whatever the shipped version is.
  EXPECT_EQ(1, upgrade());
  EXPECT_EQ(3, versionOf(mUser, mUserKey));
  // The copy must have been encrypted anew: the key of the shipped file no longer opens it.
  EXPECT_EQ(-1, versionOf(mUser, mBundleKey));
  EXPECT_EQ(0, starsOfLevelOne(mUser));
  EXPECT_TRUE(filesBesideUser(".new").empty());
  EXPECT_FALSE(fs::exists(mUser + "-journal"));
}

TEST_F(GameDatabaseStepsTest, AnOlderUserDatabaseTakesEveryStepAndKeepsItsProgress) {
  makeUser(1);
  EXPECT_EQ(2, upgrade());
  EXPECT_EQ(3, versionOf(mUser, mUserKey));
  EXPECT_EQ(kProgressStars, starsOfLevelOne(mUser));
  // The user database went through the same steps as the shipped one.
  makeDatabase(mRoot + "/expected.db", mUserKey, 3, kProgressStars);
  // The dump holds schema and rows, so this also catches a step that ran twice or left a table
  // out.
  EXPECT_EQ(dump(mRoot + "/expected.db", mUserKey), dump(mUser, mUserKey));
}

TEST_F(GameDatabaseStepsTest, ACurrentOrNewerUserDatabaseIsLeftAsItIs) {
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    // makeUser cannot build over an existing file, so the one from the previous round has to go.
    fs::remove(mUser);
    makeUser(version);
    const std::string before = readBytes(mUser);
    GameDatabaseOperations operations;
    EXPECT_EQ(0, operations.getDatabaseUpdateSteps(mUser, mBundle));
    // The step is run although none was asked for. Comparing bytes shows that the file was not
    // even rewritten with equal contents.
    operations.updateDatabaseAt(mUser, mBundle);
    EXPECT_EQ(before, readBytes(mUser));
  }
}

TEST_F(GameDatabaseStepsTest, AColumnAddedAgainDoesNotStopTheStep) {
  makeUser(1);
  sqlite3* db = nullptr;
  // Gives the version 1 database the column that the first step adds. The script's ALTER TABLE
  // then fails on a duplicate column, and the step has to carry on past that one error and still
  // reach its version update.
  ASSERT_EQ(SQLITE_OK, sqlite3_open(mUser.c_str(), &db));
  sqlite3_key(db, mUserKey.data(), static_cast<int>(mUserKey.size()));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "ALTER TABLE LevelInfo ADD COLUMN Coins INTEGER NOT NULL DEFAULT 0",
                                    nullptr, nullptr, nullptr));
  sqlite3_close(db);
  EXPECT_EQ(2, upgrade());
  EXPECT_EQ(3, versionOf(mUser, mUserKey));
}

class UnreadableUserTest : public GameDatabaseStepsTest, public ::testing::WithParamInterface<std::string> {
protected:
  // Puts something at the user's path that cannot serve as a database. The kinds fail at different
  // points: some do not open, some do not decrypt, and some read but hold no usable version. The
  // last kind has no test of its own here; any name not listed falls through to it.
  void makeUnreadable(const std::string& kind) {
    // SQLite takes an empty file for a new database without tables, so opening it raises no error
    // and only the missing contents give it away.
    if (kind == "empty") return writeFile(mUser, "");
    if (kind == "garbage") return writeFile(mUser, std::string(4096, '\x5a'));
    if (kind == "folder") return static_cast<void>(fs::create_directories(mUser + "/inside"));
    if (kind == "other key") return makeDatabase(mUser, "not the user key", 1, kProgressStars);
    if (kind == "truncated") {
      makeUser(1);
      // SQLite pages are at least 512 bytes and a power of two, so a cut at 1500 bytes always
      // leaves the last page incomplete.
      return writeFile(mUser, readBytes(mUser).substr(0, 1500));
    }
    // The 2 -> 3 step's table without the 1 -> 2 step's column: a shape no version has.
    makeUser(1);
    // The column has INTEGER affinity, but SQLite keeps a text it cannot convert, so the version
    // really reads 'two'. With tables that fit no version either, there is nothing to recover it
    // from.
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(mUser.c_str(), &db));
    sqlite3_key(db, mUserKey.data(), static_cast<int>(mUserKey.size()));
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db,
                                      "UPDATE Settings SET Value = 'two';"
                                      "CREATE TABLE Extra (ID INTEGER PRIMARY KEY, Label TEXT)",
                                      nullptr, nullptr, nullptr));
    sqlite3_close(db);
  }
};

TEST_P(UnreadableUserTest, IsMovedAsideIntactAndReplacedByAFreshCopy) {
  makeUnreadable(GetParam());
  // Both facts are taken before the upgrade, because afterwards the path holds the fresh copy and
  // no longer the old content.
  const bool folder = fs::is_directory(mUser);
  const std::string before = folder ? std::string() : readBytes(mUser);
  // One step although the versions may be further apart: a replacement is a single copy, not a run
  // of scripts.
  EXPECT_EQ(1, upgrade());
  EXPECT_EQ(3, versionOf(mUser, mUserKey));
  const std::vector<std::string> aside = filesBesideUser(".unreadable");
  // Exactly one entry may be set aside, and the checks below compare its content with what was
  // there before.
  ASSERT_EQ(1u, aside.size());
  if (folder)
    EXPECT_TRUE(fs::is_directory(aside[0] + "/inside"));
  else
    EXPECT_EQ(before, readBytes(aside[0]));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableUserTest,
                         ::testing::Values("empty", "garbage", "folder", "other key", "truncated",
                                           "version of no step"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           // Test names may not contain spaces, so "other key" becomes
                           // "other_key".
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// A database that reads but lost its version row keeps the player's progress: the version comes
// back from its tables and the steps from there run as usual.
class BadVersionRowTest : public GameDatabaseStepsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadVersionRowTest, KeepsTheProgressAndTakesTheStepsItLacks) {
  // Each bad value is tried on the tables of all three versions, so the recovered number has to
  // come from the tables and cannot be a fixed guess.
  for (int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    fs::remove(mUser);
    makeUser(version);
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(mUser.c_str(), &db));
    sqlite3_key(db, mUserKey.data(), static_cast<int>(mUserKey.size()));
    const std::string value = GetParam();
    // The UPDATE needs no WHERE because the fixture's Settings table holds the version row and
    // nothing else.
    const std::string sql = value == "deleted" ? "DELETE FROM Settings WHERE Name = 'DatabaseVersion'"
                                               : "UPDATE Settings SET Value = " + value;
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
    sqlite3_close(db);
    // The threshold is process-wide, so it is saved here and put back after the capture. At ERROR
    // level the steps' ordinary messages stay out of the text compared below.
    const int severity = Orvane::Logger::mMinimalSeverityToLog;
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    ::testing::internal::CaptureStderr();
    // Three starts run, yet the log must hold the message once: the first start writes the version
    // back, and the later ones find a good row.
    for (int start = 0; start < 3; ++start) upgrade();
    const std::string log = ::testing::internal::GetCapturedStderr();
    Orvane::Logger::mMinimalSeverityToLog = severity;
    EXPECT_EQ(log, "[KTB] ERROR:" + mUser + " had no readable version; its tables make it version " +
                       std::to_string(version) + ", written back\n");
    EXPECT_EQ(3, versionOf(mUser, mUserKey));
    EXPECT_EQ(kProgressStars, starsOfLevelOne(mUser));
    EXPECT_TRUE(filesBesideUser(".unreadable").empty()) << "the player's database was replaced";
    // The path is used again in each round, and makeDatabase needs it free.
    fs::remove(mRoot + "/expected.db");
    makeDatabase(mRoot + "/expected.db", mUserKey, 3, kProgressStars);
    EXPECT_EQ(dump(mRoot + "/expected.db", mUserKey), dump(mUser, mUserKey));
  }
}

// Besides text, NULL and a negative number, the values cover an integer far beyond any version,
// 4294967296, which cut to 32 bits would become 0, and 1.5, which SQLite keeps as a real number.
// The last one stands for a missing row.
INSTANTIATE_TEST_SUITE_P(Rows, BadVersionRowTest,
                         ::testing::Values("'two'", "NULL", "-5", "2147483647", "4294967296", "1.5", "deleted"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // The values hold quotes, dots and minus signs, which test names do not
                           // allow, so the index names the case.
                           return "row" + std::to_string(info.index);
                         });

TEST_F(GameDatabaseStepsTest, AnUnreadableUserDatabaseTakesItsJournalAside) {
  // A folder at the path is unreadable as a database, while the journal beside it is an ordinary
  // file.
  fs::create_directories(mUser);
  writeFile(mUser + "-journal", "a journal of the old file");
  EXPECT_EQ(1, upgrade());
  EXPECT_EQ(3, versionOf(mUser, mUserKey));
  // SQLite looks for a journal by the database's name, so an old one left here could be applied to
  // the fresh copy.
  EXPECT_FALSE(fs::exists(mUser + "-journal"));
  const std::vector<std::string> aside = filesBesideUser(".unreadable");
  // Two entries, since the journal's new name, ending in .unreadable-1-journal, holds the word as
  // well.
  ASSERT_EQ(2u, aside.size());
  EXPECT_TRUE(fs::exists(mUser + ".unreadable-1-journal"));
}

TEST_F(GameDatabaseStepsTest, ABadOrMissingShippedDatabaseKeepsTheUserDatabase) {
  makeUser(1);
  const std::string before = readBytes(mUser);
  // In both rounds a step is still announced, but it must leave the file alone: without a good
  // shipped database there is nothing to replace or upgrade it with. The user database is made
  // once, so the second round also shows that the first did no harm.
  for (const char* bundle : {"garbage", "missing"}) {
    SCOPED_TRACE(bundle);
    fs::remove(mBundle);
    if (std::string(bundle) == "garbage") writeFile(mBundle, std::string(2048, 'x'));
    EXPECT_EQ(1, upgrade());
    EXPECT_EQ(before, readBytes(mUser));
    EXPECT_TRUE(filesBesideUser(".unreadable").empty());
  }
}

TEST_F(GameDatabaseStepsTest, ABusyUserDatabaseIsKept) {
  makeUser(1);
  const std::string before = readBytes(mUser);
  // Another connection writes to it: the version cannot be read now, which is no reason to replace it.
  sqlite3* other = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(mUser.c_str(), &other));
  sqlite3_key(other, mUserKey.data(), static_cast<int>(mUserKey.size()));
  // An exclusive transaction shuts out readers too, so the version read fails on a lock and not on
  // bad contents.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr));
  GameDatabaseOperations operations;
  operations.updateDatabaseAt(mUser, mBundle);
  // The lock is released before the file is read back; the transaction wrote nothing, so any
  // change would come from the step.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(before, readBytes(mUser));
  EXPECT_TRUE(filesBesideUser(".unreadable").empty());
}

// Scripts for 1 -> 2 that must leave the user database exactly as it was.
struct FaultyStep {
  // Shown only in the trace, to tell which script failed.
  const char* name;
  const char* script;
};

// Each script fails in its own way: an error after a good insert, a version not raised or raised
// to 5 where 2 is due, a COMMIT that would make the lost stars permanent, and statements that
// attach a file or change the key. The last one gives both levels 1 star, so the unique index
// cannot be built; unlike a column added twice, that error must stop the step.
const FaultyStep kFaultySteps[] = {
    {"failing statement",
     "INSERT INTO LevelInfo (ID, Name) VALUES (3, 'third');\n"
     "INSERT INTO Missing VALUES (1);\n"
     "UPDATE Settings SET Value = 2 WHERE Name = 'DatabaseVersion';\n"},
    {"no version", "INSERT INTO LevelInfo (ID, Name) VALUES (3, 'third');\n"},
    {"wrong version",
     "INSERT INTO LevelInfo (ID, Name) VALUES (3, 'third');\n"
     "UPDATE Settings SET Value = 5 WHERE Name = 'DatabaseVersion';\n"},
    {"commit inside",
     "UPDATE LevelInfo SET Stars = 0;\nCOMMIT;\nUPDATE Settings SET Value = 2 WHERE Name = "
     "'DatabaseVersion';\n"},
    {"attach",
     "ATTACH DATABASE 'elsewhere.db' AS other;\nUPDATE Settings SET Value = 2 WHERE Name = "
     "'DatabaseVersion';\n"},
    {"rekey", "PRAGMA rekey = 'x';\nUPDATE Settings SET Value = 2 WHERE Name = 'DatabaseVersion';\n"},
    {"key", "PRAGMA key = 'x';\nUPDATE Settings SET Value = 2 WHERE Name = 'DatabaseVersion';\n"},
    {"create that fails otherwise",
     "UPDATE LevelInfo SET Stars = 1;\nCREATE UNIQUE INDEX LevelStars ON LevelInfo (Stars);\n"
     "UPDATE Settings SET Value = 2 WHERE Name = 'DatabaseVersion';\n"},
};

TEST_F(GameDatabaseStepsTest, AFaultyStepIsRolledBackRowForRow) {
  for (const FaultyStep& step : kFaultySteps) {
    SCOPED_TRACE(step.name);
    fs::remove(mUser);
    makeUser(1);
    // Replaces the good 1 to 2 script; the 2 to 3 script stays good.
    writeScript(1, step.script);
    const std::string before = dump(mUser, mUserKey);
    // Both steps are still called. The second must not run its script on a database the first has
    // left at version 1.
    EXPECT_EQ(2, upgrade());
    EXPECT_EQ(before, dump(mUser, mUserKey));
    EXPECT_FALSE(fs::exists(mRoot + "/elsewhere.db"));
  }
}

TEST_F(GameDatabaseStepsTest, ACommitThatFailsKeepsNothingOfTheStep) {
  makeUser(1);
  const std::string before = dump(mUser, mUserKey);
  // A reader in the middle of its transaction holds the file: the step's COMMIT cannot have it.
  sqlite3* reader = nullptr;
  // A reader in an open transaction lets another connection prepare its changes but keeps it from
  // writing them into the file, so the script can run and the failure comes only at the end.
  ASSERT_EQ(SQLITE_OK, sqlite3_open(mUser.c_str(), &reader));
  sqlite3_key(reader, mUserKey.data(), static_cast<int>(mUserKey.size()));
  sqlite3_stmt* read = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(reader, "BEGIN", nullptr, nullptr, nullptr));
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(reader, "SELECT * FROM LevelInfo", -1, &read, nullptr));
  // BEGIN alone takes no lock; the first step of the SELECT does. The table has two rows, so the
  // statement stays unfinished and holds on to the lock.
  ASSERT_EQ(SQLITE_ROW, sqlite3_step(read));
  GameDatabaseOperations operations;
  operations.updateDatabaseAt(mUser, mBundle);
  // The reader lets go before the dump, which shows the file without the step's row, column or
  // version.
  sqlite3_finalize(read);
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_EQ(before, dump(mUser, mUserKey));
}

TEST_F(GameDatabaseStepsTest, AfterAFailedStepTheRunWaitsAndTheNextStartRetries) {
  makeUser(1);
  writeScript(1, "INSERT INTO Missing VALUES (1);\n");
  // One object stands for one run of the game and is used for both attempts, because the memory of
  // the failure lives as long as it does.
  GameDatabaseOperations run;
  EXPECT_EQ(2, run.getDatabaseUpdateSteps(mUser, mBundle));
  run.updateDatabaseAt(mUser, mBundle);
  // Mended while the game runs: this run still does nothing more.
  writeShippedScripts();
  run.updateDatabaseAt(mUser, mBundle);
  // Still 1 although the script is good by now. The upgrade below uses a new object, and that one
  // goes through both steps.
  EXPECT_EQ(1, versionOf(mUser, mUserKey));
  EXPECT_EQ(2, upgrade());
  EXPECT_EQ(3, versionOf(mUser, mUserKey));
  EXPECT_EQ(kProgressStars, starsOfLevelOne(mUser));
}

TEST_F(GameDatabaseStepsTest, ScriptsComeFromTheBundleNeverFromDownloadedContent) {
  makeUser(1);
  // Leaves the first step without a script where it should be, while a file of the same name lies
  // in the content folder under Library.
  fs::remove(mScripts + "/update_db_1_2.sql");
  writeFile(
      mLibrary + "/ZEPT/Content/Zelvo/Data/UpdateScripts/update_db_1_2.sql",
      "UPDATE LevelInfo SET Stars = 0;\nUPDATE Settings SET Value = 2 WHERE Name = 'DatabaseVersion';\n");
  upgrade();
  EXPECT_EQ(1, versionOf(mUser, mUserKey));
  // The other script would have set the stars to 0, so the 3 shows that it did not run, not merely
  // that the version stayed.
  EXPECT_EQ(kProgressStars, starsOfLevelOne(mUser));
}

class GameDatabaseDescriptionTest : public GameDatabaseStepsTest {
protected:
  // A description whose script adds a row, beside the step's script.
  void writeDescription() {
    // The path in the description is looked up in the content folder under Library, which is where
    // pack.sql is written below.
    writeFile(mScripts + "/zept_update_1_2.xml",
              "<ArchiveDescription><Files><SQLScripts><Script path=\"/pack.sql\" databaseKey=\"1000\"/>"
              "</SQLScripts></Files></ArchiveDescription>");
    writeFile(mLibrary + "/ZEPT/Content/pack.sql", "INSERT INTO LevelInfo (ID, Name) VALUES (9, 'pack');\n");
  }
  // Looks for the name as rowsOf writes it: type code 3 for text, a colon, the value and a bar.
  bool hasPackLevel() { return dump(mUser, mUserKey).find("3:pack|") != std::string::npos; }
};

TEST_F(GameDatabaseDescriptionTest, ItsScriptsCommitWithTheStep) {
  makeUser(1);
  writeDescription();
  // The description's script adds no step of its own; the count stays at 2.
  EXPECT_EQ(2, upgrade());
  EXPECT_EQ(3, versionOf(mUser, mUserKey));
  EXPECT_TRUE(hasPackLevel());
}

TEST_F(GameDatabaseDescriptionTest, ItsScriptsRollBackWithTheStep) {
  makeUser(1);
  writeDescription();
  // This script never raises the version, so the step fails, and the description's row has to
  // disappear with it.
  writeScript(1, "INSERT INTO LevelInfo (ID, Name) VALUES (3, 'third');\n");
  upgrade();
  EXPECT_EQ(1, versionOf(mUser, mUserKey));
  EXPECT_FALSE(hasPackLevel());
}

TEST_F(GameDatabaseStepsTest, AnUpgradeStepRemovesTheOldAssetsWithoutFollowingLinks) {
  makeUser(1);
  writeFile(mLibrary + "/ZEPT/Zelvo/Textures/old.png", "old");
  writeFile(mRoot + "/outside/keep.txt", "keep");
  // The link sits inside the folder to be removed and points outside it. A removal that followed
  // it would delete keep.txt, so only the link itself may go.
  fs::create_directory_symlink(mRoot + "/outside", mLibrary + "/ZEPT/Zelvo/link");
  upgrade();
  EXPECT_FALSE(fs::exists(mLibrary + "/ZEPT/Zelvo"));
  EXPECT_EQ("keep", readBytes(mRoot + "/outside/keep.txt"));
}

TEST_F(GameDatabaseStepsTest, AResetPutsAFreshCopyInPlaceAndLeavesItOpen) {
  makeUser(3, kProgressStars);
  // The leftover is not a database, so the reset has to replace it and cannot build on it.
  writeFile(mUser + ".new", "a temporary a killed reset left");
  GameDatabaseOperations operations;
  operations.resetDatabaseAt(mUser, mBundle);
  // The reset ends with the new database open under the game's id, ready for queries without
  // another open.
  ASSERT_NE(nullptr, DatabaseManager::getDatabase(ZC::GAME_DB_ID));
  EXPECT_EQ(1, DatabaseManager::numResults(ZC::GAME_DB_ID, "Value", "Settings", "Name='DatabaseVersion'"));
  // Closed before the file is read through the fixture's own connections.
  DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  EXPECT_EQ(0, starsOfLevelOne(mUser));
  EXPECT_EQ(3, versionOf(mUser, mUserKey));
  EXPECT_FALSE(fs::exists(mUser + ".new"));
}

TEST_F(GameDatabaseStepsTest, CheckingTheKeyNamesTheFileThatDoesNotOpen) {
  makeDatabase(mUser, "not the user key", 3, 0);
  GameDatabaseOperations operations;
  ::testing::internal::CaptureStderr();
  // The wrong key gives false, and the log must name the path so that a reader can tell which file
  // it was.
  EXPECT_FALSE(operations.verifyDatabaseKeyAt(mUser));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find(mUser)) << log;
  // The same object then accepts a database made with the right key, so the earlier failure does
  // not stick.
  fs::remove(mUser);
  makeUser(3);
  EXPECT_TRUE(operations.verifyDatabaseKeyAt(mUser));
}

// The database opened for the game reads its stored stars within 0..3, whatever the file holds.
TEST_F(GameDatabaseStepsTest, TheGamesDatabaseReadsStoredStarsWithinTheirRange) {
  // The column limits belong to the shared manager and would outlast this test. A destructor
  // clears them even when an ASSERT leaves the function early.
  struct LimitsCleared {
    ~LimitsCleared() { Orvane::DatabaseManager::setColumnLimits(ZC::GAME_DB_ID, {}); }
  } cleared;
  // Stored value and value read: -100000 is raised to 0, 2147483647 is lowered to 3, and 2 lies
  // within the range and stays.
  const std::pair<int, int> cases[] = {{-100000, 0}, {2147483647, 3}, {2, 2}};
  for (const std::pair<int, int>& c : cases) {
    SCOPED_TRACE(c.first);
    fs::remove(mUser);
    makeUser(3, c.first);
    GameDatabaseOperations operations;
    // Besides checking the key, this leaves the database open under the game's id, which the
    // iterator below reads from.
    ASSERT_TRUE(operations.verifyDatabaseKeyAt(mUser));
    Orvane::DatabaseIterator stars(ZC::GAME_DB_ID, "Stars", "LevelInfo", "ID=1");
    ASSERT_TRUE(stars.next());
    EXPECT_EQ(c.second, stars.getIntAtIndex(0));
  }
}

TEST_F(GameDatabaseStepsTest, DebugLogsOfAnUpgradeHoldNeitherPassphrase) {
  makeUser(1);
  const int saved = Orvane::Logger::mMinimalSeverityToLog;
  // The lowest threshold lets the most through, so a key written at debug level would be caught
  // too.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::VERBOSE;
  ::testing::internal::CaptureStderr();
  upgrade();
  // Without the user file the second upgrade takes the copying path; with the reset after it, the
  // log covers the steps, the first copy and the replacement.
  fs::remove(mUser);
  upgrade();
  GameDatabaseOperations().resetDatabaseAt(mUser, mBundle);
  const std::string log = ::testing::internal::GetCapturedStderr();
  Orvane::Logger::mMinimalSeverityToLog = saved;
  // Shows that debug lines were captured at all; on an empty log the two searches for the keys
  // would pass without proving anything.
  EXPECT_NE(std::string::npos, log.find("user version: 1")) << log;
  EXPECT_EQ(std::string::npos, log.find(mUserKey));
  EXPECT_EQ(std::string::npos, log.find(mBundleKey));
}

TEST_F(GameDatabaseStepsTest, TheDeveloperExportBindsItsPathAndKey) {
  // A quote in the folder's name would break a statement built from it.
  const std::string library = mRoot + "/it's here";
  fs::create_directories(library);
  // The export is written below this path, so it has to point to the folder with the quote;
  // TearDown clears it again.
  Zelvo::GameSettings::UserStoreBasePath = library;
  const std::string plain = mRoot + "/plain.db";
  makeDatabase(plain, "", 2, 1);
  // An older file at the target must give way. It is not a database, so it could not be added to.
  writeFile(library + "/encrypt.db", "an earlier export");
  GameDatabaseOperations operations;
  ASSERT_TRUE(operations.keyBundleDB(plain));
  // The version 2 of the plain source must arrive under the export key, and the next check shows
  // that the result does not open without one.
  EXPECT_EQ(2, versionOf(library + "/encrypt.db", GameDatabaseOperations::getExportKey()));
  EXPECT_EQ(-1, versionOf(library + "/encrypt.db", ""));
}

}  // namespace

namespace {

TEST_F(GameDatabaseStepsTest, WhenSQLiteEndsTheTransactionItselfTheStepStopsAtOnce) {
  makeUser(1);
  // The first statement's journal write finds the disk full: SQLite rolls the whole transaction
  // back, and what follows must not run on its own, one commit at a time.
  writeScript(1,
              "UPDATE Settings SET Value = 1 WHERE Name = 'DatabaseVersion';\n"
              "INSERT INTO LevelInfo (ID, Name) VALUES (4, 'fourth');\n"
              "UPDATE Settings SET Value = 2 WHERE Name = 'DatabaseVersion';\n");
  // Taken before the faulty file layer exists, as is the dump after the block, so both are read
  // without faults.
  const std::string before = dump(mUser, mUserKey);
  {
    ZelvoTest::FaultVfs vfs;
    // Makes the first journal write fail. The first statement changes no value, but it still has
    // to journal its page before writing.
    vfs.failJournalWrite = 1;
    GameDatabaseOperations operations;
    operations.updateDatabaseAt(mUser, mBundle);
    // Confirms that the step got as far as the journal; without this, a step that never started
    // would pass the comparison.
    EXPECT_GE(vfs.journalWrites, 1);
  }
  // A step that went on after the rollback would have left level 4 or version 2 here, each
  // committed on its own.
  EXPECT_EQ(before, dump(mUser, mUserKey));
}

}  // namespace
