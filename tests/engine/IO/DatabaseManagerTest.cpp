/*
 * Checks the static DatabaseManager and its DatabaseIterator against real SQLite files. Before a
 * fixture test runs, plain SQLite calls write a new file, which the manager opens under key 7; the
 * test then changes rows through the manager and mostly reads them back with eventValue. The
 * connections live in a static map that outlasts a test, so TearDown closes what is still open.
 * The script tests add a second layer: they replace the file manager's default handler with an
 * in-memory one, so runSQL gets its scripts from strings, and they record what the callbacks
 * receive.
 */
#include "IO/DatabaseManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Containers/MemberCallback.h"
#include "DeferredFileHandler.h"
#include "GLTestSupport.h"
#include "IO/DatabaseIterator.h"
#include "IO/FileManager.h"

namespace {

namespace fs = std::filesystem;
using Orvane::Callback;
using Orvane::DatabaseIterator;
using Orvane::DatabaseManager;
using Orvane::FileManager;
using Orvane::MemberCallback;
using Orvane::SharedPtr;
using Orvane::SQLBindings;
using Orvane::SQLErrorCallbackParameters;
using Orvane::SQLFinishedCallbackParameters;

// Connection key of the fixture's database. Calls without a key go to the lowest open key, so a
// second database opened under 3 takes over as the default, while one under 20 does not.
const int kKey = 7;

// Runs SQL on a new database file with plain SQLite calls, so the manager under test is not
// also the tool that made its fixture.
bool makeDatabase(const std::string& path, const std::string& sql, const std::string& passphrase = "") {
  // A file left by an earlier run would already hold the tables, and CREATE TABLE would then fail.
  // Removing a path that does not exist is no error.
  fs::remove(path);
  sqlite3* db = nullptr;
  bool ok =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
  // The key has to be set before the first statement touches the file, so that its pages are
  // written encrypted from the start. An empty passphrase leaves a plain database.
  if (ok && !passphrase.empty())
    ok = sqlite3_key(db, passphrase.data(), static_cast<int>(passphrase.size())) == SQLITE_OK;
  if (ok) ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  // Runs on failure too, because SQLite usually hands back a connection even when opening fails;
  // closing a null one does nothing.
  sqlite3_close(db);
  return ok;
}

// Counts the statements still prepared on a connection, cached ones included, by walking SQLite's
// own list. Passing null asks for the first one.
int statementsOf(sqlite3* db) {
  int count = 0;
  for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s)) ++count;
  return count;
}

// The tests rely on the exact rows. The CHECK lets a well-formed update fail when it runs: 200000
// is refused for rows 1 to 3, while row 4 is exempt so that it can hold values beyond 32 bits. Row
// 2 holds the -1 that incrementValue refuses, row 3 a name with an apostrophe, and Hub a colour
// with three parts, one with four and a NULL.
const char* kFixture =
    "CREATE TABLE PlayerData (ID INTEGER, EventName TEXT, EventValue INTEGER CHECK (EventValue <= 100000 OR "
    "ID = 4),"
    " EventStringValue TEXT);"
    "INSERT INTO PlayerData VALUES (1, 'TimesFailed', 9999, '');"
    "INSERT INTO PlayerData VALUES (2, 'FirstInstallTime', -1, '');"
    "INSERT INTO PlayerData VALUES (3, 'O''Brien', 5, 'quoted');"
    "INSERT INTO PlayerData VALUES (4, 'Big', 4294967297, NULL);"
    "CREATE TABLE Hub (ID INTEGER, TextColor TEXT);"
    "INSERT INTO Hub VALUES (1, '10 20 30');"
    "INSERT INTO Hub VALUES (2, '10 20 30 40');"
    "INSERT INTO Hub VALUES (3, NULL);";

// Gives a test its own copy of the fixture, open under kKey. Tests may close that key themselves,
// since TearDown goes by what is left in the map.
class DatabaseManagerTest : public ::testing::Test {
protected:
  void SetUp() override {
    mDir = ZelvoTest::testOutputDir() + "/DatabaseManagerTest";
    fs::create_directories(mDir);
    // Named after the running test, so no two tests here share a file. The path is kept in a
    // member because a test may reopen the file to see what really reached it.
    mPath = mDir + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db";
    ASSERT_TRUE(makeDatabase(mPath, kFixture));
    ASSERT_TRUE(DatabaseManager::openDatabase(mPath, kKey));
  }
  void TearDown() override {
    // The iterator moves on before the call, so closing can erase the entry it has just left
    // without breaking the loop.
    for (auto it = DatabaseManager::databaseMap.begin(); it != DatabaseManager::databaseMap.end();)
      DatabaseManager::closeDatabase((it++)->first);
  }
  // Reads one row's EventValue by name. The name is bound, so O'Brien needs no escaping. The
  // fallback -12345 is stored by no test, which keeps a missing row apart from -1, a value that is
  // both in the fixture and an iterator's answer on failure.
  int eventValue(const std::string& name) {
    DatabaseIterator it(kKey, "EventValue", "PlayerData", "EventName=?", "", {name});
    return it.next() ? it.getIntAtIndex(0) : -12345;
  }

