/*
 * Keeps the process-wide paths of the library, caches and temporary folders, a set of paths marked
 * as excluded from backup, and a free-space query. The folders and the set share one lazily built
 * object behind one mutex. Getters install default folders if none were set, so set() has to come
 * first if those defaults are not to be created on disk.
 */
#include "foundation/FileSystem.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

struct Folders {
  std::mutex mutex;
  bool set = false;
  std::string library, caches, temporary;
  std::set<std::string> excluded;
};

Folders& folders() {
  static Folders shared;
  return shared;
}

void makeFolders(const std::string& path) {
  // Starts past a leading slash and makes each parent before its child: "/a/b" makes "/a", then
  // "/a/b". A folder that already exists is no error, and other failures are only logged.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      Orvane::Logger::printf("FoundationFolders", Orvane::Logger::ERROR, "cannot make %s\n", part.c_str());
    if (slash == std::string::npos) return;
  }
}

// Under the lock: the defaults below the system's temporary folder, one per user.
void useDefaults(Folders& f) {
  // The mutex is not recursive, so this relies on the caller's lock and must not take it again.
  if (f.set) return;
  const char* tmp = std::getenv("TMPDIR");
  // A relative TMPDIR is passed over for /tmp. User 1000 then gets /tmp/zelvo-foundation-1000.
  std::string base = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/zelvo-foundation-" +
                     std::to_string(static_cast<unsigned long>(getuid()));
  f.library = base + "/Library";
  f.caches = base + "/Library/Caches";
  f.temporary = base + "/tmp";
  for (const std::string* path : {&f.library, &f.caches, &f.temporary}) makeFolders(*path);
  f.set = true;
}

}  // namespace

void FoundationFolders::set(const std::string& library, const std::string& caches,
                            const std::string& temporary) {
  Folders& f = folders();
  std::lock_guard<std::mutex> lock(f.mutex);
  f.library = library;
  f.caches = caches;
  f.temporary = temporary;
  for (const std::string* path : {&f.library, &f.caches, &f.temporary}) makeFolders(*path);
  f.set = true;
}

std::string FoundationFolders::library() {
  Folders& f = folders();
  std::lock_guard<std::mutex> lock(f.mutex);
  useDefaults(f);
  return f.library;
}

std::string FoundationFolders::caches() {
  Folders& f = folders();
  std::lock_guard<std::mutex> lock(f.mutex);
  useDefaults(f);
  return f.caches;
}

std::string FoundationFolders::temporary() {
  Folders& f = folders();
  std::lock_guard<std::mutex> lock(f.mutex);
  useDefaults(f);
  return f.temporary;
}

uint64_t freeSpaceAt(const std::string& path) {
  struct statvfs info;
  if (statvfs(path.c_str(), &info) != 0) return 0;
  // Counts the blocks open to unprivileged users; widening before the multiplication keeps large
  // volumes from overflowing. A failed query gives 0, the same as a full disk.
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

bool setExcludedFromBackup(const std::string& path, bool excluded) {
  Folders& f = folders();
  std::lock_guard<std::mutex> lock(f.mutex);
  // The mark lives in memory only and matches the exact string, so "/a" and "/a/" are separate
  // entries.
  if (excluded)
    f.excluded.insert(path);
  else
    f.excluded.erase(path);
  return true;
}

bool isExcludedFromBackup(const std::string& path) {
  Folders& f = folders();
  std::lock_guard<std::mutex> lock(f.mutex);
  return f.excluded.count(path) != 0;
}

}  // namespace ZelvoPlatform
