// The content packs beside the main content: the level-of-the-week, discount-store, voice-over
// and demo managers' messages, the installation of a finished level-of-the-week or discount-store
// pack (update script, text table, the ready message), and the level-of-the-week scripts run
// again on a rebuilt database.
#include <filesystem>
#include <string>
#include <vector>

#include "Containers/MemberCallback.h"
#include "GameMessages.h"
#include "GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "content/ContentPaths.h"
#include "content/DiscountStoreAssetManager.h"
#include "content/LevelOfWeekAssetManager.h"
#include "content/RillmoorDemoAssetManager.h"
#include "content/VoiceAssetManager.h"
#include "shell/DatabaseCallbackClass.h"
#include "shell/DownloadedTextTable.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

typedef ZelvoGameViewController VC;

namespace fs = std::filesystem;

namespace {

const char* const kPackScript = "Content/Zelvo/Data/updateScript.sql";

struct LevelOfWeekPack {
  const char* assetName;
  const char* folder;
  int storyline;
};
const LevelOfWeekPack kLevelOfWeekPacks[] = {{"grimbo_asset", "Grimbo", 3}, {"brellow_asset", "Brellow", 1}};

const LevelOfWeekPack* levelOfWeekPack(const std::string& assetName) {
  for (const LevelOfWeekPack& pack : kLevelOfWeekPacks)
    if (assetName == pack.assetName) return &pack;
  Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "no level-of-the-week pack is named %s\n",
                         assetName.c_str());
  return nullptr;
}

fs::path levelOfWeekFolder(const LevelOfWeekPack& pack) {
  return fs::path(VC::contentDownloadFolder()) / "LevelOfWeek" / pack.folder;
}

bool present(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

Orvane::PropertyList storylineList(int storyline) {
  Orvane::PropertyList list;
  list.setValueForKey("AssetStoryLine", Orvane::Property(storyline));
  return list;
}

// The week's storyline-3 level moves to the pack its level lists now.
void repointWeeklyLevel() {
  std::string packName;
  std::string levelName;
  {
    Orvane::DatabaseIterator row(
        ZC::GAME_DB_ID,
        "SELECT LevelInfo.PackName, LOWInfo.LevelName FROM LevelInfo, LOWInfo, LevelPackInfo "
        "WHERE LevelPackInfo.PackName = LevelInfo.PackName AND LevelInfo.Name = LOWInfo.LevelName "
        "AND LevelPackInfo.Storyline = LOWInfo.levelStoryline AND LOWInfo.Storyline = 3");
    if (row.next()) {
      packName = row.getStringAtIndex(0);
      levelName = row.getStringAtIndex(1);
    }
  }
  Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                         "UPDATE LOWInfo SET PackName = ? WHERE LevelName = ?",
                                         Orvane::SQLBindings{packName, levelName});
}

}  // namespace

void VC::runPackScript(const std::string& script) {
  DatabaseCallbackClass callbacks;
  typedef Orvane::MemberCallback<DatabaseCallbackClass> Member;
  Orvane::SharedPtr<Member> done(new Member(&callbacks, &DatabaseCallbackClass::databaseCompletedCallback));
  Orvane::SharedPtr<Member> failed(new Member(&callbacks, &DatabaseCallbackClass::databaseErrorCallback));
  Orvane::DatabaseManager::runSQL(ZC::GAME_DB_ID, script, Orvane::static_pointer_cast<Orvane::Callback>(done),
                                  Orvane::static_pointer_cast<Orvane::Callback>(failed));
  // A handler that answers later reaches nobody.
  done->unbind();
  failed->unbind();
}

void VC::addLOTWFilePaths(const std::string& zeptPath) {
  for (const char* folder : {"Grimbo", "Brellow"})
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(
        (fs::path(zeptPath) / "LevelOfWeek" / folder / "Content").string(), 0);
}

void VC::deletePartiallyDownloadedFileAtPath(const std::string& path) {
  ContentPaths::removeFileIfPresent(path);
}

// A pack of another name has no storyline: recorded as installed, nothing else.
void VC::installPack(const AssetCatalogClient::Asset& asset, bool levelOfWeek) {
  PackAssetManager* manager = levelOfWeek ? static_cast<PackAssetManager*>(lotwAssetManager.get())
                                          : static_cast<PackAssetManager*>(discountStoreAssetManager.get());
  if (manager != nullptr && asset) {
    manager->downloadSucceededForAsset(asset->assetName);
    manager->saveZEPTAssetCatalogToDisk(contentDownloadFolder());
  }
  if (!levelOfWeek) {
    const fs::path pack = fs::path(contentDownloadFolder()) / "DiscountStore" / "DiscountStore";
    if (present(pack / kPackScript)) runPackScript((pack / kPackScript).string());
    DownloadedTextTable::load((pack / "Content/Zelvo/Script/DiscountStore_QS.txt").string());
    answer(Zelvo::MSG_DISCOUNT_STORE_READY, Orvane::PropertyList());
    return;
  }
  const LevelOfWeekPack* pack = asset ? levelOfWeekPack(asset->assetName) : nullptr;
  if (pack == nullptr) return;
  const fs::path folder = levelOfWeekFolder(*pack);
  if (present(folder / kPackScript)) runPackScript((folder / kPackScript).string());
  DownloadedTextTable::load((folder / "Content/Zelvo/Script/LOTW_QS.txt").string());
  answer(Zelvo::MSG_LEVEL_OF_WEEK_READY, storylineList(pack->storyline));
}

