/*
 * Downloads URLs into local files on a queue of worker operations, reporting to a delegate on the
 * main thread. A request to copy opens and empties the destination, wraps it in a recipient and
 * queues an operation; runTransfer then answers from the cache or opens a connection. Both routes
 * drive the recipient through the same order: response, data, completion. The worker waits for the
 * response and data calls, so the recipient's status, expected size and file are touched in
 * sequence. The completion reads the body back from that file, which therefore has to stay open
 * until the recipient is destroyed.
 */
#include "EasyURLCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include <strings.h>
#include <zlib.h>

#include "EasyCache.h"
#include "EasyReachability.h"
#include "EasyURLParts.h"
#include "Utilities/Logger.h"
#include "foundation/MainThread.h"
#include "foundation/PlistValue.h"

using ZelvoPlatform::CachedURLResponse;
using ZelvoPlatform::MainThread;
using ZelvoPlatform::Operation;
using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;
using ZelvoPlatform::URLRequest;
using ZelvoPlatform::URLResponse;

namespace {

const char* const kEasyURLCopyTag = "EasyURLCopy";
const char* const kDefaultUserAgent = "Mozilla/5.0 (iPhone; U; CPU like Mac OS X; en)";
const char* const kDefaultApplicationName = "iPhone App";
const double kRequestTimeout = 10;
const int kHighestQueuePriority = 8;
const int kCannotDecodeContentData = -1016;

const char* yesNo(bool flag) {
  return flag ? "YES" : "NO";
}

// Gives -1 for a character that is not a hex digit, which pathOfFileURL uses as its test; 'b' and
// 'B' both give 11. The cast to unsigned char is needed because tolower is undefined for negative
// values other than EOF.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The loading layer hands bodies over as they came; a body sent compressed because the request
// offered gzip is inflated here, chunk by chunk, so that files and buffers hold the real bytes.
class GzipInflater {
public:
  GzipInflater() = default;
  ~GzipInflater() { stop(); }
  // The z_stream points to state that zlib allocated, so a copy would lead to inflateEnd freeing
  // the same state twice.
  GzipInflater(const GzipInflater&) = delete;
  GzipInflater& operator=(const GzipInflater&) = delete;

  // Any earlier stream is ended first, so start() can be called again without leaking it. The
  // zeroed z_stream selects zlib's default allocator.
  bool start() {
    stop();
    mStream = z_stream();
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer instead of the zlib
    // wrapper.
    mActive = inflateInit2(&mStream, 16 + MAX_WBITS) == Z_OK;
    return mActive;
  }
  bool active() const { return mActive; }
  enum Result { Inflated, Broken, TooLarge };
  // Broken when the bytes are not a gzip stream; TooLarge as soon as the output would pass
  // `room` bytes, so that a small body cannot inflate without end.
  Result inflate(const uint8_t* data, size_t length, size_t room, std::vector<uint8_t>& out) {
    // The output holds this piece alone, not the whole body so far; the zlib state is what carries
    // over between calls.
    out.clear();
    mStream.next_in = const_cast<Bytef*>(data);
    mStream.avail_in = static_cast<uInt>(length);
    // One small input piece can expand to many chunks, so the loop runs until the input is used up
    // and zlib has nothing more to give.
    for (;;) {
      uint8_t chunk[16384];
      mStream.next_out = chunk;
      mStream.avail_out = sizeof chunk;
      const int result = ::inflate(&mStream, Z_NO_FLUSH);
      // Z_BUF_ERROR only says that this call could make no progress. It is normal when the
      // previous round filled the chunk exactly and used the last input, so it does not count as
      // broken here.
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) return Broken;
      const size_t made = sizeof chunk - mStream.avail_out;
      // The subtraction cannot wrap, because out grows only after this check and so stays within
      // room. With room 20000, a first full chunk of 16384 fits; a second one exceeds the 3616
      // left and gives TooLarge.
      if (made > room - out.size()) return TooLarge;
      out.insert(out.end(), chunk, chunk + made);
      // Bytes after the end of the gzip stream are left unread.
      if (result == Z_STREAM_END) break;
      // Input remains and there is an empty chunk to write to, yet nothing came out: another round
      // would do the same, so this ends the loop.
      if (result == Z_BUF_ERROR && made == 0 && mStream.avail_in > 0) return Broken;
      // Output still held back by a full chunk is asked for before the next body piece.
      if (mStream.avail_in == 0 && mStream.avail_out != 0) break;
    }
    return Inflated;
  }

private:
  void stop() {
    if (mActive) inflateEnd(&mStream);
    mActive = false;
  }
  z_stream mStream = z_stream();
  // True exactly while mStream holds state that inflateEnd has to free.
  bool mActive = false;
};

