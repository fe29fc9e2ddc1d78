// The response cache without the network: the installed capacities that keep nothing, keys and
// their ignored headers, storing and replacing, freshness by the entry's time or the Date header,
// refused entries, eviction to disk and its limits, removal, the disk archive and its 32-bit
// length, and unreadable disk entries.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>

#include "EasyCache.h"
#include "TransportFixture.h"
#include "foundation/PlistValue.h"

namespace {

using ZelvoPlatform::CachedURLResponse;
using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLRequest;

URLRequest requestFor(const std::string& url) {
  URLRequest request;
  request.url = url;
  return request;
}

// The response comes without userInfo, so the key and time have to be added by the cache when it
// is stored. The body's length is what the tests count as memory usage.
std::shared_ptr<CachedURLResponse> responseOf(const std::string& body) {
  std::shared_ptr<CachedURLResponse> response = std::make_shared<CachedURLResponse>();
  response->response.url = "http://cdn.test/x";
  response->response.statusCode = 200;
  response->response.expectedContentLength = static_cast<long long>(body.size());
  response->data.assign(body.begin(), body.end());
  return response;
}

// A response with its own time, as the copier and downloader offer them.
std::shared_ptr<CachedURLResponse> agedResponseOf(const std::string& body, const URLRequest& request,
                                                  double age) {
  // The time lies age seconds in the past. Since key and time are already there, the cache keeps
  // them, which lets a test make an entry stale without waiting.
  std::shared_ptr<CachedURLResponse> response = responseOf(body);
  response->userInfo[kEasyCacheKey] = PlistValue(EasyCache::keyForRequest(request));
  response->userInfo[kEasyCacheTimeKey] = PlistValue::date(static_cast<double>(time(nullptr)) - age);
  return response;
}

// Gives each test caches in folders of their own below the fixture's temporary folder.
class EasyCacheTest : public ZelvoTest::TransportFixture {
protected:
  std::shared_ptr<EasyCache> makeCache(uint32_t memory, uint32_t disk) {
    // The counter keeps two caches of one test from sharing files. The trailing slash is needed
    // because entry names are appended directly to the folder.
    const std::string folder = mFolder + "/c" + std::to_string(mCaches++) + "/";
    mkdir(folder.c_str(), 0700);
    return std::make_shared<EasyCache>(memory, disk, folder);
  }
  int mCaches = 0;
};

// With both capacities at 0 a store is accepted without effect. Each of the two lookups then
// misses in memory and on disk and counts once in the total, which explains the three values of 2.
TEST_F(EasyCacheTest, InstalledCapacitiesKeepNothingAndCountOnlyMisses) {
  std::shared_ptr<EasyCache> cache = makeCache(0, 0);
  const URLRequest request = requestFor("http://cdn.test/pack.zip");
  cache->storeCachedResponse(responseOf("body"), request);
  EXPECT_EQ(cache->cachedResponseForRequest(request), nullptr);
  EXPECT_EQ(cache->cachedResponseForRequestIgnoringTimeout(request), nullptr);
  EXPECT_EQ(cache->currentMemoryUsage(), 0u);
  EXPECT_EQ(filesIn(cache->cacheDir()), 0u);
  const EasyCache::Stats& stats = cache->stats();
  EXPECT_EQ(stats.memoryMisses, 2u);
  EXPECT_EQ(stats.diskMisses, 2u);
  EXPECT_EQ(stats.totalMisses, 2u);
  // The counters are atomics, so load copies their values into the plain list.
  for (uint32_t other :
       {stats.memoryHits.load(), stats.diskHits.load(), stats.totalHits.load(), stats.memoryFlushes.load(),
        stats.memoryDeletions.load(), stats.fileDeletions.load()})
    EXPECT_EQ(other, 0u);
}

// The cache is installed once a process: checked in a fresh one, whatever ran before here.
TEST_F(EasyCacheTest, InitCacheInstallsOneCacheBelowTheCachesFolder) {
  // The "threadsafe" style runs the test binary again for the child process, so the child does not
  // inherit a cache that this process may have installed.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child reports on stderr, which is matched against the pattern, and ends with _Exit so that
  // no destructors or exit handlers run. The pattern leaves the start of the folder open, as it
  // depends on the machine.
  EXPECT_EXIT(
      {
        EasyCache::initCache();
        std::shared_ptr<EasyCache> installed = EasyCache::sharedEasyCache();
        if (installed)
          std::fprintf(stderr, "installed memory=%u disk=%u timeout=%g dir=%s\n", installed->memoryCapacity(),
                       installed->diskCapacity(), installed->cacheTimeout(), installed->cacheDir().c_str());
        // Another occupant of the slot is no easy cache.
        ZelvoPlatform::URLCache::setSharedURLCache(std::make_shared<ZelvoPlatform::URLCache>());
        std::fprintf(stderr, "after another: %s\n", EasyCache::sharedEasyCache() ? "easy cache" : "none");
        std::_Exit(0);
      },
      testing::ExitedWithCode(0),
      "installed memory=0 disk=0 timeout=300 dir=[^\n]*/easycache/\nafter another: none");
}

TEST_F(EasyCacheTest, KeysIgnoreOnlyTheConditionalAndEncodingHeaders) {
  URLRequest base = requestFor("http://cdn.test/pack.zip");
  base.setValueForHTTPHeaderField("Agent/1", "User-Agent");
  const std::string key = EasyCache::keyForRequest(base);
  // The key is 32 upper-case hexadecimal digits, which also lets it serve as the entry's file name
  // on disk.
  EXPECT_EQ(key.size(), 32u);
  EXPECT_EQ(key.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  struct Case {
    const char* change;
    std::function<void(URLRequest&)> apply;
    bool sameKey;
  };
  // Conditional headers and Accept-Encoding may differ between two requests for the same content,
  // so they must not split the entry, and an empty header counts as absent. A changed method,
  // body, address or other header has to give another key.
  const Case cases[] = {
      {"If-None-Match", [](URLRequest& r) { r.setValueForHTTPHeaderField("\"e\"", "If-None-Match"); }, true},
      {"If-Modified-Since", [](URLRequest& r) { r.setValueForHTTPHeaderField("then", "If-Modified-Since"); },
       true},
      {"Accept-Encoding", [](URLRequest& r) { r.setValueForHTTPHeaderField("gzip", "Accept-Encoding"); },
       true},
      {"empty header", [](URLRequest& r) { r.setValueForHTTPHeaderField("", "X-Empty"); }, true},
      {"other header value", [](URLRequest& r) { r.setValueForHTTPHeaderField("Agent/2", "User-Agent"); },
       false},
      {"added header", [](URLRequest& r) { r.setValueForHTTPHeaderField("1", "X-Application"); }, false},
      {"method", [](URLRequest& r) { r.method = "POST"; }, false},
      {"body", [](URLRequest& r) { r.body = {1}; }, false},
      {"url", [](URLRequest& r) { r.url += "?v=2"; }, false},
  };
  for (const Case& c : cases) {
    // Each row changes a new copy, so the changes do not add up from row to row.
    URLRequest changed = base;
    c.apply(changed);
    EXPECT_EQ(EasyCache::keyForRequest(changed) == key, c.sameKey) << c.change;
  }
}

TEST_F(EasyCacheTest, StoringAddsKeyAndTimeAndReplacesTheEntryOfTheSameRequest) {
  std::shared_ptr<EasyCache> cache = makeCache(1 << 16, 1 << 16);
  const URLRequest request = requestFor("http://cdn.test/catalog");
  // Taken before storing, so the time added by the cache cannot be earlier.
  const double before = static_cast<double>(time(nullptr));
  cache->storeCachedResponse(responseOf("first"), request);
  cache->storeCachedResponse(responseOf("second!"), request);
  // "second!" has 7 bytes. A usage of 12 would mean that the 5 bytes of "first" were still
  // counted.
  EXPECT_EQ(cache->currentMemoryUsage(), 7u);
  std::shared_ptr<CachedURLResponse> found = cache->cachedResponseForRequest(request);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(text(found->data), "second!");
  ASSERT_NE(found->userInfo.find(kEasyCacheKey), nullptr);
  EXPECT_EQ(found->userInfo.find(kEasyCacheKey)->asString(), EasyCache::keyForRequest(request));
  ASSERT_NE(found->userInfo.find(kEasyCacheTimeKey), nullptr);
  EXPECT_GE(found->userInfo.find(kEasyCacheTimeKey)->asReal(), before);
  // This lookup takes just the address and still finds the entry of a plain request.
  EXPECT_TRUE(cache->isAddressCached("http://cdn.test/catalog"));
  EXPECT_FALSE(cache->isAddressCached("http://cdn.test/other"));
}

// The entry's own time decides first, and the Date header is used when there is none. If neither
// gives a readable time the entry counts as fresh.
TEST_F(EasyCacheTest, FreshnessFollowsTheEntryTimeOrTheDateHeader) {
  std::shared_ptr<EasyCache> cache = makeCache(1 << 16, 1 << 16);
  struct Case {
    const char* name;
    double age;  // < 0: no time of its own
    const char* dateHeader;
    bool fresh;
  };
  // The first two rows sit on either side of the 300 second timeout: 299 is still fresh and 301 is
  // not.
  const Case cases[] = {
      {"299 s old", 299, nullptr, true},
      {"301 s old", 301, nullptr, false},
      {"old Date header", -1, "Sun, 06 Nov 1994 08:49:37 GMT", false},
      {"unreadable Date header", -1, "yesterday", true},
      {"no time at all", -1, nullptr, true},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets its own address, so it cannot find an entry stored by an earlier row.
    const URLRequest request = requestFor("http://cdn.test/f" + std::to_string(index++));
    std::shared_ptr<CachedURLResponse> response =
        c.age >= 0 ? agedResponseOf("body", request, c.age) : responseOf("body");
    if (c.dateHeader) response->response.headers.push_back({"Date", c.dateHeader});
    if (c.age < 0) {
      // Kept without the cache's own time, as an entry of an earlier version on disk would be.
      response->userInfo[kEasyCacheKey] = PlistValue(EasyCache::keyForRequest(request));
    }
    cache->storeCachedResponse(response, request);
    // The counters keep growing over the loop, so each row compares with the values from just
    // before its lookup. A stale entry counts as a miss although it is present.
    const uint32_t hits = cache->stats().totalHits;
    const uint32_t misses = cache->stats().totalMisses;
    EXPECT_EQ(cache->cachedResponseForRequest(request) != nullptr, c.fresh);
    EXPECT_EQ(cache->stats().totalHits, hits + (c.fresh ? 1 : 0));
    EXPECT_EQ(cache->stats().totalMisses, misses + (c.fresh ? 0 : 1));
    // A stale entry stays.
    EXPECT_NE(cache->cachedResponseForRequestIgnoringTimeout(request), nullptr);
  }
}

// An entry 1000 seconds old is past the timeout until touchRequest renews its time. The usage
// stays at the 4 bytes of "body", so touching does not add a second copy.
TEST_F(EasyCacheTest, TouchMakesAStaleEntryFresh) {
  std::shared_ptr<EasyCache> cache = makeCache(1 << 16, 1 << 16);
  const URLRequest request = requestFor("http://cdn.test/touch");
  cache->storeCachedResponse(agedResponseOf("body", request, 1000), request);
  ASSERT_EQ(cache->cachedResponseForRequest(request), nullptr);
  cache->touchRequest(request);
  EXPECT_NE(cache->cachedResponseForRequest(request), nullptr);
  EXPECT_EQ(cache->currentMemoryUsage(), 4u);
}

TEST_F(EasyCacheTest, RefusedEntriesAreNeverStored) {
  const std::string folder = mFolder + "/refusal/";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  // The fourth argument names a host whose responses are not to be stored.
  EasyCache cache(1 << 16, 1 << 16, folder, "ads.example.test");
  struct Case {
    const char* name;
    const char* url;
    CachedURLResponse::StoragePolicy policy;
    bool stored;
  };
  const Case cases[] = {
      {"not allowed", "http://cdn.test/a", CachedURLResponse::SP_NotAllowed, false},
      {"excluded host", "http://ads.example.test/banner", CachedURLResponse::SP_Allowed, false},
      {"memory only", "http://cdn.test/b", CachedURLResponse::SP_AllowedInMemoryOnly, true},
      {"allowed", "http://cdn.test/c", CachedURLResponse::SP_Allowed, true}};
  for (const Case& c : cases) {
    std::shared_ptr<CachedURLResponse> response = responseOf("x");
    response->storagePolicy = c.policy;
    cache.storeCachedResponse(response, requestFor(c.url));
    // The lookup ignores the timeout, so a missing entry means it was refused and not that it was
    // stale.
    EXPECT_EQ(cache.cachedResponseForRequestIgnoringTimeout(requestFor(c.url)) != nullptr, c.stored)
        << c.name;
  }
}

// Shows the way of an entry from memory to disk and back. Two bodies of 60 bytes exceed the 100
// allowed, so the older one is written to a file and 60 bytes stay. That counts as one flush and
// one memory deletion.
TEST_F(EasyCacheTest, MemoryOverflowMovesTheOldestEntriesToDisk) {
  std::shared_ptr<EasyCache> cache = makeCache(100, 1 << 16);
  const URLRequest first = requestFor("http://cdn.test/first");
  const URLRequest second = requestFor("http://cdn.test/second");
  cache->storeCachedResponse(responseOf(std::string(60, '1')), first);
  cache->storeCachedResponse(responseOf(std::string(60, '2')), second);
  EXPECT_EQ(cache->currentMemoryUsage(), 60u);
  EXPECT_EQ(cache->stats().memoryFlushes, 1u);
  EXPECT_EQ(cache->stats().memoryDeletions, 1u);
  EXPECT_EQ(filesIn(cache->cacheDir()), 1u);
  // Found on disk, it comes back into memory (and pushes the second one out in turn).
  std::shared_ptr<CachedURLResponse> found = cache->cachedResponseForRequest(first);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(text(found->data), std::string(60, '1'));
  // Looking up the first entry misses in memory before it hits on disk, so both counters go up.
  EXPECT_EQ(cache->stats().diskHits, 1u);
  EXPECT_EQ(cache->stats().memoryMisses, 1u);
  // A body as large as the memory capacity is not kept at all.
  const URLRequest large = requestFor("http://cdn.test/large");
  cache->storeCachedResponse(responseOf(std::string(100, 'L')), large);
  // The body's 100 bytes equal the capacity, so the limit for a single entry lies below the
  // capacity and not at it.
  EXPECT_EQ(cache->cachedResponseForRequestIgnoringTimeout(large), nullptr);
}

TEST_F(EasyCacheTest, ShrinkingLimitsAndRemoval) {
  std::shared_ptr<EasyCache> cache = makeCache(1000, 1 << 16);
  // Four bodies of 100 bytes make 400 in use, stored in the order 0 to 3, which is also the order
  // in which they are evicted.
  for (int i = 0; i < 4; ++i)
    cache->storeCachedResponse(responseOf(std::string(100, 'a')),
                               requestFor("http://cdn.test/" + std::to_string(i)));
  // Evicting more than the list holds removes nothing; shrinking by 150 drops the two oldest.
  cache->setMemoryCapacity(1000 - 150);
  // The amount to evict is the difference between the old and the new capacity, 150 here, not the
  // excess over the new one. One entry frees 100, which is too little, so a second goes and 200
  // remain.
  EXPECT_EQ(cache->currentMemoryUsage(), 200u);
  EXPECT_EQ(cache->stats().memoryDeletions, 2u);
  // The difference is now 849 and just 200 are held, so the usage stays as it is.
  cache->setMemoryCapacity(1);
  EXPECT_EQ(cache->currentMemoryUsage(), 200u);
  cache->setMemoryCapacity(0);
  // A capacity of 0 is not taken over here; the previous 1 stays.
  EXPECT_EQ(cache->memoryCapacity(), 1u);
  // Entry 3 is one of the two newest and therefore still in memory; removing it leaves the 100
  // bytes of entry 2.
  cache->removeCachedResponseForRequest(requestFor("http://cdn.test/3"));
  EXPECT_EQ(cache->currentMemoryUsage(), 100u);
  cache->removeAllCachedResponses();
  EXPECT_EQ(cache->currentMemoryUsage(), 0u);
  // Two evictions, one single removal and the last entry cleared by removeAllCachedResponses make
  // 4.
  EXPECT_EQ(cache->stats().memoryDeletions, 4u);
}

TEST_F(EasyCacheTest, FlushWritesEveryEntryAndDiskEvictionBeyondCapacityFails) {
  std::shared_ptr<EasyCache> cache = makeCache(1 << 16, 4000);
  for (int i = 0; i < 3; ++i)
    cache->storeCachedResponse(responseOf(std::string(300, 'f')),
                               requestFor("http://cdn.test/" + std::to_string(i)));
  // Flushing moves the entries out of memory into one file each, so the memory usage drops to 0
  // while three files appear.
  cache->flushCacheToDisk();
  EXPECT_EQ(cache->currentMemoryUsage(), 0u);
  EXPECT_EQ(filesIn(cache->cacheDir()), 3u);
  const uint64_t used = cache->currentDiskUsage();
  // The three bodies alone make 900 bytes, and the archived form adds the response's other fields
  // to them.
  EXPECT_GT(used, 900u);
  // Shrinking the disk capacity by more than it holds deletes nothing.
  cache->setDiskCapacity(4000 - 3999);
  EXPECT_EQ(filesIn(cache->cacheDir()), 3u);
  EXPECT_EQ(cache->stats().fileDeletions, 0u);
  // Clearing the cache has to reach the files as well, and each of the three counts as a file
  // deletion.
  cache->removeAllCachedResponses();
  EXPECT_EQ(filesIn(cache->cacheDir()), 0u);
  EXPECT_EQ(cache->stats().fileDeletions, 3u);
}

// With auto flush set, the destructor writes the entries still in memory. The inner scope ends the
// first cache before the second opens the same folder, so what the second finds must have come
// from a file, as its disk hit confirms.
TEST_F(EasyCacheTest, AutoFlushOnDestructionKeepsEntriesForTheNextCache) {
  const std::string folder = mFolder + "/persist/";
  mkdir(folder.c_str(), 0700);
  const URLRequest request = requestFor("http://cdn.test/kept");
  {
    EasyCache cache(1 << 16, 1 << 16, folder);
    cache.setAutoFlushToDisk(true);
    cache.storeCachedResponse(responseOf("kept across"), request);
  }
  EasyCache next(1 << 16, 1 << 16, folder);
  std::shared_ptr<CachedURLResponse> found = next.cachedResponseForRequestIgnoringTimeout(request);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(text(found->data), "kept across");
  EXPECT_EQ(next.stats().diskHits, 1u);
}

TEST(EasyCacheArchiveTest, RoundTripKeepsTheNineKeysAndCutsTheLengthTo32Bits) {
  struct Case {
    long long length;
    long long expected;
  };
  // The third length is 2^32 + 5, of which the low 32 bits keep 5. -1, an unknown length, must
  // stay -1, so the stored value is read back as signed.
  const Case cases[] = {{1234, 1234}, {-1, -1}, {(1LL << 32) + 5, 5}};
  for (const Case& c : cases) {
    CachedURLResponse response;
    response.response.url = "http://cdn.test/x";
    response.response.statusCode = 203;
    response.response.mimeType = "application/zip";
    response.response.textEncodingName = "utf-8";
    response.response.expectedContentLength = c.length;
    response.response.headers = {{"Etag", "\"v\""}, {"Last-Modified", "then"}};
    response.data = {1, 2, 3};
    response.userInfo[kEasyCacheKey] = PlistValue("K");
    response.storagePolicy = CachedURLResponse::SP_AllowedInMemoryOnly;
    // Encoding and decoding run back to back without a file, so a difference comes from the
    // archive format itself.
    EasyCache::Entry decoded = EasyCache::decodeResponse(EasyCache::encodeResponse(response));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->response.expectedContentLength, c.expected);
    EXPECT_EQ(decoded->response.url, response.response.url);
    EXPECT_EQ(decoded->response.statusCode, 203);
    EXPECT_EQ(decoded->response.mimeType, "application/zip");
    EXPECT_EQ(decoded->response.textEncodingName, "utf-8");
    // The header was stored as "Etag" and is found as "etag", so names are looked up without
    // regard to case.
    EXPECT_EQ(decoded->response.headerField("etag"), "\"v\"");
    EXPECT_EQ(decoded->data, response.data);
    EXPECT_EQ(decoded->userInfo, response.userInfo);
    EXPECT_EQ(decoded->storagePolicy, CachedURLResponse::SP_AllowedInMemoryOnly);
  }
}

// A damaged file must behave like a missing one: the lookup returns nullptr and counts a disk
// miss, not a hit.
TEST_F(EasyCacheTest, UnreadableDiskEntryIsNoEntry) {
  std::shared_ptr<EasyCache> cache = makeCache(1 << 16, 1 << 16);
  const URLRequest request = requestFor("http://cdn.test/broken");
  // The file is put where the cache looks for this request's entry. It begins with the marker of a
  // binary property list, so the decoder has to fail on what follows and not just on the first
  // bytes.
  std::ofstream(cache->cacheDir() + EasyCache::keyForRequest(request)) << "bplist00 not really";
  EXPECT_EQ(cache->cachedResponseForRequestIgnoringTimeout(request), nullptr);
  EXPECT_EQ(cache->stats().diskMisses, 1u);
}

}  // namespace
