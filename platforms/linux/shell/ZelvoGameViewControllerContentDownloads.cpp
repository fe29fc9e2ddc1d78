// The five download notifications of every content collection, told apart by the kind key of
// their item's user info: main content is counted for the download banner and installed here;
// the packs' own steps are in ZelvoGameViewControllerContentPacks.cpp.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/GameMessages.h"
#include "IO/ZipUtilities.h"
#include "KVXAssetDownloadItem.h"
#include "KVXAssetDownloader.h"
#include "screens/NotificationSingleton.h"
#include "game/SharedConstants.h"
#include "Utilities/Logger.h"
#include "content/ContentPaths.h"
#include "content/DiscountStoreAssetManager.h"
#include "content/LevelOfWeekAssetManager.h"
#include "content/RillmoorDemoAssetManager.h"
#include "content/VoiceAssetManager.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

// Registers one observer for each of the five download notifications and keeps the accounts of the
// running batch as they arrive. An observer reads the kind and the asset from the item's user
// info. Level-of-the-week and discount-store packs branch off before the counters, while demo and
// voice-over downloads pass through the main content's steps on success and failure and then add
// their own. The counters and flags are shared with downloadZEPTAssets, which resets the batch's
// share of them before it queues anything, and with completeBatch. A batch ends by its bytes or by
// its number of returned downloads, and endBatch lets only the first of these speak.
typedef ZelvoGameViewController VC;

namespace fs = std::filesystem;

namespace {

// The fixed name under which a description is looked for after a main content download; it is then
// renamed after its asset, which frees this name for the next one.
const char* const kArchiveDescription = "archive_desc.xml";

const PlistValue& userInfoOf(const Notification& notification) {
  // Static, because the function returns a reference: a notification without an item gets this
  // empty value, which must outlive the call.
  static const PlistValue kNone;
  const auto* item = static_cast<const KVXAssetDownloadItem*>(notification.object);
  return item != nullptr ? item->userInfo() : kNone;
}

bool isKind(const Notification& notification, const char* kindKey) {
  // A missing key and any text other than exactly "YES" both mean "not this kind". A notification
  // that matches no kind is handled as main content.
  const PlistValue* mark = userInfoOf(notification).find(kindKey);
  return mark != nullptr && mark->asString() == "YES";
}

AssetCatalogClient::Asset assetOf(const Notification& notification) {
  return AssetCatalogClient::assetOf(userInfoOf(notification));
}

// The overlay comes with the main menu; before it there is no indicator to turn.
void setBusy(bool busy) {
  if (Zelvo::NotificationSingleton::instanceExists())
    Zelvo::NotificationSingleton::getInstancePtr()->setBusy(busy);
}

// The voice-over bar shows while the language's pack downloads; once it is inactive its clock
// hides it a second later.
void feedVoiceOverBar(bool active, double fraction) {
  if (!Zelvo::NotificationSingleton::instanceExists()) return;
  Zelvo::NotificationSingleton* overlay = Zelvo::NotificationSingleton::getInstancePtr();
  // The old flag is tested before it is overwritten, so the clock restarts only on the change from
  // active to inactive. A second inactive call leaves a running clock alone.
  if (!active && overlay->mVODownloadActive) overlay->mVODownloadTime = 0;
  overlay->mVODownloadActive = active;
  // The fraction is held within 0 to 1: 1.2 becomes 1.0 and -0.1 becomes 0.0.
  overlay->mVODownloadProgress = static_cast<float>(fraction < 0.0 ? 0.0 : (fraction > 1.0 ? 1.0 : fraction));
}

void voiceOverFailed() {
  if (Zelvo::NotificationSingleton::instanceExists())
    Zelvo::NotificationSingleton::getInstancePtr()->notifyVODownloadFailed();
}

Orvane::PropertyList progressList(const char* key, double fraction) {
  Orvane::PropertyList list;
  list.setValueForKey(key, Orvane::Property(static_cast<float>(fraction)));
  return list;
}

}  // namespace

