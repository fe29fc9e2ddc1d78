// makedb: runs SQL source files into a new SQLCipher database keyed with the passphrase taken
// from the environment (ZELVO_DB_PASSPHRASE), so the key never appears in the build's files.
// The database is written beside the target and renamed into place only when complete.
//
//   makedb <output.db> <file.sql>...
#include <sqlite3.h>

#include "IO/DatabaseManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

bool readFile(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// SQLite allocates the message, so it goes back through sqlite3_free, which accepts null when no
// message was set.
bool exec(sqlite3* db, const char* sql, const char* what) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
  std::fprintf(stderr, "makedb: %s: %s\n", what, error ? error : sqlite3_errmsg(db));
  sqlite3_free(error);
  return false;
}

// The handle is closed on every path, even after a failed open, since SQLite usually hands one
// back then as well.
bool build(const std::string& path, const char* passphrase, int fileCount, char** files) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "makedb: cannot create %s: %s\n", path.c_str(), sqlite3_errmsg(db));
    sqlite3_close(db);
    return false;
  }
  // The key has to be set before the first statement that touches the file's pages. The cipher
  // check follows, so that no SQL runs when the library cannot encrypt.
  bool ok = sqlite3_key(db, passphrase, static_cast<int>(std::strlen(passphrase))) == SQLITE_OK;
  if (!ok) std::fprintf(stderr, "makedb: cannot key %s\n", path.c_str());
  if (ok && !Orvane::DatabaseManager::hasCipher(db)) {
    std::fprintf(stderr, "makedb: the SQLite library has no cipher (PRAGMA cipher_version gave no row)\n");
    ok = false;
  }
  // All files share one transaction, so a script must not hold a BEGIN of its own: SQLite does not
  // nest them. After a failure COMMIT is skipped and closing rolls the work back.
  ok = ok && exec(db, "BEGIN", "begin");
  for (int i = 0; ok && i < fileCount; ++i) {
    std::string sql;
    if (!readFile(files[i], sql)) {
      std::fprintf(stderr, "makedb: cannot read %s\n", files[i]);
      ok = false;
      break;
    }
    ok = exec(db, sql.c_str(), files[i]);
  }
  ok = ok && exec(db, "COMMIT", "commit");
  if (sqlite3_close(db) != SQLITE_OK) ok = false;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: makedb <output.db> <file.sql>...\n");
    return 2;
  }
  const char* passphrase = std::getenv("ZELVO_DB_PASSPHRASE");
  if (!passphrase || !*passphrase) {
    std::fprintf(stderr, "makedb: ZELVO_DB_PASSPHRASE is not set\n");
    return 2;
  }
  const std::string target = argv[1];
  const std::string partial = target + ".partial";
  // A partial file left by an interrupted run would be opened as an existing database, and its old
  // key and tables would get in the way.
  std::remove(partial.c_str());
  if (!build(partial, passphrase, argc - 2, argv + 2)) {
    std::remove(partial.c_str());
    return 1;
  }
  // An older target stays untouched until this point; POSIX rename() then replaces it in one step.
  if (std::rename(partial.c_str(), target.c_str()) != 0) {
    std::fprintf(stderr, "makedb: cannot move %s into place\n", partial.c_str());
    std::remove(partial.c_str());
    return 1;
  }
  return 0;
}
