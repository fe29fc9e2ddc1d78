/*
 * Holds the game's shared state in static fields and answers questions about levels, packs,
 * challenges, coins and language from the game database. The current level fields are set
 * elsewhere; the methods about the next level combine them with a walk over the pack's rows, so
 * pack name and index must describe the same level. Small helpers build the SQL conditions with
 * placeholders, and each caller supplies the values in the order in which the placeholders appear.
 * Coins pass through an encrypted text and are clamped both when read and when written.
 */
#include "settings/GameSettings.h"
#include "settings/cryption/GameEncryptionManager.h"
#include "game/GameMessages.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/ScreenManager.h"
#include "game/ScreenTypes.h"
#include "game/SharedConstants.h"
#include "Text/TextManager.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

int GameSettings::currentStoryline = 1000;
int GameSettings::levelStartStoryline = 1000;
// -1 means no pack; levelShorthand turns such an index into an empty label.
int GameSettings::currentLevelPackIndex = -1;
std::string GameSettings::currentLevelPackName;
std::string GameSettings::currentLevelPackFacebookName;
int GameSettings::currentLevelIndex = 0;
std::string GameSettings::currentLevelName;
bool GameSettings::currentLevelIsBonus = false;
bool GameSettings::currentLevelIsSecret = false;
bool GameSettings::currentLevelIsChallenge = false;
int GameSettings::currentLevelChallengeID = -1;
bool GameSettings::currentLevelIsLOTW = false;

bool GameSettings::mAtPreoff = false;
bool GameSettings::mAtIntroStroy = false;
std::string GameSettings::mLevelAfterPreoff;

int GameSettings::mCurrentLOWStoryLine = 1;
std::string GameSettings::mLOTWBrellowLevelName;
std::string GameSettings::mLOTWBrellowFileName;
std::string GameSettings::mLOTWGrimboLevelName;
std::string GameSettings::mLOTWGrimboFileName;
std::string GameSettings::mLOTWPackName;

std::string GameSettings::promotionSuffix;

int GameSettings::musicOn = 1;
int GameSettings::soundOn = 1;
bool GameSettings::voiceOn = true;
bool GameSettings::subtitlesOn = true;
bool GameSettings::checkForZEPTVO = true;

// ENGLISH_NTSC, CHINESE - SIMPLIFIED, CHINESE - TRADITIONAL
const int GameSettings::mLanguageList[3] = {0, 11, 12};
// Must equal the number of entries in mLanguageList, because nextLanguage uses it both as loop
// bound and to wrap around.
const int GameSettings::mLanguageCount = 3;
bool GameSettings::finishChangingLanguage = true;
int GameSettings::systemLanguage = 0;

bool GameSettings::minionAtlasDidExist = true;
int GameSettings::firstInstallTime = -1;
int GameSettings::totalPlayTimeInLevel_min = -1;
Orvane::Vector2 GameSettings::burstlyTitlePos;
float GameSettings::totalPlayTimeInLevel_sec = 0.0f;

int GameSettings::TargetFramerate = 1;
float GameSettings::PhysicsUpdateRate = 1.0f / 60.0f;
float GameSettings::PhysicsUpdateScaleFactor = 1.5f;
int GameSettings::CurrentDeviceOrientation = 2;
int GameSettings::AllowDeviceRotation = 1;
std::string GameSettings::ContentBasePath;
std::string GameSettings::UserStoreBasePath;

int GameSettings::currentAgentIndex = -1;
std::string GameSettings::currentAgentName;
std::string GameSettings::lastCollectedObjName;
int GameSettings::lastChallengeAttempt = -1;
std::vector<std::string> GameSettings::mLevelList;

bool GameSettings::mShowLOTWNotification = false;
int GameSettings::mZEPTLOTWNotifyTimes = 0;
int GameSettings::mZEPTHDNotifyTimes = 0;
int GameSettings::NUM_ZEPT_Notify = 3;
int GameSettings::isAgentZ = 0;

bool GameSettings::changeStoryline = false;
bool GameSettings::didExplode = false;
bool GameSettings::game2collectible = false;
bool GameSettings::challenge2game = false;
bool GameSettings::game2challenge = false;
bool GameSettings::going2ChallengeScreen = false;
bool GameSettings::going2ChallengeFromResult = false;
bool GameSettings::zelvoLevel2Challenge = false;
bool GameSettings::isTakingScreenShot = false;
bool GameSettings::shouldIgnoreFingure = false;
bool GameSettings::showFingerTexture = false;

