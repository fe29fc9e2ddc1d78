// The level of the week: one extra level per character line, delivered into LOWInfo. The hub
// resolves a line's names and then starts its level behind the loading fade.
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/Color.h"
#include "IO/DatabaseIterator.h"
#include "Math/Vector2.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenManagement/Transition.h"
#include "game/ScreenTypes.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"

namespace Zelvo {

namespace {

using Orvane::DatabaseIterator;
using Orvane::Property;
using Orvane::PropertyList;
using Orvane::SQLBindings;

// Positions in ZC::LOWInfoColumns; the two enums below index LevelInfoColumns and
// LevelPackInfoColumns the same way. A changed column order in those tables must be followed here,
// or the queries read the wrong column.
enum LOWColumn { LW_Storyline = 1, LW_PackName = 2, LW_LevelName = 4 };
enum LevelColumn { LI_Name = 1, LI_Filename = 2, LI_PackName = 3 };
enum PackColumn { LP_ID = 0, LP_Storyline = 1, LP_PackName = 2 };

const unsigned int kFadeTransitionId = 1;

// Leaves the value as a placeholder, so names reach SQLite through SQLBindings and need no
// quoting. Joined conditions must list their bindings in the same order as their placeholders.
std::string equals(const char* column) {
  return std::string(column) + "=?";
}

// The names goPlayLOTWLevel works with for one line.
struct WeeklyLevel {
  // weeklyLevelOf fills this by position in braces. Swapping the two strings would still compile,
  // but would exchange name and file.
  std::string levelName;
  std::string fileName;
  ZC::StorylineType storyline;
};

// Copies the names updateLOTWParameters stored for the line and pairs them with the storyline
// whose packs are searched. Any other line returns false and leaves level untouched.
bool weeklyLevelOf(ZC::LOWStorylineType line, WeeklyLevel& level) {
  if (line == ZC::LOW_GRIMBO) {
    level = {GameSettings::mLOTWGrimboLevelName, GameSettings::mLOTWGrimboFileName, ZC::SL_GRIMBO};
    return true;
  }
  if (line == ZC::LOW_BRELLOW) {
    level = {GameSettings::mLOTWBrellowLevelName, GameSettings::mLOTWBrellowFileName, ZC::SL_BRELLOW};
    return true;
  }
  return false;
}

// The first pack of the storyline holding a level of that name, in database order.
bool packOfStoryline(const std::string& levelName, ZC::StorylineType storyline, std::string& packName) {
  // A level name may appear in more than one pack, so each row's pack is checked against the
  // storyline until one fits.
  DatabaseIterator levels(ZC::GAME_DB_ID, ZC::LevelInfoColumns[LI_PackName], "LevelInfo",
                          equals(ZC::LevelInfoColumns[LI_Name]), "", SQLBindings{levelName});
  while (levels.next()) {
    const std::string candidate = levels.getStringAtIndex(0);
    DatabaseIterator pack(ZC::GAME_DB_ID, ZC::LevelPackInfoColumns[LP_ID], "LevelPackInfo",
                          equals(ZC::LevelPackInfoColumns[LP_PackName]) + " AND " +
                              equals(ZC::LevelPackInfoColumns[LP_Storyline]),
                          "", SQLBindings{candidate, static_cast<int>(storyline)});
    if (pack.next()) {
      // Written only on a match: the caller's earlier value survives a failed search.
      packName = candidate;
      return true;
    }
  }
  return false;
}

void sendLevelEvent(const std::string& levelName) {
  PropertyList event;
  event.setValueForKey("method", Property(std::string("LevelEvent")));
  event.setValueForKey("Level", Property(levelName));
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_ANALYTICS_EVENT, event));
}

