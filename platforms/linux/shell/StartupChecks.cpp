#include "shell/StartupChecks.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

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
    rc = sqlite3_prepare_v2(db, "SELECT Value FROM Settings WHERE Name = 'DatabaseVersion'", -1, &stmt,
                            nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  const bool decoded = rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER;
  if (!decoded)
    reason = rc == SQLITE_ROW || rc == SQLITE_DONE ? "it has no database version" : sqlite3_errmsg(db);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return decoded;
}

// Tab-separated rows under a header row, each with the header's columns and ended by a line
// break: a table cut short ends inside a row, and its keys would show in place of their text.
bool textTableIsWhole(const std::string& path, std::string& reason) {
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.empty() || text.back() != '\n') {
    reason = "it does not end with a line break (cut short?)";
    return false;
  }
  size_t columns = 0;
  int line = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    std::string row = text.substr(start, end - start);
    start = end + 1;
    ++line;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (row.empty()) continue;
    const size_t count = static_cast<size_t>(std::count(row.begin(), row.end(), '\t')) + 1;
    if (columns == 0) {
      columns = count;
      if (columns < 2) {
        reason = "its header names no language";
        return false;
      }
    } else if (count < columns) {
      reason = "line " + std::to_string(line) + " has " + std::to_string(count) + " of the header's " +
               std::to_string(columns) + " columns";
      return false;
    }
  }
  if (line < 2) {
    reason = "it holds no text";
    return false;
  }
  return true;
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
  if (!decodesAsShippedDatabase(database, reason)) {
    error = "the shipped database " + database + " cannot be decoded: " + reason;
    return false;
  }
  const std::string table = contentDir + kTextTableFile;
  if (!textTableIsWhole(table, reason)) {
    error = "the text table " + table + " is broken: " + reason;
    return false;
  }
  for (const char* file : kDefaultFontFiles) {
    const std::string path = contentDir + file;
    std::error_code ec;
    if (isReadableFile(path) && std::filesystem::file_size(path, ec) > 0 && !ec) continue;
    error = "the font file " + path +
            (std::filesystem::exists(path, ec) ? " is empty or cannot be read" : " is missing");
    return false;
  }
  return true;
}

bool openDataFolder(const std::string& dataDir, DataFolderLock& lock, std::string& error) {
  if (!makeFolder(dataDir, error) || !lock.acquire(dataDir, error)) return false;
  for (const char* folder : kUserFolders)
    if (!makeFolder(dataDir + folder, error) || !canWriteTo(dataDir + folder, error)) return false;
  return true;
}

}  // namespace ZelvoPlatform
