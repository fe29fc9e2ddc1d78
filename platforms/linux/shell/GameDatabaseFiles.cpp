/*
 * Wraps POSIX file calls into steps that report failure by a bool. Contents are synced through the
 * file's own descriptor, names through the folder that holds them, because a rename is durable
 * only once its folder is. Existing names are tested with lstat, so a symbolic link is judged as
 * itself and not as what it points to.
 */
#include "shell/GameDatabaseFiles.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

const char* const kTag = "KTB";
const int kMaxAsideNames = 1000;
// The number of folders nftw may hold open at once; a deeper tree still works, at the cost of
// reopening folders.
const int kOpenFolders = 16;

// write() may take only part of the data, so the loop goes on from where it stopped; an
// interruption by a signal is retried and does not count as failure.
bool writeAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

bool copyContents(int in, int out) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    if (!writeAll(out, buffer, static_cast<size_t>(got))) return false;
  }
}

// Depth first, so a folder is empty when it comes; a link is an entry like any file.
int removeEntry(const char* path, const struct stat*, int type, struct FTW*) {
  const int rc = type == FTW_DP ? ::rmdir(path) : ::unlink(path);
  if (rc != 0)
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "cannot remove %s: %s\n", path, std::strerror(errno));
  // Zero lets the walk go on after a failure, so as much as possible is removed; removeTree() then
  // looks whether the root is gone.
  return 0;
}

}  // namespace

// A link counts as FK_Other even when it leads to a regular file.
GameDatabaseFiles::Kind GameDatabaseFiles::kindOf(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return FK_Missing;
  return S_ISREG(info.st_mode) ? FK_File : FK_Other;
}

std::string GameDatabaseFiles::journalOf(const std::string& path) {
  return path + "-journal";
}

// "/a/b.db" gives "/a", "/b.db" gives "/" and a bare "b.db" gives ".", so the result can always be
// opened by syncFolder().
std::string GameDatabaseFiles::folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool GameDatabaseFiles::copySynced(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "cannot read %s: %s\n", from.c_str(),
                           std::strerror(errno));
    return false;
  }
  // O_EXCL makes an existing target an error instead of overwriting it; mode 0600 leaves the copy
  // to its owner.
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "cannot create %s: %s\n", to.c_str(),
                           std::strerror(errno));
    ::close(in);
    return false;
  }
  bool ok = copyContents(in, out) && ::fsync(out) == 0;
  if (!ok)
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "cannot copy %s to %s: %s\n", from.c_str(),
                           to.c_str(), std::strerror(errno));
  // close() stands first so that the descriptor is released after a failed copy too; its own error
  // also makes the copy fail.
  ok = ::close(out) == 0 && ok;
  ::close(in);
  if (!ok) ::unlink(to.c_str());
  return ok;
}

bool GameDatabaseFiles::syncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool GameDatabaseFiles::syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool GameDatabaseFiles::renameSynced(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "cannot rename %s to %s: %s\n", from.c_str(),
                           to.c_str(), std::strerror(errno));
    return false;
  }
  // False can also mean that the rename took place and only the folder sync failed.
  return syncFolder(folderOf(to));
}

bool GameDatabaseFiles::moveAside(const std::string& path, const std::string& suffix, std::string& aside) {
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    const std::string candidate = path + suffix + "-" + std::to_string(n);
    // A name is free only if its journal name is free too: the database's own journal may be moved
    // there next, and a foreign one would be taken for its journal. With "-1" taken, the file goes
    // to "-2".
    if (kindOf(candidate) != FK_Missing || kindOf(journalOf(candidate)) != FK_Missing) continue;
    aside = candidate;
    return renameSynced(path, candidate);
  }
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "no free name to move %s aside\n", path.c_str());
  return false;
}

bool GameDatabaseFiles::removeTree(const std::string& path) {
  struct stat info;
  // Nothing there counts as removed.
  if (::lstat(path.c_str(), &info) != 0) return true;
  if (!S_ISDIR(info.st_mode)) return ::unlink(path.c_str()) == 0;
  ::nftw(path.c_str(), &removeEntry, kOpenFolders, FTW_DEPTH | FTW_PHYS);
  return kindOf(path) == FK_Missing;
}

bool GameDatabaseFiles::removeWithJournal(const std::string& path) {
  // The database goes first; if it cannot be removed, its journal is left beside it.
  for (const std::string& file : {path, journalOf(path)}) {
    if (kindOf(file) == FK_Missing) continue;
    if (::unlink(file.c_str()) != 0) {
      Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "cannot remove %s: %s\n", file.c_str(),
                             std::strerror(errno));
      return false;
    }
  }
  return true;
}

}  // namespace ZelvoPlatform
