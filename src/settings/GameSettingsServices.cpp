// Small services GameSettings gives the screens and the shell: the evil minions' atlases, the
// sound set-up after the sound manager lost it, the social-network publishing choice, the
// language check, the GL texture units, and the play-time and first-install bookkeeping.
#include <GLES/gl.h>

#include <algorithm>
#include <ctime>

#include "Containers/Callback.h"
#include "Containers/SharedPtr.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/DatabaseIterator.h"
#include "IO/DatabaseManager.h"
#include "IO/FileManager.h"
#include "ScreenManagement/BroadcastManager.h"
#include "ScreenManagement/Message.h"
#include "game/SharedConstants.h"
#include "Sound/SoundManager.h"
#include "Utilities/PropertyList.h"
#include "Utilities/StringHelper.h"

namespace Zelvo {

namespace {

using Orvane::DatabaseIterator;
using Orvane::DatabaseManager;
using Orvane::SQLBindings;

enum PlayerDataColumn { PD_Table = 0, PD_EventName = 2, PD_EventValue = 3 };
enum PlayerDataEvent { PE_FirstInstallTime = 8, PE_TotalPlayTimeInLevel = 9 };
enum EvilObjectColumn { EO_ID = 0, EO_Basename = 1, EO_Unlocked = 4 };

const char* const kSettings = "Settings";

// The existence checks may be answered after they return; the options they carry stay valid.
const Orvane::PropertyList kNoOptions;

std::string equals(const char* column) {
  return std::string(column) + "=?";
}

// Value of a Settings row; false when the row is missing.
bool readSetting(const char* name, int& value) {
  DatabaseIterator it(ZC::GAME_DB_ID, ZC::SettingsColumns[1], kSettings, equals(ZC::SettingsColumns[0]), "",
                      SQLBindings{name});
  if (!it.next()) return false;
  value = it.getIntAtIndex(0);
  return true;
}

// EventValue of a PlayerData row; false when the row is missing.
bool readPlayerEvent(PlayerDataEvent event, int& value) {
  DatabaseIterator it(ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_EventValue], ZC::PlayerDataColumns[PD_Table],
                      equals(ZC::PlayerDataColumns[PD_EventName]), "",
                      SQLBindings{ZC::PlayerDataEventNames[event]});
  if (!it.next()) return false;
  value = it.getIntAtIndex(0);
  return true;
}

// Only an existing row is updated; false when there is none or the update failed.
bool writePlayerEvent(PlayerDataEvent event, const std::string& value) {
  const std::string where = equals(ZC::PlayerDataColumns[PD_EventName]);
  const char* name = ZC::PlayerDataEventNames[event];
  if (DatabaseManager::numResults(ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_EventName],
                                  ZC::PlayerDataColumns[PD_Table], where, SQLBindings{name}) == 0)
    return false;
  return DatabaseManager::updateEntry(ZC::GAME_DB_ID, ZC::PlayerDataColumns[PD_Table],
                                      equals(ZC::PlayerDataColumns[PD_EventValue]), where,
                                      SQLBindings{value, name});
}

// An audio switch as the Settings table has it; a missing row leaves the switch on and the
// volume as the sound manager has it.
bool applyAudioSwitch(const char* name, void (Orvane::SoundManager::*setVolume)(float)) {
  int on = 1;
  if (!readSetting(name, on)) return true;
  (Orvane::SoundManager::getInstancePtr()->*setVolume)(on != 0 ? 1.0f : 0.0f);
  return on != 0;
}

}  // namespace

void GameSettings::loadEvilMinionAtlases() {
  DatabaseIterator it(ZC::GAME_DB_ID,
                      columnList(ZC::EvilObjectInfoColumns, {EO_ID, EO_Basename, EO_Unlocked}),
                      "EvilObjectInfo");
  const Orvane::SharedPtr<Orvane::Callback> exists(
      new Orvane::Callback(&GameSettings::loadEvilMinionAtlasesAtlasExistsCallback));
  while (it.next()) {
    const std::string path = "/Zelvo/Textures/vroon_minion_" +
                             Orvane::StringHelper::toLower(it.getStringAtIndex(1)) + ".imagelist";
    Orvane::FileManager::getInstancePtr()->fileExists(path, exists, kNoOptions,
                                                      Orvane::FileManager::PP_TryPlatformTags);
  }
}

