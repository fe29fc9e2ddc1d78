// The bridge's content rows that need no content manager: the download folder, the download
// question and the voice-over folder mapping.
#include <filesystem>

#include "GameMessages.h"
#include "GameSettings.h"
#include "IO/DatabaseManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "services/ReachabilityClient.h"
#include "shell/ZelvoGameAppDelegate.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

typedef ZelvoGameViewController VC;

namespace {

std::filesystem::path downloadFolder() {
  return std::filesystem::path(Zelvo::GameSettings::UserStoreBasePath) / "ZEPT";
}

}  // namespace

// A desktop keeps no backup marks, so the folder needs none. The managers come with the
// content downloads.
void VC::initContentDownloads(const Orvane::Message&) {
  namespace fs = std::filesystem;
  const fs::path folder = downloadFolder();
  std::error_code error;
  const fs::file_status status = fs::symlink_status(folder, error);
  if (fs::exists(status) && !fs::is_directory(status)) {
    fs::remove(folder, error);
    if (!error) fs::create_directory(folder, error);
    if (error) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "cannot make the download folder %s: %s\n",
                             folder.c_str(), error.message().c_str());
      return;
    }
    Orvane::DatabaseManager::updateEntry(ZC::GAME_DB_ID, "PlayerData", "EventValue = 0",
                                         "EventName='DateOfNextZEPTCheck'");
  } else if (!fs::exists(status)) {
    if (!fs::create_directory(folder, error)) {
      Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "cannot make the download folder %s: %s\n",
                             folder.c_str(), error.message().c_str());
      return;
    }
  }
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath((folder / "Content").string(), 0);
}

void VC::queryDownloadAvailable(const Orvane::Message&) {
  if (appDelegate != nullptr && appDelegate->userDefaults().boolForKey("NOT_YET_DOWNLOAD")) return;
  if (mServices.reachability == nullptr || mServices.reachability->internetConnectionStatus() == 0) return;
  Orvane::PropertyList list;
  list.setValueForKey("isDownloadAvailable", Orvane::Property(hasAssetsToDownload ? 1 : 0));
  answer(Zelvo::MSG_DOWNLOAD_AVAILABILITY, list);
}

void VC::mapLocalizedVoice(const Orvane::Message&) {
  Orvane::Language language = Orvane::TextManager::mCurrentLanguage;
  if (language == Orvane::ENGLISH_NTSC || !Zelvo::GameSettings::languageIsSupported(language)) return;
  std::error_code error;
  if (std::filesystem::exists(downloadFolder() / "Localized_VO" / "Content", error))
    Orvane::SoundManager::getInstancePtr()->setLocalizedFolderMapping(language, "Localized");
}

}  // namespace ZelvoPlatform
