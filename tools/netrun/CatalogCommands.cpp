// netrun's catalog subcommand: the asset-catalog client against a content service given by its
// base URL, listing the collection's assets with their newest versions and, when asked,
// downloading one of them into the collection's folder with every notification printed.
#include <cstdio>
#include <memory>
#include <string>

#include "EasyURLCopy.h"
#include "EasyURLParts.h"
#include "KVXAssetDownloader.h"
#include "KVXAssetManager.h"
#include "KVXNetworkReachability.h"
#include "NetRunCommands.h"
#include "foundation/MainThread.h"
#include "foundation/NotificationCenter.h"

using ZelvoPlatform::MainThread;
using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;

namespace {

// Turns the manager's two callbacks into flags that catalog polls while it runs the main thread's
// work.
class CatalogPrinter : public KVXAssetManagerDelegateProtocol {
public:
  void assetManagerServerListDidFinishLoading() override {
    std::printf("catalog finished (assetManagerServerListDidFinishLoading)\n");
    answered = true;
  }
  void assetManagerServerListDidFailWithError(const URLError& error) override {
    std::printf("catalog failed domain=%s code=%d %s (assetManagerServerListDidFailWithError)\n",
                error.domain.c_str(), error.code, error.description.c_str());
    // Both flags are set, because answered ends the wait and failed then tells the two outcomes
    // apart.
    answered = failed = true;
  }
  bool answered = false;
  bool failed = false;
};

// The newest version is looked up by name for each row, so two rows of the same name show the same
// newest version beside their own.
void printCatalog(const KVXAssetManager& manager) {
  std::printf("listed %zu\n", manager.serverAssetCatalog().size());
  for (const std::shared_ptr<KVXAsset>& asset : manager.serverAssetCatalog())
    std::printf("asset %s version=%s newest=%s file=%s size=%u unpacked=%u type=%s\n",
                asset->assetName.c_str(), asset->assetVersion.c_str(),
                manager.latestVersionForAssetNamed(asset->assetName).c_str(), asset->assetFileName.c_str(),
                asset->fileSizeCompressed, asset->fileSizeUncompressed, asset->userAssetType.c_str());
}

// Downloads `name` as an archive into the folder; true when it succeeded.
bool download(KVXAssetManager& manager, const std::string& name) {
  // Tested before the observer is added, so this early return has nothing to remove.
  if (!manager.assetNamed(name)) {
    std::printf("download failed: %s is not listed\n", name.c_str());
    return false;
  }
  // Empty while the download runs, then the name of the notification that ended it. The observer
  // holds it by reference, so each later way out of this function must remove the observer first.
  std::string ended;
  ZelvoPlatform::NotificationCenter& center = ZelvoPlatform::NotificationCenter::defaultCenter();
  const auto observer = center.addObserver("", nullptr, [&ended](const ZelvoPlatform::Notification& note) {
    // Progress is dealt with first, since it carries a percentage and must not count as an end.
    if (note.name == DownloadProgressUpdateNotification) {
      std::printf("%s %s\n", note.name.c_str(), note.userInfo.find(PercentKey)->asString().c_str());
      return;
    }
    // Compares the first 8 characters, the length of "Download", and passes over notifications
    // from elsewhere.
    if (note.name.compare(0, 8, "Download") != 0) return;
    const URLError error = KVXAssetDownloader::errorFromUserInfo(note.userInfo);
    if (error.code != 0)
      std::printf("%s code=%d %s\n", note.name.c_str(), error.code, error.description.c_str());
    else
      std::printf("%s\n", note.name.c_str());
    // A start is printed but does not end the wait.
    if (note.name == DownloadStartedNotification) return;
    // The first end decides the result. A second one is reported and leaves ended as it was.
    if (!ended.empty()) {
      std::printf("download reported again after its end: %s\n", note.name.c_str());
      return;
    }
    ended = note.name;
    // A "Download" notification that is neither progress, start, success nor failure counts as
    // cancelled.
    const char* how = note.name == DownloadSucceededNotification ? "finished"
                      : note.name == DownloadFailedNotification  ? "failed"
                                                                 : "cancelled";
    std::printf("download %s (%s)%s%s\n", how, note.name.c_str(), error.code != 0 ? " " : "",
                error.description.c_str());
  });
  manager.setMaxConcurrentDownloads(1);
  manager.setNetworkReachabilityMode(0);
  // The observer is already in place, so a notification sent during this call is not missed. A
  // refusal returns at once instead of waiting for an end.
  if (!manager.downloadAssetNamed(name, manager.latestVersionForAssetNamed(name), true, false,
                                  PlistValue(PlistValue::Dictionary()))) {
    std::printf("download failed (refused by downloadAssetNamed): no file to download %s into\n", name.c_str());
    center.removeObserver(observer);
    return false;
  }
  // Keeps the main thread's work going until the observer has set ended or the time is up. This
  // wait has its own full timeout: with 30 seconds, the catalog and the download together may take
  // a little over 60.
  MainThread::runUntil([&ended] { return !ended.empty(); }, NetRun::gTimeoutSeconds);
  // A second report would show in the moment after the first.
  MainThread::runUntil([] { return false; }, 0.2);
  center.removeObserver(observer);
  // After a timeout ended is still empty, so the comparison below yields false and the command
  // exits with 1.
  if (ended.empty()) std::printf("download timed out\n");
  return ended == DownloadSucceededNotification;
}

}  // namespace

namespace NetRun {

// Valid calls have three arguments, or five with --download in fourth place; four means that NAME
// is missing. Returns 2 for a usage error and 1 when the catalog or the download fails or times
// out.
int catalog(const Arguments& arguments) {
  if (arguments.size() < 3 || arguments.size() == 4 || arguments.size() > 5 ||
      (arguments.size() == 5 && arguments[3] != "--download")) {
    std::fprintf(stderr, "zelvo_netrun: catalog BASEURL COLLECTION FOLDER [--download NAME]\n");
    return 2;
  }
  // The manager takes the folder before the collection, the reverse of the command line.
  KVXAssetManager manager(arguments[2], arguments[1], "ge", "HQ", "1.0", "iphone", "0640x0960");
  manager.setServerURLPreamble(arguments[0]);
  // The download's network test asks the service's own host.
  KVXNetworkReachability::setWebHost(EasyURLParts::hostOfURL(arguments[0]));
  CatalogPrinter printer;
  std::printf("request %s\n", manager.catalogRequestURL().c_str());
  // Returns before the answer is in; the printer's flags report it during the wait below. The base
  // address and the web host must be set by now.
  manager.downloadAssetCatalogFromServerBuildAssetCatalog(true, &printer, nullptr);
  if (!MainThread::runUntil([&printer] { return printer.answered; }, gTimeoutSeconds)) {
    std::printf("catalog timed out\n");
    return 1;
  }
  // The printer has already shown the error, so only the status is left to give.
  if (printer.failed) return 1;
  printCatalog(manager);
  if (arguments.size() == 5) return download(manager, arguments[4]) ? 0 : 1;
  return 0;
}

}  // namespace NetRun