  std::string mDir, mPath;
};

// An empty condition or order must drop its whole keyword, since a bare WHERE or ORDER BY would
// not compile.
TEST(DatabaseBuilders, QueryAndUpdateTexts) {
  struct Case {
    std::string cols, table, where, order, expected;
  } cases[] = {
      {"ID, Stars", "LevelInfo", "", "", "SELECT ID, Stars FROM LevelInfo"},
      {"ID, Stars", "LevelInfo", "Name='a'", "ID",
       "SELECT ID, Stars FROM LevelInfo WHERE Name='a' ORDER BY ID"},
      {"ID", "LevelInfo", "", "ID ASC", "SELECT ID FROM LevelInfo ORDER BY ID ASC"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DatabaseManager::constructQuery(c.cols, c.table, c.where, c.order), c.expected);
  EXPECT_EQ(DatabaseManager::constructUpdateQuery("LevelInfo", "Unlocked=1", ""),
            "UPDATE LevelInfo SET Unlocked=1");
  EXPECT_EQ(DatabaseManager::constructUpdateQuery("Settings", "Value=0", "Name='CloudSync'"),
            "UPDATE Settings SET Value=0 WHERE Name='CloudSync'");
}

TEST_F(DatabaseManagerTest, OpeningRulesAndKeys) {
  EXPECT_FALSE(DatabaseManager::openDatabase(mDir + "/missing.db", 8));
  EXPECT_FALSE(fs::exists(mDir + "/missing.db")) << "opening must never create the file";
  EXPECT_EQ(DatabaseManager::getDatabase(8), nullptr);
  EXPECT_FALSE(DatabaseManager::openDatabase(mPath, kKey))
      << "a key must be closed before it is opened again";
  EXPECT_NE(DatabaseManager::getDatabase(kKey), nullptr);
  DatabaseManager::closeDatabase(kKey);
  // Closing a key that is already gone must do no harm.
  DatabaseManager::closeDatabase(kKey);
  EXPECT_EQ(DatabaseManager::getDatabase(kKey), nullptr);
  // A key without a connection gives false rather than a crash.
  EXPECT_FALSE(DatabaseManager::queryDatabase(kKey, "UPDATE PlayerData SET EventValue=1"));
}

// Opening succeeds whatever the passphrase, because the key is set on the connection afterwards. A
// wrong or missing key therefore shows up at the first query, as an iterator that is not valid.
TEST_F(DatabaseManagerTest, EncryptedDatabaseNeedsItsKey) {
  const std::string path = mDir + "/encrypted.db";
  ASSERT_TRUE(makeDatabase(path,
                           "CREATE TABLE Settings (Name TEXT, Value INTEGER);"
                           "INSERT INTO Settings VALUES ('DatabaseVersion', 3);",
                           "right passphrase"));
  struct Case {
    const char* passphrase;
    bool readable;
  } cases[] = {{"right passphrase", true}, {"wrong passphrase", false}, {nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passphrase ? c.passphrase : "no key");
    // The cipher check at open must leave the connection keyable.
    ASSERT_TRUE(DatabaseManager::openDatabase(path, 20));
    if (c.passphrase)
      sqlite3_key(DatabaseManager::getDatabase(20), c.passphrase, static_cast<int>(strlen(c.passphrase)));
    // The first read after keying, and so the point where a wrong key is noticed.
    DatabaseIterator it(20, "Value", "Settings", "Name='DatabaseVersion'");
    EXPECT_EQ(it.isValid(), c.readable);
    if (c.readable) {
      ASSERT_TRUE(it.next());
      EXPECT_EQ(it.getIntAtIndex(0), 3);
    } else {
      // Read before anything else is run here, since later calls on the connection can replace its
      // last error.
      EXPECT_STREQ(sqlite3_errmsg(DatabaseManager::getDatabase(20)),
                   "file is encrypted or is not a database");
      EXPECT_FALSE(it.next());
      EXPECT_EQ(it.getIntAtIndex(0), -1);
      EXPECT_FALSE(DatabaseManager::queryDatabase(20, "UPDATE Settings SET Value=4"));
    }
    // Frees key 20 for the next case; opening a key that is still open would fail.
    DatabaseManager::closeDatabase(20);
  }
}

TEST_F(DatabaseManagerTest, QueryDatabaseRunsOneStatementWithoutRows) {
  EXPECT_TRUE(DatabaseManager::queryDatabase(kKey, "UPDATE PlayerData SET EventValue=7 WHERE ID=1"));
  EXPECT_EQ(eventValue("TimesFailed"), 7);
  EXPECT_FALSE(DatabaseManager::queryDatabase(kKey, "SELECT ID FROM PlayerData")) << "a row is a failure";
  EXPECT_FALSE(DatabaseManager::queryDatabase(kKey, "UPDATE NoSuchTable SET X=1"));
  // Blank text compiles to no statement at all, and that counts as a failure here, unlike a blank
  // piece inside a script.
  EXPECT_FALSE(DatabaseManager::queryDatabase(kKey, "   "));
  // One list fills the placeholders of both clauses in order: 11 goes to the SET value and O'Brien
  // to the condition.
  EXPECT_TRUE(
      DatabaseManager::updateEntry(kKey, "PlayerData", "EventValue=?", "EventName=?", {11, "O'Brien"}));
  EXPECT_EQ(eventValue("O'Brien"), 11);
  // SQLite treats an unbound placeholder as NULL, so without a count check this would run, match
  // no row and look like a success.
  EXPECT_FALSE(DatabaseManager::updateEntry(kKey, "PlayerData", "EventValue=?", "EventName=?", {11}))
      << "a missing value must not run the statement";
}

TEST_F(DatabaseManagerTest, BoundValuesAreNeverSql) {
  EXPECT_EQ(eventValue("O'Brien"), 5);
  // Pasted between quotes, this text would make the condition true for all four rows. Bound, it is
  // just a name nobody has.
  EXPECT_EQ(DatabaseManager::numResults(kKey, "ID", "PlayerData", "EventName=?", {"x' OR '1'='1"}), 0);
  EXPECT_EQ(DatabaseManager::numResults(kKey, "ID", "PlayerData", "EventName=?", {"1'; DROP TABLE Hub; --"}),
            0);
  // Three rows left show that the DROP in the bound text did not run.
  EXPECT_EQ(DatabaseManager::numResults(kKey, "ID", "Hub", ""), 3);
  // Two values for one placeholder: a surplus value makes the iterator invalid just as a missing
  // one stops an update.
  DatabaseIterator tooMany(kKey, "ID", "PlayerData", "ID=?", "", {1, 2});
  EXPECT_FALSE(tooMany.isValid());
}

TEST_F(DatabaseManagerTest, IncrementAndAddition) {
  EXPECT_TRUE(DatabaseManager::incrementValue(kKey, "PlayerData", "EventValue", "EventName='TimesFailed'"));
  EXPECT_EQ(eventValue("TimesFailed"), 10000);
  EXPECT_FALSE(
      DatabaseManager::incrementValue(kKey, "PlayerData", "EventValue", "EventName='FirstInstallTime'"));
  EXPECT_EQ(eventValue("FirstInstallTime"), -1) << "-1 is never counted up";
  // Matching no row counts as failure here, although to SQLite an UPDATE that changes nothing is a
  // success.
  EXPECT_FALSE(DatabaseManager::incrementValue(kKey, "PlayerData", "EventValue", "EventName=?", {"Nobody"}));
  EXPECT_TRUE(DatabaseManager::incrementValue(kKey, "PlayerData", "EventValue", "EventName=?", {"O'Brien"}));
  EXPECT_EQ(eventValue("O'Brien"), 6);

  // The cases build on each other, starting from 10000: plus 25 gives 10025, minus 10030 gives -5,
  // and adding 0 still reports success. The last would give 199995, which the CHECK refuses, so -5
  // stays. Reordering them changes the expected values.
  struct Case {
    int delta;
    bool result;
    int stored;
  } cases[] = {{+25, true, 10025}, {-10030, true, -5}, {0, true, -5}, {+200000, false, -5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    EXPECT_EQ(DatabaseManager::updateEntryViaAddition(kKey, "PlayerData", "EventValue", c.delta,
                                                      "EventName=?", {"TimesFailed"}),
              c.result);
    EXPECT_EQ(eventValue("TimesFailed"), c.stored);
  }
  EXPECT_FALSE(
      DatabaseManager::updateEntryViaAddition(kKey, "PlayerData", "EventValue", 1, "EventName='Nobody'"));
}

TEST_F(DatabaseManagerTest, CountersPastTheIntRangeDoNotWrap) {
  // A stored value at the top of int (a save file is outside data) must not overflow on the way.
  auto stored = [] {
    // Read as text because the integer getters cannot show these values: getLongAtIndex narrows to
    // 32 bits.
    DatabaseIterator it(kKey, "SELECT EventValue FROM PlayerData WHERE ID=4");
    return it.next() ? it.getStringAtIndex(0) : std::string();
  };
  // Row 4 is used because the CHECK would refuse this value in the other rows.
  ASSERT_TRUE(DatabaseManager::queryDatabase(kKey, "UPDATE PlayerData SET EventValue=2147483647 WHERE ID=4"));
  EXPECT_TRUE(DatabaseManager::incrementValue(kKey, "PlayerData", "EventValue", "ID=4"));
  EXPECT_EQ(stored(), "2147483648");
  ASSERT_TRUE(
      DatabaseManager::queryDatabase(kKey, "UPDATE PlayerData SET EventValue=-2147483648 WHERE ID=4"));
  // -2147483648 minus 2 is -2147483650, two below the smallest 32-bit value.
  EXPECT_TRUE(DatabaseManager::updateEntryViaAddition(kKey, "PlayerData", "EventValue", -2, "ID=4"));
  EXPECT_EQ(stored(), "-2147483650");
}

// The cases run in order on row 3, which starts at 5. An equal value reports false just like a
// smaller one, so true means that the row was really raised.
TEST_F(DatabaseManagerTest, LargestValueOnlyRaises) {
  struct Case {
    int value;
    bool result;
    int stored;
  } cases[] = {{5, false, 5}, {4, false, 5}, {9, true, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DatabaseManager::updateEntryWithLargestValue(kKey, "PlayerData", "EventValue", c.value, "ID=3"),
              c.result);
    EXPECT_EQ(eventValue("O'Brien"), c.stored);
  }
  EXPECT_FALSE(DatabaseManager::updateEntryWithLargestValue(kKey, "PlayerData", "EventValue", 9, "ID=99"));
}

TEST_F(DatabaseManagerTest, SumsCountsAndFirstValues) {
  EXPECT_EQ(DatabaseManager::sumColAsInt(kKey, "ID", "Hub", ""), 6);
  // The bound 1 leaves rows 2 and 3, and 2 + 3 = 5.
  EXPECT_EQ(DatabaseManager::sumColAsInt(kKey, "ID", "Hub", "ID>?", {1}), 5);
  EXPECT_EQ(DatabaseManager::sumColAsInt(kKey, "SELECT ID FROM Hub WHERE ID<3"), 3);
  EXPECT_EQ(DatabaseManager::sumColAsInt("ID", "Hub", "ID=2"), 2) << "the default database";
  // A query that cannot be compiled gives 0, so a sum of 0 alone does not tell an empty result
  // from a broken query.
  EXPECT_EQ(DatabaseManager::sumColAsInt(kKey, "ID", "NoSuchTable", ""), 0);
  EXPECT_EQ(DatabaseManager::numResults(kKey, "ID", "PlayerData", ""), 4);
  EXPECT_EQ(DatabaseManager::numResults(kKey, "ID", "NoSuchTable", ""), 0);
  EXPECT_EQ(DatabaseManager::getPlayerPlayedTime(kKey, "PlayerData", "EventValue", "ID=3"), 5);
  EXPECT_EQ(DatabaseManager::getPlayerPlayedTime(kKey, "PlayerData", "EventValue", "ID=99"), 0);
}

TEST_F(DatabaseManagerTest, DefaultDatabaseIsTheLowestKey) {
  const std::string other = mDir + "/other.db";
  ASSERT_TRUE(
      makeDatabase(other, "CREATE TABLE Hub (ID INTEGER, TextColor TEXT); INSERT INTO Hub VALUES (50, '');"));
  // Opened after key 7 but sorted before it, so the default follows the key and not the order of
  // opening.
  ASSERT_TRUE(DatabaseManager::openDatabase(other, 3));
  EXPECT_EQ(DatabaseManager::defaultKey(), 3);
  EXPECT_EQ(DatabaseManager::sumColAsInt("ID", "Hub", ""), 50);
  // An empty condition updates the whole table, which has a single row here. Reading 51 back shows
  // that keyless writes and keyless iterators reach the same database.
  EXPECT_TRUE(DatabaseManager::updateEntry("Hub", "ID=51", ""));
  DatabaseIterator it("ID", "Hub", "");
  ASSERT_TRUE(it.next());
  EXPECT_EQ(it.getIntAtIndex(0), 51);
  DatabaseManager::closeDatabase(3);
  DatabaseManager::closeDatabase(kKey);
  // With no connection open the default key is -1, and a keyless iterator is simply invalid.
  EXPECT_EQ(DatabaseManager::defaultKey(), -1);
  EXPECT_FALSE(DatabaseIterator("ID", "Hub", "").isValid());
}

TEST_F(DatabaseManagerTest, TypedGetters) {
  // Row 4 holds 4294967297, which is 2^32 + 1, so its low 32 bits are 1.
  DatabaseIterator big(kKey, "EventValue, EventStringValue, ID", "PlayerData", "ID=4");
  ASSERT_TRUE(big.next());
  EXPECT_EQ(big.getLongAtIndex(0), 1) << "4294967297 narrowed to 32 bits";
  EXPECT_TRUE(big.isNullAtIndex(1));
  // A NULL reads as an empty string, so isNullAtIndex is needed to tell the two apart.
  EXPECT_EQ(big.getStringAtIndex(1), "");
  EXPECT_FALSE(big.isNullAtIndex(2));
  EXPECT_FLOAT_EQ(big.getFloatAtIndex(2), 4.0f);
  EXPECT_TRUE(big.getBoolAtIndex(2));
  EXPECT_FALSE(big.next());

  // Three parts leave alpha at 255 and a fourth sets it. The NULL row must give the same colour as
  // parsing an empty string.
  DatabaseIterator colors(kKey, "TextColor", "Hub", "", "ID ASC");
  const Orvane::Color expected[] = {Orvane::Color(10, 20, 30, 255), Orvane::Color(10, 20, 30, 40),
                                    Orvane::Color::parseColorFromString("")};
  for (const Orvane::Color& color : expected) {
    ASSERT_TRUE(colors.next());
    EXPECT_EQ(colors.getColorAtIndex(0), color);
  }

  // An iterator whose query did not compile can still be asked for values and answers with fixed
  // defaults. The numeric ones are -1, which a real row may hold too, so callers check isValid or
  // next first.
  DatabaseIterator none(kKey, "Nope", "NoSuchTable", "");
  EXPECT_FALSE(none.isValid());
  EXPECT_FALSE(none.next());
  EXPECT_EQ(none.getIntAtIndex(0), -1);
  EXPECT_FLOAT_EQ(none.getFloatAtIndex(0), -1.0f);
  EXPECT_EQ(none.getLongAtIndex(0), -1);
  EXPECT_FALSE(none.getBoolAtIndex(0));
  EXPECT_EQ(none.getStringAtIndex(0), "");
  EXPECT_EQ(none.getColorAtIndex(0), Orvane::Color::White);
  EXPECT_TRUE(none.isNullAtIndex(0));
}

TEST_F(DatabaseManagerTest, ReadOnlyTellsReadsFromWrites) {
  const std::pair<const char*, bool> cases[] = {
      {"SELECT COUNT(*) FROM Hub", true},         {"DELETE FROM Hub", false},
      {"UPDATE Hub SET TextColor = ''", false},   {"INSERT INTO Hub VALUES (9, '')", false},
      {"CREATE TABLE Other (ID INTEGER)", false}, {"SELECT * FROM NoSuchTable", false},
  };
  // The iterators are built but not stepped, so the writes are compiled and not run. The unknown
  // table does not compile and counts as not read-only.
  for (const auto& c : cases) {
    DatabaseIterator it(kKey, c.first);
    EXPECT_EQ(it.isReadOnly(), c.second) << c.first;
  }
  // Asking changes nothing.
  DatabaseIterator count(kKey, "SELECT COUNT(*) FROM Hub");
  ASSERT_TRUE(count.next());
  EXPECT_EQ(count.getIntAtIndex(0), 3);
}

TEST_F(DatabaseManagerTest, SharedReadsAndStatementCache) {
  sqlite3* db = DatabaseManager::getDatabase(kKey);
  // Two live iterators over one text must not share a statement: each walks its own rows.
  DatabaseIterator outer(kKey, "ID", "Hub", "", "ID ASC");
  // Outer row times ten plus inner row: 21 means outer 2, inner 1. If both shared one statement,
  // the inner walk would move the outer one and pairs would be missing.
  std::vector<int> pairs;
  while (outer.next()) {
    DatabaseIterator inner(kKey, "ID", "Hub", "", "ID ASC");
    while (inner.next()) pairs.push_back(outer.getIntAtIndex(0) * 10 + inner.getIntAtIndex(0));
  }
  EXPECT_EQ(pairs, (std::vector<int>{11, 12, 13, 21, 22, 23, 31, 32, 33}));

  // Taken before this query text has been used in the test, so exactly one new statement is
  // expected.
  const int before = statementsOf(db);
  // Only the bound name alternates, so the SQL text, and with it the cached statement, stays the
  // same. The value check shows that a reused statement takes the new binding and drops the old
  // one.
  for (int i = 0; i < 50; ++i) {
    DatabaseIterator it(kKey, "EventValue", "PlayerData", "EventName=?", "",
                        {i % 2 ? "TimesFailed" : "O'Brien"});
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.getIntAtIndex(0), i % 2 ? 9999 : 5);
  }
  EXPECT_EQ(statementsOf(db), before + 1) << "one cached statement serves every repetition";
}

TEST_F(DatabaseManagerTest, IteratorOutlivingItsConnection) {
  DatabaseIterator it(kKey, "ID", "Hub", "", "ID ASC");
  ASSERT_TRUE(it.next());
  // Closed while the iterator is part way through its three rows.
  DatabaseManager::closeDatabase(kKey);
  EXPECT_EQ(DatabaseManager::getDatabase(kKey), nullptr);
  // The statement keeps the closed connection alive until the iterator finalizes it; stepping
  // must be safe, and LeakSanitizer checks that the connection is freed after all.
  it.next();
  EXPECT_FALSE(DatabaseIterator(kKey, "ID", "Hub", "").isValid());
}

// Scripts are served from memory by a handler that may answer later, as the cloud folder does.
// Inside a transaction of the caller, a script is a savepoint: its failure undoes only itself, and
// the caller's ROLLBACK undoes a script that succeeded.
TEST_F(DatabaseManagerTest, ScriptTransactionsNestInTheCallersTransaction) {
  sqlite3* db = DatabaseManager::getDatabase(kKey);
  // Begun on the raw connection and not through the manager, which must find out by itself that a
  // transaction is already open.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
  EXPECT_EQ(0, DatabaseManager::runSQLTransaction(kKey, "good",
                                                  "UPDATE PlayerData SET EventValue=11 WHERE ID=1;\n"));
  // The first statement succeeds and sets row 2 to 12; the second fails, so the script's savepoint
  // has to take that 12 back.
  EXPECT_EQ(1,
            DatabaseManager::runSQLTransaction(
                kKey, "bad", "UPDATE PlayerData SET EventValue=12 WHERE ID=2;\nUPDATE Missing SET X=1;\n"));
  // Zero means a transaction is still open: the failed script must not have ended the caller's.
  EXPECT_EQ(0, sqlite3_get_autocommit(db));
  // Both are read inside the transaction, because the ROLLBACK below returns row 1 to 9999.
  const int first = eventValue("TimesFailed");
  const int second = eventValue("FirstInstallTime");
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr));
  EXPECT_EQ(11, first);
  EXPECT_EQ(-1, second);
  EXPECT_EQ(9999, eventValue("TimesFailed"));
}

