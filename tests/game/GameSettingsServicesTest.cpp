// The small services: minion atlases, the language check, the publishing flag, play time and
// install time bookkeeping, and the sound set-up from the audio switches.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "DeferredFileHandler.h"
#include "GameDataFixture.h"
#include "game/GameMessages.h"
#include "settings/GameSettings.h"
#include "Graphics/Textures/TextureManager.h"
#include "ScreenManagement/Message.h"
#include "ScreenManagement/MessageReceiver.h"
#include "Sound/SoundManager.h"
#include "SoundTestSupport.h"
#include "audio/LoopbackAudioKit.h"

using Zelvo::GameSettings;
using ZelvoTest::GameDataTest;

namespace {

// Play time and install time live in static members that outlast a test, so each test begins with
// them marked as not yet read.
class ServicesTest : public GameDataTest {
protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // -1 means that the stored minutes have not been read. The first addTotalPlayTimeInLevel then
    // reads the row before it counts.
    GameSettings::totalPlayTimeInLevel_min = -1;
    GameSettings::totalPlayTimeInLevel_sec = 0.0f;
    GameSettings::firstInstallTime = -1;
  }
  // Inserts and does not replace, so a test that needs another value deletes or updates the row
  // first.
  static void playerEvent(const std::string& name, int value) {
    exec("INSERT INTO PlayerData (EventName, EventValue) VALUES ('" + name + "', " + std::to_string(value) +
         ")");
  }
  // Reads the row itself, to tell what was saved from what only the static members hold.
  static int playerEventValue(const std::string& name) {
    return intValue("SELECT EventValue FROM PlayerData WHERE EventName='" + name + "'");
  }
};

TEST_F(ServicesTest, MinionAtlasesAreLookedUpByLowerCaseBaseName) {
  // Serves the atlas from memory and notes each path it is asked for in mAsked.
  ZelvoTest::DeferredFileHandler files(false, "MEMORY");
  const std::string atlas = "/Zelvo/Textures/vroon_minion_bomb_a.imagelist";
  files.mFiles[atlas] =
      "<ImageList imgSize='8 8' file='/Zelvo/Textures/vroon_minion_bomb_a.png' "
      "textureBasePath='/Zelvo/Textures/'>"
      "<Image name='vroon_minion_bomb_a_1.png' rect='0 0 8 8'/></ImageList>";
  Orvane::FileManager::getInstancePtr()->addFileHandler(10, &files);
  // Stored with a capital B and A, while the file above is named in lower case: 'Bomb_A' has to
  // lead to vroon_minion_bomb_a.imagelist.
  exec("INSERT INTO EvilObjectInfo (ID, Basename) VALUES (1, 'Bomb_A')");

  // Starts as false, so a true can only come from the call.
  GameSettings::minionAtlasDidExist = false;
  GameSettings::loadEvilMinionAtlases();
  EXPECT_TRUE(GameSettings::minionAtlasDidExist);
  EXPECT_EQ(Orvane::TextureManager::getManager()->mLoadedAtlases.count(atlas), 1u);

  // A second base name without an atlas is skipped, and the flag tells of the last one looked at.
  exec("INSERT INTO EvilObjectInfo (ID, Basename) VALUES (2, 'Ghost')");
  GameSettings::loadEvilMinionAtlases();
  EXPECT_FALSE(GameSettings::minionAtlasDidExist);
  // The path was asked for, so Ghost was looked up and not found, rather than passed over.
  EXPECT_NE(
      std::find(files.mAsked.begin(), files.mAsked.end(), "/Zelvo/Textures/vroon_minion_ghost.imagelist"),
      files.mAsked.end());
  // The file manager was given a pointer to a local object, which has to be taken out before the
  // test ends.
  Orvane::FileManager::getInstancePtr()->removeFileHandler(&files);
  // The texture manager outlives the test and would keep the atlas loaded.
  Orvane::TextureManager::getManager()->unloadTextureAtlas(atlas);
}

TEST_F(ServicesTest, OnlyTheThreeListedLanguagesAreSupported) {
  // The unsupported numbers are the direct neighbours of the supported 0, 11 and 12, where a range
  // check would go wrong first.
  const std::pair<Orvane::Language, bool> cases[] = {
      {Orvane::ENGLISH_NTSC, true},
      {Orvane::CHINESE_SIMPLIFIED, true},
      {Orvane::CHINESE_TRADITIONAL, true},
      {static_cast<Orvane::Language>(1), false},
      {static_cast<Orvane::Language>(10), false},
      {static_cast<Orvane::Language>(13), false},
  };
  for (auto c : cases) EXPECT_EQ(GameSettings::languageIsSupported(c.first), c.second) << c.first;
}

