// The bridge's main content collection: the download folder and every content client (1047), the
// due check of the catalog (1048), the download question (1049) and offer (1051), the catalog's
// answer and the queuing of its downloads.
#include <cctype>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "content/DiscountStoreAssetManager.h"
#include "content/LevelOfWeekAssetManager.h"
#include "content/RillmoorDemoAssetManager.h"
#include "content/VoiceAssetManager.h"
#include "foundation/FileSystem.h"
#include "services/AlertPresenter.h"
#include "foundation/ReachabilityClient.h"
#include "shell/ZelvoGameAppDelegate.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

typedef ZelvoGameViewController VC;

namespace fs = std::filesystem;

namespace {

const char* const kZelvoGameViewControllerContentTag = "ZDL";
const char* const kNextCheck = "DateOfNextZEPTCheck";
const char* const kInterrupted = "ZEPTDownloadWasInterrupted";
const char* const kNotYet = "NOT_YET_DOWNLOAD";
const long long kOneDay = 86400;
const double kMebibyte = 1048576.0;
// The most one offered batch may weigh; a listing past it is not believed.
const long long kMaxBatchBytes = 4ll * 1024 * 1024 * 1024;
const int kDownloadOfferAlertTag = 1051;

// Makes Z a folder; false when it is not one afterwards. A file in its place goes, and the
// catalog is then due at once.
bool makeDownloadFolder(const fs::path& folder, bool& replacedFile) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(folder, error);
  replacedFile = fs::exists(status) && !fs::is_directory(status);
  if (fs::is_directory(status)) return true;
  error.clear();
  if (replacedFile) fs::remove(folder, error);
  if (!error) fs::create_directory(folder, error);
  if (!error) return true;
  Orvane::Logger::printf(kZelvoGameViewControllerContentTag, Orvane::Logger::ERROR,
                         "cannot make the download folder %s: %s\n", folder.c_str(), error.message().c_str());
  return false;
}

// Reads up to two digits at format[at]; false when there are none.
bool readDigits(const std::string& format, size_t& at, int& value) {
  const size_t start = at;
  value = 0;
  while (at < format.size() && at - start < 2 && std::isdigit(static_cast<unsigned char>(format[at])))
    value = value * 10 + (format[at++] - '0');
  return at > start;
}

// The length of a "%[width][.precision]f" placeholder at format[at], or 0.
size_t floatPlaceholder(const std::string& format, size_t at, int& width, int& precision) {
  size_t end = at + 1;
  if (!readDigits(format, end, width)) width = 0;
  precision = 6;
  if (end < format.size() && format[end] == '.') {
    ++end;
    if (!readDigits(format, end, precision)) precision = 0;
  }
  return end < format.size() && format[end] == 'f' ? end + 1 - at : 0;
}

// The text tables come with downloads, so a text is never a printf format: only the first
// floating-point placeholder ("%f", "%.1f", "%5.2f") takes the number; "%%" is one percent sign
// and every other character stays.
std::string fillMebibytes(const std::string& format, double mebibytes) {
  std::string out;
  bool filled = false;
  for (size_t at = 0; at < format.size(); ++at) {
    if (format.compare(at, 2, "%%") == 0) {
      out += '%';
      ++at;
      continue;
    }
    int width = 0;
    int precision = 0;
    const size_t length = format[at] == '%' && !filled ? floatPlaceholder(format, at, width, precision) : 0;
    if (length == 0) {
      out += format[at];
      continue;
    }
    char number[64];
    std::snprintf(number, sizeof number, "%*.*f", width, precision, mebibytes);
    out += number;
    filled = true;
    at += length - 1;
  }
  return out;
}

}  // namespace

std::string VC::contentDownloadFolder() {
  return (fs::path(Zelvo::GameSettings::UserStoreBasePath) / "ZEPT").string();
}

void VC::writeSchedule(const char* eventName, long long value) {
  Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, "PlayerData", "EventValue=" + std::to_string(value),
                                       std::string("EventName='") + eventName + "'");
}

void VC::setZEPTDownloadInterrupted() {
  writeSchedule(kNextCheck, 0);
  writeSchedule(kInterrupted, 1);
}

// Every byte of the batch has arrived.
void VC::completeBatch() {
  numBytesForDownload = 0;
  totalBytesDownloaded = 0;
  hasAssetsToDownload = false;
  if (assetManager) assetManager->saveLocalAssetCatalogStateToFileAtPath(localCatalogSavePath);
  endBatch();
  writeSchedule(kNextCheck, static_cast<long long>(std::time(nullptr)) + kOneDay);
  writeSchedule(kInterrupted, 0);
}