// The connection's events for one transfer, on the worker that runs it.
class TransferEvents : public ZelvoPlatform::URLConnectionDelegate {
public:
  // Holds references to the operation, the transfer and the style, so all three must outlive it.
  // runTransfer keeps it on the stack for the length of one synchronous load.
  TransferEvents(Operation& operation, EasyURLCopyOperation::Transfer& transfer,
                 const EasyURLCopyOperation::TransferStyle& style,
                 std::shared_ptr<EasyURLRecipient> recipient)
      : mOperation(operation), mTransfer(transfer), mStyle(style), mRecipient(std::move(recipient)) {}

  // The response is recorded even when the recipient is no longer told, since didFinishLoading
  // takes the status and the cache entry from it.
  void didReceiveResponse(const URLResponse& response) override {
    mTransfer.responseToCache = response;
    if (strcasecmp(response.headerField("Content-Encoding").c_str(), "gzip") == 0) mInflater.start();
    if (!handsOver()) return;
    std::shared_ptr<EasyURLRecipient> recipient = mRecipient;
    // Capturing response by reference is valid only because the call waits (true); a call that
    // returned at once would need a copy.
    MainThread::perform([recipient, &response] { recipient->notifyResponse(response); }, true);
  }

  void didReceiveData(const uint8_t* data, size_t length) override {
    if (mBroken || mTooLarge) return;
    // The limit applies to decoded bytes. With maxBytes 100 and 60 delivered, room is 40: a plain
    // piece of 41 bytes is refused whole, not cut to fit. mDelivered never passes maxBytes, so the
    // subtraction cannot wrap.
    const size_t room = static_cast<size_t>(mTransfer.maxBytes - mDelivered);
    if (mInflater.active()) {
      const GzipInflater::Result result = mInflater.inflate(data, length, room, mInflated);
      mBroken = result == GzipInflater::Broken;
      mTooLarge = result == GzipInflater::TooLarge;
      if (mBroken || mTooLarge) return;
      // From here on the decoded bytes stand in for the piece, so the count, the cache copy and
      // the recipient all see the same content.
      data = mInflated.data();
      length = mInflated.size();
    } else if (length > room) {
      mTooLarge = true;
      return;
    }
    mDelivered += length;
    if (mStyle.storeInCache) mBody.insert(mBody.end(), data, data + length);
    if (!handsOver()) return;
    std::shared_ptr<EasyURLRecipient> recipient = mRecipient;
    // The pointer leads into the connection's buffer or mInflated, both of which may be
    // overwritten by the next piece. Waiting keeps the bytes in place until the recipient has
    // written them.
    MainThread::perform([recipient, data, length] { recipient->appendData(data, length); }, true);
  }

  void didFailWithError(const URLError& failure) override {
    // A body that does not inflate stopped the load: that, not the stop, is the failure.
    URLError error = failure;
    if (mBroken) {
      error.domain = ZelvoPlatform::kURLErrorDomain;
      error.code = kCannotDecodeContentData;
      error.description = "the compressed body does not inflate: " + mTransfer.url;
    } else if (mTooLarge) {
      error.domain = ZelvoPlatform::kURLErrorDomain;
      error.code = URLError::kDataLengthExceedsMaximum;
      error.description = "answer larger than " + std::to_string(mTransfer.maxBytes) + " bytes: " + mTransfer.url;
    }
    mTransfer.finished = true;
    if (!handsOver()) return;
    std::shared_ptr<EasyURLRecipient> recipient = mRecipient;
    MainThread::perform([recipient, &error] { recipient->notifyError(error); }, true);
  }

