// The content library's URL copier: one process-wide queue that copies HTTP URLs into local
// files, at most maxConnections at a time, each on a queue worker. The response cache is asked
// first; start, progress, completion and failure reach the caller's delegate on the main thread.
// A copy's recipient owns the destination file (opened and emptied when the copy is asked for)
// and keeps the caller's delegate alive until the operation holding it is released.
// The in-memory downloader reuses the request, cache and connection steps of EasyURLCopyOperation.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MainThread.h"
#include "foundation/OperationQueue.h"
#include "foundation/URLLoading.h"

// What any one answer of the copier or the downloader may amount to, decoded: 64 MiB.
constexpr uint64_t kMaxAnswerBytes = 64ull * 1024 * 1024;

// Every callback is optional: the defaults do nothing. Each carries both URL texts and the tag.
class EasyURLCopyNotifyProtocol {
public:
  virtual ~EasyURLCopyNotifyProtocol() = default;
  virtual void downloadForURLStartedWithResponse(const std::string& /*srcURL*/, const std::string& /*dstURL*/,
                                                 const ZelvoPlatform::URLResponse& /*response*/,
                                                 int /*tag*/) {}
  // Bytes in the file over the expected length: 0.5 is half.
  virtual void downloadForURLHasCompletedPercent(const std::string& /*srcURL*/, const std::string& /*dstURL*/,
                                                 float /*fraction*/, int /*tag*/) {}
  virtual void downloadForURLCompleteWithObject(const std::string& /*srcURL*/, const std::string& /*dstURL*/,
                                                const std::vector<uint8_t>& /*data*/, int /*tag*/) {}
  virtual void downloadForURLFailedWithError(const std::string& /*srcURL*/, const std::string& /*dstURL*/,
                                             const ZelvoPlatform::URLError& /*error*/, int /*tag*/) {}
};

// What a transfer hands over to the main thread: the copier's file and the downloader's buffer.
class EasyURLRecipient {
public:
  virtual ~EasyURLRecipient() = default;
  virtual void notifyResponse(const ZelvoPlatform::URLResponse& response) = 0;
  virtual void appendData(const uint8_t* data, size_t length) = 0;
  virtual void notifyRequestComplete(const ZelvoPlatform::URLRequest& request) = 0;
  virtual void notifyError(const ZelvoPlatform::URLError& error) = 0;
};

// One copy's recipient; lives on the main thread.
class EasyURLCopyNotifyDelegate : public EasyURLRecipient {
public:
  // Opens and truncates the destination now; a destination that cannot be opened is logged and
  // the copy goes on without a file.
  EasyURLCopyNotifyDelegate(std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, const std::string& srcURL,
                            const std::string& dstURL);
  ~EasyURLCopyNotifyDelegate() override;
  EasyURLCopyNotifyDelegate(const EasyURLCopyNotifyDelegate&) = delete;
  EasyURLCopyNotifyDelegate& operator=(const EasyURLCopyNotifyDelegate&) = delete;

  void notifyResponse(const ZelvoPlatform::URLResponse& response) override;
  void appendData(const uint8_t* data, size_t length) override;
  void notifyRequestComplete(const ZelvoPlatform::URLRequest& request) override;
  void notifyError(const ZelvoPlatform::URLError& error) override;

  const std::shared_ptr<EasyURLCopyNotifyProtocol>& delegate() const { return mDelegate; }
  int tag() const { return mTag; }
  void setTag(int tag) { mTag = tag; }
  bool hasFile() const { return mFile >= 0; }

private:
  std::shared_ptr<EasyURLCopyNotifyProtocol> mDelegate;
  std::string mSrcURLString;
  std::string mDstURLString;
  int mTag = -1;
  int mFile = -1;
  long long mExpectedSize = -1;
  uint32_t mStatusCode = 0;
};

class EasyURLCopyOperation : public ZelvoPlatform::Operation {
public:
  enum CacheBehavior { CacheAndRevalidate = 0, NoCache = 1, CacheOnly = 2 };

  // How the copier's and the downloader's transfers differ.
  struct TransferStyle {
    bool stopWhenCancelled = true;  // the copier: no hand-over once cancelled, connection cancelled
    bool storeInCache = false;      // the downloader: offers a 200 answer to the URL cache
  };

