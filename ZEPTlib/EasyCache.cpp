/*
 * Keeps URL responses in a list in memory and in one file per entry in a folder, with both kept
 * under a key made from the request. New entries go to memory; the oldest ones move to disk when
 * room is needed, and a lookup that finds an entry on disk brings it back to memory. The key and
 * the storing time travel inside the entry's userInfo, so an entry can be written, read back and
 * aged without its request. mMemoryMutex guards the list and is not recursive, so the methods that
 * lock it must not be called while it is held. Where both mutexes are needed, the memory one is
 * taken first.
 */
#include "EasyCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "DateFormatterUtil.h"
#include "EasyHTTPURLResponse.h"
#include "EasyURLParts.h"
#include "NSStringMD5.h"
#include "Utilities/Logger.h"
#include "foundation/FileSystem.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/PlistValue.h"

#ifndef ZELVO_SERVICE_AD_SERVING_HOST
#define ZELVO_SERVICE_AD_SERVING_HOST ""
#endif

using ZelvoPlatform::CachedURLResponse;
using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLRequest;

// Its presence in userInfo marks an entry that has already been given its key and its time;
// storeCachedResponse then changes neither.
const char* const kEasyCacheKey = "___EASYCACHEKEY";
const char* const kEasyCacheTimeKey = "___EASYCACHEKEYTIME";
const char* const kURLCacheDir = "easycache";

namespace {

const char* const kTag = "EasyCache";
const char* const kDateHeaderFormat = "EEE, dd MMM yyyy HH:mm:ss zzz";
// The largest 32-bit value, reported when the folder cannot be listed. canFitInDisk then finds no
// room, so an unreadable folder counts as full and not as empty.
const uint64_t kUnreadableUsage = 4294967295u;

// These names are part of the file format: change one and the field is no longer found in files
// already on disk.
const char* const kResponseArchiveDataKey = "D";
const char* const kResponseArchiveResponseURLKey = "RU";
const char* const kResponseArchiveResponseMIMEKey = "RM";
const char* const kResponseArchiveResponseExpectedContentLengthKey = "RE";
const char* const kResponseArchiveResponseTextEncodingNameKey = "RN";
const char* const kResponseArchiveResponseHeadersKey = "RH";
const char* const kResponseArchiveResponseStatusKey = "RS";
const char* const kResponseArchiveUserInfoKey = "U";
const char* const kResponseArchiveStoragePolicyKey = "S";

// The caches this process has made, so that the URL cache slot's occupant is recognised as one
// without asking the type system.
// Both outlive every static: the URL cache slot may release its cache at exit after them.
std::mutex& liveCachesMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}
std::set<const ZelvoPlatform::URLCache*>& liveCaches() {
  static auto* caches = new std::set<const ZelvoPlatform::URLCache*>;
  return *caches;
}

// An empty result means the entry has never been keyed; such an entry cannot be written to disk,
// as the key is its file name.
std::string entryKey(const CachedURLResponse& entry) {
  const PlistValue* key = entry.userInfo.find(kEasyCacheKey);
  return key ? key->asString() : std::string();
}

// These headers ask whether a known copy is still current or how to pack the answer. Left in the
// key, a revalidating request would miss the very entry it asks about.
bool isSkippedHeader(const std::string& name) {
  return strcasecmp(name.c_str(), "If-None-Match") == 0 ||
         strcasecmp(name.c_str(), "If-Modified-Since") == 0 ||
         strcasecmp(name.c_str(), "Accept-Encoding") == 0;
}

bool fileSizeOf(const std::string& path, uint64_t& size, std::string& error) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) {
    error = strerror(errno);
    return false;
  }
  size = static_cast<uint64_t>(info.st_size);
  return true;
}

bool creationTimeOf(const std::string& path, struct timespec& when, std::string& error) {
  struct statx info;
  // statx is used because plain stat has no birth time. Both stamps are requested, and the mask in
  // the answer tells whether the file system supplied the birth time.
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME, &info) != 0) {
    error = strerror(errno);
    return false;
  }
  // File systems without birth times give the last change of the contents, which for these
  // files (written once, replaced whole) is their creation.
  const struct statx_timestamp& stamp = (info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_mtime;
  when.tv_sec = stamp.tv_sec;
  when.tv_nsec = stamp.tv_nsec;
  return true;
}

}  // namespace