PropertyList loadingFadeProperties() {
  PropertyList list;
  list.setValueForKey(Orvane::Transition::tk_pauseLength, Property(ZC::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
  list.setValueForKey(Orvane::Transition::tk_fontName, Property(std::string("outlined")));
  list.setValueForKey(Orvane::Transition::tk_fontColor, Property(Orvane::Color(34, 124, 158, 255)));
  list.setValueForKey(Orvane::Transition::tk_fontText, Property(Orvane::TextManager::getString("LOADING")));
  list.setValueForKey(Orvane::Transition::tk_fontPos, Property(Orvane::Vector2(0.5f, 0.8f)));
  return list;
}

}  // namespace

void GameSettings::updateLOTWParameters(ZC::LOWStorylineType line) {
  // Must come first, because the choices below treat everything that is not LOW_GRIMBO as Brellow.
  if (line != ZC::LOW_GRIMBO && line != ZC::LOW_BRELLOW) return;
  // References, so the assignments further down land directly in the static members of the chosen
  // line.
  std::string& levelMember = line == ZC::LOW_GRIMBO ? mLOTWGrimboLevelName : mLOTWBrellowLevelName;
  std::string& fileMember = line == ZC::LOW_GRIMBO ? mLOTWGrimboFileName : mLOTWBrellowFileName;
  std::string levelName;
  std::string packName;
  // Results are numbered by the order requested here, not by table position: the level name
  // (column 4) is read at index 0 and the pack name (column 2) at index 1.
  DatabaseIterator weekly(ZC::GAME_DB_ID, columnList(ZC::LOWInfoColumns, {LW_LevelName, LW_PackName}),
                          "LOWInfo", equals(ZC::LOWInfoColumns[LW_Storyline]), "",
                          SQLBindings{static_cast<int>(line)});
  if (weekly.next()) {
    levelName = weekly.getStringAtIndex(0);
    packName = weekly.getStringAtIndex(1);
    levelMember = levelName;
    // Both lines share this one field, so it holds the pack of whichever line was resolved last.
    mLOTWPackName = packName;
  }
  // Matches on name and pack together, since the name alone could find a level of another pack.
  DatabaseIterator level(
      ZC::GAME_DB_ID, ZC::LevelInfoColumns[LI_Filename], "LevelInfo",
      equals(ZC::LevelInfoColumns[LI_Name]) + " AND " + equals(ZC::LevelInfoColumns[LI_PackName]), "",
      SQLBindings{levelName, packName});
  if (level.next()) fileMember = level.getStringAtIndex(0);
}

void GameSettings::goPlayLOTWLevel(ZC::LOWStorylineType line) {
  // Set before the checks, so it changes even when no level is started.
  mCurrentLOWStoryLine = line;
  WeeklyLevel level;
  if (!weeklyLevelOf(line, level)) return;
  // A line never resolved has no file: the game screen would be asked for ".png".
  if (level.fileName.empty()) {
    Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR,
                           "level of the week: line %d has no level; nothing started\n",
                           static_cast<int>(line));
    return;
  }

  // The Zelvo storyline is current during either line's level; level.storyline serves only the
  // pack search below.
  currentStoryline = ZC::SL_ZELVO;
  currentLevelIsLOTW = true;
  currentLevelChallengeID = -1;
  currentLevelIsBonus = false;
  currentLevelIsSecret = false;
  // With -1 here levelShorthand gives an empty text, so the weekly level shows no pack and level
  // number.
  currentLevelIndex = -1;
  currentLevelName = level.levelName;
  // The fallback has to be in place before the search, which replaces it only when a pack of the
  // line's storyline holds the level.
  currentLevelPackName = mLOTWPackName;
  packOfStoryline(level.levelName, level.storyline, currentLevelPackName);

  // Runs after the pack name is settled, because it looks up the ID by that name.
  DatabaseIterator pack(ZC::GAME_DB_ID, ZC::LevelPackInfoColumns[LP_ID], "LevelPackInfo",
                        equals(ZC::LevelPackInfoColumns[LP_PackName]), "", SQLBindings{currentLevelPackName});
  if (pack.next()) currentLevelPackIndex = pack.getIntAtIndex(0);

  sendLevelEvent(level.levelName);

  PropertyList game;
  // File names are kept without their extension: "abc" is requested as "abc.png", as in
  // goPlayLevel.
  game.setValueForKey("Level", Property(level.fileName + ".png"));
  game.setValueForKey("CameraSize", Property(Orvane::Vector2(64.0f, 96.0f)));
  game.setValueForKey("CameraPos", Property(Orvane::Vector2(0.0f, 0.0f)));
  // Emptying the stack has to precede the push, or the new game screen would be removed with the
  // rest.
  Orvane::ScreenManager::popAllScreens();
  Orvane::ScreenManager::pushScreen(ST_Game, game);
  Orvane::ScreenManager::commitScreenChanges(kFadeTransitionId, ZC::DEFAULT_TRANSITION_FADE_LENGTH,
                                             loadingFadeProperties());
}

}  // namespace Zelvo
