/*
 * Loads a text table in two steps: it reads the file into memory under checks of type and size,
 * then narrows the text manager's load list to the current language and passes it the bytes.
 */
#include "shell/DownloadedTextTable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "Text/TextManager.h"
#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

// A regular file (no link followed) of at most DownloadedTextTable::kMaxTableBytes, read whole.
bool readTable(const std::string& path, std::string& out) {
  struct stat info {};
  // lstat describes a link itself, so a link fails S_ISREG here.
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // O_NONBLOCK keeps open from waiting if a FIFO has taken the path since lstat.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // Checked again on the descriptor, because the path may name another file by now.
  bool read_ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                 static_cast<size_t>(info.st_size) <= DownloadedTextTable::kMaxTableBytes;
  if (read_ok) {
    out.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < out.size()) {
      const ssize_t got = read(fd, &out[done], out.size() - done);
      if (got <= 0) break;
      done += static_cast<size_t>(got);
    }
    out.resize(done);
  } else {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "text table %s is over %zu bytes; not loaded\n",
                           path.c_str(), DownloadedTextTable::kMaxTableBytes);
  }
  close(fd);
  return read_ok;
}

}  // namespace

bool DownloadedTextTable::load(const std::string& path) {
  std::string table;
  if (!readTable(path, table)) return false;
  Orvane::TextManager::mLanguagesToLoad =
      std::vector<Orvane::Language>{Orvane::TextManager::mCurrentLanguage};
  Orvane::TextManager::_loadScriptFromBuffer(table.data(), table.size());
  return true;
}

}  // namespace ZelvoPlatform