// Joins the chosen column names in the order given. That order also fixes the result indexes:
// {LI_PackName, LI_Unlocked} is read back as index 0 and index 1, whatever the enum values are.
// Positions are not checked against the table's size.
std::string GameSettings::columnList(const char* const* names, std::initializer_list<int> positions,
                                     const char* separator) {
  std::string list;
  for (std::initializer_list<int>::const_iterator it = positions.begin(); it != positions.end(); ++it) {
    if (!list.empty()) list += separator;
    list += names[*it];
  }
  return list;
}

// ======================================================================================
// Levels, packs, chapters and challenges
// ======================================================================================

namespace {

using Orvane::DatabaseIterator;
using Orvane::DatabaseManager;
using Orvane::SQLBindings;

// Column positions in the shared name tables.
enum LevelColumn {
  // These values index ZC::LevelInfoColumns, so they must follow that table. The gaps are columns
  // that no query here uses.
  LI_ID = 0,
  LI_Name = 1,
  LI_Filename = 2,
  LI_PackName = 3,
  LI_Stars = 4,
  LI_Unlocked = 5,
  LI_TimesPlayed = 6,
  LI_TimesFinished = 7,
  LI_BestScore = 9,
  LI_PlayTime = 11,
  LI_TimesRetried = 12,
  LI_IgnoreInStarCount = 13,
  LI_Type = 14,
  LI_Available = 17,
  LI_IsBonus = 18
};
enum PackColumn {
  LP_ID = 0,
  LP_Storyline = 1,
  LP_PackName = 2,
  LP_SubtitleText = 7,
  LP_IsLevelPack = 12,
  LP_FB_AlbumName = 13
};
enum CollectibleColumn { CI_ID = 0, CI_IconTexture = 4, CI_BaseName = 6 };
enum ChallengeColumn { VC_ID = 0, VC_Available = 1, VC_LevelName = 3, VC_LevelRequirements = 4, VC_Desc = 7 };
// Entry 0 of this name table is the table's own name, not a column; the queries below pass it
// where a table is expected.
enum PlayerDataColumn { PD_Table = 0, PD_EventValue = 3, PD_EventStringValue = 4, PD_EventName = 2 };
// Indexes ZC::PlayerDataEventNames, whose strings identify the rows by event name.
enum PlayerDataEvent { PE_CloudSyncPrompted = 5, PE_PreferredLanguage = 6 };

const char* const kSecretPack = "LP_SECRET";
const char* const kLevelInfo = "LevelInfo";
const char* const kLevelPackInfo = "LevelPackInfo";

const char* LI(LevelColumn c) {
  return ZC::LevelInfoColumns[c];
}
const char* LP(PackColumn c) {
  return ZC::LevelPackInfoColumns[c];
}

// "<column>=?"
std::string bound(const char* column) {
  // The placeholder keeps values out of the SQL text; each one needs a matching entry in
  // SQLBindings.
  return std::string(column) + "=?";
}
std::string ascending(const char* column) {
  return std::string(column) + " ASC";
}

// The level packs of a storyline (playable packs with ID >= 0), as a condition on LevelPackInfo.
std::string storylinePacks() {
  // Contains a single placeholder, the storyline, so a caller that uses the condition binds the
  // storyline for it. The other two tests are fixed text.
  return bound(LP(LP_Storyline)) + " AND " + LP(LP_IsLevelPack) + "=1 AND " + LP(LP_ID) + ">=0";
}

// Position of a pack among its storyline's level packs; `found` tells whether it is one of them.
int packPosition(int storyline, const std::string& packName, bool& found) {
  // Sorting by ID makes the position repeatable: with pack IDs 3, 5 and 9, the pack with ID 5 has
  // position 1.
  DatabaseIterator it(ZC::GAME_DB_ID, LP(LP_PackName), kLevelPackInfo, storylinePacks(), ascending(LP(LP_ID)),
                      SQLBindings{storyline});
  int position = 0;
  found = false;
  while (it.next()) {
    if (it.getStringAtIndex(0) == packName) {
      found = true;
      break;
    }
    ++position;
  }
  // For a pack that is not listed, this is the number of packs in the list, which looks like a
  // valid position; only `found` tells the two apart.
  return position;
}

// What follows the current level in its pack. The pack's rows are walked by ID, bonus levels
// included, which is the order currentLevelIndex counts in; the next level is the first
// non-bonus row after the current one, so a bonus level inside a pack is never taken for it.
struct NextLevel {
  bool currentInPack = false;  // currentLevelIndex addresses a row of the pack
  bool exists = false;         // an ordinary level follows
  int position = -1;           // the following level's position in the pack
  std::string name, filename;
  int type = 0;
  bool available = false;
  bool unlocked = false;