bool VC::getIsRillmoorDemoAssetManagerNotification(const Notification& notification) {
  return isKind(notification, RillmoorDemoAssetManager::kKindKey);
}

bool VC::getIsVoiceOverAssetManagerNotification(const Notification& notification) {
  return isKind(notification, VoiceAssetManager::kKindKey);
}

bool VC::getIsLevelOfWeekAssetManagerNotification(const Notification& notification) {
  return isKind(notification, LevelOfWeekAssetManager::kSettings.kindKey);
}

bool VC::getIsDiscountStoreAssetManagerNotification(const Notification& notification) {
  return isKind(notification, DiscountStoreAssetManager::kSettings.kindKey);
}

void VC::observeDownloads() {
  // initContentDownloads may run again. A second set of observers would count each download twice,
  // so the first set stays.
  if (!mDownloadObservers.empty()) return;
  typedef void (VC::*Observer)(const Notification&);
  const struct {
    const char* name;
    Observer observer;
  } kObservers[] = {{DownloadStartedNotification, &VC::downloadStarted},
                    {DownloadSucceededNotification, &VC::downloadSucceeded},
                    {DownloadFailedNotification, &VC::downloadFailed},
                    {DownloadCancelledNotification, &VC::downloadCancelled},
                    {DownloadProgressUpdateNotification, &VC::downloadProgress}};
  NotificationCenter& center = NotificationCenter::defaultCenter();
  for (const auto& entry : kObservers) {
    // The member pointer is copied out of the entry because the table is local to this function
    // and is gone by the time a notification arrives. The lambda also holds a bare this, so the
    // registrations must not outlive the controller.
    const Observer observer = entry.observer;
    mDownloadObservers.push_back(center.addObserver(
        entry.name, nullptr,
        [this, observer](const Notification& notification) { (this->*observer)(notification); }));
  }
}

void VC::downloadStarted(const Notification& notification) {
  // These two packs are not counted, since their success, failure and cancel branches also return
  // before the counters go down. Counting them here would leave the busy indicator turning.
  if (getIsLevelOfWeekAssetManagerNotification(notification) ||
      getIsDiscountStoreAssetManagerNotification(notification))
    return;
  if (getIsVoiceOverAssetManagerNotification(notification)) feedVoiceOverBar(true, 0.0);
  ++numDownloads;
  ++currentDownloadCount;
  setBusy(true);
}

void VC::downloadSucceeded(const Notification& notification) {
  const AssetCatalogClient::Asset asset = assetOf(notification);
  if (getIsLevelOfWeekAssetManagerNotification(notification) ||
      getIsDiscountStoreAssetManagerNotification(notification)) {
    // The kind is asked for again because the branch serves both packs: true installs the level of
    // the week, false the discount store.
    installPack(asset, getIsLevelOfWeekAssetManagerNotification(notification));
    return;
  }
  // Demo and voice-over downloads come through here as well, because downloadStarted counted them.
  // Their own steps follow once the counters are right again.
  mainContentSucceeded(asset);
  // The demo file is kept whole under its finished name, which the hub asks for; the screen
  // learns the end as the full fraction.
  if (getIsRillmoorDemoAssetManagerNotification(notification) && rillmoorDemoAssetManager) {
    rillmoorDemoAssetManager->renameDownloadedFile();
    rillmoorDemoAssetManager->finishDownload();
    answer(Zelvo::MSG_DEMO_DOWNLOAD_PROGRESS, progressList("downloadProgress", 1.0));
  }
  // A finished voice-over pack is recorded as installed.
  if (getIsVoiceOverAssetManagerNotification(notification)) {
    // Passing inactive with a full fraction leaves the bar complete while its clock runs out.
    feedVoiceOverBar(false, 1.0);
    if (voiceOverAssetManager) {
      voiceOverAssetManager->saveZEPTAssetCatalogToDisk(contentDownloadFolder());
      voiceOverAssetManager->finishDownload();
    }
  }
}

