#include "shell/StartupChecks.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "shell/GameDatabaseOperations.h"
#include "shell/StartupFiles.h"

namespace ZelvoPlatform {
namespace {

// The data folder itself (the user store) and the user folders the file manager reads from.
constexpr const char* kUserFolders[] = {"", "/ZEPT", "/ZEPT/Content"};

bool isReadableFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

bool makeFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!ec && std::filesystem::is_directory(path, ec)) return true;
  error = "cannot create the data folder " + path + ": " + (ec ? ec.message() : "it is not a folder");
  return false;
}

// A file made and removed again: permissions alone do not tell (read-only mounts, root).
bool canWriteTo(const std::string& folder, std::string& error) {
  std::string path = folder + "/.zelvo-write-test-XXXXXX";
  const int file = mkstemp(path.data());
  const bool written = file >= 0 && write(file, "z", 1) == 1;
  const int reason = errno;
  if (file >= 0) {
    close(file);
    unlink(path.c_str());
  }
  if (!written) error = "cannot write to the data folder " + folder + ": " + std::strerror(reason);
  return written;
}

// Opens under the shipped passphrase and holds a whole-number version. Quiet: the reason is the
// caller's one line.
bool decodesAsShippedDatabase(const std::string& path, std::string& reason) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  const std::string key = GameDatabaseOperations::getBundleSqliteKey();
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_key(db, key.data(), static_cast<int>(key.size()));
  if (rc == SQLITE_OK)
    rc = sqlite3_prepare_v2(db, "SELECT Value FROM Settings WHERE Name = 'DatabaseVersion'", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const bool decoded = rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER;
  if (!decoded) reason = rc == SQLITE_ROW || rc == SQLITE_DONE ? "it has no database version" : sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return decoded;
}

}  // namespace

bool checkContent(const std::string& contentDir, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(contentDir + "/Zelvo", ec)) {
    error = "no content under " + contentDir + ": it has no Zelvo/ folder";
    return false;
  }
  for (const char* file : kRequiredStartupFiles) {
    const std::string path = contentDir + file;
    if (isReadableFile(path)) continue;
    error =
        "the start-up file " + path + (std::filesystem::exists(path, ec) ? " cannot be read" : " is missing");
    return false;
  }
  const std::string database = contentDir + kShippedDatabaseFile;
  std::string reason;
  if (decodesAsShippedDatabase(database, reason)) return true;
  error = "the shipped database " + database + " cannot be decoded: " + reason;
  return false;
}

bool openDataFolder(const std::string& dataDir, DataFolderLock& lock, std::string& error) {
  if (!makeFolder(dataDir, error) || !lock.acquire(dataDir, error)) return false;
  for (const char* folder : kUserFolders)
    if (!makeFolder(dataDir + folder, error) || !canWriteTo(dataDir + folder, error)) return false;
  return true;
}

}  // namespace ZelvoPlatform
