/*
 * Tests a level image and its optional meta file against the content folder, then brings the game
 * up far enough to play that level and launches it. The two existence tests look at the path and
 * the file's first byte, while check builds a throwaway world from the image and works out a
 * reason only once that has failed. prepareGame and push work through static state of the game's
 * screens and settings, so they affect the whole process. An instance holds just one flag, with
 * which ended follows the level screen on the stack after push.
 */
#include "shell/LevelFromCommandLine.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "settings/GameSettings.h"
#include "Graphics/Textures/Texture2D.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "screens/menus/Screen_IntroTitle.h"
#include "screens/menus/Screen_MainMenu.h"
#include "Sound/SoundManager.h"
#include "Utilities/Logger.h"
#include "Utilities/PropertyList.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"
#include "shell/GameDatabaseOperations.h"

namespace ZelvoPlatform {

namespace {
constexpr float kCellSize = 0.8f;
constexpr int kWidestGrid = 90;
}  // namespace

bool LevelFromCommandLine::exists(const std::string& contentFolder, const std::string& image,
                                  std::string& error) {
  return isContentFile(contentFolder, "--level", image, "/Zelvo/Levels/zelvo/1-1.png", error);
}

bool LevelFromCommandLine::metaExists(const std::string& contentFolder, const std::string& meta,
                                      std::string& error) {
  return isContentFile(contentFolder, "--meta", meta, "/Zelvo/Levels/zelvo/1-1.xml", error);
}

bool LevelFromCommandLine::isContentFile(const std::string& contentFolder, const char* option,
                                         const std::string& file, const char* example, std::string& error) {
  // The normal form folds dot segments in the text, so "/a/../b.png" becomes "/b.png", and a ".."
  // directly under the root is dropped. The folder is put in front of this form, not of the text
  // as given.
  const std::filesystem::path path = std::filesystem::path(file).lexically_normal();
  const std::string named = std::string(option) + " " + file + ": ";
  // The leading slash is required because folder and path are joined as plain strings, with no
  // separator added between them.
  if (file.empty() || file[0] != '/' || path.string().rfind("/..", 0) == 0) {
    error = named + "not a content path (one such as " + example + ")";
    return false;
  }
  // With an error_code the test reports a file system error as false instead of throwing, so it
  // ends in the same message as a missing file.
  std::error_code ec;
  const std::string full = contentFolder + path.string();
  if (!std::filesystem::is_regular_file(full, ec)) {
    error = named + "no such file in the content folder " + contentFolder;
    return false;
  }
  // Reading one byte covers both an empty file and one that cannot be opened. A first byte of 0xFF
  // counts as content, since get returns it as 255 and not as eof.
  std::ifstream readable(full, std::ios::binary);
  if (readable.get() != std::char_traits<char>::eof()) return true;
  error = named + "the file is empty or cannot be read";
  return false;
}

// Built once without a word: the world's own lines (its sounds are not listed yet) would bury
// the one line that says the image is refused, which then gives the decoder's reason.
bool LevelFromCommandLine::check(const std::string& contentFolder, const std::string& image,
                                 std::string& error) {
  const int severity = Orvane::Logger::mMinimalSeverityToLog;
  // One above FATAL puts every level up to FATAL below the threshold. The setting is global, so
  // the old value has to be put back before anything else logs.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL + 1;
  bool built = false;
  {
    // The inner block destroys the world before the severity is restored, so its teardown is muted
    // too; the outcome is kept in built because the grid goes with the world.
    Zelvo::World world(kCellSize, kWidestGrid);
    world.createGridFromFile(image);
    built = world.mGrid != nullptr;
  }
  Orvane::Logger::mMinimalSeverityToLog = severity;
  if (built) return true;
  error = "--level " + image + ": not a level image the game can read";
  std::ifstream in(contentFolder + std::filesystem::path(image).lexically_normal().string(), std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int type = Orvane::Texture2D::fileTypeForPath(image);
  Orvane::Texture2D::DecodedImage decoded;
  if (bytes.empty()) {
    error += " (it is empty)";
  } else if (!Orvane::Texture2D::decode(type, bytes.data(), static_cast<unsigned>(bytes.size()), 0, decoded)) {
    // The decoder may fail without giving a reason, and then the message ends after its general
    // part.
    if (decoded.failure != nullptr) error += std::string(" (") + decoded.failure + ")";
  } else {
    // Decoding worked here, so the fault lies in what the picture shows. Only this branch has a
    // decoded image to release.
    Orvane::Texture2D::releaseDecoded(type, decoded);
    error += " (its picture gives no level grid)";
  }
  return false;
}

void LevelFromCommandLine::prepareGame(GameDatabaseOperations& database, const std::string& libraryFolder,
                                       const std::string& contentFolder) {
  using Zelvo::Screen_MainMenu;
  const std::string user = GameDatabaseOperations::userDatabasePath(libraryFolder);
  const std::string shipped = GameDatabaseOperations::bundleDatabasePath(contentFolder);
  // The number of steps is asked for once and worked off with one call each: 3 gives three
  // updates, 0 gives none. The key check follows, on the updated file.
  for (int step = database.getDatabaseUpdateSteps(user, shipped); step > 0; --step)
    database.updateDatabaseAt(user, shipped);
  database.verifyDatabaseKeyAt(user);
  Zelvo::Screen_IntroTitle::setUpSound();
  // A screen started from here never passes the main menu, which brings the menus' atlases.
  Screen_MainMenu::loadMenuAtlases();
  Screen_MainMenu::LoadStepParams step = {0, false};
  // The atlas loader does part of the work per call and keeps its progress in step, so it starts
  // from atlas 0 and is called with the same step until it sets done.
  Screen_MainMenu::mCurrentAtlas = 0;
  while (!step.done) Screen_MainMenu::_loadAtlases(&step);
  for (void (*stage)(void*) : {&Screen_MainMenu::_loadAchievementsFromDB, &Screen_MainMenu::_loadAchievements,
                               &Screen_MainMenu::_loadFonts, &Screen_MainMenu::_loadFluidTextures}) {
    // A fresh step for each stage, as the one before may have left done set. These stages are
    // called once each, without a loop on done.
    step = {0, false};
    stage(&step);
  }
}

void LevelFromCommandLine::push(const std::string& image, const std::string& meta) {
  using Zelvo::GameSettings;
  // The lookup below needs somewhere to put these two, but nothing here reads them afterwards, so
  // unlocked has no say in whether the level starts.
  std::string packAlbumName;
  bool unlocked = false;
  // These are cleared before the lookup so that an image it finds no entry for does not keep the
  // pack or name of an earlier level.
  GameSettings::currentLevelPackName.clear();
  GameSettings::currentLevelPackIndex = -1;
  GameSettings::currentLevelIndex = -1;
  GameSettings::currentLevelName = "NULL";
  GameSettings::currentLevelIsBonus = false;
  GameSettings::currentLevelIsSecret = false;
  GameSettings::packAndLevelInfoFromLevelFilename(
      // The game database names a level by its image path without the extension.
      Orvane::StringHelper::removeExtension(image), GameSettings::currentLevelPackName,
      GameSettings::currentLevelPackIndex, packAlbumName, GameSettings::currentLevelName,
      GameSettings::currentLevelIndex, GameSettings::currentStoryline, GameSettings::currentLevelIsBonus,
      GameSettings::currentLevelIsSecret, unlocked);
  Orvane::PropertyList list;
  list.setValueForKey("Level", Orvane::Property(image));
  // Without a meta file the key is left out altogether, not set to an empty text.
  if (!meta.empty()) list.setValueForKey("MetaFile", Orvane::Property(meta));
  list.setValueForKey("CameFromEditor", Orvane::Property(1));
  Orvane::ScreenManager::pushScreen(Zelvo::ST_Game, list);
  Orvane::ScreenManager::commitScreenChanges();
}

bool LevelFromCommandLine::soundListAnswered() {
  // The sound manager must exist by now, as its pointer is used directly.
  return Orvane::SoundManager::getInstancePtr()->soundListAnswered();
}

void LevelFromCommandLine::pushEditor() {
  Orvane::ScreenManager::pushScreen(Zelvo::ST_EditorLevelSelect, Orvane::PropertyList());
  Orvane::ScreenManager::commitScreenChanges();
}

bool LevelFromCommandLine::ended() {
  const bool onStack = Orvane::ScreenManager::getScreenWithName(Zelvo::ST_Game) != nullptr;
  // Absence counts as the end only after the screen has been seen, since it is also absent before
  // the push takes effect: calls that find it absent, present, absent return false, false, true.
  // The screen has to be up during at least one call to be noticed.
  if (onStack) mSeen = true;
  return mSeen && !onStack;
}

}  // namespace ZelvoPlatform