TEST_F(ServicesTest, PublishingFlagIsReadAndWrittenButNeverInserted) {
  GameSettings::setAllowFacebookPublishing(1);
  EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), -1) << "no row: undecided, and none made";
  exec("INSERT INTO Settings (Name, Value) VALUES ('AllowFacebookPublishing', -1)");
  EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), -1);
  // The row starts at -1, so 1 and then 0 make each write a real change; a setter that did nothing
  // would fail both times.
  for (int choice : {1, 0}) {
    GameSettings::setAllowFacebookPublishing(choice);
    EXPECT_EQ(GameSettings::getAllowFacebookPublishing(), choice);
  }
}

TEST_F(ServicesTest, PlayTimeCarriesOneMinuteAtATime) {
  playerEvent("TotalPlayTimeInLevel", 10);
  // Reads the 10 minutes from the row and then adds 59.9 s, which is not yet a minute.
  GameSettings::addTotalPlayTimeInLevel(59.9f);
  EXPECT_EQ(GameSettings::totalPlayTimeInLevel_min, 10);
  // 59.9 + 0.2 = 60.1 s: one minute is carried and about 0.1 s stays.
  GameSettings::addTotalPlayTimeInLevel(0.2f);
  EXPECT_EQ(GameSettings::totalPlayTimeInLevel_min, 11);
  EXPECT_NEAR(GameSettings::totalPlayTimeInLevel_sec, 0.1f, 1e-3f);

  // 0.1 + 130 = 130.1 s holds two full minutes, but one call carries only one: 11 becomes 12 and
  // 70.1 s are left in the seconds.
  GameSettings::addTotalPlayTimeInLevel(130.0f);
  EXPECT_EQ(GameSettings::totalPlayTimeInLevel_min, 12);
  EXPECT_NEAR(GameSettings::totalPlayTimeInLevel_sec, 70.1f, 1e-3f);

  EXPECT_EQ(playerEventValue("TotalPlayTimeInLevel"), 10) << "only saving writes";
  EXPECT_TRUE(GameSettings::savePlayTimeInLevelInDB());
  EXPECT_EQ(playerEventValue("TotalPlayTimeInLevel"), 12);
}

TEST_F(ServicesTest, PlayTimeWithoutItsRowCountsFromZeroAndIsNotSaved) {
  // Without a row the load reports false, yet the minutes count from 0 and not from -1.
  EXPECT_FALSE(GameSettings::loadPlayTimeInLevelFormDB());
  for (int frame = 0; frame < 59; ++frame) GameSettings::addTotalPlayTimeInLevel(1.0f);
  EXPECT_EQ(GameSettings::totalPlayTimeInLevel_min, 0);
  // The sixtieth second makes exactly 60, which is enough to carry.
  GameSettings::addTotalPlayTimeInLevel(1.0f);
  EXPECT_EQ(GameSettings::totalPlayTimeInLevel_min, 1);
  // Saving updates an existing row only, so the minute just counted goes nowhere.
  EXPECT_FALSE(GameSettings::savePlayTimeInLevelInDB());
  EXPECT_EQ(intValue("SELECT COUNT(*) FROM PlayerData WHERE EventName='TotalPlayTimeInLevel'"), 0);
}

// Only a count that was read goes back: the screen saves at every exit, also before the first
// playable frame of a level that did not load.
TEST_F(ServicesTest, OnlyAPlayTimeThatWasReadIsSaved) {
  // The stored count starts at 25 each time. Without a read the save must refuse, or it would
  // write the -1 marker over the 25; 60 s after a read make 26.
  const struct {
    const char* name;
    float played;  // seconds added before the save; negative: none, the count was never read
    bool saved;
    int stored;
  } cases[] = {
      {"never read", -1.0f, false, 25},
      {"read, no minute yet", 0.5f, true, 25},
      {"read, a minute more", 60.0f, true, 26},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // playerEvent would add a second row of the same name, so the old one goes first.
    exec("DELETE FROM PlayerData WHERE EventName='TotalPlayTimeInLevel'");
    playerEvent("TotalPlayTimeInLevel", 25);
    GameSettings::totalPlayTimeInLevel_min = -1;
    GameSettings::totalPlayTimeInLevel_sec = 0.0f;
    // A negative entry skips the call, and with it the only step here that reads the row.
    if (c.played >= 0) GameSettings::addTotalPlayTimeInLevel(c.played);
    EXPECT_EQ(GameSettings::savePlayTimeInLevelInDB(), c.saved);
    EXPECT_EQ(playerEventValue("TotalPlayTimeInLevel"), c.stored);
  }
}

