#include "shell/LevelFromCommandLine.h"

#include "GameSettings.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenTypes.h"
#include "Utilities/PropertyList.h"
#include "Utilities/StringHelper.h"
#include "World.h"

namespace ZelvoPlatform {

namespace {
constexpr float kCellSize = 0.8f;
constexpr int kWidestGrid = 90;
}  // namespace

bool LevelFromCommandLine::check(const std::string& image, std::string& error) {
  Zelvo::World world(kCellSize, kWidestGrid);
  world.createGridFromFile(image);
  if (world.mGrid != nullptr) return true;
  error = "--level " + image + ": not a level image the game can read";
  return false;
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
  // The menus that build the game's fonts and fill the fluids' textures are not on this path.
  GameSettings::reloadGameFonts();
  GameSettings::loadFluidTextures();
  Orvane::PropertyList list;
  list.setValueForKey("Level", Orvane::Property(image));
  if (!meta.empty()) list.setValueForKey("MetaFile", Orvane::Property(meta));
  list.setValueForKey("CameFromEditor", Orvane::Property(1));
  Orvane::ScreenManager::pushScreen(Zelvo::ST_Game, list);
  Orvane::ScreenManager::commitScreenChanges();
}

bool LevelFromCommandLine::ended() {
  const bool onStack = Orvane::ScreenManager::getScreenWithName(Zelvo::ST_Game) != nullptr;
  if (onStack) mSeen = true;
  return mSeen && !onStack;
}

}  // namespace ZelvoPlatform