  // Type 2 is never offered; type 1 only while available.
  bool offered() const { return type != 2 && !(type == 1 && !available); }
};

// An index outside the pack, such as 5 in a pack of three rows or -1, leaves currentInPack false.
// With -1 the first ordinary row would still be entered as the next level, so callers test
// currentInPack before they trust the rest.
NextLevel findNextLevel(const std::string& packName, int currentIndex) {
  NextLevel next;
  DatabaseIterator it(ZC::GAME_DB_ID,
                      GameSettings::columnList(ZC::LevelInfoColumns, {LI_Name, LI_Filename, LI_Type,
                                                                      LI_Available, LI_Unlocked, LI_IsBonus}),
                      kLevelInfo, bound(LI(LI_PackName)), ascending(LI(LI_ID)), SQLBindings{packName});
  // For rows A, B (bonus), C and a current index of 0, row 0 sets currentInPack, row 1 is passed
  // over and C is stored with position 2. The position counts the bonus row, so it can serve
  // directly as a new currentLevelIndex.
  for (int position = 0; it.next(); ++position) {
    if (position == currentIndex) next.currentInPack = true;
    // Index 5 is LI_IsBonus, the sixth column in the list above. The test on next.exists keeps
    // later rows from replacing the first match.
    if (position <= currentIndex || next.exists || it.getBoolAtIndex(5)) continue;
    next.exists = true;
    next.position = position;
    next.name = it.getStringAtIndex(0);
    next.filename = it.getStringAtIndex(1);
    next.type = it.getIntAtIndex(2);
    next.available = it.getBoolAtIndex(3);
    next.unlocked = it.getBoolAtIndex(4);
  }
  return next;
}

}  // namespace

void GameSettings::loadSettings() {}

void GameSettings::levelStarted() {}

std::string GameSettings::levelShorthand(int packIndex, int levelIndex, int, bool blank, bool withLevelWord) {
  // -1 in either index, or the blank flag, yields an empty label instead of a "0".
  if (packIndex == -1 || levelIndex == -1 || blank) return "";
  // Indexes count from zero and labels from one, so pack 0 and level 4 give "1", the translated
  // dash and "5". The unnamed third parameter has no effect.
  std::string label = Orvane::StringHelper::intToStr(packIndex + 1) + Orvane::TextManager::getString("DASH") +
                      Orvane::StringHelper::intToStr(levelIndex + 1);
  if (withLevelWord) label = Orvane::TextManager::getString("LEVEL") + " " + label;
  return label;
}

std::string GameSettings::levelShorthand(const std::string& levelFile, bool withLevelWord) {
  DatabaseIterator level(ZC::GAME_DB_ID, LI(LI_PackName), kLevelInfo, bound(LI(LI_Filename)), "",
                         SQLBindings{levelFile});
  // "ERR" marks a file with no level row, or a level whose pack has no row. It differs from the
  // empty label, which is a normal result.
  if (!level.next()) return "ERR";
  const std::string packName = level.getStringAtIndex(0);

  DatabaseIterator pack(ZC::GAME_DB_ID, columnList(ZC::LevelPackInfoColumns, {LP_Storyline, LP_ID}),
                        kLevelPackInfo, bound(LP(LP_PackName)), "", SQLBindings{packName});
  if (!pack.next()) return "ERR";
  const int storyline = pack.getIntAtIndex(0);
  const int packId = pack.getIntAtIndex(1);

  bool packFound = false;
  const int packIndex = packPosition(storyline, packName, packFound);

  // Bonus levels are left out of the numbering. In a pack of A, bonus, C, level C is labelled 2,
  // although its index in currentLevelIndex terms is 2 and would read as 3.
  DatabaseIterator labels(ZC::GAME_DB_ID, LI(LI_Filename), kLevelInfo,
                          bound(LI(LI_PackName)) + " AND " + LI(LI_IsBonus) + "=0", ascending(LI(LI_ID)),
                          SQLBindings{packName});
  int labelIndex = 0;
  while (labels.next() && labels.getStringAtIndex(0) != levelFile) ++labelIndex;

  // A pack with a negative ID is outside the numbered chapters, so its levels get the empty label.
  return levelShorthand(packIndex, labelIndex, 0, packId < 0, withLevelWord);
}