void VC::resursiveSetFilesDoNotBackupPermissions(const std::string& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) return;
  fs::recursive_directory_iterator it(folder, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
    setExcludedFromBackup(it->path().string(), true);
  if (error)
    Orvane::Logger::printf(kZelvoGameViewControllerContentTag, Orvane::Logger::ERROR, "ERROR - %s: %s\n",
                           folder.c_str(), error.message().c_str());
}

void VC::initContentDownloads(const Orvane::Message&) {
  const std::string zept = contentDownloadFolder();
  resursiveSetFilesDoNotBackupPermissions(zept);
  bool replacedFile = false;
  if (!makeDownloadFolder(zept, replacedFile)) {
    successfullyQueriedZept = true;
    return;
  }
  if (replacedFile) writeSchedule(kNextCheck, 0);
  successfullyQueriedZept = false;
  deviceWasLocked = false;
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath((fs::path(zept) / "Content").string(),
                                                                      0);
  AssetCatalogClient::Collection main;
  main.homePath = zept;
  main.appName = "seekmykiv-cmas";
  assetManager = AssetCatalogClient::open(mServices.catalogClients, main);
  observeDownloads();
  buildAssetCatalog = true;
  localCatalogSavePath = (fs::path(zept) / "localZeptCatalog.plist").string();
  if (assetManager && assetManager->restoreIfPresent(localCatalogSavePath)) buildAssetCatalog = false;

  rillmoorDemoAssetManager = std::make_unique<RillmoorDemoAssetManager>(zept, mServices.catalogClients);
  if (mServices.reachability != nullptr)
    rillmoorDemoAssetManager->setReachabilityStatus(mServices.reachability->internetConnectionStatus());
  mServices.demoContentManager = rillmoorDemoAssetManager.get();
  voiceOverAssetManager =
      std::make_unique<VoiceAssetManager>(zept, mServices.catalogClients, mServices.reachability);
  lotwAssetManager = std::make_unique<LevelOfWeekAssetManager>(zept, mServices.catalogClients);
  mServices.levelOfTheWeekManager = lotwAssetManager.get();
  discountStoreAssetManager = std::make_unique<DiscountStoreAssetManager>(zept, mServices.catalogClients);
  addLOTWFilePaths(zept);
}

void VC::checkContentCatalog(const Orvane::Message&) {
  long long nextCheck = 0;
  int interrupted = 0;
  {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "EventValue", "PlayerData",
                                 std::string("EventName='") + kNextCheck + "'");
    if (!row.next()) return;
    nextCheck = row.getLongAtIndex(0);
  }
  {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "EventValue", "PlayerData",
                                 std::string("EventName='") + kInterrupted + "'");
    if (!row.next()) return;
    interrupted = row.getIntAtIndex(0);
  }
  if (!assetManager || hasAssetsToDownload || static_cast<long long>(std::time(nullptr)) <= nextCheck) return;
  if (successfullyQueriedZept && interrupted == 0) return;
  if (initialReachabilityChecked) {
    shouldRequestZEPTCatalog = false;
    successfullyQueriedZept = false;
    requestZEPTAssetCatalog();
  } else {
    shouldRequestZEPTCatalog = true;
  }
}

void VC::requestZEPTAssetCatalog() {
  if (mServices.reachability == nullptr ||
      mServices.reachability->internetConnectionStatus() != ReachabilityClient::ReachableViaWiFi ||
      !assetManager)
    return;
  shouldRequestZEPTCatalog = false;
  assetManager->downloadAssetCatalogFromServerBuildAssetCatalog(buildAssetCatalog, this);
}