// A savepoint keeps its work only when asked to and only whole: on its own it is the transaction,
// inside the caller's it undoes only itself. A query that finds no row is no failure; a statement
// the database refuses is, and so is one on a connection SQLite has rolled back itself.
TEST_F(DatabaseManagerTest, SavepointsKeepWholeWorkOrNone) {
  using Orvane::DatabaseManager;
  sqlite3* db = DatabaseManager::getDatabase(kKey);
  // Here failed is what failedSince should say after the work, and kept is what endSavepoint
  // should return. A case can be unfailed and still not kept, when commit is false.
  struct Case {
    const char* name;
    bool inCallersTransaction;
    const char* work;  // run through the manager
    bool commit;
    bool failed;
    bool kept;
  };
  const Case cases[] = {
      {"kept", false, "UPDATE PlayerData SET EventValue=11 WHERE ID=1", true, false, true},
      {"a missing row", false, "UPDATE PlayerData SET EventValue=11 WHERE ID=99", true, false, true},
      {"refused by a check", false, "UPDATE PlayerData SET EventValue=200000 WHERE ID=1", true, true, false},
      {"not asked to keep", false, "UPDATE PlayerData SET EventValue=11 WHERE ID=1", false, false, false},
      {"nested, kept", true, "UPDATE PlayerData SET EventValue=11 WHERE ID=1", true, false, true},
      {"nested, refused", true, "UPDATE Missing SET X=1", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(DatabaseManager::queryDatabase(kKey, "UPDATE PlayerData SET EventValue=9999 WHERE ID=1"));
    if (c.inCallersTransaction) {
      ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
      // Written before the savepoint begins, so it belongs to the caller and must survive whatever
      // happens to the savepoint.
      ASSERT_TRUE(DatabaseManager::queryDatabase(kKey, "UPDATE PlayerData SET EventValue=7 WHERE ID=3"));
    }
    const DatabaseManager::Savepoint work = DatabaseManager::beginSavepoint(kKey);
    ASSERT_TRUE(work.open);
    EXPECT_EQ(work.nested, c.inCallersTransaction);
    // This update succeeds in each case. Row 2 is the witness for the whole: 12 if the savepoint
    // was kept, -1 if it was undone, even where only the statement after it was refused.
    ASSERT_TRUE(DatabaseManager::queryDatabase(kKey, "UPDATE PlayerData SET EventValue=12 WHERE ID=2"));
    // The result is dropped on purpose: failedSince has to know of the failure without the caller
    // passing it on.
    DatabaseManager::queryDatabase(kKey, c.work);
    EXPECT_EQ(DatabaseManager::failedSince(work), c.failed);
    // Work is kept only if that is wanted and nothing has failed since the savepoint began. In the
    // two refused cases this turns a commit of true into a rollback.
    EXPECT_EQ(DatabaseManager::endSavepoint(work, c.commit && !DatabaseManager::failedSince(work)), c.kept);
    // Ending the savepoint must leave the caller's transaction open, and must leave none open
    // where there was none.
    EXPECT_EQ(sqlite3_get_autocommit(db) == 0, c.inCallersTransaction);
    if (c.inCallersTransaction) {
      EXPECT_EQ(eventValue("O'Brien"), 7) << "the caller's own work stays";
      ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    }
    EXPECT_EQ(eventValue("FirstInstallTime"), c.kept ? 12 : -1);
    // Puts row 2 back for the next case; row 1 is reset at the top of the loop.
    ASSERT_TRUE(DatabaseManager::queryDatabase(kKey, "UPDATE PlayerData SET EventValue=-1 WHERE ID=2"));
  }
  // A transaction SQLite ended itself is not reported as kept.
  const DatabaseManager::Savepoint ended = DatabaseManager::beginSavepoint(kKey);
  // Ends the transaction behind the savepoint's back, so there is nothing left to keep and
  // endSavepoint must say so even when asked to commit.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr));
  EXPECT_FALSE(DatabaseManager::endSavepoint(ended, true));
  DatabaseManager::closeDatabase(kKey);
  EXPECT_FALSE(DatabaseManager::beginSavepoint(kKey).open);
  // A savepoint that did not open can still be handed to endSavepoint, which answers false, so
  // callers need no separate branch.
  EXPECT_FALSE(DatabaseManager::endSavepoint(DatabaseManager::beginSavepoint(kKey), true));
}

// Serves scripts from mHandler in place of the file system. The handler and the callback maps are
// shared by the whole process, so TearDown must restore both or later tests would see them.
class DatabaseScriptTest : public DatabaseManagerTest {
protected:
  void SetUp() override {
    DatabaseManagerTest::SetUp();
    // With the default handler gone, a path missing from mHandler is missing altogether and is not
    // looked up on disk.
    fm->removeFileHandler(fm->mDefaultHandler);
    fm->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, &mHandler);
  }
  void TearDown() override {
    // Must happen before the fixture is destroyed, since the file manager holds a pointer to this
    // member.
    fm->removeFileHandler(&mHandler);
    fm->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, fm->mDefaultHandler);
    // A callback left here would point at a Recorder on the stack of a test that has ended.
    DatabaseManager::mSqlScriptCallbacks.clear();
    DatabaseManager::mSqlScriptErrorCallbacks.clear();
    DatabaseManagerTest::TearDown();
  }

  // Keeps a copy of what the callbacks receive and answers errors according to policy. Its
  // callbacks hold a plain pointer to it, so it must outlive the script run.
  struct Recorder {
    enum Policy { None, ContinueOnly, ContinueAndHandle };
    Policy policy = None;
    std::vector<SQLErrorCallbackParameters> errors;
    std::vector<SQLFinishedCallbackParameters> finished;
    void onError(void* data) {
      auto* p = static_cast<SQLErrorCallbackParameters*>(data);
      // Copied before the flags are written, so the record shows the parameters as the manager
      // passed them. The flags go into the original, which is how the answer gets back.
      errors.push_back(*p);
      p->continueAfterError = policy != None;
      p->errorHandled = policy == ContinueAndHandle;
    }
    void onFinished(void* data) { finished.push_back(*static_cast<SQLFinishedCallbackParameters*>(data)); }
    SharedPtr<Callback> errorCallback() {
      return SharedPtr<Callback>(new MemberCallback<Recorder>(this, &Recorder::onError));
    }
    SharedPtr<Callback> finishedCallback() {
      return SharedPtr<Callback>(new MemberCallback<Recorder>(this, &Recorder::onFinished));
    }
  };

  FileManager* fm = FileManager::getInstancePtr();
  // Not deferred: the read is answered during the call, so the tests can look at the results as
  // soon as runSQL returns.
  ZelvoTest::DeferredFileHandler mHandler{false};
};