void GameSettings::packAndLevelInfoFromLevelFilename(const std::string& levelFile, std::string& packName,
                                                     int& packIndex, std::string& packAlbumName,
                                                     std::string& levelName, int& levelIndex, int& storyline,
                                                     bool& isBonus, bool& isSecret, bool& unlocked) {
  DatabaseIterator level(ZC::GAME_DB_ID,
                         columnList(ZC::LevelInfoColumns, {LI_PackName, LI_Unlocked, LI_IsBonus}), kLevelInfo,
                         bound(LI(LI_Filename)), "", SQLBindings{levelFile});
  // No output is written for an unknown file, so callers should set their defaults before the
  // call. If only the pack row is missing, the pack name and the three flags are already filled in
  // and the remaining outputs stay as they were.
  if (!level.next()) return;
  packName = level.getStringAtIndex(0);
  unlocked = level.getBoolAtIndex(1);
  isBonus = level.getBoolAtIndex(2);
  isSecret = packName == kSecretPack;

  DatabaseIterator pack(ZC::GAME_DB_ID, columnList(ZC::LevelPackInfoColumns, {LP_Storyline, LP_FB_AlbumName}),
                        kLevelPackInfo, bound(LP(LP_PackName)), "", SQLBindings{packName});
  if (!pack.next()) return;
  storyline = pack.getIntAtIndex(0);
  packAlbumName = pack.getStringAtIndex(1);

  bool packFound = false;
  const int position = packPosition(storyline, packName, packFound);
  // A pack that is not among its storyline's level packs gets -1, not the end position that
  // packPosition returns.
  packIndex = packFound ? position : -1;

  DatabaseIterator levels(ZC::GAME_DB_ID, columnList(ZC::LevelInfoColumns, {LI_Filename, LI_Name}),
                          kLevelInfo, bound(LI(LI_PackName)), ascending(LI(LI_ID)), SQLBindings{packName});
  // Counts each row of the pack, bonus levels too, which matches the order findNextLevel walks.
  // The level's name is taken from the same row that ends the count.
  levelIndex = 0;
  while (levels.next()) {
    if (levels.getStringAtIndex(0) == levelFile) {
      levelName = levels.getStringAtIndex(1);
      return;
    }
    ++levelIndex;
  }
}

std::string GameSettings::getChapterTitle(int n) {
  // Counts packs of all storylines with an ID of 0 or more, starting at zero. A negative n, or one
  // past the last pack, falls through to the error text.
  DatabaseIterator packs(ZC::GAME_DB_ID, LP(LP_PackName), kLevelPackInfo, std::string(LP(LP_ID)) + ">=0");
  for (int i = 0; packs.next(); ++i)
    if (i == n) return getChapterTitle(packs.getStringAtIndex(0));
  return "BAD INDEX!";
}

std::string GameSettings::getChapterTitle(const std::string& packName) {
  DatabaseIterator pack(ZC::GAME_DB_ID, LP(LP_SubtitleText), kLevelPackInfo, bound(LP(LP_PackName)), "",
                        SQLBindings{packName});
  if (!pack.next()) return "";
  // The column holds a text key, not the title itself, so the result follows the current language.
  return Orvane::TextManager::getString(pack.getStringAtIndex(0));
}

std::string GameSettings::getCollectibleTextureName(const std::string& baseName) {
  // Collectibles are looked up for this one storyline; elsewhere the answer is empty without a
  // query.
  if (currentStoryline != ZC::SL_ZELVO) return "";
  DatabaseIterator it(ZC::GAME_DB_ID, ZC::CollectibleInfoColumns[CI_IconTexture], "CollectibleInfo",
                      bound(ZC::CollectibleInfoColumns[CI_BaseName]), "", SQLBindings{baseName});
  return it.next() ? it.getStringAtIndex(0) : "";
}