// Earlier first; a file whose attributes cannot be read sorts as equal to the other.
static bool fileCreationDateComparison(const std::string& a, const std::string& b,
                                       const std::string& folder) {
  struct timespec first;
  struct timespec second;
  std::string error;
  if (!creationTimeOf(folder + a, first, error)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Error getting attributes for %s:%s\n",
                           (folder + a).c_str(), error.c_str());
    return false;
  }
  if (!creationTimeOf(folder + b, second, error)) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Error getting attributes for %s:%s\n",
                           (folder + b).c_str(), error.c_str());
    return false;
  }
  return first.tv_sec != second.tv_sec ? first.tv_sec < second.tv_sec : first.tv_nsec < second.tv_nsec;
}

// Ends in a slash because file names are appended to it directly.
std::string EasyCache::cacheFolder() {
  return ZelvoPlatform::FoundationFolders::caches() + "/" + kURLCacheDir + "/";
}

// Does its work once per process; later calls return at once and keep the cache installed first.
void EasyCache::initCache() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  const std::string folder = cacheFolder();
  std::string partial;
  // Creates the path one level at a time. The search starts after the leading slash, and the final
  // slash makes the last folder part of the loop: "/a/b/" creates "/a" and then "/a/b". A folder
  // that already exists is no error.
  for (size_t at = 0; (at = folder.find('/', at + 1)) != std::string::npos;) {
    partial = folder.substr(0, at);
    if (mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
      Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Could not create %s: %s\n", partial.c_str(),
                             strerror(errno));
  }
  // The capacities of 0 are ignored by the setters, so the cache keeps the default sizes of its
  // members.
  ZelvoPlatform::URLCache::setSharedURLCache(
      std::make_shared<EasyCache>(0, 0, folder, std::string(ZELVO_SERVICE_AD_SERVING_HOST)));
}

// The slot may hold a plain URL cache, and the static cast is valid only for an object this class
// has registered. For others, or an empty slot, the result is null.
std::shared_ptr<EasyCache> EasyCache::sharedEasyCache() {
  std::shared_ptr<ZelvoPlatform::URLCache> shared = ZelvoPlatform::URLCache::sharedURLCache();
  std::lock_guard<std::mutex> lock(liveCachesMutex());
  if (!shared || liveCaches().count(shared.get()) == 0) return nullptr;
  return std::static_pointer_cast<EasyCache>(shared);
}

EasyCache::EasyCache(uint32_t memoryCapacity, uint32_t diskCapacity, const std::string& diskPath,
                     const std::string& excludedHost)
    : mCacheDir(diskPath), mExcludedHost(excludedHost) {
  if (!mCacheDir.empty() && mCacheDir.back() != '/') mCacheDir += '/';
  {
    // Entered in the constructor and erased in the destructor, so the set names exactly the caches
    // that exist.
    std::lock_guard<std::mutex> lock(liveCachesMutex());
    liveCaches().insert(this);
  }
  setMemoryCapacity(memoryCapacity);
  setDiskCapacity(diskCapacity);
}

EasyCache::~EasyCache() {
  // Entries held only in memory would be lost here, so they are written out first when automatic
  // flushing is on.
  if (mAutoFlushToDisk) flushCacheToDisk();
  std::lock_guard<std::mutex> lock(liveCachesMutex());
  liveCaches().erase(this);
}

// Zero means "leave as it is", not "no cache". Going from 100 to 60 bytes either flushes the whole
// list or drops the oldest entries worth at least 40 bytes.
void EasyCache::setMemoryCapacity(uint32_t capacity) {
  if (capacity == 0) return;
  if (capacity < mMemoryCacheSize) {
    if (mAutoFlushToDisk)
      flushCacheToDisk();
    else
      clearMemoryCacheForSize(mMemoryCacheSize - capacity);
  }
  mMemoryCacheSize = capacity;
}