TEST_F(DatabaseScriptTest, ErrorCallbackVariants) {
  mHandler.mFiles["/Zelvo/Data/update.sql"] =
      "UPDATE PlayerData SET EventValue=1 WHERE ID=1;\n"
      "UPDATE NoSuchTable SET X=1;\n"
      "UPDATE PlayerData SET EventValue=3 WHERE ID=3;\n";
  // The second statement fails each time. Handling the error keeps it out of errorCount,
  // continuing alone still counts it, and without a callback the script stops there just as with
  // one that declines.
  struct Case {
    const char* name;
    bool withErrorCallback;
    Recorder::Policy policy;
    bool thirdRuns;
    int errorCount;
  } cases[] = {
      {"continue and handled", true, Recorder::ContinueAndHandle, true, 0},
      {"continue only", true, Recorder::ContinueOnly, true, 1},
      {"no error callback", false, Recorder::None, false, 1},
      {"callback that sets nothing", true, Recorder::None, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears both rows, so the 1 and 3 found later can only come from this round.
    ASSERT_TRUE(
        DatabaseManager::queryDatabase(kKey, "UPDATE PlayerData SET EventValue=0 WHERE ID IN (1, 3)"));
    Recorder recorder;
    recorder.policy = c.policy;
    DatabaseManager::runSQL(kKey, "/Zelvo/Data/update.sql", recorder.finishedCallback(),
                            c.withErrorCallback ? recorder.errorCallback() : SharedPtr<Callback>());
    ASSERT_EQ(recorder.finished.size(), 1u);
    EXPECT_EQ(recorder.finished[0].errorCount, c.errorCount);
    EXPECT_EQ(recorder.finished[0].path, "/Zelvo/Data/update.sql");
    // The first statement stays in force even when the script stops at the second: runSQL does not
    // undo earlier work as runSQLTransaction does.
    EXPECT_EQ(eventValue("TimesFailed"), 1);
    EXPECT_EQ(eventValue("O'Brien"), c.thirdRuns ? 3 : 0);
    if (c.withErrorCallback) {
      ASSERT_EQ(recorder.errors.size(), 1u);
      EXPECT_EQ(recorder.errors[0].errorCode, SQLITE_ERROR);
      // The script is cut at semicolons. The semicolon is dropped, but the line break before the
      // statement stays part of the text.
      EXPECT_EQ(recorder.errors[0].statement, "\nUPDATE NoSuchTable SET X=1");
      EXPECT_EQ(recorder.errors[0].message, "no such table: NoSuchTable");
    }
    EXPECT_TRUE(DatabaseManager::mSqlScriptCallbacks.empty());
    EXPECT_TRUE(DatabaseManager::mSqlScriptErrorCallbacks.empty());
  }
}

TEST_F(DatabaseScriptTest, ShortPiecesAndMissingFile) {
  mHandler.mFiles["/one.sql"] = "UPDATE PlayerData SET EventValue=42 WHERE ID=1;\n";
  // Two things queryDatabase refuses, a statement that returns rows and a blank piece, are no
  // errors in a script.
  mHandler.mFiles["/rows.sql"] = "SELECT * FROM Hub;  \r\n  ;\n";
  Recorder recorder;
  DatabaseManager::runSQL(kKey, "/one.sql", recorder.finishedCallback(), recorder.errorCallback());
  DatabaseManager::runSQL(kKey, "/rows.sql", recorder.finishedCallback(), recorder.errorCallback());
  // A missing file still calls the finished callback, with no errors counted, so a caller waiting
  // for it is not left hanging.
  DatabaseManager::runSQL(kKey, "/missing.sql", recorder.finishedCallback(), recorder.errorCallback());
  EXPECT_EQ(eventValue("TimesFailed"), 42);
  EXPECT_TRUE(recorder.errors.empty());
  ASSERT_EQ(recorder.finished.size(), 3u);
  for (const SQLFinishedCallbackParameters& f : recorder.finished) EXPECT_EQ(f.errorCount, 0) << f.path;
}

TEST_F(DatabaseScriptTest, OneReadForCallsWhileItIsUnderWay) {
  ZelvoTest::DeferredFileHandler deferred(true);
  fm->removeFileHandler(&mHandler);
  fm->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, &deferred);
  // Adds to the stored value, so a second run would show as 7 instead of 6.
  deferred.mFiles["/add.sql"] = "UPDATE PlayerData SET EventValue=EventValue+1 WHERE ID=3;";
  Recorder first, second;
  // Kept in a variable because finishedCallback makes a new object on each call, and the repeat is
  // recognised only for the same one.
  SharedPtr<Callback> firstDone = first.finishedCallback();
  DatabaseManager::runSQL(kKey, "/add.sql", firstDone, SharedPtr<Callback>());
  DatabaseManager::runSQL(kKey, "/add.sql", firstDone, SharedPtr<Callback>());  // the same callback: ignored
  DatabaseManager::runSQL(kKey, "/add.sql", second.finishedCallback(), SharedPtr<Callback>());
  EXPECT_EQ(deferred.pendingCount(), 1u);
  deferred.answerPending();
  // The handler is a local, so it must be unregistered before the test returns; mHandler goes back
  // in because TearDown expects to remove it.
  fm->removeFileHandler(&deferred);
  fm->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, &mHandler);
  EXPECT_EQ(first.finished.size(), 1u);
  EXPECT_EQ(second.finished.size(), 1u);
  EXPECT_EQ(eventValue("O'Brien"), 6) << "the script ran once";
}