int GameSettings::getCollectibleTextureIndex(const std::string& baseName) {
  if (currentStoryline != ZC::SL_ZELVO) return -1;
  DatabaseIterator it(ZC::GAME_DB_ID, ZC::CollectibleInfoColumns[CI_ID], "CollectibleInfo",
                      bound(ZC::CollectibleInfoColumns[CI_BaseName]), "", SQLBindings{baseName});
  // IDs start at 1 and texture indexes at 0, so ID 1 gives 0. An unknown name gives -1, the same
  // as another storyline.
  return it.next() ? it.getIntAtIndex(0) - 1 : -1;
}

std::string GameSettings::getChallengeRequirements(int challengeId, std::string levelFile) {
  const char* column = ZC::VroonChallengeInfoColumns[VC_LevelRequirements];
  // -1 means that the challenge is not known by ID, and the level file takes its place as the
  // search key. With neither there is nothing to search for. An ID other than -1 makes the file
  // irrelevant.
  if (challengeId == -1) {
    if (levelFile.empty()) return "";
    DatabaseIterator it(ZC::GAME_DB_ID, column, "VroonChallengeInfo",
                        bound(ZC::VroonChallengeInfoColumns[VC_LevelName]), "", SQLBindings{levelFile});
    return it.next() ? it.getStringAtIndex(0) : "";
  }
  DatabaseIterator it(ZC::GAME_DB_ID, column, "VroonChallengeInfo",
                      bound(ZC::VroonChallengeInfoColumns[VC_ID]), "", SQLBindings{challengeId});
  return it.next() ? it.getStringAtIndex(0) : "";
}

void GameSettings::getChallengeInfo(int challengeId, bool& available, std::string& levelName,
                                    std::string& requirements) {
  DatabaseIterator it(
      ZC::GAME_DB_ID,
      columnList(ZC::VroonChallengeInfoColumns, {VC_Available, VC_LevelName, VC_LevelRequirements}),
      "VroonChallengeInfo", bound(ZC::VroonChallengeInfoColumns[VC_ID]), "", SQLBindings{challengeId});
  // An unknown ID leaves all three outputs unchanged.
  if (!it.next()) return;
  available = it.getBoolAtIndex(0);
  levelName = it.getStringAtIndex(1);
  requirements = it.getStringAtIndex(2);
}

std::string GameSettings::getChallengeDescription(int challengeId, bool& available) {
  // Set before the query, so an unknown challenge returns "ERR" with available true.
  available = true;
  DatabaseIterator it(ZC::GAME_DB_ID, columnList(ZC::VroonChallengeInfoColumns, {VC_Desc, VC_Available}),
                      "VroonChallengeInfo", bound(ZC::VroonChallengeInfoColumns[VC_ID]), "",
                      SQLBindings{challengeId});
  if (!it.next()) return "ERR";
  available = it.getBoolAtIndex(1);
  return Orvane::TextManager::getString(it.getStringAtIndex(0));
}

void GameSettings::getNextLevelPath(std::string& path) {
  if (currentLevelIsBonus) return;
  const NextLevel next = findNextLevel(currentLevelPackName, currentLevelIndex);
  // The path stays unchanged here, as it does for a bonus level. The caller can tell this from the
  // end of the pack, where the path becomes empty, only if it passed in a path that was not empty.
  if (!next.currentInPack || (next.exists && !next.offered())) return;
  path = next.filename;  // empty after the pack's last level
}

bool GameSettings::unlockNextLevel() {
  if (currentLevelIsBonus || currentLevelIsChallenge) return false;
  // Here the current level itself is unlocked, found by pack and name, and the pack is not
  // searched for a successor. The result is false because no next level was opened.
  if (currentLevelIsLOTW) {
    DatabaseManager::updateEntry(ZC::GAME_DB_ID, kLevelInfo, std::string(LI(LI_Unlocked)) + "=1",
                                 bound(LI(LI_PackName)) + " AND " + bound(LI(LI_Name)),
                                 SQLBindings{currentLevelPackName, currentLevelName});
    return false;
  }
  const NextLevel next = findNextLevel(currentLevelPackName, currentLevelIndex);
  // A following level of type 1 that is not available stops the unlocking, and so does one of type
  // 2. The walk does not go on to the level after it.
  if (!next.currentInPack || (next.exists && !next.offered())) return false;
  // After the pack's last level there is nothing to unlock, which still counts as done.
  if (next.exists)
    DatabaseManager::updateEntry(ZC::GAME_DB_ID, kLevelInfo, std::string(LI(LI_Unlocked)) + "=1",
                                 bound(LI(LI_PackName)) + " AND " + bound(LI(LI_Name)),
                                 SQLBindings{currentLevelPackName, next.name});
  return true;
}

