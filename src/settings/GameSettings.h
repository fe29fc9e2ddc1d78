// GameSettings: the running game's global state as static members, and (in its query functions)
// every question the game asks the game database (key ZC::GAME_DB_ID). Never instantiated.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "Math/Vector2.h"
#include "Text/Language.h"
#include "game/ZC.h"

namespace Zelvo {

class GameSettings {
public:
  GameSettings() = delete;

  // Joins entries of one of the shared name tables: columnList(ZC::LevelInfoColumns, {0, 4}, ", ").
  static std::string columnList(const char* const* names, std::initializer_list<int> positions,
                                const char* separator = ", ");

  static int currentStoryline;

  // The storyline when the level in play was started: a level may switch it as it loads.

  static int levelStartStoryline;
  static int currentLevelPackIndex;
  static std::string currentLevelPackName;
  static std::string currentLevelPackFacebookName;
  static int currentLevelIndex;
  static std::string currentLevelName;
  static bool currentLevelIsBonus;
  static bool currentLevelIsSecret;
  static bool currentLevelIsChallenge;
  static int currentLevelChallengeID;
  static bool currentLevelIsLOTW;

  static bool mAtPreoff;
  static bool mAtIntroStroy;
  static std::string mLevelAfterPreoff;

  static int mCurrentLOWStoryLine;
  static std::string mLOTWBrellowLevelName;
  static std::string mLOTWBrellowFileName;
  static std::string mLOTWGrimboLevelName;
  static std::string mLOTWGrimboFileName;
  static std::string mLOTWPackName;

  static std::string promotionSuffix;

  static int musicOn;
  static int soundOn;
  static bool voiceOn;
  // Voice lines show their subtitle line only while this is set.
  static bool subtitlesOn;
  // Cleared by the main menu before it asks for the network state.
  static bool checkForZEPTVO;

  static const int mLanguageList[3];
  static const int mLanguageCount;
  static bool finishChangingLanguage;
  static int systemLanguage;

  static bool minionAtlasDidExist;
  static int firstInstallTime;
  static int totalPlayTimeInLevel_min;
  static float totalPlayTimeInLevel_sec;
  // Where the main menu wants the title banner centred (its widget 207).
  static Orvane::Vector2 burstlyTitlePos;

  static int TargetFramerate;
  static float PhysicsUpdateRate;
  // Simulated seconds per real second in a level.
  static float PhysicsUpdateScaleFactor;
  static int CurrentDeviceOrientation;
  static int AllowDeviceRotation;
  static std::string ContentBasePath;
  static std::string UserStoreBasePath;

  static int currentAgentIndex;
  static std::string currentAgentName;
  static std::string lastCollectedObjName;
  static int lastChallengeAttempt;
  static std::vector<std::string> mLevelList;

  static bool mShowLOTWNotification;
  static int mZEPTLOTWNotifyTimes;
  static int mZEPTHDNotifyTimes;
  static int NUM_ZEPT_Notify;
  static int isAgentZ;

  static bool changeStoryline;
  static bool didExplode;
  static bool game2collectible;
  static bool challenge2game;
  static bool game2challenge;
  static bool going2ChallengeScreen;
  static bool going2ChallengeFromResult;
  static bool zelvoLevel2Challenge;
  static bool isTakingScreenShot;
  static bool shouldIgnoreFingure;
  static bool showFingerTexture;

  // ---- Levels, packs, chapters and challenges --------------------------------------------
  // Positions: a pack's among its storyline's level packs (ID >= 0) by ID; a level's among all
  // rows of its pack by ID (bonus levels included; currentLevelIndex); a label's among the
  // pack's non-bonus rows by ID.
  static void loadSettings();
  static void levelStarted();
  // Empty when an index is -1 or blank; else "<pack + 1><DASH><level + 1>", optionally after
  // the "LEVEL" text and a blank.
  static std::string levelShorthand(int packIndex, int levelIndex, int unusedIndex, bool blank,
                                    bool withLevelWord);
  // "ERR" when the file or its pack is not in the database.
  static std::string levelShorthand(const std::string& levelFile, bool withLevelWord);
  // Outputs stay as they were when the level (or its pack) is not in the database.
  static void packAndLevelInfoFromLevelFilename(const std::string& levelFile, std::string& packName,
                                                int& packIndex, std::string& packAlbumName,
                                                std::string& levelName, int& levelIndex, int& storyline,
                                                bool& isBonus, bool& isSecret, bool& unlocked);
  static std::string getChapterTitle(int n);
  static std::string getChapterTitle(const std::string& packName);
  static std::string getCollectibleTextureName(const std::string& baseName);
  static int getCollectibleTextureIndex(const std::string& baseName);
  static void goPlayPack(const std::string& packName, int packIndex, bool& wentToLevelSelect);
  static void goPlayLevel(const std::string& levelFile, bool force, int challengeId);
  static std::string getChallengeRequirements(int challengeId, std::string levelFile);
  static void getChallengeInfo(int challengeId, bool& available, std::string& levelName,
                               std::string& requirements);
  static std::string getChallengeDescription(int challengeId, bool& available);
  static void getNextLevelPath(std::string& path);
  static bool unlockNextLevel();
  static bool nextLevelUnlockable();
  // The level unlockNextLevel unlocks: the first ordinary level after the current one, with its
  // position in the pack. False when there is none.
  static bool nextLevelInPack(std::string& name, std::string& filename, int& index);

