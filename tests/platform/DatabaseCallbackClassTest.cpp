// Which failures of an upgrade script count: only a general error of a statement that begins
// with ALTER or CREATE is expected on a second run.
#include "shell/DatabaseCallbackClass.h"

#include <gtest/gtest.h>

#include "IO/DatabaseManager.h"

namespace {

using Orvane::SQLErrorCallbackParameters;
using ZelvoPlatform::DatabaseCallbackClass;

TEST(DatabaseCallbackClass, OnlyAlterAndCreateGeneralErrorsAreExpected) {
  const struct {
    int code;
    const char* statement;
    bool expected;
  } cases[] = {
      {1, "ALTER TABLE LevelInfo ADD COLUMN Coins INTEGER", true},
      {1, "\n\n  CREATE TABLE Extra (ID)", true},
      {1, "\n-- a new table\nCREATE TABLE Extra (ID)", true},
      {1, "/* again */ ALTER TABLE T ADD COLUMN C", true},
      {19, "CREATE UNIQUE INDEX I ON T (A)", false},  // duplicates: a real failure
      {23, "CREATE TABLE X (A)", false},              // refused by the authoriser
      {1, "INSERT INTO Log VALUES ('CREATE TABLE')", false},
      {1, "UPDATE T SET Note = 'ALTER'", false},
      {1, "CREATED", false},
      {1, "alter table T add column C", false},
      {1, "-- ALTER TABLE T\nINSERT INTO Missing VALUES (1)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    DatabaseCallbackClass callbacks;
    SQLErrorCallbackParameters error = {c.code, c.statement, "message", false, false};
    callbacks.databaseErrorCallback(&error);
    EXPECT_EQ(c.expected, error.errorHandled);
    EXPECT_TRUE(error.continueAfterError);
  }
}

TEST(DatabaseCallbackClass, KeepsTheCountOfTheFinishedRun) {
  DatabaseCallbackClass callbacks;
  EXPECT_EQ(0, callbacks.errorCount);
  Orvane::SQLFinishedCallbackParameters finished = {"a.sql", "a.sql", 3};
  callbacks.databaseCompletedCallback(&finished);
  EXPECT_EQ(3, callbacks.errorCount);
}

}  // namespace
