// A GameSettings-style single-row query (one setting by name, value bound) through
// DatabaseIterator with its statement cache, against preparing the statement every time.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "game/SharedConstants.h"
#include "Utilities/Logger.h"

namespace {

const char* kNames[] = {"AudioOn", "MusicOn", "VoiceOn", "SubtitlesOn", "CloudSync", "Graphics"};
const int kNameCount = sizeof(kNames) / sizeof(kNames[0]);

// Owns a throwaway database of 46 settings for one benchmark run: six that are queried and 40
// fillers that are not. It also registers the file with DatabaseManager, so both benchmarks query
// the same kind of connection.
class GameDatabase {
public:
  GameDatabase() {
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    mPath = (std::filesystem::temp_directory_path() / "zelvo_bench_query.db").string();
    // A file left by an interrupted run would already hold the table and make CREATE TABLE fail.
    std::filesystem::remove(mPath);
    sqlite3* db = nullptr;
    sqlite3_open(mPath.c_str(), &db);
    std::string sql = "CREATE TABLE Settings (Name TEXT PRIMARY KEY, Value INTEGER);";
    for (int i = 0; i < kNameCount; ++i)
      sql += std::string("INSERT INTO Settings VALUES ('") + kNames[i] + "', 1);";
    for (int i = 0; i < 40; ++i) sql += "INSERT INTO Settings VALUES ('Filler" + std::to_string(i) + "', 0);";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    // The setup connection is closed before the manager opens its own.
    sqlite3_close(db);
    Orvane::DatabaseManager::openDatabase(mPath, ZC::GAME_DB_ID);
  }
  ~GameDatabase() {
    // The connection is closed before its file is deleted.
    Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
    std::filesystem::remove(mPath);
  }

private:
  std::string mPath;
};

void BM_SettingQueryThroughIterator(benchmark::State& state) {
  GameDatabase database;
  const std::string column = ZC::SettingsColumns[1];
  const std::string where = std::string(ZC::SettingsColumns[0]) + "=?";
  int i = 0;
  for (auto _ : state) {
    // A new iterator is built on each pass, so its construction is part of the measured time. The
    // query text stays the same while the bound name cycles through the six settings, which lets a
    // cached statement be used again.
    Orvane::DatabaseIterator it(ZC::GAME_DB_ID, column, "Settings", where, "", {kNames[i++ % kNameCount]});
    int value = it.next() ? it.getIntAtIndex(0) : 0;
    // Keeps the compiler from discarding a result that nothing else reads.
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_SettingQueryThroughIterator);

void BM_SettingQueryPreparedEachTime(benchmark::State& state) {
  GameDatabase database;
  sqlite3* db = Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID);
  const char* sql = "SELECT Value FROM Settings WHERE Name=?";
  int i = 0;
  for (auto _ : state) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // SQLITE_STATIC tells SQLite not to copy the text, which is fine for string literals that live
    // as long as the program.
    sqlite3_bind_text(stmt, 1, kNames[i++ % kNameCount], -1, SQLITE_STATIC);
    int value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 0;
    // Part of the measured cost, and required: a statement left open would leak on each pass and
    // keep sqlite3_close from closing the connection.
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(value);
  }
}
BENCHMARK(BM_SettingQueryPreparedEachTime);

}  // namespace
