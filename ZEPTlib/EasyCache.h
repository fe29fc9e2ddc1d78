// The content library's response cache: the process-wide URL cache slot's occupant once the URL
// copier or downloader is first used. Entries live in a memory list (oldest first) and as one
// keyed-archive file per key in "easycache" below the caches folder, are keyed by an MD5 of the
// request, count as fresh for cacheTimeout seconds and are evicted by size, oldest first. The
// memory list has its own lock; the disk listing and its eviction walk another. The counters are
// statistics only.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/URLLoading.h"

extern const char* const kEasyCacheKey;      // "___EASYCACHEKEY"
extern const char* const kEasyCacheTimeKey;  // "___EASYCACHEKEYTIME"
extern const char* const kURLCacheDir;       // "easycache"

class EasyCache : public ZelvoPlatform::URLCache {
public:
  struct Stats {
    std::atomic<uint32_t> memoryHits{0};
    std::atomic<uint32_t> memoryMisses{0};
    std::atomic<uint32_t> diskHits{0};
    std::atomic<uint32_t> diskMisses{0};
    std::atomic<uint32_t> totalHits{0};
    std::atomic<uint32_t> totalMisses{0};
    std::atomic<uint32_t> memoryFlushes{0};
    std::atomic<uint32_t> memoryDeletions{0};
    std::atomic<uint32_t> fileDeletions{0};
  };

  typedef std::shared_ptr<ZelvoPlatform::CachedURLResponse> Entry;

  // Once per process: the folder below FoundationFolders::caches(), a cache of capacities 0 and
  // 0 over it, installed in the URL cache slot. Later calls do nothing.
  static void initCache();
  // The folder initCache uses: caches folder + "/easycache/".
  static std::string cacheFolder();
  // The URL cache slot's occupant when it is one of these (null otherwise).
  static std::shared_ptr<EasyCache> sharedEasyCache();

  // The excluded host's responses are never stored (the ad network's ad-serving host, a setting
  // of the build; empty: none).
  EasyCache(uint32_t memoryCapacity, uint32_t diskCapacity, const std::string& diskPath,
            const std::string& excludedHost = std::string());
  ~EasyCache() override;
  EasyCache(const EasyCache&) = delete;
  EasyCache& operator=(const EasyCache&) = delete;

  // 0 leaves a capacity as it is; shrinking evicts (or, with autoFlushToDisk, flushes) first.
  uint32_t memoryCapacity() const { return mMemoryCacheSize; }
  void setMemoryCapacity(uint32_t capacity);
  uint32_t diskCapacity() const { return mDiskCacheSize; }
  void setDiskCapacity(uint32_t capacity);
  bool autoFlushToDisk() const { return mAutoFlushToDisk; }
  void setAutoFlushToDisk(bool flush) { mAutoFlushToDisk = flush; }
  double cacheTimeout() const { return mCacheTimeout; }

  // The URL cache slot's operations.
  Entry cachedResponseForRequest(const ZelvoPlatform::URLRequest& request) override;
  void storeCachedResponse(Entry response, const ZelvoPlatform::URLRequest& request) override;
  void removeCachedResponseForRequest(const ZelvoPlatform::URLRequest& request) override;
  void removeAllCachedResponses() override;
  uint64_t currentMemoryUsage();
  uint64_t currentDiskUsage();

  static std::string keyForRequest(const ZelvoPlatform::URLRequest& request);
  Entry cachedResponseForRequestIgnoringTimeout(const ZelvoPlatform::URLRequest& request);
  // The entry's time becomes now (after a 304 answer).
  void touchRequest(const ZelvoPlatform::URLRequest& request);
  bool isAddressCached(const std::string& url);
  void flushCacheToDisk();
  void printStats() const;
  const Stats& stats() const { return mStats; }
  const std::string& cacheDir() const { return mCacheDir; }

  // The archive of one disk entry: the nine keys "D", "RU", "RM", "RE", "RN", "RH", "RS", "U", "S".
  static std::vector<uint8_t> encodeResponse(const ZelvoPlatform::CachedURLResponse& response);
  static Entry decodeResponse(const std::vector<uint8_t>& archive);

private:
  void storeResponseInMemory(Entry response, const std::string& key);
  void storeResponseInDisk(const ZelvoPlatform::CachedURLResponse& response, const std::string& key);
  Entry responseFromMemoryCacheForKey(const std::string& key);
  Entry responseFromDiskCacheForKey(const std::string& key);
  std::vector<Entry> clearMemoryCacheForSize(uint64_t size);
  bool clearDiskCacheForSize(uint64_t size);
  bool canFitInMemory(uint64_t size);
  bool canFitInDisk(uint64_t size);
  uint64_t memoryUsageLocked() const;
  // The folder's names under the disk lock; a failure is logged with the format.
  std::vector<std::string> listFolder(bool& listed, const char* failureFormat);

  uint32_t mDiskCacheSize = 0;
  uint32_t mMemoryCacheSize = 0;
  bool mAutoFlushToDisk = false;
  std::string mCacheDir;
  std::string mExcludedHost;
  mutable std::mutex mMemoryMutex;
  std::vector<Entry> mMemoryResponses;
  std::mutex mDiskMutex;
  Stats mStats;
  double mCacheTimeout = 300.0;
};