bool GameSettings::nextLevelInPack(std::string& name, std::string& filename, int& index) {
  const NextLevel next = findNextLevel(currentLevelPackName, currentLevelIndex);
  // Unlike unlockNextLevel, this ignores type and availability: it reports which level comes next,
  // not whether it may be played. On false the outputs are untouched.
  if (!next.currentInPack || !next.exists) return false;
  name = next.name;
  filename = next.filename;
  index = next.position;
  return true;
}

bool GameSettings::nextLevelUnlockable() {
  if (currentLevelIsBonus || currentLevelIsLOTW) return false;
  const NextLevel next = findNextLevel(currentLevelPackName, currentLevelIndex);
  // A level already unlocked counts even if it would no longer be offered, for example one of type
  // 2. The end of the pack counts too, in line with the true that unlockNextLevel returns there.
  return next.currentInPack && (!next.exists || next.unlocked || next.offered());
}

// ======================================================================================
// Stars, coins, scores and counts
// ======================================================================================

namespace {

// Counted levels (IgnoreInStarCount 0) of the storyline's level packs; a storyline without such a
// pack has none.
std::string countedLevelsOfStoryline() {
  // The pack condition sits inside the subquery, so its storyline placeholder is the only one in
  // the whole text and callers bind just that value.
  return std::string(LI(LI_IgnoreInStarCount)) + "=0 AND " + LI(LI_PackName) + " IN (SELECT " +
         LP(LP_PackName) + " FROM " + kLevelPackInfo + " WHERE " + storylinePacks() + ")";
}

std::string countedLevelsOfChapter() {
  return bound(LI(LI_PackName)) + " AND " + LI(LI_IgnoreInStarCount) + "=0";
}

// Takes a long long so that a sum of balance and amount can be tested before it is narrowed to
// int; a sum made in int could overflow first.
int clampCoins(long long coins) {
  if (coins < 0) return 0;
  if (coins > static_cast<long long>(ZC::maxCoins)) return static_cast<int>(ZC::maxCoins);
  return static_cast<int>(coins);
}

// A balance's text is 12 characters; far longer is none the game wrote.
const size_t kLongestCoinText = 64;

}  // namespace

void GameSettings::limitStoredValues() {
  const int64_t counts = maxStoredCount;
  // Stars are limited to 0..3, the same three per level that the star totals assume. The coin
  // entry has a text length in place of a number range, because the balance is stored as encrypted
  // text.
  std::vector<DatabaseManager::ColumnLimit> limits = {
      {kLevelInfo, LI(LI_Stars), 0, 3, 0},
      {"CoinsInfo", ZC::CoinsInfoColumns[1], 0, 0, kLongestCoinText},
  };
  // These are running counts, times and scores, and share one upper limit.
  for (LevelColumn column : {LI_TimesPlayed, LI_TimesFinished, LI_BestScore, LI_PlayTime, LI_TimesRetried})
    limits.push_back({kLevelInfo, LI(column), 0, counts, 0});
  for (int column : {5, 6})  // TimesPlayed, TimesCompleted
    limits.push_back({"VroonChallengeInfo", ZC::VroonChallengeInfoColumns[column], 0, counts, 0});
  DatabaseManager::setColumnLimits(ZC::GAME_DB_ID, limits);
}

int GameSettings::getStarCount(ZC::StorylineType storyline) {
  // Sums stars over the same set of levels that getTotalLevelCount counts, so the earned stars and
  // the total can be shown side by side.
  return DatabaseManager::sumColAsInt(ZC::GAME_DB_ID, LI(LI_Stars), kLevelInfo, countedLevelsOfStoryline(),
                                      SQLBindings{static_cast<int>(storyline)});
}