TEST_F(ServicesTest, AFreshInstallsFirstMinuteOfPlayIsKeptAndTheRowReadOnce) {
  // The row of a fresh install holds -1, the same number that marks an unread count. The first
  // call has to turn it into 0, or each later frame would take the count as unread again.
  playerEvent("TotalPlayTimeInLevel", -1);
  GameSettings::addTotalPlayTimeInLevel(1.0f);
  // Later frames must not read the row again: a value written behind their back stays unseen.
  exec("UPDATE PlayerData SET EventValue=40 WHERE EventName='TotalPlayTimeInLevel'");
  for (int frame = 0; frame < 59; ++frame) GameSettings::addTotalPlayTimeInLevel(1.0f);
  // Sixty frames of one second give one minute counted from 0; had the row been read again, the
  // count would be 40 or more.
  EXPECT_EQ(GameSettings::totalPlayTimeInLevel_min, 1);
  EXPECT_TRUE(GameSettings::savePlayTimeInLevelInDB());
  EXPECT_EQ(playerEventValue("TotalPlayTimeInLevel"), 1);
}

TEST_F(ServicesTest, InstallTimeZeroIsReplacedByTheCurrentMinute) {
  playerEvent("FirstInstallTime", 0);
  // Install time is kept in whole minutes. The clock may pass into the next minute during the
  // call, so the result is held between a time taken before and one taken after.
  const int before = static_cast<int>(std::time(nullptr) / 60);
  ASSERT_TRUE(GameSettings::loadFirstInstallTimeInDB());
  const int after = static_cast<int>(std::time(nullptr) / 60);
  EXPECT_GE(GameSettings::firstInstallTime, before);
  EXPECT_LE(GameSettings::firstInstallTime, after);
  // The new time is written back at once, so the next start finds it instead of choosing a later
  // one.
  EXPECT_EQ(playerEventValue("FirstInstallTime"), GameSettings::firstInstallTime);

  exec("UPDATE PlayerData SET EventValue=12345 WHERE EventName='FirstInstallTime'");
  // The load goes to the row again although a time is already held, and the row's value wins.
  ASSERT_TRUE(GameSettings::loadFirstInstallTimeInDB());
  EXPECT_EQ(GameSettings::firstInstallTime, 12345) << "a stored minute stays";
}

TEST_F(ServicesTest, InstallTimeWithoutItsRowIsNotInvented) {
  EXPECT_FALSE(GameSettings::saveFirstInstallTimeInDB());
  // With no row to read, the load neither takes the current time nor makes a row, and the marker
  // -1 stays.
  EXPECT_FALSE(GameSettings::loadFirstInstallTimeInDB());
  EXPECT_EQ(GameSettings::firstInstallTime, -1);
  EXPECT_EQ(intValue("SELECT COUNT(*) FROM PlayerData WHERE EventName='FirstInstallTime'"), 0);
}

// Counts the requests to map the localized voice folder; like the other receivers in these tests
// it only has to exist.
class LocalizedVoiceRecorder : public Orvane::MessageReceiver {
public:
  LocalizedVoiceRecorder() : MessageReceiver(16) {}
  bool messageRx(const Orvane::Message& message) override {
    if (message.mId == Zelvo::MSG_MAP_LOCALIZED_VOICE) ++count;
    return false;
  }
  int count = 0;
};