// Works like the memory setter, with files: lowering the limit deletes the oldest ones, up to at
// least the difference.
void EasyCache::setDiskCapacity(uint32_t capacity) {
  if (capacity == 0) return;
  if (capacity < mDiskCacheSize) clearDiskCacheForSize(mDiskCacheSize - capacity);
  mDiskCacheSize = capacity;
}

// The text has the form address-method-name-MD5(value)..., ending with the body's MD5 if there is
// a body; its own MD5 becomes both the key and the file name. Any change to this form makes
// entries already on disk unreachable.
std::string EasyCache::keyForRequest(const URLRequest& request) {
  std::string text = request.url + "-" + request.method;
  std::vector<std::pair<std::string, std::string>> headers = request.headers;
  // Sorted by name, so the order in which a caller added its headers does not change the key.
  std::sort(headers.begin(), headers.end(),
            [](const std::pair<std::string, std::string>& a, const std::pair<std::string, std::string>& b) {
              return a.first < b.first;
            });
  for (const auto& header : headers) {
    if (isSkippedHeader(header.first) || header.second.empty()) continue;
    text += "-" + header.first + "-" + NSStringAsMD5(header.second);
  }
  if (!request.body.empty()) text += "-" + NSDataAsMD5(request.body);
  return NSStringAsMD5(text);
}

// Null responses, the excluded host and responses that forbid storing are passed over silently.
// What remains goes to memory only; disk comes into play on eviction or flush.
void EasyCache::storeCachedResponse(Entry response, const URLRequest& request) {
  if (!response) return;
  if (!mExcludedHost.empty() && EasyURLParts::hostOfURL(request.url) == mExcludedHost) return;
  if (response->storagePolicy == CachedURLResponse::SP_NotAllowed) return;
  std::string key = entryKey(*response);
  if (key.empty()) {
    key = keyForRequest(request);
    // A copy is marked, so the caller's response object does not change under it.
    Entry keyed = std::make_shared<CachedURLResponse>(*response);
    keyed->userInfo[kEasyCacheKey] = PlistValue(key);
    keyed->userInfo[kEasyCacheTimeKey] = PlistValue::date(EasyURLParts::now());
    response = keyed;
  }
  storeResponseInMemory(response, key);
}

// Takes the mutex several times in turn and not once around everything, since canFitInMemory and
// clearMemoryCacheForSize lock it themselves.
void EasyCache::storeResponseInMemory(Entry response, const std::string& key) {
  const uint64_t size = response->data.size();
  // An entry as large as the whole cache is not kept, as it would push out everything else.
  if (size >= mMemoryCacheSize) return;
  if (!canFitInMemory(size)) {
    // The entries pushed out go to disk, so they are still found later, only more slowly.
    for (const Entry& evicted : clearMemoryCacheForSize(size)) {
      const std::string evictedKey = entryKey(*evicted);
      if (!evictedKey.empty()) storeResponseInDisk(*evicted, evictedKey);
    }
    ++mStats.memoryFlushes;
  }
  std::lock_guard<std::mutex> lock(mMemoryMutex);
  for (Entry& entry : mMemoryResponses) {
    if (entryKey(*entry) == key) {
      // A known key is replaced where it stands, so the entry keeps its place in the order of
      // eviction instead of becoming the newest.
      entry = response;
      return;
    }
  }
  mMemoryResponses.push_back(response);
}

// Must be called without mDiskMutex, because measuring and clearing the folder both lock it. An
// archive as large as the disk limit is not written. The size compared is that of the whole
// archive, headers included.
void EasyCache::storeResponseInDisk(const CachedURLResponse& response, const std::string& key) {
  const std::vector<uint8_t> archive = encodeResponse(response);
  if (archive.size() >= mDiskCacheSize) return;
  if (!canFitInDisk(archive.size())) clearDiskCacheForSize(archive.size());
  // Written beside and renamed, so a reader never sees half an entry.
  std::string temporary = mCacheDir + key + ".XXXXXX";
  // mkstemp fills in the X characters in place, which is why it gets the string's own buffer, and
  // gives each writer a file of its own. Being in the same folder, the file can be renamed without
  // crossing file systems.
  const int file = mkstemp(&temporary[0]);
  if (file < 0) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Could not write cache item %s: %s\n", key.c_str(),
                           strerror(errno));
    return;
  }
  size_t written = 0;
  // write may take fewer bytes than asked for, so the loop goes on from where it stopped; an error
  // ends it and leaves written short, which the check below notices.
  while (written < archive.size()) {
    const ssize_t count = write(file, archive.data() + written, archive.size() - written);
    if (count <= 0) break;
    written += static_cast<size_t>(count);
  }
  close(file);
  if (written != archive.size() || rename(temporary.c_str(), (mCacheDir + key).c_str()) != 0) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Could not write cache item %s\n", key.c_str());
    unlink(temporary.c_str());
  }
}

