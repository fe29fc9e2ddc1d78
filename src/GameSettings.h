// GameSettings: the running game's global state as static members, and (in its query functions)
// every question the game asks the game database (key ZC::GAME_DB_ID). Never instantiated.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace Zelvo {

// Every member is static, so one copy serves the whole process and a value stays until some code
// overwrites it. Each data member declared here needs exactly one definition in a .cpp file, or
// the link fails.
class GameSettings {
public:
  // Makes any attempt to create an instance a compile error.
  GameSettings() = delete;

  // Joins entries of one of the shared name tables: columnList(ZC::LevelInfoColumns, {0, 4}, ", ").
  static std::string columnList(const char* const* names, std::initializer_list<int> positions,
                                const char* separator = ", ");

  static int currentStoryline;
  // Zero-based: ScreenSettings::goChapterSelect adds 1 before passing it on as "DollyToPackIndex",
  // so index 2 is sent as 3.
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
  // Set this before ScreenSettings::goPreoff, which copies it into the film check's data as
  // "NextLevelName"; a later change does not reach that check.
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

  // The length is part of the type, so a fourth language means changing the 3 here as well as the
  // definition.
  static const int mLanguageList[3];
  static const int mLanguageCount;
  static bool finishChangingLanguage;
  static int systemLanguage;

  static bool minionAtlasDidExist;
  static int firstInstallTime;
  static int totalPlayTimeInLevel_min;
  static float totalPlayTimeInLevel_sec;

  static int TargetFramerate;
  static float PhysicsUpdateRate;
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

  // One-shot request: while true, ScreenSettings::_popToRevealScreen pops even the screen it was
  // asked to reveal and pushes a new one, then sets this back to false.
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
};

}  // namespace Zelvo