TEST_F(DatabaseScriptTest, ErrorCallbackThatClosesTheDatabase) {
  mHandler.mFiles["/close.sql"] =
      "UPDATE NoSuchTable SET X=1;\n"
      "UPDATE PlayerData SET EventValue=5 WHERE ID=1;\n";
  struct Closer {
    int errors = 0;
    void onError(void* data) {
      ++errors;
      // Asks to go on and then closes the connection, so the script has to notice the loss itself
      // and not rely on the answer.
      static_cast<SQLErrorCallbackParameters*>(data)->continueAfterError = true;
      DatabaseManager::closeDatabase(kKey);
    }
  } closer;
  Recorder recorder;
  DatabaseManager::runSQL(kKey, "/close.sql", recorder.finishedCallback(),
                          SharedPtr<Callback>(new MemberCallback<Closer>(&closer, &Closer::onError)));
  EXPECT_EQ(closer.errors, 1);
  ASSERT_EQ(recorder.finished.size(), 1u) << "the script stops where its connection went";
  EXPECT_EQ(recorder.finished[0].errorCount, 1);
  // Reopens the file to see what was stored: 9999 shows that the second statement did not run.
  ASSERT_TRUE(DatabaseManager::openDatabase(mPath, kKey));
  EXPECT_EQ(eventValue("TimesFailed"), 9999);
}