EasyCache::Entry EasyCache::responseFromMemoryCacheForKey(const std::string& key) {
  std::lock_guard<std::mutex> lock(mMemoryMutex);
  for (const Entry& entry : mMemoryResponses)
    if (entryKey(*entry) == key) return entry;
  return nullptr;
}

// A missing file is the ordinary miss and is not logged. A read error or an archive that cannot be
// decoded also gives null.
EasyCache::Entry EasyCache::responseFromDiskCacheForKey(const std::string& key) {
  const std::string path = mCacheDir + key;
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return nullptr;
  std::vector<uint8_t> archive;
  uint8_t chunk[8192];
  ssize_t count;
  while ((count = read(file, chunk, sizeof chunk)) > 0) archive.insert(archive.end(), chunk, chunk + count);
  close(file);
  return count < 0 ? nullptr : decodeResponse(archive);
}

// Counts one total hit or miss per call, whatever the age of the entry.
EasyCache::Entry EasyCache::cachedResponseForRequestIgnoringTimeout(const URLRequest& request) {
  const std::string key = keyForRequest(request);
  Entry found = responseFromMemoryCacheForKey(key);
  if (found) {
    ++mStats.memoryHits;
  } else {
    ++mStats.memoryMisses;
    found = responseFromDiskCacheForKey(key);
    if (found) {
      // Brought back to memory so that the next lookup avoids the disk; the file stays where it
      // is. This may in turn push older entries out to disk.
      storeResponseInMemory(found, key);
      ++mStats.diskHits;
    } else {
      ++mStats.diskMisses;
    }
  }
  if (!found) {
    ++mStats.totalMisses;
    return nullptr;
  }
  ++mStats.totalHits;
  // Callers get a copy, so changes to its userInfo or data do not reach the entry in the list.
  return std::make_shared<CachedURLResponse>(*found);
}

// Adds the age check to the lookup above. The storing time in userInfo is preferred; without it
// the server's Date header is used, and an entry with neither never expires.
EasyCache::Entry EasyCache::cachedResponseForRequest(const URLRequest& request) {
  Entry entry = cachedResponseForRequestIgnoringTimeout(request);
  if (!entry) return nullptr;
  double stored = 0;
  bool hasTime = false;
  if (const PlistValue* time = entry->userInfo.find(kEasyCacheTimeKey)) {
    stored = time->asReal();
    hasTime = true;
  } else {
    const std::string date = entry->response.headerField("Date");
    hasTime = !date.empty() &&
              DateFormatterUtil::sharedFormatter()->dateFromString(date, kDateHeaderFormat, stored);
  }
  // With a timeout of 60 seconds, an entry stored 61 seconds ago is refused and one stored exactly
  // 60 seconds ago is still given out. The expired entry is not removed.
  if (hasTime && EasyURLParts::now() - stored > mCacheTimeout) {
    // The lookup has already counted this as a hit, so the total is moved over to the misses; the
    // memory and disk counts stay, as the entry was found there.
    --mStats.totalHits;
    ++mStats.totalMisses;
    return nullptr;
  }
  return entry;
}

// Restarts an entry's age, even one already expired, without changing its content. An entry not in
// the cache is left alone.
void EasyCache::touchRequest(const URLRequest& request) {
  Entry entry = cachedResponseForRequestIgnoringTimeout(request);
  if (!entry) return;
  // The lookup handed out a copy: its time can change without touching the kept entry.
  entry->userInfo[kEasyCacheTimeKey] = PlistValue::date(EasyURLParts::now());
  // The copy still carries its key, so storing it replaces the old entry and keeps the new time.
  storeCachedResponse(entry, request);
}

