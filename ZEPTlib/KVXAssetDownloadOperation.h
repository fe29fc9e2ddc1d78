// One asset download on a KVXAssetManager's queue: checks the network, lets a KVXAssetDownloader
// copy (and unpack) the file, and blocks its queue thread, polling every 0.05 s, until the
// download ended, failed or was cancelled (cancel() reaches the copy within a poll).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "KVXAssetDownloadItem.h"
#include "KVXAssetDownloader.h"
#include "foundation/OperationQueue.h"

class KVXAssetDownloadOperation : public ZelvoPlatform::Operation, public KVXAssetDownloaderNotifyProtocol {
public:
  KVXAssetDownloadOperation(std::shared_ptr<KVXAssetDownloadItem> downloadItem,
                            int32_t networkReachabilityMode);

  void main() override;
  std::string description() const override;

  void downloadDidFinishLoading(const KVXAssetDownloadItem& item) override;
  void downloadDidCancel(const KVXAssetDownloadItem& item) override;
  // Posts DownloadFailedNotification only when sendErrNotify is set (the downloader posts the
  // copier's failures itself).
  void downloadDidFailWithError(const KVXAssetDownloadItem& item,
                                const ZelvoPlatform::URLError& error) override;

  const std::shared_ptr<KVXAssetDownloadItem>& downloadItem() const { return mDownloadItem; }
  bool isDone() const { return mIsDone; }
  bool sendErrNotify() const { return mSendErrNotify; }
  void setSendErrNotify(bool send) { mSendErrNotify = send; }
  int32_t networkReachabilityMode() const { return mNetworkReachabilityMode; }

private:
  std::shared_ptr<KVXAssetDownloadItem> mDownloadItem;
  std::atomic<bool> mIsDone{false};
  std::atomic<bool> mSendErrNotify{false};
  const int32_t mNetworkReachabilityMode;
};
