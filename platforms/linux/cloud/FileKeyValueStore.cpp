/*
 * Keeps string values in memory and shares them with other processes through one file. A set value
 * stays in memory, marked unsaved, until synchronize() locks, reads the file, merges and replaces
 * it. poll() compares the file's stamp with the last one seen, takes in what others wrote and then
 * calls the observer. Merging only adds or overwrites: a key missing from the file stays in
 * memory, and unsaved values win over stored ones.
 */
#include "cloud/FileKeyValueStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

const char* const kFileKeyValueStoreTag = "ZDL";
const char kHeader[] = "ZKV 1\n";
// Leaves out the terminating zero, which is not written to the file.
const size_t kHeaderSize = sizeof kHeader - 1;
// Far beyond what the game keeps there (six progress texts); a file past these is no store of
// ours and is not read whole. The game's own writes are held to them too.
const size_t kMaxFileBytes = 1024 * 1024;
const size_t kMaxEntries = 1024;
const size_t kMaxKeyBytes = 256;

// Instances in other processes read, merge and replace the file under this lock, so that
// no one's keys are lost between another's read and rename.
class FileLock {
public:
  // The lock sits on a file of its own, because the store is replaced by rename: a lock on the
  // store would stay with the old file while others opened the new one.
  explicit FileLock(const std::string& path) : mFd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (mFd >= 0) ::flock(mFd, LOCK_EX);
  }
  ~FileLock() {
    if (mFd >= 0) ::close(mFd);  // closing releases the lock
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

private:
  int mFd;
};

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".".
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Decimal digits up to the terminator; the number must not pass limit.
bool readLength(const std::string& bytes, size_t& pos, char terminator, size_t limit, size_t& length) {
  length = 0;
  const size_t start = pos;
  while (pos < bytes.size() && bytes[pos] >= '0' && bytes[pos] <= '9') {
    length = length * 10 + static_cast<size_t>(bytes[pos] - '0');
    // Tested after each digit, so the number can't grow until it overflows: with limit 256, "2570"
    // is refused at 257.
    if (length > limit) return false;
    ++pos;
  }
  if (pos == start || pos >= bytes.size() || bytes[pos] != terminator) return false;
  ++pos;
  return true;
}

bool writeAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    // One write may take only part of the bytes, so the loop goes on from done. A result of 0
    // counts as failure, or it could spin forever.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Syncing the folder makes the rename itself last through a crash. Failure is ignored, since the
// new file is already in place.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool FileKeyValueStore::Stamp::operator==(const Stamp& other) const {
  // The inode tells a replaced file from the old one even when size and time happen to match.
  return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

FileKeyValueStore::FileKeyValueStore(const std::string& path) : mPath(path) {
  // Taken before the read: if the file changes in between, mSeen is the older stamp and the next
  // poll() reads again. The other way round, that change would go unnoticed.
  mSeen = currentStamp();
  readFile(mValues);
}