void VC::mainContentSucceeded(const AssetCatalogClient::Asset& asset) {
  --numDownloads;
  --currentDownloadCount;
  ++returnedDownloads;
  if (currentDownloadCount < 1) setBusy(false);
  // Compressed sizes are added because the batch total was summed from compressed sizes too. The
  // comparison that completes the batch depends on both sides using the same measure.
  if (asset) totalBytesDownloaded += asset->fileSizeCompressed;
  // The notification carries its own asset object, so the catalog's record is looked up by name.
  // Null means that the main catalog does not know the asset, and the installation steps are
  // skipped.
  const AssetCatalogClient::Asset record =
      asset && assetManager ? assetManager->assetNamed(asset->assetName) : nullptr;
  if (record) {
    // The record takes over what was actually downloaded before it is marked installed.
    // completeBatch writes the catalog to disk further down, so these changes must come first.
    record->assetFileName = asset->assetFileName;
    record->assetVersion = asset->assetVersion;
    record->fileSizeCompressed = asset->fileSizeCompressed;
    record->fileSizeUncompressed = asset->fileSizeUncompressed;
    record->isInstalled = true;
    const std::string folder = assetManager->docsDirectory();
    const fs::path description = fs::path(folder) / kArchiveDescription;
    // An empty result means there is no usable path for this asset's description, and the step
    // below is then left out.
    const std::string named = ContentPaths::fileInside(folder, "archive_desc-" + asset->assetName + ".xml");
    std::error_code error;
    if (fs::exists(description, error) && !named.empty()) {
      if (!fs::exists(named, error)) fs::rename(description, named, error);
      Orvane::ZipUtilities::LoadArchiveDescription(
          named, (fs::path(contentDownloadFolder()) / "Content").string(), true, ZC::GAME_DB_ID);
    }
    resursiveSetFilesDoNotBackupPermissions(folder);
  }
  // The flag is set together with a batch size above one mebibyte and cleared together with it, so
  // the division has no zero divisor.
  if (hasAssetsToDownload)
    answer(Zelvo::MSG_CONTENT_DOWNLOAD_PROGRESS,
           progressList("downloadProgress", static_cast<double>(totalBytesDownloaded) / numBytesForDownload));
  // A whole batch is saved before the banner hears of its end.
  if (numBytesForDownload == totalBytesDownloaded) completeBatch();
  // When the bytes matched, completeBatch has already ended the batch and this call does nothing.
  // It is needed when they never match: of three queued downloads with one failed, the third
  // return ends the batch although bytes are missing.
  if (returnedDownloads >= totalNumDownloads) endBatch();
}

// A failed or cancelled download of the batch: its partial file goes, and the next due check asks
// again at once.
void VC::mainContentEnded(const AssetCatalogClient::Asset& asset, bool failed) {
  ++returnedDownloads;
  // Cleared before endBatch, which reads it for the success value. In the other order, a batch
  // whose last download failed would be announced as complete.
  batchSucceeded = false;
  if (returnedDownloads >= totalNumDownloads) endBatch();
  if (failed)
    Orvane::Logger::printf("ZDL", Orvane::Logger::INFO, "returnedDownloads %d,%d\t\n", returnedDownloads,
                           totalNumDownloads);
  if (assetManager && asset)
    ContentPaths::removeFileIfPresent(
        ContentPaths::fileInside(assetManager->docsDirectory(), asset->assetFileName));
  // Writes a next check of 0 and the interrupted mark. checkContentCatalog needs the mark as well
  // as the time, since without it a catalog that was already queried is not asked for again.
  setZEPTDownloadInterrupted();
  --currentDownloadCount;
  if (currentDownloadCount <= 0) setBusy(false);
}