  // The last piece can be the one that breaks or overflows, with no later stop to report it. The
  // finish is then turned into a failure, and didFailWithError fills the blank error from the
  // flags.
  void didFinishLoading() override {
    if (mBroken || mTooLarge) {
      didFailWithError(URLError());
      return;
    }
    mTransfer.finished = true;
    if (handsOver()) {
      std::shared_ptr<EasyURLRecipient> recipient = mRecipient;
      // The completion is not waited for and may run after this object and the transfer are gone,
      // so it takes copies of the recipient pointer and the request.
      const URLRequest request = mTransfer.request;
      // Every chunk went over waiting, so the completion follows the last write.
      MainThread::perform([recipient, request] { recipient->notifyRequestComplete(request); });
    }
    std::shared_ptr<EasyCache> cache = EasyCache::sharedEasyCache();
    // The cache steps do not ask handsOver(), so an answer that loaded fully is still kept when
    // its recipient is no longer told. A 304 brings no new body, so the kept entry is touched, not
    // replaced.
    const long status = mTransfer.responseToCache.statusCode;
    if (status == 304 && cache) cache->touchRequest(mTransfer.request);
    if (status == 200 && mStyle.storeInCache) {
      std::shared_ptr<ZelvoPlatform::URLCache> shared = ZelvoPlatform::URLCache::sharedURLCache();
      if (shared)
        shared->storeCachedResponse(
            EasyURLCopyOperation::cachedResponseFor(mTransfer.responseToCache, mBody, mTransfer.request,
                                                    CachedURLResponse::SP_Allowed),
            mTransfer.request);
    }
  }

  // Broken and oversized bodies stop the load under any style; cancellation stops it only when the
  // style asks for that.
  bool shouldContinue() override {
    return !mBroken && !mTooLarge && !(mStyle.stopWhenCancelled && mOperation.isCancelled());
  }

private:
  // Checked anew before each hand-over, so a cancellation in the middle of a load silences the
  // remaining calls when stopWhenCancelled is set.
  bool handsOver() const { return !mStyle.stopWhenCancelled || !mOperation.isCancelled(); }

  Operation& mOperation;
  EasyURLCopyOperation::Transfer& mTransfer;
  const EasyURLCopyOperation::TransferStyle& mStyle;
  std::shared_ptr<EasyURLRecipient> mRecipient;
  std::vector<uint8_t> mBody;  // kept only for the cache
  GzipInflater mInflater;
  // Reused for each compressed piece, so its content is valid only until the next one arrives.
  std::vector<uint8_t> mInflated;
  uint64_t mDelivered = 0;  // decoded bytes handed over
  bool mBroken = false;
  bool mTooLarge = false;
};

}  // namespace

// ---- the recipient ----

EasyURLCopyNotifyDelegate::EasyURLCopyNotifyDelegate(std::shared_ptr<EasyURLCopyNotifyProtocol> delegate,
                                                     const std::string& srcURL, const std::string& dstURL)
    : mDelegate(std::move(delegate)), mSrcURLString(srcURL), mDstURLString(dstURL) {
  // Opening also empties the file, so creating a recipient already discards the destination's old
  // content. On failure mFile is -1, and the later steps check for that.
  mFile = EasyURLCopy::newFileHandleForURL(dstURL);
}

// The recipient owns the descriptor. Calls posted to the main thread hold a shared pointer to it,
// so the file stays open until the last of them has run.
EasyURLCopyNotifyDelegate::~EasyURLCopyNotifyDelegate() {
  if (mFile >= 0) close(mFile);
}

// Has to come before the data and the completion: the expected size is the divisor for the
// progress, and the status decides whether the completion turns to the cache.
void EasyURLCopyNotifyDelegate::notifyResponse(const URLResponse& response) {
  mStatusCode = static_cast<uint32_t>(response.statusCode);
  mExpectedSize = response.expectedContentLength;
  if (mDelegate) mDelegate->downloadForURLStartedWithResponse(mSrcURLString, mDstURLString, response, mTag);
}