int GameSettings::getTotalLevelCount(ZC::StorylineType storyline, bool) {
  return DatabaseManager::numResults(ZC::GAME_DB_ID, LI(LI_ID), kLevelInfo, countedLevelsOfStoryline(),
                                     SQLBindings{static_cast<int>(storyline)});
}

int GameSettings::getTotalStarCount(ZC::StorylineType storyline) {
  // Three stars per counted level: 40 levels give 120. Levels marked to be ignored in the star
  // count add nothing here.
  return 3 * getTotalLevelCount(storyline, false);
}

int GameSettings::getStarCountForChapter(const std::string& packName) {
  return DatabaseManager::sumColAsInt(ZC::GAME_DB_ID, LI(LI_Stars), kLevelInfo, countedLevelsOfChapter(),
                                      SQLBindings{packName});
}

int GameSettings::getLevelCountForChapter(const std::string& packName) {
  return DatabaseManager::numResults(ZC::GAME_DB_ID, LI(LI_ID), kLevelInfo, countedLevelsOfChapter(),
                                     SQLBindings{packName});
}

int GameSettings::getTotalStarCountForChapter(const std::string& packName) {
  return 3 * getLevelCountForChapter(packName);
}

int GameSettings::getCoins() {
  DatabaseIterator it(ZC::GAME_DB_ID, ZC::CoinsInfoColumns[1], "CoinsInfo",
                      std::string(ZC::CoinsInfoColumns[0]) + "=0");
  std::string text;
  while (it.next()) text = it.getStringAtIndex(0);
  // The stored text can be edited by hand; whatever it decodes to stays a valid balance.
  const int stored = GameEncryptionManager::decrypToInt(text);
  // Keeps the decoded number beside the clamped one, so that a difference can be reported with
  // both values. The stored text is not corrected here; it changes at the next setCoins.
  const int coins = clampCoins(stored);
  if (coins != stored)
    DatabaseManager::reportStoredValue(ZC::GAME_DB_ID, "CoinsInfo", ZC::CoinsInfoColumns[1],
                                       "a balance of " + std::to_string(stored) + ", outside 0.." +
                                           std::to_string(ZC::maxCoins) + ": read as " +
                                           std::to_string(coins));
  return coins;
}

bool GameSettings::setCoins(int coins) {
  const std::string where = std::string(ZC::CoinsInfoColumns[0]) + "=0";
  // The balance lives in the row whose first column is 0. Without that row nothing can be updated,
  // and false tells the caller that the coins were not saved.
  if (DatabaseManager::numResults(ZC::GAME_DB_ID, ZC::CoinsInfoColumns[0], "CoinsInfo", where) == 0)
    return false;
  // Clamped before encryption, so -5 is written as 0 and an amount above the limit as
  // ZC::maxCoins.
  const std::string text = GameEncryptionManager::encryptWithInt(clampCoins(coins));
  return DatabaseManager::updateEntry(ZC::GAME_DB_ID, "CoinsInfo", bound(ZC::CoinsInfoColumns[1]), where,
                                      SQLBindings{text});
}

int GameSettings::setMaxCoinsWithUInt(int coins) {
  // Only limits the number; despite the name, no balance is read or stored.
  return clampCoins(coins);
}

bool GameSettings::setAddCoins(int amount) {
  // A negative amount spends coins. With a balance of 30 and an amount of -50 the sum is -20,
  // which setCoins stores as 0; a caller that must refuse such a purchase has to check the balance
  // first.
  const long long sum = static_cast<long long>(getCoins()) + amount;
  if (sum > static_cast<long long>(ZC::maxCoins)) {
    // The balance is still raised to the limit; false says that part of the amount was lost, not
    // that nothing was stored.
    setCoins(static_cast<int>(ZC::maxCoins));
    return false;
  }
  return setCoins(static_cast<int>(sum));
}

std::vector<int> GameSettings::calculateScores(int playTime, int parTime, int stars, int overflow) {
  // Finishing slower than par earns 0, never a negative score. With a par of 60, a time of 50, 3
  // stars and an overflow of 5, the results are 200, 1500, 100 and a total of 1800.
  const int timeScore = parTime - playTime >= 0 ? (parTime - playTime) * 20 : 0;
  const int starScore = stars * 500;
  const int overflowScore = overflow * 20;
  // Callers read these by position: time, stars, overflow, then the total.
  return {timeScore, starScore, overflowScore, timeScore + starScore + overflowScore};
}