// Looks up a request with just the address, so an entry stored with extra headers or a body has
// another key and is not found. It counts in the statistics and may bring an entry from disk to
// memory.
bool EasyCache::isAddressCached(const std::string& url) {
  URLRequest request;
  request.url = url;
  return cachedResponseForRequestIgnoringTimeout(request) != nullptr;
}

// Takes entries from the front, the oldest, until their data reaches the size: with 10, 20 and 30
// bytes and a need of 25, the first two go. When the whole list is too small nothing is removed
// and the result is empty. The caller owns what was taken out.
std::vector<EasyCache::Entry> EasyCache::clearMemoryCacheForSize(uint64_t size) {
  std::lock_guard<std::mutex> lock(mMemoryMutex);
  uint64_t total = 0;
  size_t count = 0;
  while (count < mMemoryResponses.size() && total < size) total += mMemoryResponses[count++]->data.size();
  if (total < size) return std::vector<Entry>();
  std::vector<Entry> evicted(mMemoryResponses.begin(), mMemoryResponses.begin() + count);
  mMemoryResponses.erase(mMemoryResponses.begin(), mMemoryResponses.begin() + count);
  mStats.memoryDeletions += static_cast<uint32_t>(count);
  return evicted;
}

// The flag tells an empty folder from one that could not be opened. The format must contain
// exactly one %s, for the error text. The lock ends with the call, so a listed file may be gone by
// the time it is used.
std::vector<std::string> EasyCache::listFolder(bool& listed, const char* failureFormat) {
  std::lock_guard<std::mutex> lock(mDiskMutex);
  std::vector<std::string> names;
  DIR* folder = opendir(mCacheDir.c_str());
  listed = folder != nullptr;
  if (!folder) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, failureFormat, strerror(errno));
    return names;
  }
  while (const dirent* item = readdir(folder)) {
    if (strcmp(item->d_name, ".") != 0 && strcmp(item->d_name, "..") != 0) names.push_back(item->d_name);
  }
  closedir(folder);
  return names;
}

// Chooses files from the oldest on until their sizes reach the wanted amount, and deletes only
// after that. If all files together are too small, none is deleted and the result is false.
bool EasyCache::clearDiskCacheForSize(uint64_t size) {
  if (size > mDiskCacheSize) return false;
  bool listed = false;
  std::vector<std::string> names = listFolder(listed, "Could not get directory contents: %s\n");
  if (!listed) return false;
  const std::string folder = mCacheDir;
  std::stable_sort(names.begin(), names.end(), [&folder](const std::string& a, const std::string& b) {
    return fileCreationDateComparison(a, b, folder);
  });
  std::vector<std::string> doomed;
  uint64_t total = 0;
  {
    std::lock_guard<std::mutex> lock(mDiskMutex);
    for (size_t i = 0; i < names.size() && total < size; ++i) {
      const std::string path = mCacheDir + names[i];
      uint64_t fileSize = 0;
      std::string error;
      // A file whose size cannot be read is neither counted nor deleted; the next oldest is taken
      // in its place.
      if (!fileSizeOf(path, fileSize, error)) {
        Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Could not get file attributes for %s: %s\n",
                               path.c_str(), error.c_str());
        continue;
      }
      total += fileSize;
      doomed.push_back(path);
    }
  }
  if (total < size) return false;
  bool deletedAll = true;
  for (const std::string& path : doomed) {
    if (unlink(path.c_str()) == 0) {
      ++mStats.fileDeletions;
    } else {
      Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Could not delete item %s\n", strerror(errno));
      deletedAll = false;
    }
  }
  return deletedAll;
}

// The caller must hold mMemoryMutex. Only body bytes count, not headers or userInfo, so the real
// memory use is somewhat higher.
uint64_t EasyCache::memoryUsageLocked() const {
  uint64_t usage = 0;
  for (const Entry& entry : mMemoryResponses) usage += entry->data.size();
  return usage;
}

