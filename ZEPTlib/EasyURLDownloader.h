// The content library's in-memory downloader, the URL copier's twin: a process-wide queue that
// fetches HTTP URLs into memory, at most maxConnections at a time, and hands the body to the
// caller's delegate on the main thread decoded as asked: raw bytes, an image, or a property list.
// It runs the copier's request, cache and connection steps; unlike the copier it hands every event
// over even after a cancellation and offers 200 answers to the URL cache.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EasyURLCopy.h"
#include "foundation/PlistValue.h"

// Download types, compared by identity: a text equal to one of them but not the very constant is
// delivered as raw bytes. "CUSTOM" has no constant and completes silently.
extern const char* const kEasyURLDownloadTypeData;        // "DATA", the default
extern const char* const kEasyURLDownloadTypeImage;       // "IMAGE"
extern const char* const kEasyURLDownloadTypeDictionary;  // "DICTIONARY"
extern const char* const kEasyURLDownloadTypeArray;       // "ARRAY"

// Every callback is optional: the defaults do nothing.
class EasyURLDownloaderNotifyProtocol {
public:
  // A decoded image: RGBA rows, top first. It travels as a PlistValue object of kind kKind.
  struct Image {
    static const char* const kKind;  // "EasyURLDownloaderImage"
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
  };

  virtual ~EasyURLDownloaderNotifyProtocol() = default;
  virtual void downloadForURLStartedWithResponse(const std::string& /*url*/,
                                                 const ZelvoPlatform::URLResponse& /*response*/,
                                                 int /*tag*/) {}
  // The URL is always empty: downloads are told apart by tag.
  virtual void downloadForURLHasCompletedPercent(const std::string& /*url*/, float /*fraction*/,
                                                 int /*tag*/) {}
  // Bytes (PV_Data), an image (PV_Object of Image::kKind) or the parsed property list.
  virtual void downloadForURLCompleteWithObject(const std::string& /*url*/,
                                                const ZelvoPlatform::PlistValue& /*object*/, int /*tag*/) {}
  // No error (null) when the body could not be decoded.
  virtual void downloadForURLFailedWithError(const std::string& /*url*/,
                                             const ZelvoPlatform::URLError* /*error*/, int /*tag*/) {}
};

// One download's recipient; lives on the main thread and holds the whole body.
class EasyURLDownloaderNotifyDelegate : public EasyURLRecipient {
public:
  EasyURLDownloaderNotifyDelegate(std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate, const char* type,
                                  const std::string& url);
  // Type "DATA".
  EasyURLDownloaderNotifyDelegate(std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                  const std::string& url);

  void notifyResponse(const ZelvoPlatform::URLResponse& response) override;
  void appendData(const uint8_t* data, size_t length) override;
  void notifyRequestComplete(const ZelvoPlatform::URLRequest& request) override;
  void notifyError(const ZelvoPlatform::URLError& error) override;

  const std::shared_ptr<EasyURLDownloaderNotifyProtocol>& delegate() const { return mDelegate; }
  const char* type() const { return mType; }
  const std::vector<uint8_t>& buffer() const { return mBuffer; }
  int tag() const { return mTag; }
  void setTag(int tag) { mTag = tag; }

  // The decoding step: false when the body does not decode as the type asks, with the reason in
  // failure when one is given.
  static bool decodeObject(const char* type, const std::vector<uint8_t>& body,
                           ZelvoPlatform::PlistValue& object, std::string* failure = nullptr);

private:
  std::shared_ptr<EasyURLDownloaderNotifyProtocol> mDelegate;
  const char* mType;
  std::vector<uint8_t> mBuffer;
  std::string mUrlString;
  int mTag = -1;
  long long mExpectedSize = -1;
  uint32_t mStatusCode = 0;
};

class EasyURLOperation : public ZelvoPlatform::Operation {
public:
  EasyURLOperation(const EasyURLCopyOperation::Transfer& transfer,
                   std::shared_ptr<EasyURLDownloaderNotifyDelegate> recipient);

  void main() override;
  std::string description() const override;

  const std::shared_ptr<EasyURLDownloaderNotifyDelegate>& recipient() const { return mRecipient; }
  const EasyURLCopyOperation::Transfer& transfer() const { return mTransfer; }

private:
  std::shared_ptr<EasyURLDownloaderNotifyDelegate> mRecipient;
  EasyURLCopyOperation::Transfer mTransfer;
};

class EasyURLDownloader : public EasyURLQueue {
public:
  // Created on first use (from the main thread), which also installs the response cache.
  static EasyURLDownloader* sharedDownloader();
  static void cancelDownloadsFor(const EasyURLDownloaderNotifyProtocol* delegate);

  // The start forms; each returns at once. What a short form does not take: no headers, type
  // "DATA", no-cache NO, high priority NO, tag -1.
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate);
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        const char* type);
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        const char* type, bool noCache);
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        const char* type, bool noCache, bool highPriority);
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        int tag);
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        const char* type, int tag);
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        const char* type, bool noCache, int tag);
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        const char* type, bool noCache, bool highPriority, int tag);
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        const std::map<std::string, std::string>& headers, int tag);
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        const std::map<std::string, std::string>& headers, const char* type, int tag);
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        const std::map<std::string, std::string>& headers, const char* type, bool noCache,
                        int tag);
  // The full form.
  void startDownloading(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                        const std::map<std::string, std::string>& headers, const char* type, bool noCache,
                        bool highPriority, int tag);
  // Cache behaviour 2, tag 0.
  void startDownloadingOnlyFromCache(const std::string& url,
                                     std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                     const char* type);

  void cancelAllPendingDownloadsForDelegate(const EasyURLDownloaderNotifyProtocol* delegate);

private:
  EasyURLDownloader();
  void enqueue(const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
               const std::map<std::string, std::string>& headers, const char* type, int cacheBehavior,
               bool highPriority, int tag);
};
