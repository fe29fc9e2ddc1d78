// The content packs beside the main content: the level-of-the-week, discount-store, voice-over
// and demo managers' messages, the installation of a finished level-of-the-week or discount-store
// pack (update script, text table, the ready message), and the level-of-the-week scripts run
// again on a rebuilt database.
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "Containers/MemberCallback.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "game/SharedConstants.h"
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

// Brings finished packs into the game and passes requests on to the pack managers. A finished pack
// goes through installPack, which runs its script, records it as installed, loads its texts and
// only then announces it, so a receiver of the ready message finds everything in place.
// runLOTWUpdateScript repeats just the database part for a pack already on disk. Both rely on
// runPackScript, which reports success only when the whole script was kept. The managers belong to
// the controller and may be absent, so each use tests them or creates them first.
typedef ZelvoGameViewController VC;

namespace fs = std::filesystem;

namespace {

// Relative to a pack's own folder. For the first pack below, the script is
// LevelOfWeek/Grimbo/Content/Zelvo/Data/updateScript.sql under the download folder.
const char* const kPackScript = "Content/Zelvo/Data/updateScript.sql";
// Far beyond any pack's script; a larger file is no script of ours and is not read.
const std::uintmax_t kMaxPackScriptBytes = 4 * 1024 * 1024;

// Ties the asset name used by the catalog to the pack's folder on disk and to the storyline it
// serves.
struct LevelOfWeekPack {
  const char* assetName;
  const char* folder;
  // Sent as AssetStoryLine with the ready message. The value 3 also makes runLOTWUpdateScript
  // repoint the weekly level.
  int storyline;
};
// A further pack needs a row here and its folder in addLOTWFilePaths. Without the row it is
// recorded but never announced; without the folder its content has no base path.
const LevelOfWeekPack kLevelOfWeekPacks[] = {{"grimbo_asset", "Grimbo", 3}, {"brellow_asset", "Brellow", 1}};

// Finds a pack by its exact, case-sensitive asset name. The result points into the constant table,
// so it stays valid and is not to be freed. An unknown name is logged and gives null, which
// callers have to test.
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
  // The error_code form does not throw on an unreadable path; such a path simply counts as not
  // present.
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
    // Joins the weekly entry of storyline 3 to its level by name, and that level to its pack,
    // accepting only a pack of the storyline the entry asks for. Only the first row is used. The
    // surrounding braces end this read before the update below writes to the same table.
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
  // The names are bound rather than pasted into the statement, so a quote inside a level or pack
  // name cannot break it.
  Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID,
                                         "UPDATE LOWInfo SET PackName = ? WHERE LevelName = ?",
                                         Orvane::SQLBindings{packName, levelName});
}

}  // namespace