uint64_t EasyCache::currentMemoryUsage() {
  std::lock_guard<std::mutex> lock(mMemoryMutex);
  return memoryUsageLocked();
}

// Adds up whatever files are in the folder, including temporary ones still being written.
uint64_t EasyCache::currentDiskUsage() {
  bool listed = false;
  const std::vector<std::string> names = listFolder(listed, "Could not get directory contents: %s\n");
  if (!listed) return kUnreadableUsage;
  uint64_t usage = 0;
  for (const std::string& name : names) {
    uint64_t size = 0;
    std::string error;
    if (fileSizeOf(mCacheDir + name, size, error))
      usage += size;
    else
      Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Could not get file attributes for %s: %s\n",
                             (mCacheDir + name).c_str(), error.c_str());
  }
  return usage;
}

bool EasyCache::canFitInMemory(uint64_t size) {
  const uint64_t usage = currentMemoryUsage();
  // The first comparison keeps the unsigned difference from wrapping when usage is over the limit.
  // With a limit of 100 and 70 in use, 30 still fits and 31 does not.
  return mMemoryCacheSize >= usage && mMemoryCacheSize - usage >= size;
}

bool EasyCache::canFitInDisk(uint64_t size) {
  const uint64_t usage = currentDiskUsage();
  return mDiskCacheSize >= usage && mDiskCacheSize - usage >= size;
}

// Removes the entry from both places; removing it from memory alone would let the next lookup
// bring it back from disk.
void EasyCache::removeCachedResponseForRequest(const URLRequest& request) {
  const std::string key = keyForRequest(request);
  {
    std::lock_guard<std::mutex> lock(mMemoryMutex);
    const size_t before = mMemoryResponses.size();
    mMemoryResponses.erase(std::remove_if(mMemoryResponses.begin(), mMemoryResponses.end(),
                                          [&key](const Entry& entry) { return entryKey(*entry) == key; }),
                           mMemoryResponses.end());
    mStats.memoryDeletions += static_cast<uint32_t>(before - mMemoryResponses.size());
  }
  const std::string path = mCacheDir + key;
  // Many entries exist only in memory, so a missing file is normal and is not reported as a failed
  // deletion.
  if (access(path.c_str(), F_OK) != 0) return;
  if (unlink(path.c_str()) == 0)
    ++mStats.fileDeletions;
  else
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Cannot remove old cache item %s\n", strerror(errno));
}

// Deletes every file in the folder, whoever put it there, so nothing else should be kept in it.
void EasyCache::removeAllCachedResponses() {
  {
    std::lock_guard<std::mutex> lock(mMemoryMutex);
    mStats.memoryDeletions += static_cast<uint32_t>(mMemoryResponses.size());
    mMemoryResponses.clear();
  }
  bool listed = false;
  for (const std::string& name : listFolder(listed, "Could not get directory contents %s\n")) {
    if (unlink((mCacheDir + name).c_str()) == 0)
      ++mStats.fileDeletions;
    else
      Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Could not delete file %s\n", strerror(errno));
  }
}

void EasyCache::flushCacheToDisk() {
  printStats();
  // Held for the whole flush, so no entry can be added between the writing and the clearing and be
  // lost. storeResponseInDisk is called under it, and therefore must not lock the memory mutex.
  std::lock_guard<std::mutex> lock(mMemoryMutex);
  for (const Entry& entry : mMemoryResponses) {
    const std::string key = entryKey(*entry);
    if (!key.empty()) storeResponseInDisk(*entry, key);
  }
  // The list is emptied even if a write failed or an entry was too large for the disk; such
  // entries are gone afterwards.
  mMemoryResponses.clear();
}

void EasyCache::printStats() const {
  Orvane::Logger::printf(
      kTag, Orvane::Logger::INFO,
      "CACHE: MEMORY(%i hits, %i misses, %i deletions, %i flushes) FILE(%i hits, %i misses, %i "
      "deletions) TOTAL(%i hits, %i misses)\n",
      static_cast<int>(mStats.memoryHits), static_cast<int>(mStats.memoryMisses),
      static_cast<int>(mStats.memoryDeletions), static_cast<int>(mStats.memoryFlushes),
      static_cast<int>(mStats.diskHits), static_cast<int>(mStats.diskMisses),
      static_cast<int>(mStats.fileDeletions), static_cast<int>(mStats.totalHits),
      static_cast<int>(mStats.totalMisses));
}