bool GameSettings::onLastLevelInPack() {
  // A bonus level stands outside its pack's level order, so it is never the last of it.
  if (currentLevelPackName.empty() || currentLevelIsBonus) return false;
  const NextLevel next = findNextLevel(currentLevelPackName, currentLevelIndex);
  // Bonus rows after the current level do not count as a successor, so in a pack of A, B, bonus,
  // level B is the last. An index outside the pack gives false.
  return next.currentInPack && !next.exists;
}

// ======================================================================================
// Cloud sync and language
// ======================================================================================

namespace {

bool settingIsOn(const char* name) {
  DatabaseIterator it(ZC::GAME_DB_ID, ZC::SettingsColumns[1], "Settings", bound(ZC::SettingsColumns[0]), "",
                      SQLBindings{name});
  // A setting without a row reads as off.
  return it.next() && it.getBoolAtIndex(0);
}

bool playerEventIsSet(PlayerDataEvent event) {
  DatabaseIterator it(ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_EventValue], ZC::PlayerDataColumns[PD_Table],
                      bound(ZC::PlayerDataColumns[PD_EventName]), "",
                      SQLBindings{ZC::PlayerDataEventNames[event]});
  // An event that was never recorded reads the same as one recorded with 0.
  return it.next() && it.getBoolAtIndex(0);
}

}  // namespace

bool GameSettings::getCloudSyncSetting() {
  return settingIsOn("CloudSync");
}

void GameSettings::setCloudSyncSetting(bool on) {
  // The value is bound before the name because the assignment's placeholder comes before the one
  // in the condition.
  DatabaseManager::updateEntry(ZC::GAME_DB_ID, "Settings", bound(ZC::SettingsColumns[1]),
                               bound(ZC::SettingsColumns[0]), SQLBindings{on ? 1 : 0, "CloudSync"});
}

bool GameSettings::hasPromptedForCloudSync() {
  return playerEventIsSet(PE_CloudSyncPrompted);
}

void GameSettings::setPromptedForCloudSync(bool prompted) {
  DatabaseManager::updateEntry(ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_Table],
                               bound(ZC::PlayerDataColumns[PD_EventValue]),
                               bound(ZC::PlayerDataColumns[PD_EventName]),
                               SQLBindings{prompted ? 1 : 0, ZC::PlayerDataEventNames[PE_CloudSyncPrompted]});
}

void GameSettings::nextLanguage() {
  // Stays 0 when the current language is not in the list, so the first press leads to the first
  // entry. From the list 0, 11, 12 the steps are 0 to 11, 11 to 12 and, by the remainder, 12 back
  // to 0.
  int next = 0;
  for (int i = 0; i < mLanguageCount; ++i)
    if (mLanguageList[i] == Orvane::TextManager::mCurrentLanguage) next = (i + 1) % mLanguageCount;
  const Orvane::Language listed = static_cast<Orvane::Language>(mLanguageList[next]);
  const std::string iso = Orvane::TextManager::getISOCodeForLanguage(listed);
  Orvane::Language chosen = listed;
  if (iso == "es")
    chosen = Orvane::SPANISH_NTSC;
  else if (iso == "es-sp")
    chosen = Orvane::CASTILIANSPANISH;
  // Set before the broadcast, so that receivers which fetch texts in response get the new
  // language, and before setLanguageInDB, which saves this same field.
  Orvane::TextManager::mCurrentLanguage = chosen;
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_LANGUAGE_CHANGED, Orvane::PropertyList()));
  setLanguageInDB();
}

void GameSettings::setLanguageInDB() {
  // The language is saved by name in the string column, and the number column is set to 0. The
  // name is bound first and the event name second, following the order of the placeholders.
  DatabaseManager::updateEntry(
      ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_Table],
      std::string(ZC::PlayerDataColumns[PD_EventValue]) + "=0, " +
          bound(ZC::PlayerDataColumns[PD_EventStringValue]),
      bound(ZC::PlayerDataColumns[PD_EventName]),
      SQLBindings{Orvane::TextManager::languageToString(Orvane::TextManager::mCurrentLanguage),
                  ZC::PlayerDataEventNames[PE_PreferredLanguage]});
}

}  // namespace Zelvo