// A pack's script comes from a content server: it runs in one transaction of its own under the
// script guard (rows, tables and indexes of the game's database only), and is kept whole or not
// at all. A step run again may find its columns and tables made already; any other failure, a
// refused statement among them, undoes the whole script.
bool VC::runPackScript(const std::string& script) {
  std::error_code error;
  // On failure this sets the error and returns the largest possible value, which is why the error
  // is tested before the size is used.
  const std::uintmax_t size = fs::file_size(script, error);
  std::string text;
  // A script of exactly 4194304 bytes is still read; one byte more is refused without being
  // loaded.
  if (!error && size <= kMaxPackScriptBytes) {
    std::ifstream file(script, std::ios::binary);
    text.resize(static_cast<size_t>(size));
    // The file must hold exactly the measured number of bytes. If it shrank since then the read
    // fails, and if it grew the peek finds another byte. Either way a script cut short is never
    // run.
    if (!file.read(&text[0], static_cast<std::streamsize>(size)) || file.peek() != std::ifstream::traits_type::eof())
      error = std::make_error_code(std::errc::io_error);
  }
  // The size is tested again because an oversized file leaves the error unset and would otherwise
  // go on with an empty text.
  if (error || size > kMaxPackScriptBytes) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "pack script %s not run: %s\n", script.c_str(),
                           error ? error.message().c_str() : "larger than any script");
    return false;
  }
  // Opened only after the script was read in full, so a file problem never touches the database.
  // From here on, each way out has to pass through endSavepoint.
  const Orvane::DatabaseManager::Savepoint work = Orvane::DatabaseManager::beginSavepoint(ZC::GAME_DB_ID);
  if (!work.open) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "pack script %s not run: no transaction\n",
                           script.c_str());
    return false;
  }
  DatabaseCallbackClass callbacks;
  typedef Orvane::MemberCallback<DatabaseCallbackClass> Member;
  // Both callbacks point at the local object above without owning it.
  Orvane::SharedPtr<Member> done(new Member(&callbacks, &DatabaseCallbackClass::databaseCompletedCallback));
  Orvane::SharedPtr<Member> failed(new Member(&callbacks, &DatabaseCallbackClass::databaseErrorCallback));
  callbacks.errorCount = 1;  // until the run reports its count
  Orvane::DatabaseManager::runSQLInTransaction(ZC::GAME_DB_ID, script, text,
                                               Orvane::static_pointer_cast<Orvane::Callback>(done),
                                               Orvane::static_pointer_cast<Orvane::Callback>(failed));
  // Unbound before the local object goes out of scope, so that a callback still held elsewhere
  // cannot reach it afterwards.
  done->unbind();
  failed->unbind();
  // Keeps the work only when the count came back as 0. If neither callback reported, the count is
  // still 1 and the script is undone. A count of 0 in the message below means that the statements
  // passed but endSavepoint did not succeed.
  if (Orvane::DatabaseManager::endSavepoint(work, callbacks.errorCount == 0)) return true;
  Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                         "pack script %s refused (statements failed: %d); nothing of it kept\n", script.c_str(),
                         callbacks.errorCount);
  return false;
}

// Registers the content folder of each level-of-the-week pack without testing whether it exists,
// so this can run at start, before any pack has been downloaded.
void VC::addLOTWFilePaths(const std::string& zeptPath) {
  for (const char* folder : {"Grimbo", "Brellow"})
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(
        (fs::path(zeptPath) / "LevelOfWeek" / folder / "Content").string(), 0);
}

void VC::deletePartiallyDownloadedFileAtPath(const std::string& path) {
  ContentPaths::removeFileIfPresent(path);
}

// A pack of another name has no storyline: recorded as installed, nothing else. A pack whose
// script is refused is not installed: its failure is announced as a failed download's is.
void VC::installPack(const AssetCatalogClient::Asset& asset, bool levelOfWeek) {
  // The casts give both branches one common type. The result is null when the manager was not
  // created, which is tested before use.
  PackAssetManager* manager = levelOfWeek ? static_cast<PackAssetManager*>(lotwAssetManager.get())
                                          : static_cast<PackAssetManager*>(discountStoreAssetManager.get());
  const LevelOfWeekPack* pack = levelOfWeek && asset ? levelOfWeekPack(asset->assetName) : nullptr;
  // An unknown level-of-the-week name gives an empty path, and the script step below is skipped
  // for it.
  const fs::path folder = levelOfWeek ? (pack != nullptr ? levelOfWeekFolder(*pack) : fs::path())
                                      : fs::path(contentDownloadFolder()) / "DiscountStore" / "DiscountStore";
  // A pack without a script is fine and carries on. This comes before the pack is recorded, since
  // a refused script must not leave it marked as installed.
  if (!folder.empty() && present(folder / kPackScript) && !runPackScript((folder / kPackScript).string())) {
    Orvane::PropertyList list;
    if (asset) list.setValueForKey("assetName", Orvane::Property(asset->assetName));
    answer(levelOfWeek ? Zelvo::MSG_LEVEL_OF_WEEK_DOWNLOAD_FAILED : Zelvo::MSG_DISCOUNT_STORE_DOWNLOAD_FAILED,
           list);
    return;
  }
  if (manager != nullptr && asset) {
    manager->downloadSucceededForAsset(asset->assetName);
    manager->saveZEPTAssetCatalogToDisk(contentDownloadFolder());
  }
  if (!levelOfWeek) {
    // Loaded ahead of the ready message, so that whoever reacts to it already finds the pack's
    // texts.
    DownloadedTextTable::load((folder / "Content/Zelvo/Script/DiscountStore_QS.txt").string());
    answer(Zelvo::MSG_DISCOUNT_STORE_READY, Orvane::PropertyList());
    return;
  }
  if (pack == nullptr) return;
  DownloadedTextTable::load((folder / "Content/Zelvo/Script/LOTW_QS.txt").string());
  answer(Zelvo::MSG_LEVEL_OF_WEEK_READY, storylineList(pack->storyline));
}