void EasyURLCopyNotifyDelegate::appendData(const uint8_t* data, size_t length) {
  // Seeking to the end makes each piece an append, wherever the descriptor's position was left.
  if (mFile >= 0 && lseek(mFile, 0, SEEK_END) >= 0) {
    size_t written = 0;
    // write may accept fewer bytes than asked, so the loop goes on from where it stopped.
    while (written < length) {
      const ssize_t count = write(mFile, data + written, length - written);
      if (count <= 0) {
        Orvane::Logger::printf(kEasyURLCopyTag, Orvane::Logger::ERROR, "Could not write to %s: %s\n",
                               mDstURLString.c_str(), strerror(errno));
        break;
      }
      written += static_cast<size_t>(count);
    }
  }
  // A size of zero or less gives no usable divisor, so no progress is reported. With 200 bytes
  // expected, 50 in the file give 0.25, and 300 inflated bytes are held at 1.0.
  if (mExpectedSize > 0 && mDelegate) {
    // A compressed body's length counts the bytes sent, not those written: never past the whole.
    const double fraction = std::min(
        1.0, static_cast<double>(EasyURLCopy::fileSize(mFile)) / static_cast<double>(mExpectedSize));
    mDelegate->downloadForURLHasCompletedPercent(mSrcURLString, mDstURLString, static_cast<float>(fraction),
                                                 mTag);
  }
}

// The body comes from the file and not from memory, so a large download is not held twice while it
// runs. Progress and completion thus both rest on what was really written.
void EasyURLCopyNotifyDelegate::notifyRequestComplete(const URLRequest& request) {
  std::vector<uint8_t> bytes = EasyURLCopy::fileData(mFile);
  if (mStatusCode == 304 && bytes.empty()) {
    // Not modified: the kept entry's body, while the file stays empty.
    std::shared_ptr<EasyCache> cache = EasyCache::sharedEasyCache();
    // Timeouts are ignored because the server has just confirmed this entry; a lookup that minds
    // its age could miss the very body the 304 refers to.
    EasyCache::Entry entry = cache ? cache->cachedResponseForRequestIgnoringTimeout(request) : nullptr;
    if (entry) bytes = entry->data;
  }
  if (mDelegate) mDelegate->downloadForURLCompleteWithObject(mSrcURLString, mDstURLString, bytes, mTag);
}

// The file is emptied before the delegate is told, so a delegate that opens the destination from
// its callback does not find half a body.
void EasyURLCopyNotifyDelegate::notifyError(const URLError& error) {
  // What came before the failure is not the content.
  if (mFile >= 0 && ftruncate(mFile, 0) != 0)
    Orvane::Logger::printf(kEasyURLCopyTag, Orvane::Logger::ERROR, "Could not empty %s: %s\n",
                           mDstURLString.c_str(), strerror(errno));
  if (mDelegate) mDelegate->downloadForURLFailedWithError(mSrcURLString, mDstURLString, error, mTag);
}

// ---- the operation and the steps the downloader shares ----

EasyURLCopyOperation::EasyURLCopyOperation(const Transfer& transfer, const std::string& dstURL,
                                           std::shared_ptr<EasyURLCopyNotifyDelegate> recipient)
    : mDstURL(dstURL), mRecipient(std::move(recipient)), mTransfer(transfer) {}

// Runs on a queue worker. runTransfer writes the request and the finished flag back into
// mTransfer, which description() reads.
void EasyURLCopyOperation::main() {
  const TransferStyle style;
  runTransfer(*this, mTransfer, style, mRecipient);
}

std::string EasyURLCopyOperation::description() const {
  // "running" and "cancelled" are never set: the queue keeps the operation's real state.
  char text[64];
  // With a one-digit cacheBehavior the longest text is 58 characters plus the terminator, which
  // fits in 64. Text added to the format needs a larger buffer, or snprintf cuts the end off.
  snprintf(text, sizeof text, ", cacheBehavior:%i, running:%s, cancelled:%s, finished:%s)",
           mTransfer.cacheBehavior, yesNo(false), yesNo(false), yesNo(mTransfer.finished));
  return "(EasyURLOperation:" + mTransfer.url + " -> " + mDstURL + text;
}

URLRequest EasyURLCopyOperation::prepareRequest(const Transfer& transfer, const std::string& host) {
  URLRequest request;
  request.url = transfer.url;
  request.method = "GET";
  request.timeoutInterval = kRequestTimeout;
  request.cachePolicy = 0;
  request.setValueForHTTPHeaderField(host, "Host");
  request.setValueForHTTPHeaderField(transfer.userAgent, "User-Agent");
  request.setValueForHTTPHeaderField(transfer.applicationName, "X-Application");
  // The transfer's own headers are set after the fixed ones, so a caller's User-Agent is applied
  // later than the default.
  for (const auto& header : transfer.headers) request.setValueForHTTPHeaderField(header.second, header.first);
  return request;
}

