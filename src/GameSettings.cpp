/*
 * Gives the game's shared static settings their storage and starting values, and joins chosen
 * names into a separated list. The settings are process-wide: a write from one place is seen by
 * all other users, and each run begins again from the values here. The strings and the vector may
 * be constructed during static initialisation, so static constructors in other source files must
 * not count on them.
 */
#include "GameSettings.h"

namespace Zelvo {

int GameSettings::currentStoryline = 1000;
// -1 is no valid index, so this must be set before it is used to index anything.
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

// ENGLISH_NTSC, CHINESE - SIMPLIFIED, CHINESE - TRADITIONAL
const int GameSettings::mLanguageList[3] = {0, 11, 12};
// Written by hand, so it must change together with the array above and its declared size.
const int GameSettings::mLanguageCount = 3;
bool GameSettings::finishChangingLanguage = true;
int GameSettings::systemLanguage = 0;

bool GameSettings::minionAtlasDidExist = true;
int GameSettings::firstInstallTime = -1;
int GameSettings::totalPlayTimeInLevel_min = -1;
float GameSettings::totalPlayTimeInLevel_sec = 0.0f;

int GameSettings::TargetFramerate = 1;
// The value is the fraction 1/60, about 0.0167, not 60. The float literals matter: in integers 1 /
// 60 would be 0.
float GameSettings::PhysicsUpdateRate = 1.0f / 60.0f;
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

// Picks names by index in the order of positions, repeats included: {2, 0} over "a", "b", "c" with
// ", " gives "c, a". No positions give an empty string. The indexes are not checked, so each must
// lie within names.
std::string GameSettings::columnList(const char* const* names, std::initializer_list<int> positions,
                                     const char* separator) {
  std::string list;
  for (std::initializer_list<int>::const_iterator it = positions.begin(); it != positions.end(); ++it) {
    // Tests the text so far rather than the position, so the first name gets no separator before
    // it, and neither does a name that follows only empty ones.
    if (!list.empty()) list += separator;
    list += names[*it];
  }
  return list;
}

}  // namespace Zelvo
