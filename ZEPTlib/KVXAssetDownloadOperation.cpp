/*
 * Runs one download as a blocking operation on top of an asynchronous downloader. main() starts
 * the downloader and then sleeps in a loop until a delegate callback, possibly from another
 * thread, sets the atomic mIsDone. Failures before the transfer starts are fed through the same
 * failure callback, so every ending leaves by the same loop.
 */
#include "KVXAssetDownloadOperation.h"

#include <chrono>
#include <thread>

#include "KVXAssetManager.h"
#include "KVXNetworkReachability.h"
#include "Utilities/Logger.h"

using ZelvoPlatform::URLError;

namespace {
const char* const kKVXAssetDownloadOperationTag = "ZEPT";
const auto kPollInterval = std::chrono::milliseconds(50);
}  // namespace

KVXAssetDownloadOperation::KVXAssetDownloadOperation(std::shared_ptr<KVXAssetDownloadItem> downloadItem,
                                                     int32_t networkReachabilityMode)
    : mDownloadItem(std::move(downloadItem)), mNetworkReachabilityMode(networkReachabilityMode) {}

std::string KVXAssetDownloadOperation::description() const {
  return "KVXAssetDownloadOperation:" + mDownloadItem->description();
}

void KVXAssetDownloadOperation::main() {
  mIsDone = false;
  // The downloader keeps only a weak reference to its delegate, so this one also keeps the
  // operation alive while main() runs. shared_from_this needs the operation to be owned by a
  // shared_ptr.
  std::shared_ptr<KVXAssetDownloadOperation> self =
      std::static_pointer_cast<KVXAssetDownloadOperation>(shared_from_this());
  auto downloader = std::make_shared<KVXAssetDownloader>(mDownloadItem, self);
  if (!KVXNetworkReachability::isNetworkReachable(mNetworkReachabilityMode)) {
    URLError error;
    error.domain = KVXAssetManager::kErrorDomain;
    error.code = KVXAssetDownloader::kErrorNotReachable;
    error.description = "Network not reachable";
    mSendErrNotify = true;
    downloadDidFailWithError(*mDownloadItem, error);
    mIsDone = true;
  } else {
    URLError error;
    if (!downloader->startDownload(&error)) {
      // startDownload only returns its error and posts nothing, so the flag must be set before the
      // callback for listeners to hear of it.
      mSendErrNotify = true;
      downloadDidFailWithError(*mDownloadItem, error);
    }
  }
  bool cancelSent = false;
  while (!mIsDone) {
    if (isCancelled() && !cancelSent) {
      // Sent once, though isCancelled() stays true on later polls.
      cancelSent = true;
      downloader->cancelDownload();
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  // mIsDone can be set from the unpacking thread while that thread still uses the downloader;
  // leaving earlier would drop this reference under it.
  downloader->waitForUnpacking();
}

void KVXAssetDownloadOperation::downloadDidFinishLoading(const KVXAssetDownloadItem&) {
  mIsDone = true;
}

void KVXAssetDownloadOperation::downloadDidCancel(const KVXAssetDownloadItem&) {
  mIsDone = true;
}

void KVXAssetDownloadOperation::downloadDidFailWithError(const KVXAssetDownloadItem&, const URLError& error) {
  if (mSendErrNotify)
    KVXAssetDownloader::postForItem(DownloadFailedNotification, mDownloadItem,
                                    KVXAssetDownloader::userInfoForError(error));
  Orvane::Logger::printf(kKVXAssetDownloadOperationTag, Orvane::Logger::ERROR,
                         "Download did fail with error: %s (%i)\n", error.description.c_str(), error.code);
  mIsDone = true;
}