// Returns the answer to use, or null when the network has to be asked. In the null case the
// request may have been changed: it gains the validators of a kept entry and the gzip offer.
std::shared_ptr<CachedURLResponse> EasyURLCopyOperation::consultCache(URLRequest& request, int cacheBehavior,
                                                                      bool hostUnreachable) {
  std::shared_ptr<EasyCache> easyCache = EasyCache::sharedEasyCache();
  std::shared_ptr<ZelvoPlatform::URLCache> cache = ZelvoPlatform::URLCache::sharedURLCache();
  if (!cache) return nullptr;
  // Offline, or asked for the cache alone: an old answer is better than none.
  std::shared_ptr<CachedURLResponse> found = easyCache && (hostUnreachable || cacheBehavior == CacheOnly)
                                                 ? easyCache->cachedResponseForRequestIgnoringTimeout(request)
                                                 : cache->cachedResponseForRequest(request);
  // A CacheOnly miss returns before any header is added, since no request will be sent.
  if (found || cacheBehavior == CacheOnly) return found;
  // The first lookup may have passed over an entry for its age. This one finds it anyway, not to
  // serve it but to let the server confirm it: a kept Etag goes out as If-None-Match, and a 304
  // then means the kept body still holds.
  std::shared_ptr<CachedURLResponse> kept = easyCache
                                                ? easyCache->cachedResponseForRequestIgnoringTimeout(request)
                                                : cache->cachedResponseForRequest(request);
  if (kept) {
    const std::string etag = kept->response.headerField("Etag");
    const std::string lastModified = kept->response.headerField("Last-Modified");
    if (!etag.empty()) request.setValueForHTTPHeaderField(etag, "If-None-Match");
    if (!lastModified.empty()) request.setValueForHTTPHeaderField(lastModified, "If-Modified-Since");
  }
  // Only requests that come through here with a shared cache offer gzip; a NoCache transfer skips
  // this method and does not.
  request.setValueForHTTPHeaderField("gzip", "Accept-Encoding");
  return nullptr;
}

// Stores the request's key and the current time with the entry, so both travel with it in the
// cache. The data is copied, so the caller's buffer can go away.
std::shared_ptr<CachedURLResponse> EasyURLCopyOperation::cachedResponseFor(
    const URLResponse& response, const std::vector<uint8_t>& data, const URLRequest& request,
    CachedURLResponse::StoragePolicy policy) {
  std::shared_ptr<CachedURLResponse> cached = std::make_shared<CachedURLResponse>();
  cached->response = response;
  cached->data = data;
  cached->userInfo[kEasyCacheKey] = PlistValue(EasyCache::keyForRequest(request));
  cached->userInfo[kEasyCacheTimeKey] = PlistValue::date(EasyURLParts::now());
  cached->storagePolicy = policy;
  return cached;
}

void EasyURLCopyOperation::runTransfer(Operation& operation, Transfer& transfer, const TransferStyle& style,
                                       std::shared_ptr<EasyURLRecipient> recipient) {
  const std::string host = EasyURLParts::hostOfURL(transfer.url);
  // Workers share one reachability object, so the host is set and its status read in a single
  // call; two calls could return the status of another worker's host. An unreachable host only
  // widens the cache lookup: without a kept answer the load is still tried.
  const bool unreachable = EasyReachability::sharedReachability()->remoteHostStatusForHostName(host) == 0;
  transfer.request = prepareRequest(transfer, host);
  if (transfer.cacheBehavior != NoCache) {
    std::shared_ptr<CachedURLResponse> cached =
        consultCache(transfer.request, transfer.cacheBehavior, unreachable);
    if (cached) {
      const URLRequest request = transfer.request;
      // A cached answer is replayed through the same three calls as a network load, so the file,
      // the progress and the completion need no separate path.
      MainThread::perform([recipient, cached] { recipient->notifyResponse(cached->response); }, true);
      MainThread::perform(
          [recipient, cached] { recipient->appendData(cached->data.data(), cached->data.size()); }, true);
      MainThread::perform([recipient, request] { recipient->notifyRequestComplete(request); });
      return;
    }
    if (transfer.cacheBehavior == CacheOnly) return;
  }
  // The loading layer stores nothing by itself, which is what the copier's "not allowed" answer
  // to will-cache asks; the downloader's "allowed" answer is the store after a 200.
  TransferEvents events(operation, transfer, style, recipient);
  URLError error;
  // Blocks this worker until the load ends, which keeps events, transfer and style valid for the
  // callbacks. The limit given here does not replace the count in TransferEvents, which covers the
  // inflated bytes.
  ZelvoPlatform::sendSynchronousRequest(transfer.request, events, error, static_cast<size_t>(transfer.maxBytes));
}