// The counterpart of decodeResponse: a field added here has to be read there too. userInfo goes in
// whole, which is how the key and the storing time survive on disk.
std::vector<uint8_t> EasyCache::encodeResponse(const CachedURLResponse& response) {
  PlistValue::Dictionary headers;
  for (const auto& header : response.response.headers) headers[header.first] = PlistValue(header.second);
  PlistValue archive;
  archive[kResponseArchiveDataKey] = PlistValue::data(response.data);
  archive[kResponseArchiveResponseURLKey] = PlistValue(response.response.url);
  archive[kResponseArchiveResponseMIMEKey] = PlistValue(response.response.mimeType);
  // The archive keeps the length in 32 bits, as the entries written by earlier versions did.
  archive[kResponseArchiveResponseExpectedContentLengthKey] =
      PlistValue(static_cast<int>(static_cast<int32_t>(response.response.expectedContentLength)));
  archive[kResponseArchiveResponseTextEncodingNameKey] = PlistValue(response.response.textEncodingName);
  archive[kResponseArchiveResponseHeadersKey] = PlistValue(headers);
  archive[kResponseArchiveResponseStatusKey] = PlistValue(static_cast<int>(response.response.statusCode));
  archive[kResponseArchiveUserInfoKey] = response.userInfo;
  archive[kResponseArchiveStoragePolicyKey] = PlistValue(static_cast<int>(response.storagePolicy));
  return ZelvoPlatform::archivedDataWithRootObject(archive);
}

EasyCache::Entry EasyCache::decodeResponse(const std::vector<uint8_t>& archive) {
  PlistValue root;
  std::string error;
  // The root must be a dictionary, since all the lookups below go by name.
  if (!ZelvoPlatform::unarchiveObjectWithData(archive.data(), archive.size(), root, error) ||
      root.type() != PlistValue::PV_Dictionary) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "Unreadable cache item: %s\n", error.c_str());
    return nullptr;
  }
  const PlistValue* policy = root.find(kResponseArchiveStoragePolicyKey);
  // An absent policy is read as 0. The range is checked before the cast, so a damaged file cannot
  // produce a value outside the enumeration.
  const int64_t policyValue = policy ? policy->asInteger() : 0;
  if (policyValue < CachedURLResponse::SP_Allowed || policyValue > CachedURLResponse::SP_NotAllowed)
    return nullptr;
  std::map<std::string, std::string> headers;
  if (const PlistValue* fields = root.find(kResponseArchiveResponseHeadersKey))
    for (const auto& field : fields->asDictionary()) headers[field.first] = field.second.asString();
  // Absent fields become empty text or 0 instead of failing the entry, so an archive without one
  // of them can still be used.
  auto text = [&root](const char* key) {
    const PlistValue* value = root.find(key);
    return value ? value->asString() : std::string();
  };
  auto integer = [&root](const char* key) {
    const PlistValue* value = root.find(key);
    return value ? static_cast<int32_t>(value->asInteger()) : 0;
  };
  Entry entry = std::make_shared<CachedURLResponse>();
  entry->response = EasyHTTPURLResponse(
      text(kResponseArchiveResponseURLKey), text(kResponseArchiveResponseMIMEKey),
      integer(kResponseArchiveResponseExpectedContentLengthKey),
      text(kResponseArchiveResponseTextEncodingNameKey), headers, integer(kResponseArchiveResponseStatusKey));
  if (const PlistValue* data = root.find(kResponseArchiveDataKey)) entry->data = data->asData();
  if (const PlistValue* userInfo = root.find(kResponseArchiveUserInfoKey)) entry->userInfo = *userInfo;
  entry->storagePolicy = static_cast<CachedURLResponse::StoragePolicy>(policyValue);
  return entry;
}
