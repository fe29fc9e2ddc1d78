// The shipped update scripts, applied by the shell to a frozen copy of the first shipped version,
// give the shipped database row for row: a change of the schema or its data that comes without
// its step fails here.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>

#include "GameDatabaseFixture.h"
#include "shell/GameDatabaseOperations.h"

namespace {

using ZelvoPlatform::GameDatabaseOperations;

const std::string kFrozen = std::string(ZELVO_TEST_DATA_DIR) + "/gamedb/v1/";

class ShippedUpdateScriptsTest : public ZelvoTest::GameDatabaseFixture {
protected:
  void SetUp() override {
    GameDatabaseFixture::SetUp();
    useShippedKeyRounds();
    mBundle = GameDatabaseOperations::bundleDatabasePath(ZELVO_BUILD_CONTENT_DIR);
  }

  // As makedb builds a database, under the user key.
  void buildFrozenVersionOne() {
    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(mUser.c_str(), &db));
    sqlite3_key(db, mUserKey.data(), static_cast<int>(mUserKey.size()));
    std::string sql = "BEGIN;\n";
    for (const char* file : {"schema.sql", "data.sql"}) sql += readBytes(kFrozen + file) + "\n";
    sql += "COMMIT;\n";
    char* error = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error)) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
  }
};

TEST_F(ShippedUpdateScriptsTest, TurnTheFirstShippedVersionIntoTheShippedDatabase) {
  buildFrozenVersionOne();
  ASSERT_EQ(1, versionOf(mUser, mUserKey));
  const int shipped = versionOf(mBundle, mBundleKey);
  ASSERT_GE(shipped, 1);
  EXPECT_EQ(shipped - 1, upgrade());
  EXPECT_EQ(dump(mBundle, mBundleKey), dump(mUser, mUserKey));
}

}  // namespace