// ---- the queue ----

EasyURLQueue::EasyURLQueue(const std::string& name, DelegateOf delegateOf)
    : mDelegateOf(delegateOf),
      mQueue(name),
      mUserAgent(kDefaultUserAgent),
      mApplicationName(kDefaultApplicationName) {
  mQueue.setMaxConcurrentOperationCount(static_cast<int>(mMaxConnections));
  // The observer captures a bare this, so it must not outlive the queue object; the destructor
  // removes it.
  mQueue.setOperationCountObserver([this](size_t count) { operationCountChanged(count); });
}

EasyURLQueue::~EasyURLQueue() {
  // Runs before the members are destroyed, so a change in the count during teardown does not reach
  // mValueObserver when it is already gone.
  mQueue.setOperationCountObserver(nullptr);
}

// Both calls have to stay ahead of atexit: exit works in reverse order, so only what exists before
// the registration is still there when release runs.
void EasyURLQueue::installShared(void (*release)()) {
  EasyCache::initCache();
  // Exit handlers run before the statics made ahead of their registration are destroyed, so the
  // workers are cancelled and joined while the main thread's queue and the cache still exist.
  MainThread::isMainThread();
  std::atexit(release);
}

void EasyURLQueue::setMaxConnections(uint32_t connections) {
  mMaxConnections = connections;
  mQueue.setMaxConcurrentOperationCount(static_cast<int>(connections));
}

void EasyURLQueue::addOperation(std::shared_ptr<Operation> operation, bool highPriority) {
  // Set before the operation is added, because a free worker may start it as soon as it is in the
  // queue.
  if (highPriority) operation->setQueuePriority(kHighestQueuePriority);
  mQueue.addOperation(std::move(operation));
}

// The user agent and application name are copied, so changing them later affects new transfers but
// not those already queued.
EasyURLCopyOperation::Transfer EasyURLQueue::makeTransfer(const std::string& url,
                                                          const std::map<std::string, std::string>& headers,
                                                          int cacheBehavior) const {
  EasyURLCopyOperation::Transfer transfer;
  transfer.url = url;
  transfer.cacheBehavior = cacheBehavior;
  transfer.headers = headers;
  transfer.userAgent = mUserAgent;
  transfer.applicationName = mApplicationName;
  return transfer;
}

void EasyURLQueue::cancelAllPendingDownloads() {
  mQueue.cancelAllOperations();
}

// The delegate serves only as an address to compare and is not dereferenced. Null matches the
// operations that were queued without a delegate.
void EasyURLQueue::cancelOperationsForDelegate(const void* delegate) {
  for (const std::shared_ptr<Operation>& operation : mQueue.operations())
    if (mDelegateOf(*operation) == delegate) operation->cancel();
}

// Each value is stored before its observer is called, so the observer reads the new state. Going
// from 0 to 1 reports both names, from 1 to 2 only currentlyDownloading, and from 1 to 0 both
// again.
void EasyURLQueue::operationCountChanged(size_t count) {
  const uint32_t downloading = static_cast<uint32_t>(count);
  if (downloading != mCurrentlyDownloading) {
    mCurrentlyDownloading = downloading;
    if (mValueObserver) mValueObserver("currentlyDownloading");
  }
  if ((downloading != 0) != mIsOperating) {
    mIsOperating = downloading != 0;
    if (mValueObserver) mValueObserver("isOperating");
  }
}

// ---- the copier ----

EasyURLCopy::EasyURLCopy()
    : EasyURLQueue("EasyURLCopy", [](const Operation& operation) -> const void* {
        // The unchecked cast relies on this queue holding only EasyURLCopyOperation objects, the
        // one kind that enqueue adds.
        return static_cast<const EasyURLCopyOperation&>(operation).recipient()->delegate().get();
      }) {}