// The sound manager over the loopback kit, its list and music read from the test's content.
class SoundSetUpTest : public GameDataTest {
protected:
  void SetUp() override {
    GameDataTest::SetUp();
    // Clears away a manager left from earlier, so that the next set-up starts on the kit given
    // here.
    Orvane::SoundManager::teardown();
    mKit.reset(new ZelvoPlatform::LoopbackAudioKit());
    Orvane::SoundManager::setAudioKit(mKit.get());
    std::filesystem::create_directories(mContent + "/Music");
    ASSERT_TRUE(ZelvoTest::writeToneOgg(mContent + "/Music/theme.ogg", 0.3f, 0.5f));
    // All three switches start off, so a switch found on in a test was set by the code under test.
    GameSettings::soundOn = 0;
    GameSettings::musicOn = 0;
    GameSettings::voiceOn = false;
  }
  void TearDown() override {
    // The order matters: the manager stops while its kit still exists, and the kit is detached
    // before mKit is destroyed with the fixture.
    Orvane::SoundManager::teardown();
    Orvane::SoundManager::setAudioKit(nullptr);
    GameSettings::soundOn = 1;
    GameSettings::musicOn = 1;
    GameSettings::voiceOn = true;
    GameDataTest::TearDown();
  }
  void soundList() {
    const std::filesystem::path path = mContent + "/Zelvo/Audio/sounds.xml";
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the manager can read it.
    std::ofstream(path)
        << "<SoundList><Music><Group id='0'><Track filename='/Music/theme.ogg'/></Group></Music>"
           "</SoundList>";
  }
  static Orvane::SoundManager* sound() { return Orvane::SoundManager::getInstancePtr(); }

  // Owns the kit; the sound manager is handed only a plain pointer.
  std::unique_ptr<ZelvoPlatform::LoopbackAudioKit> mKit;
  LocalizedVoiceRecorder mVoice;
};

TEST_F(SoundSetUpTest, SwitchesFollowTheSettingsRows) {
  // The second case leaves out VoiceOn on purpose: a missing row means that voices are on. The
  // volumes are 1 or 0 after their switch, and music plays only when its switch is on.
  const struct {
    const char* rows;  // Settings rows to add
    int soundOn, musicOn;
    bool voiceOn;
    float soundVolume, musicVolume;
    bool musicPlays;
  } cases[] = {
      {"('AudioOn', 1), ('MusicOn', 0), ('VoiceOn', 0)", 1, 0, false, 1.0f, 0.0f, false},
      {"('AudioOn', 0), ('MusicOn', 1)", 0, 1, true, 0.0f, 1.0f, true},
  };
  // The list has to be there before the set-up, which takes the music track from it.
  soundList();
  for (const auto& c : cases) {
    // The rows of the case before would otherwise stay beside the new ones, and VoiceOn would not
    // be missing in the second case.
    exec("DELETE FROM Settings WHERE Name IN ('AudioOn', 'MusicOn', 'VoiceOn')");
    exec(std::string("INSERT INTO Settings (Name, Value) VALUES ") + c.rows);
    // Each case starts with no manager running, so the volumes cannot be left over from the one
    // before.
    Orvane::SoundManager::teardown();
    GameSettings::reinitializeSoundManager();
    ASSERT_TRUE(sound()->isInitialized()) << c.rows;
    EXPECT_EQ(GameSettings::soundOn, c.soundOn) << c.rows;
    EXPECT_EQ(GameSettings::musicOn, c.musicOn) << c.rows;
    EXPECT_EQ(GameSettings::voiceOn, c.voiceOn) << c.rows;
    EXPECT_FLOAT_EQ(sound()->getSoundVolume(), c.soundVolume) << c.rows;
    EXPECT_FLOAT_EQ(sound()->getMusicVolume(), c.musicVolume) << c.rows;
    EXPECT_EQ(sound()->isMusicPlaying(), c.musicPlays) << c.rows;
  }
  EXPECT_EQ(mVoice.count, 2) << "each set-up asks the shell to map the voice-over folder";
}

TEST_F(SoundSetUpTest, WhenTheAudioSystemCannotStartNothingElseHappens) {
  soundList();
  exec("INSERT INTO Settings (Name, Value) VALUES ('AudioOn', 1), ('MusicOn', 1)");
  Orvane::SoundManager::setAudioKit(nullptr);
  GameSettings::reinitializeSoundManager();
  EXPECT_FALSE(sound()->isInitialized());
  EXPECT_EQ(mVoice.count, 0);
  // Both rows say 1, but the switches keep the 0 from SetUp: the settings are not taken over when
  // the audio system does not start.
  EXPECT_EQ(GameSettings::soundOn, 0);
  EXPECT_EQ(GameSettings::musicOn, 0);
}

}  // namespace