  // A transfer's request, texts and state; the downloader's operation keeps one too.
  struct Transfer {
    std::string url;
    int cacheBehavior = CacheAndRevalidate;
    std::map<std::string, std::string> headers;
    std::string userAgent;
    std::string applicationName;
    // The most the answer may hand over, counted after decoding; past it the transfer fails.
    uint64_t maxBytes = kMaxAnswerBytes;
    ZelvoPlatform::URLRequest request;
    ZelvoPlatform::URLResponse responseToCache;
    bool finished = false;
  };

  EasyURLCopyOperation(const Transfer& transfer, const std::string& dstURL,
                       std::shared_ptr<EasyURLCopyNotifyDelegate> recipient);

  void main() override;
  std::string description() const override;

  const std::shared_ptr<EasyURLCopyNotifyDelegate>& recipient() const { return mRecipient; }
  const Transfer& transfer() const { return mTransfer; }

  // The shared steps.
  // GET, 10-second timeout, "Host", "User-Agent", "X-Application", then the extra fields.
  static ZelvoPlatform::URLRequest prepareRequest(const Transfer& transfer, const std::string& host);
  // The cache's answer for behaviours 0 and 2 (null: none); behaviour 0 adds the conditional
  // headers of a kept entry and "Accept-Encoding: gzip" to the request.
  static std::shared_ptr<ZelvoPlatform::CachedURLResponse> consultCache(ZelvoPlatform::URLRequest& request,
                                                                        int cacheBehavior,
                                                                        bool hostUnreachable);
  // The cached response offered for a request: the response, the body, the cache's user info.
  static std::shared_ptr<ZelvoPlatform::CachedURLResponse> cachedResponseFor(
      const ZelvoPlatform::URLResponse& response, const std::vector<uint8_t>& data,
      const ZelvoPlatform::URLRequest& request, ZelvoPlatform::CachedURLResponse::StoragePolicy policy);
  // Steps 1 to 6 of a transfer, on the calling worker; every hand-over to the recipient runs on
  // the main thread (response, data and error waiting, completion not).
  static void runTransfer(ZelvoPlatform::Operation& operation, Transfer& transfer, const TransferStyle& style,
                          std::shared_ptr<EasyURLRecipient> recipient);

private:
  std::string mDstURL;
  std::shared_ptr<EasyURLCopyNotifyDelegate> mRecipient;
  Transfer mTransfer;
};

// The queue, its counting and the request texts the copier and the downloader each have.
class EasyURLQueue {
public:
  // Told of every change of "currentlyDownloading" and "isOperating", by name, on the main thread.
  typedef std::function<void(const std::string& key)> ValueObserver;

  virtual ~EasyURLQueue();
  EasyURLQueue(const EasyURLQueue&) = delete;
  EasyURLQueue& operator=(const EasyURLQueue&) = delete;

  // Every operation, waiting or running.
  void cancelAllPendingDownloads();

  uint32_t maxConnections() const { return mMaxConnections; }
  void setMaxConnections(uint32_t connections);
  uint32_t currentlyDownloading() const { return mCurrentlyDownloading; }
  bool isOperating() const { return mIsOperating; }
  void setValueObserver(ValueObserver observer) { mValueObserver = std::move(observer); }
  const std::string& userAgent() const { return mUserAgent; }
  void setUserAgent(const std::string& userAgent) { mUserAgent = userAgent; }
  const std::string& applicationName() const { return mApplicationName; }
  void setApplicationName(const std::string& applicationName) { mApplicationName = applicationName; }

protected:
  // The queue's operations are all of the owner's one kind; this gives an operation's delegate.
  typedef const void* (*DelegateOf)(const ZelvoPlatform::Operation& operation);