bool FileKeyValueStore::hasDefaultStore() const {
  struct stat info;
  return ::stat(folderOf(mPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileKeyValueStore::stringForKey(const std::string& key, std::string& value) const {
  const Values::const_iterator found = mValues.find(key);
  if (found == mValues.end()) return false;
  value = found->second;
  return true;
}

void FileKeyValueStore::setStringForKey(const std::string& value, const std::string& key) {
  mValues[key] = value;
  // The observer is not told of values set here, only of those taken in from the file.
  mUnsaved.insert(key);
}

bool FileKeyValueStore::synchronize() {
  if (!hasDefaultStore()) return false;
  FileLock lock(mPath + ".lock");
  Values stored;
  readFile(stored);
  const Stamp read = currentStamp();
  takeIn(stored);
  // Nothing of ours to save, so the file is left untouched and other processes see no new stamp.
  if (mUnsaved.empty()) {
    mSeen = read;
    return true;
  }
  // If the file holds a=1 and b=2 and a=5 is unsaved here, the file becomes a=5, b=2. On failure
  // mUnsaved is kept, so the next call tries again.
  for (const std::string& key : mUnsaved) stored[key] = mValues[key];
  if (!writeFile(stored)) return false;
  mUnsaved.clear();
  // Stamped while the lock is still held, so that poll() does not take our own write for someone
  // else's.
  mSeen = currentStamp();
  return true;
}

void FileKeyValueStore::poll() {
  const Stamp now = currentStamp();
  if (!(now == mSeen)) {
    Values stored;
    if (readFile(stored)) takeIn(stored);
    // Set even when the read failed, so a bad file is read and logged once and not at each poll.
    mSeen = now;
  }
  // Without an observer the change stays pending, and one added later still hears of it.
  if (!mChangePending || !mObserver) return;
  // Cleared before the call, so a change taken in while the observer runs is kept for the next
  // poll.
  mChangePending = false;
  // Held here: the observer may replace itself while it runs.
  Orvane::SharedPtr<Orvane::Callback> observer = mObserver;
  observer->invoke(nullptr);
}

void FileKeyValueStore::addChangeObserver(Orvane::SharedPtr<Orvane::Callback> observer) {
  mObserver = observer;
}

void FileKeyValueStore::removeChangeObserver() {
  mObserver = Orvane::SharedPtr<Orvane::Callback>();
}

// Values this instance has not saved yet stay as they are; the rest follow the file.
void FileKeyValueStore::takeIn(const Values& stored) {
  for (const auto& entry : stored) {
    if (mUnsaved.count(entry.first) != 0) continue;
    const Values::const_iterator known = mValues.find(entry.first);
    // An equal value is no change and does not wake the observer.
    if (known != mValues.end() && known->second == entry.second) continue;
    mValues[entry.first] = entry.second;
    mChangePending = true;
  }
}

FileKeyValueStore::Stamp FileKeyValueStore::currentStamp() const {
  Stamp stamp;
  struct stat info;
  if (::stat(mPath.c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.device = info.st_dev;
  stamp.inode = info.st_ino;
  stamp.size = info.st_size;
  stamp.modified = info.st_mtim;
  return stamp;
}

bool FileKeyValueStore::readFile(Values& values) const {
  values.clear();
  const int fd = ::open(mPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT;  // never written: an empty store
  std::string bytes;
  struct stat info;
  bool readFailed = ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
                    static_cast<unsigned long long>(info.st_size) > kMaxFileBytes;
  char buffer[65536];
  ssize_t n = 0;
  // A file that grows while it is read is cut off one buffer past the cap.
  while (!readFailed && bytes.size() <= kMaxFileBytes &&
         ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)))
    if (n > 0) bytes.append(buffer, static_cast<size_t>(n));
  // EINTR goes round the loop again, so a negative n here is a real error. Too many bytes are left
  // to decode(), which refuses them.
  readFailed = readFailed || n < 0;
  ::close(fd);
  if (!readFailed && decode(bytes, values)) return true;
  Orvane::Logger::printf(kFileKeyValueStoreTag, Orvane::Logger::ERROR,
                         "cloud store %s is unreadable; taken as empty\n", mPath.c_str());
  return false;
}

bool FileKeyValueStore::writeFile(const Values& values) const {
  std::vector<char> temporary(mPath.begin(), mPath.end());
  const char suffix[] = ".XXXXXX";
  // mkstemp needs a writable, zero-terminated name, and sizeof suffix brings the zero along.
  // Building on mPath keeps the temporary in the same folder, so the rename stays within one file
  // system and is atomic.
  temporary.insert(temporary.end(), suffix, suffix + sizeof suffix);
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    Orvane::Logger::printf(kFileKeyValueStoreTag, Orvane::Logger::ERROR, "cloud store %s: cannot write: %s\n",
                           mPath.c_str(), std::strerror(errno));
    return false;
  }
  const std::string bytes = encode(values);
  Values check;
  // Reading our own output back applies the limits on bytes, entries and key length before the old
  // file is touched.
  if (!decode(bytes, check)) {
    ::close(fd);
    ::unlink(temporary.data());
    Orvane::Logger::printf(kFileKeyValueStoreTag, Orvane::Logger::ERROR,
                           "cloud store %s: not written: more than it may hold\n", mPath.c_str());
    return false;
  }
  // Synced before the rename, so that after a crash the store's name does not point at
  // half-written data.
  const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(temporary.data(), mPath.c_str()) != 0) {
    Orvane::Logger::printf(kFileKeyValueStoreTag, Orvane::Logger::ERROR,
                           "cloud store %s: cannot replace: %s\n", mPath.c_str(), std::strerror(errno));
    ::unlink(temporary.data());
    return false;
  }
  syncFolder(folderOf(mPath));
  return true;
}

std::string FileKeyValueStore::encode(const Values& values) {
  std::string bytes(kHeader, kHeaderSize);
  for (const auto& entry : values) {
    // Key "hp" with value "100" becomes "2 3", a newline, "hp100" and a newline. As the lengths
    // come first, keys and values may themselves hold spaces and newlines.
    bytes += std::to_string(entry.first.size()) + " " + std::to_string(entry.second.size()) + "\n";
    bytes += entry.first + entry.second + "\n";
  }
  return bytes;
}

bool FileKeyValueStore::decode(const std::string& bytes, Values& values) {
  values.clear();
  // A file with just the header is an empty store, but one of zero bytes is refused.
  if (bytes.size() > kMaxFileBytes || bytes.compare(0, kHeaderSize, kHeader) != 0) return false;
  size_t pos = kHeaderSize;
  while (pos < bytes.size()) {
    if (values.size() == kMaxEntries) {
      values.clear();
      return false;
    }
    size_t keyLength = 0;
    size_t valueLength = 0;
    // The order matters: the key must fit before its length is subtracted, or the unsigned result
    // would wrap. For "hp100" and its newline, 6 bytes must remain: 2 + 3 + 1. On failure the
    // entries read so far are dropped, so no caller sees half a store.
    if (!readLength(bytes, pos, ' ', kMaxKeyBytes, keyLength) ||
        !readLength(bytes, pos, '\n', bytes.size(), valueLength) || bytes.size() - pos < keyLength ||
        bytes.size() - pos - keyLength < valueLength + 1 || bytes[pos + keyLength + valueLength] != '\n') {
      values.clear();
      return false;
    }
    values[bytes.substr(pos, keyLength)] = bytes.substr(pos + keyLength, valueLength);
    pos += keyLength + valueLength + 1;
  }
  return true;
}

}  // namespace ZelvoPlatform