// Applies the script of a pack already on disk to the database again, without recording the pack
// or loading its texts a second time. A missing or refused script ends it with no message to the
// game.
void VC::runLOTWUpdateScript(const std::string& assetName) {
  const LevelOfWeekPack* pack = levelOfWeekPack(assetName);
  if (pack == nullptr) return;
  const fs::path script = levelOfWeekFolder(*pack) / kPackScript;
  // Presence is tested first because runPackScript would log a missing file as an error, while a
  // pack not yet downloaded is an ordinary case.
  if (!present(script) || !runPackScript(script.string())) return;
  // Comes after the script, which may change the rows it reads, and before the ready message, so
  // that the game sees the final pack name.
  if (pack->storyline == 3) repointWeeklyLevel();
  answer(Zelvo::MSG_LEVEL_OF_WEEK_READY, storylineList(pack->storyline));
}

void VC::queryDemoDownloaded(const Orvane::Message&) {
  // Without a manager the answer is still sent, with 0, so the asker is not left waiting.
  const bool complete =
      rillmoorDemoAssetManager && rillmoorDemoAssetManager->checkIfDownloadedFileIsComplete();
  Orvane::PropertyList list;
  list.setValueForKey("exists", Orvane::Property(complete ? 1 : 0));
  answer(Zelvo::MSG_DEMO_DOWNLOAD_STATE, list);
}

void VC::downloadDemoAsset(const Orvane::Message& message) {
  const Orvane::Property* name = message.mProperties.getValueForKey("AssetName");
  // A message without a name passes an empty one on; the manager decides what to do with it.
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
    // The services keep a bare pointer to an object this controller owns, so it has to be set
    // again whenever the manager is created anew.
    mServices.levelOfTheWeekManager = lotwAssetManager.get();
  }
  // The connection state is handed over before the request, so that the manager starts from the
  // current one.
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
  // NTSC English and unsupported languages get no mapping. For the others it is made only once the
  // voice folder exists on disk.
  if (language == Orvane::ENGLISH_NTSC || !Zelvo::GameSettings::languageIsSupported(language)) return;
  if (present(fs::path(contentDownloadFolder()) / "Localized_VO" / "Content"))
    Orvane::SoundManager::getInstancePtr()->setLocalizedFolderMapping(language, "Localized");
}

// Pauses, saves and resumes the download queues as the application changes state. Each suspension
// needs a matching resume in a later event, so a manager added to one case has to be added to its
// counterpart. The demo manager is touched only at termination.
void VC::contentDownloadsLifecycle(LifecycleEvent event) {
  switch (event) {
    case LifecycleEvent::ResignActive:
      if (voiceOverAssetManager) voiceOverAssetManager->suspendDownloadQueue();
      break;
    case LifecycleEvent::EnterBackground:
      if (assetManager) {
        assetManager->suspendDownloadQueue();
        // Saved here as well as at the end of a batch, because a process in the background may be
        // ended without a further event.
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
    // Losing focus without going to the background brings ResignActive and then this event, with
    // no EnterForeground between them. The voice-over queue paused there is therefore resumed
    // here.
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