  EasyURLQueue(const std::string& name, DelegateOf delegateOf);
  // At the queue's highest priority (8) when asked for.
  void addOperation(std::shared_ptr<ZelvoPlatform::Operation> operation, bool highPriority);
  // A transfer of the URL with the queue's texts as they are now.
  EasyURLCopyOperation::Transfer makeTransfer(const std::string& url,
                                              const std::map<std::string, std::string>& headers,
                                              int cacheBehavior) const;
  void cancelOperationsForDelegate(const void* delegate);
  // The copier's and the downloader's one object, made on first use with the response cache, and
  // released at process exit once the main thread's queue is closed. Made as a function-local
  // static: two threads asking first at once still get the one object.
  template <typename Queue>
  static Queue* sharedQueue(Queue* (*make)()) {
    static Queue* queue = [make] {
      Queue* made = make();
      installShared([] {
        ZelvoPlatform::MainThread::closeForExit();
        delete queue;
        queue = nullptr;
      });
      return made;
    }();
    return queue;
  }
  // Installs the response cache and runs release at process exit, before the statics the
  // queue's workers use go.
  static void installShared(void (*release)());

private:
  void operationCountChanged(size_t count);

  DelegateOf mDelegateOf;
  uint32_t mMaxConnections = 3;
  ZelvoPlatform::OperationQueue mQueue;
  uint32_t mCurrentlyDownloading = 0;
  bool mIsOperating = false;
  ValueObserver mValueObserver;
  std::string mUserAgent;
  std::string mApplicationName;
};

class EasyURLCopy : public EasyURLQueue {
public:
  // Created on first use (from the main thread), which also installs the response cache.
  static EasyURLCopy* sharedCopier();
  static void cancelDownloadsFor(const EasyURLCopyNotifyProtocol* delegate);

  // The start forms; each returns at once. The short ones give no headers, no-cache NO, high
  // priority NO and tag -1.
  void startDownloading(const std::string& srcURL, const std::string& dstURL,
                        std::shared_ptr<EasyURLCopyNotifyProtocol> delegate);
  void startDownloading(const std::string& srcURL, const std::string& dstURL,
                        std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache);
  void startDownloading(const std::string& srcURL, const std::string& dstURL,
                        std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache, bool highPriority);
  void startDownloading(const std::string& srcURL, const std::string& dstURL,
                        std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, int tag);
  void startDownloading(const std::string& srcURL, const std::string& dstURL,
                        std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache, int tag);
  void startDownloading(const std::string& srcURL, const std::string& dstURL,
                        std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache, bool highPriority,
                        int tag);
  void startDownloading(const std::string& srcURL, const std::string& dstURL,
                        std::shared_ptr<EasyURLCopyNotifyProtocol> delegate,
                        const std::map<std::string, std::string>& headers, int tag);
  void startDownloading(const std::string& srcURL, const std::string& dstURL,
                        std::shared_ptr<EasyURLCopyNotifyProtocol> delegate,
                        const std::map<std::string, std::string>& headers, bool noCache, int tag);
  // The full form.
  void startDownloading(const std::string& srcURL, const std::string& dstURL,
                        std::shared_ptr<EasyURLCopyNotifyProtocol> delegate,
                        const std::map<std::string, std::string>& headers, bool noCache, bool highPriority,
                        int tag);
  // No headers, not urgent; the file may not grow past maxBytes (nor past kMaxAnswerBytes).
  void startDownloadingWithLimit(const std::string& srcURL, const std::string& dstURL,
                                 std::shared_ptr<EasyURLCopyNotifyProtocol> delegate, bool noCache, int tag,
                                 uint64_t maxBytes);
  // Cache behaviour 2, tag 0: nothing reaches the delegate when the cache has nothing.
  void startDownloadingOnlyFromCache(const std::string& srcURL, const std::string& dstURL,
                                     std::shared_ptr<EasyURLCopyNotifyProtocol> delegate);

  void cancelAllPendingDownloadsForDelegate(const EasyURLCopyNotifyProtocol* delegate);

  // File helpers: open for update at 0 and truncated (-1, logged, when it cannot be), and the
  // length and whole contents of an open file, its position kept.
  static int newFileHandleForURL(const std::string& fileURL);
  static long long fileSize(int file);
  static std::vector<uint8_t> fileData(int file);
  // The path of a file URL text ("file:///a%20b" is "/a b"); a plain path stays as it is.
  static std::string pathOfFileURL(const std::string& fileURL);

private:
  EasyURLCopy();
  void enqueue(const std::string& srcURL, const std::string& dstURL,
               std::shared_ptr<EasyURLCopyNotifyProtocol> delegate,
               const std::map<std::string, std::string>& headers, int cacheBehavior, bool highPriority,
               int tag, uint64_t maxBytes = kMaxAnswerBytes);
};