EasyURLCopy* EasyURLCopy::sharedCopier() {
  return sharedQueue<EasyURLCopy>([] { return new EasyURLCopy(); });
}

void EasyURLCopy::cancelDownloadsFor(const EasyURLCopyNotifyProtocol* delegate) {
  sharedCopier()->cancelAllPendingDownloadsForDelegate(delegate);
}

void EasyURLCopy::cancelAllPendingDownloadsForDelegate(const EasyURLCopyNotifyProtocol* delegate) {
  // The parameter keeps its protocol type up to this point because an object with several base
  // classes can have a different address for each; a pointer to another base would not match.
  cancelOperationsForDelegate(delegate);
}

// The shorter overloads pass defaults to the longest one: no extra headers, cache in use, normal
// priority and tag -1.
void EasyURLCopy::startDownloading(const std::string& srcURL, const std::string& dstURL,
                                   std::shared_ptr<EasyURLCopyNotifyProtocol> delegate) {
  startDownloading(srcURL, dstURL, std::move(delegate), {}, false, false, -1);
}

void EasyURLCopy::startDownloading(const std::string& srcURL, const std::string& dstURL,
                                   std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache) {
  startDownloading(srcURL, dstURL, std::move(delegate), {}, noCache, false, -1);
}

void EasyURLCopy::startDownloading(const std::string& srcURL, const std::string& dstURL,
                                   std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache,
                                   bool highPriority) {
  startDownloading(srcURL, dstURL, std::move(delegate), {}, noCache, highPriority, -1);
}

// Only the argument's type separates this from the noCache overload: passing true picks noCache,
// while passing 1 sets the tag and leaves the cache in use. The same holds for highPriority and
// tag in the five-argument forms.
void EasyURLCopy::startDownloading(const std::string& srcURL, const std::string& dstURL,
                                   std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, int tag) {
  startDownloading(srcURL, dstURL, std::move(delegate), {}, false, false, tag);
}

void EasyURLCopy::startDownloading(const std::string& srcURL, const std::string& dstURL,
                                   std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache,
                                   int tag) {
  startDownloading(srcURL, dstURL, std::move(delegate), {}, noCache, false, tag);
}

void EasyURLCopy::startDownloading(const std::string& srcURL, const std::string& dstURL,
                                   std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache,
                                   bool highPriority, int tag) {
  startDownloading(srcURL, dstURL, std::move(delegate), {}, noCache, highPriority, tag);
}

void EasyURLCopy::startDownloading(const std::string& srcURL, const std::string& dstURL,
                                   std::shared_ptr<EasyURLCopyNotifyProtocol> delegate,
                                   const std::map<std::string, std::string>& headers, int tag) {
  startDownloading(srcURL, dstURL, std::move(delegate), headers, false, false, tag);
}

void EasyURLCopy::startDownloading(const std::string& srcURL, const std::string& dstURL,
                                   std::shared_ptr<EasyURLCopyNotifyProtocol> delegate,
                                   const std::map<std::string, std::string>& headers, bool noCache, int tag) {
  startDownloading(srcURL, dstURL, std::move(delegate), headers, noCache, false, tag);
}

void EasyURLCopy::startDownloading(const std::string& srcURL, const std::string& dstURL,
                                   std::shared_ptr<EasyURLCopyNotifyProtocol> delegate,
                                   const std::map<std::string, std::string>& headers, bool noCache,
                                   bool highPriority, int tag) {
  enqueue(srcURL, dstURL, std::move(delegate), headers,
          noCache ? EasyURLCopyOperation::NoCache : EasyURLCopyOperation::CacheAndRevalidate, highPriority,
          tag);
}

// A caller can lower the size limit but not raise it above kMaxAnswerBytes.
void EasyURLCopy::startDownloadingWithLimit(const std::string& srcURL, const std::string& dstURL,
                                            std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache,
                                            int tag, uint64_t maxBytes) {
  enqueue(srcURL, dstURL, std::move(delegate), {},
          noCache ? EasyURLCopyOperation::NoCache : EasyURLCopyOperation::CacheAndRevalidate, false, tag,
          std::min(maxBytes, kMaxAnswerBytes));
}

