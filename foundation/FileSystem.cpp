#include "foundation/FileSystem.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

struct Folders {
  std::mutex mutex;
  bool set = false;
  std::string library, caches, temporary;
};

// The desktop's shared mark that a file need not be backed up (backup tools that honour it skip
// the file); it lives with the file, so it outlasts the process.
const char kBackupAttribute[] = "user.xdg.robots.backup";

Folders& folders() {
  static Folders shared;
  return shared;
}

void makeFolders(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string part = path.substr(0, slash);
    if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      Orvane::Logger::printf("FoundationFolders", Orvane::Logger::ERROR, "cannot make %s\n", part.c_str());
    if (slash == std::string::npos) return;
  }
}

// A folder the user alone owns and that is not a link, so that no other user can plant files
// or links where the libraries write.
bool isPrivateFolder(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 077) == 0;
}

// The user's cache folder when it is private; otherwise a fresh folder of this process's own.
std::string defaultBase() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string root;
  if (cache && cache[0] == '/')
    root = cache;
  else if (home && home[0] == '/')
    root = std::string(home) + "/.cache";
  if (!root.empty()) {
    makeFolders(root);
    const std::string base = root + "/zelvo-foundation";
    makeFolders(base);
    if (isPrivateFolder(base)) return base;
    Orvane::Logger::printf("FoundationFolders", Orvane::Logger::WARN,
                           "%s is not a private folder; using a temporary one\n", base.c_str());
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/zelvo-foundation-XXXXXX";
  if (mkdtemp(&pattern[0])) return pattern;
  Orvane::Logger::printf("FoundationFolders", Orvane::Logger::ERROR, "cannot make a temporary folder: %s\n",
                         std::strerror(errno));
  return std::string();
}

// Under the lock: the defaults until the shell or a tool sets its own.
void useDefaults(Folders& f) {
  if (f.set) return;
  const std::string base = defaultBase();
  f.library = base + "/Library";
  f.caches = base + "/Library/Caches";
  f.temporary = base + "/tmp";
  if (!base.empty())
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
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

bool setExcludedFromBackup(const std::string& path, bool excluded) {
  const int result = excluded ? setxattr(path.c_str(), kBackupAttribute, "false", 5, 0)
                              : removexattr(path.c_str(), kBackupAttribute);
  if (result == 0 || (!excluded && errno == ENODATA)) return true;
  Orvane::Logger::printf("FoundationFolders", Orvane::Logger::WARN, "cannot %s the backup mark of %s: %s\n",
                         excluded ? "set" : "clear", path.c_str(), std::strerror(errno));
  return false;
}

bool isExcludedFromBackup(const std::string& path) {
  char value[8];
  const ssize_t length = getxattr(path.c_str(), kBackupAttribute, value, sizeof value);
  return length == 5 && std::memcmp(value, "false", 5) == 0;
}

}  // namespace ZelvoPlatform
