// Copies one asset through the shared URL copier into its destination file, unpacks archives
// on a background thread of its own, and announces every step as a notification whose object
// is the download's KVXAssetDownloadItem (delivered on the main thread):
//   DownloadStartedNotification         no user info
//   DownloadProgressUpdateNotification  {"PercentKey": the fraction as "%f" text}
//   DownloadSucceededNotification       no user info
//   DownloadFailedNotification          {"ErrorMsgKey": the error, see errorFromUserInfo}
//   DownloadCancelledNotification       no user info
// Its operation (KVXAssetDownloadOperation) owns it for the length of its body; the delegate is
// held weakly, so a callback after the operation went is dropped.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "EasyURLCopy.h"
#include "KVXAssetDownloadItem.h"
#include "foundation/PlistValue.h"
#include "foundation/URLLoading.h"

extern const char* const DownloadStartedNotification;
extern const char* const DownloadProgressUpdateNotification;
extern const char* const DownloadSucceededNotification;
extern const char* const DownloadFailedNotification;
extern const char* const DownloadCancelledNotification;
extern const char* const PercentKey;
extern const char* const ErrorMsgKey;

// Every call optional.
class KVXAssetDownloaderNotifyProtocol {
public:
  virtual ~KVXAssetDownloaderNotifyProtocol() = default;
  virtual void downloadDidStart(const KVXAssetDownloadItem& /*item*/) {}
  virtual void downloadDidFinishLoading(const KVXAssetDownloadItem& /*item*/) {}
  virtual void downloadDidFailWithError(const KVXAssetDownloadItem& /*item*/,
                                        const ZelvoPlatform::URLError& /*error*/) {}
  virtual void downloadDidCancel(const KVXAssetDownloadItem& /*item*/) {}
  virtual void downloadDidCompletePercentage(const KVXAssetDownloadItem& /*item*/, float /*fraction*/) {}
  virtual void downloadDidReceiveResponse(const KVXAssetDownloadItem& /*item*/,
                                          const ZelvoPlatform::URLResponse& /*response*/) {}
};

class KVXAssetDownloader : public EasyURLCopyNotifyProtocol,
                           public std::enable_shared_from_this<KVXAssetDownloader> {
public:
  enum Status {
    StatusStarted = 0,
    StatusResponded = 1,
    StatusComplete = 2,
    StatusCancelled = 5,
    StatusFailed = 6
  };
  // Errors of the downloads, in the library's general domain (KVXAssetManager::kErrorDomain).
  static constexpr int kErrorNotReachable = 400;
  static constexpr int kErrorDestinationNotCreated = 666;
  // An archive that could not be unpacked, whole and inside its folder: a failed download.
  static constexpr int kErrorUnpackFailed = 667;

  KVXAssetDownloader(std::shared_ptr<KVXAssetDownloadItem> item,
                     std::weak_ptr<KVXAssetDownloaderNotifyProtocol> delegate);
  // Waits for an unpacking still running.
  ~KVXAssetDownloader() override;
  KVXAssetDownloader(const KVXAssetDownloader&) = delete;
  KVXAssetDownloader& operator=(const KVXAssetDownloader&) = delete;

  // Empties the destination and starts the copy; false (status 6) with the reason in `error`
  // when the destination cannot be prepared.
  bool startDownload(ZelvoPlatform::URLError* error);
  void cancelDownload();
  // Wi-Fi only: reachable without a transient connection; otherwise reachable at all.
  bool networkIsReachable(bool wifiOnly) const;
  // Unpacks the archive at `path` (extension empty or "zip") into the item's target folder and
  // reports the end. An entry that would land outside the folder, a size that does not hold or a
  // damaged archive unpacks nothing further and ends the download as failed.
  void unzipTheFile(const std::string& path);
  // Both post DownloadSucceededNotification.
  void notifyDownloadComplete();
  void notifyZipComplete();
  // Blocks until an unpacking started by the copy's completion has ended.
  void waitForUnpacking();

  // The copier's callbacks, on the main thread.
  void downloadForURLStartedWithResponse(const std::string& srcURL, const std::string& dstURL,
                                         const ZelvoPlatform::URLResponse& response, int tag) override;
  void downloadForURLHasCompletedPercent(const std::string& srcURL, const std::string& dstURL, float fraction,
                                         int tag) override;
  void downloadForURLCompleteWithObject(const std::string& srcURL, const std::string& dstURL,
                                        const std::vector<uint8_t>& data, int tag) override;
  void downloadForURLFailedWithError(const std::string& srcURL, const std::string& dstURL,
                                     const ZelvoPlatform::URLError& error, int tag) override;

  const std::shared_ptr<KVXAssetDownloadItem>& item() const { return mItem; }
  int32_t currentStatus() const { return mCurrentStatus; }
  float percentageDownloaded() const { return mPercentageDownloaded; }

  // Posts a notification about `item` on the main thread (at once when called there).
  static void postForItem(const char* name, const std::shared_ptr<KVXAssetDownloadItem>& item,
                          const ZelvoPlatform::PlistValue& userInfo = ZelvoPlatform::PlistValue());
  // The error record of a failure notification's user info.
  static ZelvoPlatform::PlistValue userInfoForError(const ZelvoPlatform::URLError& error);
  static ZelvoPlatform::URLError errorFromUserInfo(const ZelvoPlatform::PlistValue& userInfo);

private:
  // True for the first of the ending notifications (succeeded, failed, cancelled) only.
  bool _claimEnd();
  bool _unpack(const std::string& archivePath, const std::string& folder, ZelvoPlatform::URLError& error);
  void _unpackFailed(const ZelvoPlatform::URLError& error);
  void _removePartialFile();
  std::shared_ptr<KVXAssetDownloaderNotifyProtocol> _delegate() const;

  std::weak_ptr<KVXAssetDownloaderNotifyProtocol> mDelegate;
  std::shared_ptr<KVXAssetDownloadItem> mItem;
  std::atomic<int32_t> mCurrentStatus{StatusStarted};
  std::atomic<float> mPercentageDownloaded{0.0f};
  std::atomic<bool> mEnded{false};
  std::mutex mUnpackMutex;
  std::thread mUnpackThread;
};
