#include "shell/LevelFromCommandLine.h"

#include <filesystem>

#include "GameSettings.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenTypes.h"
#include "Screens/Screen_IntroTitle.h"
#include "Screens/Screen_MainMenu.h"
#include "Utilities/PropertyList.h"
#include "Utilities/StringHelper.h"
#include "World.h"
#include "shell/GameDatabaseOperations.h"

namespace ZelvoPlatform {

namespace {
constexpr float kCellSize = 0.8f;
constexpr int kWidestGrid = 90;
}  // namespace

bool LevelFromCommandLine::exists(const std::string& contentFolder, const std::string& image,
                                  std::string& error) {
  const std::filesystem::path path = std::filesystem::path(image).lexically_normal();
  if (image.empty() || image[0] != '/' || path.string().rfind("/..", 0) == 0) {
    error = "--level " + image + ": not a content path (one such as /Zelvo/Levels/zelvo/1-1.png)";
    return false;
  }
  std::error_code ec;
  if (std::filesystem::is_regular_file(contentFolder + path.string(), ec)) return true;
  error = "--level " + image + ": no such file in the content folder " + contentFolder;
  return false;
}

bool LevelFromCommandLine::check(const std::string& image, std::string& error) {
  Zelvo::World world(kCellSize, kWidestGrid);
  world.createGridFromFile(image);
  if (world.mGrid != nullptr) return true;
  error = "--level " + image + ": not a level image the game can read";
  return false;
}

void LevelFromCommandLine::prepareGame(GameDatabaseOperations& database, const std::string& libraryFolder,
                                       const std::string& contentFolder) {
  using Zelvo::Screen_MainMenu;
  const std::string user = GameDatabaseOperations::userDatabasePath(libraryFolder);
  const std::string shipped = GameDatabaseOperations::bundleDatabasePath(contentFolder);
  for (int step = database.getDatabaseUpdateSteps(user, shipped); step > 0; --step)
    database.updateDatabaseAt(user, shipped);
  database.verifyDatabaseKeyAt(user);
  Zelvo::Screen_IntroTitle::setUpSound();
  // A screen started from here never passes the main menu, which brings the menus' atlases.
  Screen_MainMenu::loadMenuAtlases();
  Screen_MainMenu::LoadStepParams step = {0, false};
  Screen_MainMenu::mCurrentAtlas = 0;
  while (!step.done) Screen_MainMenu::_loadAtlases(&step);
  for (void (*stage)(void*) : {&Screen_MainMenu::_loadAchievementsFromDB, &Screen_MainMenu::_loadAchievements,
                               &Screen_MainMenu::_loadFonts, &Screen_MainMenu::_loadFluidTextures}) {
    step = {0, false};
    stage(&step);
  }
}

void LevelFromCommandLine::push(const std::string& image, const std::string& meta) {
  using Zelvo::GameSettings;
  std::string packAlbumName;
  bool unlocked = false;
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
  if (!meta.empty()) list.setValueForKey("MetaFile", Orvane::Property(meta));
  list.setValueForKey("CameFromEditor", Orvane::Property(1));
  Orvane::ScreenManager::pushScreen(Zelvo::ST_Game, list);
  Orvane::ScreenManager::commitScreenChanges();
}

void LevelFromCommandLine::pushEditor() {
  Orvane::ScreenManager::pushScreen(Zelvo::ST_EditorLevelSelect, Orvane::PropertyList());
  Orvane::ScreenManager::commitScreenChanges();
}

bool LevelFromCommandLine::ended() {
  const bool onStack = Orvane::ScreenManager::getScreenWithName(Zelvo::ST_Game) != nullptr;
  if (onStack) mSeen = true;
  return mSeen && !onStack;
}

}  // namespace ZelvoPlatform