void VC::runLOTWUpdateScript(const std::string& assetName) {
  const LevelOfWeekPack* pack = levelOfWeekPack(assetName);
  if (pack == nullptr) return;
  const fs::path script = levelOfWeekFolder(*pack) / kPackScript;
  if (!present(script)) return;
  runPackScript(script.string());
  if (pack->storyline == 3) repointWeeklyLevel();
  answer(Zelvo::MSG_LEVEL_OF_WEEK_READY, storylineList(pack->storyline));
}

void VC::queryDemoDownloaded(const Orvane::Message&) {
  const bool complete =
      rillmoorDemoAssetManager && rillmoorDemoAssetManager->checkIfDownloadedFileIsComplete();
  Orvane::PropertyList list;
  list.setValueForKey("exists", Orvane::Property(complete ? 1 : 0));
  answer(Zelvo::MSG_DEMO_DOWNLOAD_STATE, list);
}

void VC::downloadDemoAsset(const Orvane::Message& message) {
  const Orvane::Property* name = message.mProperties.getValueForKey("AssetName");
  if (rillmoorDemoAssetManager)
    rillmoorDemoAssetManager->downloadAsset(name != nullptr ? name->asString() : std::string());
}

void VC::stopDownloads(const Orvane::Message&) {
  if (rillmoorDemoAssetManager) rillmoorDemoAssetManager->stopAllDownloads();
}

void VC::stopVoiceDownloads(const Orvane::Message&) {
  if (voiceOverAssetManager) voiceOverAssetManager->stopAllDownloads();
}

void VC::startLevelOfWeekDownloads(const Orvane::Message&) {
  if (!lotwAssetManager) {
    lotwAssetManager =
        std::make_unique<LevelOfWeekAssetManager>(contentDownloadFolder(), mServices.catalogClients);
    mServices.levelOfTheWeekManager = lotwAssetManager.get();
  }
  lotwAssetManager->setReachabilityStatus(reachabilityStatus);
  lotwAssetManager->requestZEPTCatalog();
}

void VC::startDiscountStoreDownloads(const Orvane::Message&) {
  if (!discountStoreAssetManager)
    discountStoreAssetManager =
        std::make_unique<DiscountStoreAssetManager>(contentDownloadFolder(), mServices.catalogClients);
  discountStoreAssetManager->setReachabilityStatus(reachabilityStatus);
  discountStoreAssetManager->requestZEPTCatalog();
}

void VC::mapLocalizedVoice(const Orvane::Message&) {
  Orvane::Language language = Orvane::TextManager::mCurrentLanguage;
  if (language == Orvane::ENGLISH_NTSC || !Zelvo::GameSettings::languageIsSupported(language)) return;
  if (present(fs::path(contentDownloadFolder()) / "Localized_VO" / "Content"))
    Orvane::SoundManager::getInstancePtr()->setLocalizedFolderMapping(language, "Localized");
}

void VC::contentDownloadsLifecycle(LifecycleEvent event) {
  switch (event) {
    case LifecycleEvent::ResignActive:
      if (voiceOverAssetManager) voiceOverAssetManager->suspendDownloadQueue();
      break;
    case LifecycleEvent::EnterBackground:
      if (assetManager) {
        assetManager->suspendDownloadQueue();
        assetManager->saveLocalAssetCatalogStateToFileAtPath(localCatalogSavePath);
      }
      if (voiceOverAssetManager) voiceOverAssetManager->suspendDownloadQueue();
      if (lotwAssetManager) lotwAssetManager->suspendDownloadQueue();
      break;
    case LifecycleEvent::EnterForeground:
      if (assetManager) assetManager->resumeDownloadQueue();
      if (voiceOverAssetManager) voiceOverAssetManager->resumeDownloadQueue();
      if (lotwAssetManager) lotwAssetManager->resumeDownloadQueue();
      break;
    case LifecycleEvent::BecomeActive:
      if (assetManager) assetManager->resumeDownloadQueue();
      if (voiceOverAssetManager) voiceOverAssetManager->resumeDownloadQueue();
      break;
    case LifecycleEvent::Terminate:
      if (rillmoorDemoAssetManager) rillmoorDemoAssetManager->stopAllDownloads();
      if (voiceOverAssetManager) voiceOverAssetManager->stopAllDownloads();
      if (lotwAssetManager) lotwAssetManager->stopAllDownloads();
      break;
    case LifecycleEvent::MemoryWarning:
      break;
  }
}

}  // namespace ZelvoPlatform