// Passes tag 0, unlike the -1 of the short startDownloading forms.
void EasyURLCopy::startDownloadingOnlyFromCache(const std::string& srcURL, const std::string& dstURL,
                                                std::shared_ptr<EasyURLCopyNotifyProtocol> delegate) {
  enqueue(srcURL, dstURL, std::move(delegate), {}, EasyURLCopyOperation::CacheOnly, false, 0);
}

void EasyURLCopy::enqueue(const std::string& srcURL, const std::string& dstURL,
                          std::shared_ptr<EasyURLCopyNotifyProtocol> delegate,
                          const std::map<std::string, std::string>& headers, int cacheBehavior,
                          bool highPriority, int tag, uint64_t maxBytes) {
  // The destination is opened and emptied now, not when the copy runs.
  std::shared_ptr<EasyURLCopyNotifyDelegate> recipient =
      std::make_shared<EasyURLCopyNotifyDelegate>(std::move(delegate), srcURL, dstURL);
  // The tag goes with each delegate call, so it is set before the operation can start.
  recipient->setTag(tag);
  EasyURLCopyOperation::Transfer transfer = makeTransfer(srcURL, headers, cacheBehavior);
  transfer.maxBytes = maxBytes;
  addOperation(std::make_shared<EasyURLCopyOperation>(transfer, dstURL, recipient), highPriority);
}

// ---- file helpers ----

std::string EasyURLCopy::pathOfFileURL(const std::string& fileURL) {
  const char* const prefix = "file://";
  // Anything without the prefix is taken as a plain path and returned unchanged, so a "%20" in it
  // stays as it is.
  if (fileURL.compare(0, strlen(prefix), prefix) != 0) return fileURL;
  std::string encoded = fileURL.substr(strlen(prefix));
  // "file://localhost/x" names /x too.
  if (!encoded.empty() && encoded[0] != '/') {
    const size_t slash = encoded.find('/');
    encoded = slash == std::string::npos ? std::string() : encoded.substr(slash);
  }
  std::string path;
  for (size_t i = 0; i < encoded.size(); ++i) {
    // Decodes only a percent sign followed by two hex digits: "%20" becomes 2 * 16 + 0 = 32, a
    // space. An incomplete or malformed one, such as "%4" at the end or "%zz", is kept literally.
    if (encoded[i] == '%' && i + 2 < encoded.size() && hexValue(encoded[i + 1]) >= 0 &&
        hexValue(encoded[i + 2]) >= 0) {
      path += static_cast<char>(hexValue(encoded[i + 1]) * 16 + hexValue(encoded[i + 2]));
      i += 2;
    } else {
      path += encoded[i];
    }
  }
  return path;
}

// Returns a descriptor that the caller has to close, or -1.
int EasyURLCopy::newFileHandleForURL(const std::string& fileURL) {
  const std::string path = pathOfFileURL(fileURL);
  // Without O_CREAT the file must already exist. It is opened for reading too, because fileData
  // reads the finished body through the same descriptor.
  const int file = path.empty() ? -1 : open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (file < 0 || lseek(file, 0, SEEK_SET) < 0 || ftruncate(file, 0) != 0) {
    Orvane::Logger::printf(kEasyURLCopyTag, Orvane::Logger::ERROR,
                           "Failed to open %s for writing with error %s\n", fileURL.c_str(), "");
    if (file >= 0) close(file);
    return -1;
  }
  return file;
}

// A descriptor of -1 or a failed fstat counts as size 0, so fileData gives an empty body and the
// progress stays at zero.
long long EasyURLCopy::fileSize(int file) {
  struct stat info;
  return file >= 0 && fstat(file, &info) == 0 ? static_cast<long long>(info.st_size) : 0;
}

std::vector<uint8_t> EasyURLCopy::fileData(int file) {
  std::vector<uint8_t> bytes(static_cast<size_t>(fileSize(file)));
  size_t got = 0;
  while (got < bytes.size()) {
    // pread takes its own offset and leaves the descriptor's position alone. Like write, it may
    // return less than asked, hence the loop.
    const ssize_t count = pread(file, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (count <= 0) break;
    got += static_cast<size_t>(count);
  }
  // If the file shrank after its size was taken, or a read failed, the buffer is cut to the bytes
  // really read, leaving no zero padding at the end.
  bytes.resize(got);
  return bytes;
}
