/*
 * Holds texts by key in a map that the constructor fills from a file and synchronize writes back.
 * The file is a header line followed by one key=value line per entry. setString refuses line
 * breaks and keys that would break this form. A change lives in memory only until synchronize is
 * called.
 */
#include "shell/UserDefaults.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

const char* const kHeader = "zelvo-defaults 1";

// Used for keys: an '=' inside one would move the place where load splits the line.
bool isPlainLine(const std::string& text) {
  for (const char c : text) {
    if (c == '\n' || c == '\r' || c == '=' || c == '\0') return false;
  }
  return true;
}

// A regular file of at most maxBytes, read whole; false for anything else.
bool readSmallFile(const std::string& path, size_t maxBytes, std::string& out) {
  // O_NOFOLLOW refuses a link, and O_NONBLOCK keeps a pipe from holding up the start. Type and
  // size are then taken from the open descriptor, so they are those of the file that is read.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool small =
      fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<size_t>(info.st_size) <= maxBytes;
  if (small) {
    out.resize(static_cast<size_t>(info.st_size));
    const ssize_t got = out.empty() ? 0 : read(fd, &out[0], out.size());
    out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  }
  close(fd);
  return small;
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text, so the loop goes on from what is done.
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

}  // namespace

UserDefaults::UserDefaults(std::string path) : mPath(std::move(path)) {
  load();
}

void UserDefaults::load() {
  std::string text;
  if (!readSmallFile(mPath, kMaxFileBytes, text)) {
    // A missing file is normal and passes silently; only one that exists is logged.
    if (access(mPath.c_str(), F_OK) == 0)
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "user defaults %s unreadable; starting without\n",
                             mPath.c_str());
    return;
  }
  size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      first = false;
      if (line == kHeader) continue;
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "user defaults %s broken; starting without\n",
                             mPath.c_str());
      mValues.clear();
      return;
    }
    const size_t equals = line.find('=');
    // A line without '=' or with an empty key is skipped and the rest still load. The split is at
    // the first '=', so "a=b=c" gives key "a" and value "b=c".
    if (equals == std::string::npos || equals == 0) continue;
    mValues[line.substr(0, equals)] = line.substr(equals + 1);
  }
}

bool UserDefaults::boolForKey(const std::string& key) const {
  // Anything but exactly "1", a missing key included, is false.
  return stringForKey(key) == "1";
}

void UserDefaults::setBool(const std::string& key, bool value) {
  setString(key, value ? "1" : "0");
}

std::string UserDefaults::stringForKey(const std::string& key) const {
  const auto found = mValues.find(key);
  return found == mValues.end() ? std::string() : found->second;
}

bool UserDefaults::setString(const std::string& key, const std::string& value) {
  if (key.empty() || !isPlainLine(key) || value.find('\n') != std::string::npos ||
      value.find('\r') != std::string::npos)
    return false;
  mValues[key] = value;
  return true;
}

bool UserDefaults::synchronize() {
  std::string text = std::string(kHeader) + "\n";
  for (const auto& entry : mValues) text += entry.first + "=" + entry.second + "\n";
  const std::string temporary = mPath + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  // Flushed to disk before the rename, so that the final name does not come to stand for data not
  // yet stored.
  bool written = fd >= 0 && writeAll(fd, text) && fsync(fd) == 0;
  // close comes first in the condition so that it runs even when the writing failed.
  if (fd >= 0) written = close(fd) == 0 && written;
  written = written && std::rename(temporary.c_str(), mPath.c_str()) == 0;
  if (!written) {
    std::remove(temporary.c_str());
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "cannot write the user defaults %s\n",
                           mPath.c_str());
  }
  return written;
}

}  // namespace ZelvoPlatform