void GameSettings::loadEvilMinionAtlasesAtlasExistsCallback(void* record) {
  const auto* result = static_cast<Orvane::FileManager::FileExistsCallbackParameters*>(record);
  minionAtlasDidExist = result->exists;
  if (result->exists)
    Orvane::TextureManager::getManager()->reloadTextureAtlas(result->path,
                                                             Orvane::SharedPtr<Orvane::Callback>());
}

bool GameSettings::languageIsSupported(Orvane::Language& language) {
  for (int i = 0; i < mLanguageCount; ++i) {
    if (mLanguageList[i] == static_cast<int>(language)) return true;
  }
  return false;
}

int GameSettings::getAllowFacebookPublishing() {
  int allow = -1;
  return readSetting("AllowFacebookPublishing", allow) ? allow : -1;
}

void GameSettings::setAllowFacebookPublishing(int allow) {
  DatabaseManager::updateEntry(ZC::GAME_DB_ID, kSettings, equals(ZC::SettingsColumns[1]),
                               equals(ZC::SettingsColumns[0]),
                               SQLBindings{Orvane::StringHelper::intToStr(allow), "AllowFacebookPublishing"});
}

void GameSettings::reinitializeSoundManager() {
  Orvane::SoundManager* sound = Orvane::SoundManager::getInstancePtr();
  std::string soundList = "/Zelvo/Audio/sounds.xml";
  if (!sound->init(soundList, 16000)) return;
  sound->initDefaultSubtitleText();
  Orvane::BroadcastManager::getInstancePtr()->messageTx(
      Orvane::Message(MSG_CATEGORY_GAME, MSG_MAP_LOCALIZED_VOICE, Orvane::PropertyList()));
  soundOn = applyAudioSwitch("AudioOn", &Orvane::SoundManager::setSoundVolume) ? 1 : 0;
  musicOn = applyAudioSwitch("MusicOn", &Orvane::SoundManager::setMusicVolume) ? 1 : 0;
  voiceOn = applyAudioSwitch("VoiceOn", &Orvane::SoundManager::setVoiceVolume);
  if (musicOn) sound->playMusicFromGroup(0, false);
}

int GameSettings::getGLMaxTextureUnits() {
  GLint units = 2;
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
  return units;
}

void GameSettings::addTotalPlayTimeInLevel(float seconds) {
  // A fresh install stores -1; whatever the row says, counting starts at 0 and the row is read
  // once, not every frame of the first minute.
  if (totalPlayTimeInLevel_min < 0) {
    loadPlayTimeInLevelFormDB();
    totalPlayTimeInLevel_min = std::max(totalPlayTimeInLevel_min, 0);
  }
  totalPlayTimeInLevel_sec += seconds;
  if (totalPlayTimeInLevel_sec >= 60.0f) {
    totalPlayTimeInLevel_sec -= 60.0f;
    totalPlayTimeInLevel_min += 1;
  }
}

bool GameSettings::loadPlayTimeInLevelFormDB() {
  return readPlayerEvent(PE_TotalPlayTimeInLevel, totalPlayTimeInLevel_min);
}

// A count never read (a level left before its first playable frame) is the -1 of "not loaded",
// not minutes: written, it would wipe the stored ones.
bool GameSettings::savePlayTimeInLevelInDB() {
  if (totalPlayTimeInLevel_min < 0) return false;
  return writePlayerEvent(PE_TotalPlayTimeInLevel, Orvane::StringHelper::intToStr(totalPlayTimeInLevel_min));
}

int GameSettings::getTimeNowMin() {
  return static_cast<int>(std::time(nullptr) / 60);
}

bool GameSettings::saveFirstInstallTimeInDB() {
  return writePlayerEvent(PE_FirstInstallTime, Orvane::StringHelper::longToStr(getTimeNowMin()));
}

bool GameSettings::loadFirstInstallTimeInDB() {
  int stored = 0;
  if (readPlayerEvent(PE_FirstInstallTime, stored) && stored > 0) {
    firstInstallTime = stored;
    return true;
  }
  // What was stored is what is kept, even when the minute turns between the write and now.
  if (!saveFirstInstallTimeInDB() || !readPlayerEvent(PE_FirstInstallTime, stored)) return false;
  firstInstallTime = stored;
  return true;
}

}  // namespace Zelvo