void VC::assetManagerServerListDidFinishLoading() {
  successfullyQueriedZept = true;
  writeSchedule(kNextCheck, static_cast<long long>(std::time(nullptr)) + kOneDay);
  if (!assetManager) return;
  long long total = 0;
  // A name listed twice is still one download of the batch.
  std::set<std::string> counted;
  // The list may grow while it is walked: a copy of the records is taken first.
  const std::vector<AssetCatalogClient::Asset> listed = assetManager->serverAssetCatalog();
  for (const AssetCatalogClient::Asset& server : listed) {
    if (!server) continue;
    const std::string& name = server->assetName;
    const AssetCatalogClient::Asset known = assetManager->assetNamed(name);
    // Nothing can be fetched without a file to write: such a record is not kept, offered or counted.
    if ((known ? known : server)->assetFileName.empty()) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "Asset %s has no file name: not offered\n",
                             name.c_str());
      continue;
    }
    if (!known) {
      assetManager->currentLocalAssetCatalog()[name] = server;
    } else if (!assetManager->needsDownload(name)) {
      continue;
    }
    const AssetCatalogClient::Asset newest =
        assetManager->version(assetManager->latestVersionForAssetNamed(name), name);
    const AssetCatalogClient::Asset local = newest ? assetManager->assetNamed(newest->assetName) : nullptr;
    if (local) {
      local->fileSizeCompressed = newest->fileSizeCompressed;
      local->fileSizeUncompressed = newest->fileSizeUncompressed;
    }
    if (newest && counted.insert(name).second) total += newest->fileSizeCompressed;
  }
  if (total > kMaxBatchBytes) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "A batch of %lld bytes is past any sane size: not offered\n",
                           total);
    return;
  }
  if (static_cast<double>(total) / kMebibyte > 1.0) {
    hasAssetsToDownload = true;
    numBytesForDownload = total;
    totalBytesDownloaded = 0;
  }
}

void VC::offerContentDownload(const Orvane::Message&) {
  if (hasAssetsToDownload) presentDownloadAlert();
}

void VC::presentDownloadAlert() {
  if (reachabilityStatus == ReachabilityClient::NotReachable || mServices.alerts == nullptr) return;
  const double mebibytes = static_cast<double>(numBytesForDownload - totalBytesDownloaded) / kMebibyte;
  std::string message = fillMebibytes(Orvane::TextManager::getString("DOWNLOAD_DISCLAIMER_MB"), mebibytes);
  if (reachabilityStatus == ReachabilityClient::ReachableViaCarrier)
    message += " " + Orvane::TextManager::getString("DOWNLOAD_DISCLAIMER_WIFI");
  const std::vector<std::string> buttons{Orvane::TextManager::getString("DOWNLOAD"),
                                         Orvane::TextManager::getString("RATE_LATER"),
                                         Orvane::TextManager::getString("NOT_YET")};
  mServices.alerts->showAlert(
      Orvane::TextManager::getString("HD_ASSETS"), message, buttons, kDownloadOfferAlertTag,
      [this](int, int buttonIndex) { alertViewWillDismissWithButtonIndex(buttonIndex); });
}

void VC::alertViewWillDismissWithButtonIndex(int buttonIndex) {
  if (buttonIndex == 0) {
    downloadZEPTAssets();
    answer(Zelvo::MSG_CONTENT_DOWNLOAD_STARTED, Orvane::PropertyList());
    // No download notification will come to end a batch of which nothing was queued.
    if (totalNumDownloads == 0) endBatch();
  } else if (buttonIndex == 2 && appDelegate != nullptr) {
    appDelegate->userDefaults().setBool(kNotYet, true);
    appDelegate->userDefaults().synchronize();
  }
}

// A record the server no longer lists has no version to ask for: it is not queued. Only what the
// client queued is awaited, so that the batch always ends.
void VC::downloadZEPTAssets() {
  totalNumDownloads = 0;
  returnedDownloads = 0;
  batchSucceeded = true;
  batchEndSent = false;
  if (!assetManager) return;
  const AssetCatalogClient::LocalCatalog records = assetManager->currentLocalAssetCatalog();
  for (const auto& entry : records) {
    // A record without a file name was never offered (see the catalog answer).
    if (!entry.second || entry.second->assetFileName.empty() || !assetManager->needsDownload(entry.first))
      continue;
    const std::string version = assetManager->latestVersionForAssetNamed(entry.first);
    if (version.empty()) continue;
    // A record the client refuses leaves the batch short of its content.
    if (assetManager->downloadAssetNamed(entry.first, version, true, false,
                                         AssetCatalogClient::downloadUserInfo(entry.second, entry.first)))
      ++totalNumDownloads;
    else
      batchSucceeded = false;
  }
}

void VC::queryDownloadAvailable(const Orvane::Message&) {
  if (appDelegate != nullptr && appDelegate->userDefaults().boolForKey(kNotYet)) return;
  if (mServices.reachability == nullptr || mServices.reachability->internetConnectionStatus() == 0) return;
  Orvane::PropertyList list;
  list.setValueForKey("isDownloadAvailable", Orvane::Property(hasAssetsToDownload ? 1 : 0));
  answer(Zelvo::MSG_DOWNLOAD_AVAILABILITY, list);
}

}  // namespace ZelvoPlatform
