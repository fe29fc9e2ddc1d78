// The text language: the device's, unless the player chose one in the game; and the text tables
// of that language, the bundle's first, then those of downloaded packs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "screens/NotificationSingleton.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"
#include "shell/DownloadedTextTable.h"
#include "shell/StartupFiles.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoPlatform {

namespace {

// Chooses the text language and fills the text dictionary. initLocalization takes the device's
// language, or English when the game does not offer it, and loads the tables at once.
// getUserSettingTemporary later looks in the player's database for a chosen language; when that
// differs, it changes the shared TextManager::mCurrentLanguage and sends a message instead of
// loading tables itself. loadLocalizationScript reads that shared language, so it has to be set
// before the call.
const int kUserDatabaseKey = 1000;

// The ".txt" files below folder, sorted; links are neither followed nor listed.
std::vector<std::string> tablesBelow(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> tables;
  std::error_code error;
  fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
  // A folder that is missing or unreadable sets error, and the result is an empty list. An error
  // from the file checks in the body is overwritten by increment, so it skips one entry and does
  // not end the walk.
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const fs::path& path = it->path();
    if (path.extension() == ".txt" && it->is_regular_file(error) && !it->is_symlink(error))
      tables.push_back(path.string());
  }
  // Directory order is unspecified, so sorting keeps the load order the same from run to run.
  std::sort(tables.begin(), tables.end());
  return tables;
}

}  // namespace

void ZelvoGameViewController::initLocalization() {
  std::string code = mStartup.locale.language;
  // Spanish splits by region: "es" with "es_ES" becomes "es-sp", while "es" with "es_MX" stays
  // "es".
  if (code == "es" && mStartup.locale.localeIdentifier == "es_ES") code = "es-sp";
  Orvane::Language language = Orvane::TextManager::CountryInfoToLanguage(code);
  Orvane::TextManager::mCurrentLanguage =
      Zelvo::GameSettings::languageIsSupported(language) ? language : Orvane::ENGLISH_NTSC;
  loadLocalizationScript();
}

void ZelvoGameViewController::loadDownloadedTables(const std::string& folder) {
  for (const std::string& path : tablesBelow(folder)) DownloadedTextTable::load(path);
}

void ZelvoGameViewController::loadLocalizationScript() {
  // Emptied first, so that no text of the previous language survives a reload.
  Orvane::TextManager::mDictionary.clear();
  std::vector<Orvane::Language> languages{Orvane::TextManager::mCurrentLanguage};
  Orvane::TextManager::loadScriptFromTSV(kTextTableFile, languages);
  // With an empty library folder the paths below would start at the file system's root.
  if (!mStartup.libraryFolder.empty()) {
    loadDownloadedTables(mStartup.libraryFolder + "/ZEPT/DiscountStore");
    loadDownloadedTables(mStartup.libraryFolder + "/ZEPT/LevelOfWeek");
  }
  // The voice lines' subtitles come with the language's texts.
  Zelvo::NotificationSingleton::loadSubtitles();
}

void ZelvoGameViewController::getUserSettingTemporary() {
  const std::string path = userDatabasePath(mStartup.libraryFolder);
  struct stat info {};
  if (mStartup.libraryFolder.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if (!Orvane::DatabaseManager::openDatabase(path, kUserDatabaseKey)) return;
  vertifySqliteKey(kUserDatabaseKey);
  bool found = false;
  int value = -1;
  std::string name;
  {
    // The inner block destroys the iterator before closeDatabase runs, so no statement is still
    // open on the connection.
    Orvane::DatabaseIterator row(kUserDatabaseKey, "EventValue, EventStringValue", "PlayerData",
                                 "EventName=?", "", Orvane::SQLBindings{"PreferredLanguage"});
    found = row.next();
    if (found) {
      value = row.getIntAtIndex(0);
      name = row.getStringAtIndex(1);
    }
  }
  Orvane::DatabaseManager::closeDatabase(kUserDatabaseKey);
  // A row whose number is -1 counts as no choice, just like a missing row.
  if (!found || value == -1) return;
  // Starts as the current language: if the name leaves it unchanged, the equality test below
  // returns and no message goes out.
  Orvane::Language stored = Orvane::TextManager::mCurrentLanguage;
  Orvane::TextManager::stringToLanguage(name, stored);
  if (!Zelvo::GameSettings::languageIsSupported(stored)) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "stored language is not offered; keeping the device's\n");
    return;
  }
  if (stored == Orvane::TextManager::mCurrentLanguage) return;
  Orvane::TextManager::mCurrentLanguage = stored;
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_LANGUAGE_CHANGED, Orvane::PropertyList()));
}

}  // namespace ZelvoPlatform