TEST_F(DatabaseScriptTest, ScriptForAKeyWithoutConnectionIsReported) {
  mHandler.mFiles["/late.sql"] = "UPDATE PlayerData SET EventValue=77 WHERE ID=1;";
  Recorder lost;
  // Nothing is open under 99. The caller still hears of it twice, through one error and through a
  // finished call that counts it.
  DatabaseManager::runSQL(99, "/late.sql", lost.finishedCallback(), lost.errorCallback());
  ASSERT_EQ(lost.finished.size(), 1u);
  EXPECT_EQ(lost.finished[0].errorCount, 1);
  ASSERT_EQ(lost.errors.size(), 1u);
  EXPECT_TRUE(DatabaseManager::mSqlScriptCallbacks.empty()) << "nothing may stay filed for the path";

  Recorder later;
  // Uses the same path again on purpose: an entry left by the failed run would make this call look
  // like one joining a read already under way.
  DatabaseManager::runSQL(kKey, "/late.sql", later.finishedCallback(), later.errorCallback());
  ASSERT_EQ(later.finished.size(), 1u) << "a later run must not wait for a read that never comes";
  EXPECT_EQ(later.finished[0].errorCount, 0);
  EXPECT_EQ(eventValue("TimesFailed"), 77);
}

}  // namespace