  // ---- Stars, coins, scores and counts ---------------------------------------------------
  static int getStarCount(ZC::StorylineType storyline);
  static int getTotalLevelCount(ZC::StorylineType storyline, bool singleIdTest);
  static int getTotalStarCount(ZC::StorylineType storyline);
  static int getStarCountForChapter(const std::string& packName);
  static int getLevelCountForChapter(const std::string& packName);
  static int getTotalStarCountForChapter(const std::string& packName);
  // Has every read of the game database keep the player's stored values sane: stars 0..3 a
  // level, the play counts, play time and best score 0..maxStoredCount, the coin text no longer
  // than any balance's. Stays for every later opening of the database.
  static void limitStoredValues();
  static constexpr int maxStoredCount = 10000000;
  // The stored balance, limited to 0..ZC::maxCoins.
  static int getCoins();
  // Stores the balance limited to 0..ZC::maxCoins; false when nothing was written (no
  // CoinsInfo row, or the update failed).
  static bool setCoins(int coins);
  static int setMaxCoinsWithUInt(int coins);
  // False when the sum passed the maximum (the balance becomes the maximum) or nothing was written.
  static bool setAddCoins(int amount);
  // {time score, star score, overflow score, total}.
  static std::vector<int> calculateScores(int playTime, int parTime, int stars, int overflow);
  static bool onLastLevelInPack();

  // ---- Cloud sync and language -----------------------------------------------------------
  static bool getCloudSyncSetting();
  static void setCloudSyncSetting(bool on);
  static bool hasPromptedForCloudSync();
  static void setPromptedForCloudSync(bool prompted);
  // Cycles through mLanguageList, tells the shell and stores the choice.
  static void nextLanguage();
  static void setLanguageInDB();

  // ---- Fluid textures, game fonts and promotion ------------------------------------------
  // Requests the eight fluid images and fills the fluid descriptions' texture slots.
  static void loadFluidTextures();
  // Asks again for the two images that follow the graphics settings.
  static void reloadFluidTextures();
  // Rebuilds "normal" and "outlined" for the current language, unless the family is loaded.
  static void reloadGameFonts();
  // name, or name + "_" + promotionSuffix while a promotion runs.
  static std::string appendPromotion(std::string name);

  // ---- Graphics quality -------------------------------------------------------------------
  // 'Graphics' before the frame-rate check has finished on this install.
  static const int GRAPHICS_UNTESTED = -1;
  // The platform memory class of a quality level 1 to 5: 64 x 2^(level - 1).
  static int memoryClassOfLevel(int level);
  // The level the frame-rate check starts at on a device of this memory class.
  static int firstTestedLevel(int memoryClass);
  // Sets the platform manager's memory class and rebuilds its flags word around it.
  static void setMemoryClass(int memoryClass);
  // True while 'Graphics' holds GRAPHICS_UNTESTED; a missing row asks for no check (it could
  // never store its result).
  static bool graphicsTestPending();
  // Applies the check's stored result once the database is open: the memory class of the stored
  // level (never above the device's own) and the stored frame-rate flag. Without a result the
  // device's own values stand. True when a result was applied.
  static bool applyStoredGraphics();

  // ---- Minion atlases, sound set-up, publishing flag and play time -----------------------
  // Reloads the minion atlas of every evil object that has one.
  static void loadEvilMinionAtlases();
  // Receives FileManager::FileExistsCallbackParameters.
  static void loadEvilMinionAtlasesAtlasExistsCallback(void* record);
  static bool languageIsSupported(Orvane::Language& language);
  // -1 the player has not decided (or no row), 0 no automatic posts, 1 posts allowed.
  static int getAllowFacebookPublishing();
  static void setAllowFacebookPublishing(int allow);
  // Sets the sound manager up again from the sound list and the audio switches.
  static void reinitializeSoundManager();
  static int getGLMaxTextureUnits();
  // Carries at most one minute per call; callers pass one frame's time.
  static void addTotalPlayTimeInLevel(float seconds);
  static bool loadPlayTimeInLevelFormDB();
  // These updates never insert: without the row they change nothing and report false.
  static bool savePlayTimeInLevelInDB();
  static int getTimeNowMin();
  static bool saveFirstInstallTimeInDB();
  static bool loadFirstInstallTimeInDB();

  // ---- Level of the week -----------------------------------------------------------------
  // Resolves the line's weekly level and file names from LOWInfo and LevelInfo.
  static void updateLOTWParameters(ZC::LOWStorylineType line);
  // Makes the line's weekly level current and replaces the whole stack with the game screen.
  static void goPlayLOTWLevel(ZC::LOWStorylineType line);

  // ---- Hub ---------------------------------------------------------------------------------
  // EventValue of the PlayerData row eventName; false when there is no such row.
  static bool getPlayerEventValue(const std::string& eventName, int& value);
  // Updates an existing row only; false when there is none or the update failed.
  static bool setPlayerEventValue(const std::string& eventName, int value);
  // The first column of the first row of a query kept in the game database (a card's count).
  // False when it returns no row or could change the database: such text is refused, not run.
  static bool storedQueryValue(const std::string& sql, std::string& value);
};

}  // namespace Zelvo