void VC::downloadFailed(const Notification& notification) {
  const AssetCatalogClient::Asset asset = assetOf(notification);
  const bool levelOfWeek = getIsLevelOfWeekAssetManagerNotification(notification);
  if (levelOfWeek || getIsDiscountStoreAssetManagerNotification(notification)) {
    Orvane::PropertyList list;
    // Without an asset the message still goes out, only without a name.
    if (asset) list.setValueForKey("assetName", Orvane::Property(asset->assetName));
    answer(levelOfWeek ? Zelvo::MSG_LEVEL_OF_WEEK_DOWNLOAD_FAILED : Zelvo::MSG_DISCOUNT_STORE_DOWNLOAD_FAILED,
           list);
    return;
  }
  // Runs before the kind is looked at more closely, so a failed demo or voice-over download is
  // also counted as returned, and its own notice follows.
  mainContentEnded(asset, true);
  if (getIsVoiceOverAssetManagerNotification(notification)) voiceOverFailed();
  if (getIsRillmoorDemoAssetManagerNotification(notification)) {
    if (rillmoorDemoAssetManager) rillmoorDemoAssetManager->finishDownload();
    answer(Zelvo::MSG_DEMO_DOWNLOAD_FAILED, Orvane::PropertyList());
  }
}

void VC::downloadCancelled(const Notification& notification) {
  const AssetCatalogClient::Asset asset = assetOf(notification);
  // Unlike a failure, a cancelled demo or voice-over download leaves the batch's returned count
  // and success flag as they were. Only its manager's state and its partial file are dealt with.
  if (getIsRillmoorDemoAssetManagerNotification(notification)) {
    if (rillmoorDemoAssetManager) rillmoorDemoAssetManager->finishDownload();
    if (asset)
      deletePartiallyDownloadedFileAtPath(
          ContentPaths::fileInside(contentDownloadFolder(), asset->assetFileName));
    return;
  }
  if (getIsVoiceOverAssetManagerNotification(notification)) {
    if (voiceOverAssetManager) {
      voiceOverAssetManager->finishDownload();
      voiceOverAssetManager->deleteZipFile();
    }
    voiceOverFailed();
    return;
  }
  if (getIsLevelOfWeekAssetManagerNotification(notification) ||
      getIsDiscountStoreAssetManagerNotification(notification))
    return;
  mainContentEnded(asset, false);
}

void VC::downloadProgress(const Notification& notification) {
  const PlistValue* percent = notification.userInfo.find(PercentKey);
  // The value arrives as text and is used as a fraction from 0 to 1, despite its key's name. A
  // missing or non-numeric value counts as 0.
  const double fraction = percent != nullptr ? std::atof(percent->asString().c_str()) : 0.0;
  if (getIsRillmoorDemoAssetManagerNotification(notification))
    answer(Zelvo::MSG_DEMO_DOWNLOAD_PROGRESS, progressList("downloadProgress", fraction));
  if (getIsVoiceOverAssetManagerNotification(notification)) feedVoiceOverBar(true, fraction);
  if (!hasAssetsToDownload) return;
  const AssetCatalogClient::Asset asset = assetOf(notification);
  // The running download's share is added for display only and not stored. With 4,000,000 bytes
  // finished, half of a 2,000,000-byte asset and a batch of 10,000,000, the message carries 0.5.
  const int64_t part = asset ? static_cast<int64_t>(fraction * asset->fileSizeCompressed) : 0;
  answer(Zelvo::MSG_CONTENT_DOWNLOAD_PROGRESS,
         progressList("downloadProgress",
                      static_cast<double>(totalBytesDownloaded + part) / numBytesForDownload));
  if (returnedDownloads >= totalNumDownloads) endBatch();
}

// The banner hears the batch's end once, with whether every download of it arrived: only then
// does it show the new content.
void VC::endBatch() {
  // Several paths reach this point for one batch, so the flag lets the first through.
  // downloadZEPTAssets clears it for the next batch.
  if (batchEndSent) return;
  batchEndSent = true;
  Orvane::PropertyList list;
  list.setValueForKey(Zelvo::KEY_SUCCESS, Orvane::Property(batchSucceeded ? 1 : 0));
  answer(Zelvo::MSG_CONTENT_DOWNLOAD_ENDED, list);
}

}  // namespace ZelvoPlatform
