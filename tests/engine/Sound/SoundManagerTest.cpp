// The sound list, on-demand and localized loads, shared reads, refresh and freeing memory.
#include "Sound/SoundManager.h"

#include <algorithm>

#include "SoundRecorder.h"
#include "SoundTestSupport.h"
#include "Text/TextManager.h"
#include "Utilities/Logger.h"

using namespace Orvane;
using SoundTest::Recorder;
using ZelvoTest::squareWav;

namespace {

// Compares whole paths, so a request in a language folder such as zh/a.wav does not count for
// a.wav.
size_t timesAsked(const std::vector<std::string>& asked, const std::string& path) {
  return size_t(std::count(asked.begin(), asked.end(), path));
}

class SoundManagerTest : public ZelvoTest::SoundTest {
protected:
  // These five files can be found; missing.wav and none.ogg are left out on purpose, so the
  // catalogue has entries that fail.
  void SetUp() override {
    ZelvoTest::SoundTest::SetUp();
    for (const char* name : {"a", "b", "c", "d", "vo_hello"})
      mFiles->mFiles[std::string("/Zelvo/Audio/") + name + ".wav"] = squareWav(0.05f, 0.5f);
  }
  // The subscript creates an empty group for an unknown id, so this cannot be used to check that a
  // group is absent.
  SoundManager::SoundGroup& group(unsigned id) { return manager()->mSoundGroups[id]; }

  Recorder mRecorder;
};

// Group 1 appears twice, with a missing file and an unknown element in between, to test how
// indexes are given out. The other entries cover voice, music, a path that climbs out of the
// content tree, streamed tracks and language folders, of which only the first is usable.
const char* const kCatalogue =
    "<SoundList>"
    "<Group id=\"1\" loop=\"true\"><Sound filename=\"/Zelvo/Audio/a.wav\" volume=\"0.5\"/>"
    "<Sound filename=\"/Zelvo/Audio/missing.wav\"/><Other/><Sound filename=\"/Zelvo/Audio/c.wav\"/></Group>"
    "<Group id=\"2\" alwaysInMemory=\"\" isVO=\"1\"><Sound filename=\"/Zelvo/Audio/vo_hello.wav\"/></Group>"
    "<Group id=\"1\"><Sound filename=\"/Zelvo/Audio/d.wav\"/></Group>"
    "<Group id=\"3\" isMusic=\"x\"><Sound filename=\"/Zelvo/Audio/b.wav\"/>"
    "<Sound filename=\"/Zelvo/../../etc/passwd\"/></Group>"
    "<Music><Group id=\"4\"><Track filename=\"/Zelvo/Audio/a.wav\"/><Track "
    "filename=\"/Zelvo/Audio/none.ogg\"/>"
    "</Group></Music>"
    "<FolderMappings><Mapping language=\"chinesesimple\" folder=\"zh\"/>"
    "<Mapping language=\"klingon\" folder=\"tlh\"/><Mapping language=\"french\" "
    "folder=\"../up\"/></FolderMappings>"
    "<Unknown/>"
    "</SoundList>";

}  // namespace

TEST_F(SoundManagerTest, SoundListFillsTheCatalogue) {
  ASSERT_TRUE(initWith(kCatalogue));
  ASSERT_EQ(group(1).mSounds.size(), 3u);
  EXPECT_EQ(group(1).mSounds[0].fileName, "/Zelvo/Audio/a.wav");
  EXPECT_FLOAT_EQ(group(1).mSounds[0].baseVolume, 0.5f);
  EXPECT_TRUE(group(1).mSounds[0].loop);
  EXPECT_EQ(group(1).mSounds[1].fileName, "/Zelvo/Audio/c.wav") << "a missing file takes no index";
  EXPECT_EQ(group(1).mSounds[2].fileName, "/Zelvo/Audio/d.wav")
      << "a second element of the same id adds to it";
  // The loop attribute belongs to one Group element: the first sets it for a.wav, while d.wav
  // comes from the second element, which has none.
  EXPECT_FALSE(group(1).mSounds[2].loop);
  ASSERT_EQ(group(1).mMissingSounds.size(), 1u);
  EXPECT_EQ(group(1).mMissingSounds[0].fileName, "/Zelvo/Audio/missing.wav");
  EXPECT_TRUE(group(1).mSounds[0].resource.isNull()) << "read on demand only";

  EXPECT_TRUE(group(2).mSounds[0].isVoice);
  EXPECT_FALSE(group(2).mSounds[0].resource.isNull()) << "always-in-memory groups are read at start";
  EXPECT_EQ(manager()->mAlwaysInMemoryGroups.count(2), 1u);
  EXPECT_TRUE(group(3).mSounds[0].isMusic);
  // The refused path is still recorded as missing, but the file handler must never have been asked
  // for it.
  ASSERT_EQ(group(3).mMissingSounds.size(), 1u) << "a path out of the content tree is never looked up";
  EXPECT_EQ(timesAsked(mFiles->mAsked, "/Zelvo/../../etc/passwd"), 0u);

  const SoundManager::MusicGroup& music = manager()->mMusicGroups[4];
  ASSERT_EQ(music.mLiveTracks.size(), 1u);
  EXPECT_EQ(music.mLiveTracks[0], "mem:/Zelvo/Audio/a.wav") << "the located path is kept";
  ASSERT_EQ(music.mMissingTracks.size(), 1u);
  EXPECT_EQ(music.mMissingTracks[0], "/Zelvo/Audio/none.ogg");

  ASSERT_EQ(manager()->mLocalizedFolders.size(), 1u) << "unknown languages and non-folder names are skipped";
  EXPECT_EQ(manager()->mLocalizedFolders[CHINESE_SIMPLIFIED], "zh");
}

// A bad list does not fail the start: init() returns true and the system runs, only without any
// sounds. The cases include broken XML and a wrong root element.
TEST_F(SoundManagerTest, UnreadableSoundListLeavesTheCatalogueEmpty) {
  const char* const lists[] = {"", "<SoundList><Group id=\"1\">", "<Sounds><Group id=\"1\"/></Sounds>"};
  for (const char* list : lists) {
    // A running manager does not read the list again, so each case needs a teardown first.
    SoundManager::teardown();
    mFiles->mFiles.erase("/Zelvo/Audio/sounds.xml");
    // The previous case's file is erased above, and a list without characters writes none, so that
    // case runs with no file at all.
    if (*list != '\0') mFiles->mFiles["/Zelvo/Audio/sounds.xml"] = list;
    std::string path = "/Zelvo/Audio/sounds.xml";
    EXPECT_TRUE(manager()->init(path, 16000)) << list;
    EXPECT_TRUE(manager()->isInitialized());
    EXPECT_TRUE(manager()->mSoundGroups.empty()) << list;
  }
}

// The first request starts the read and the second joins its waiting list, so one answer from the
// file handler serves both callbacks.
TEST_F(SoundManagerTest, ConcurrentRequestsShareOneRead) {
  ASSERT_TRUE(
      initWith("<SoundList><Group id=\"5\"><Sound filename=\"/Zelvo/Audio/a.wav\"/></Group></SoundList>"));
  // From here reads wait until answerPending(). The switch comes after the start, which needs its
  // list answered at once.
  useHandler(true);
  mFiles->mFiles["/Zelvo/Audio/a.wav"] = squareWav(0.05f, 0.5f);
  PropertyList first, second;
  // The option is handed back with the answer, which shows which request each answer belongs to.
  first["n"] = Property(1);
  second["n"] = Property(2);
  manager()->newSoundSpecific(5, 0, mRecorder.group(), first);
  manager()->newSoundSpecific(5, 0, mRecorder.group(), second);
  EXPECT_EQ(mFiles->pendingCount(), 1u);
  EXPECT_TRUE(mRecorder.groups.empty());
  mFiles->answerPending();
  ASSERT_EQ(mRecorder.groups.size(), 2u);
  EXPECT_EQ(mRecorder.groups[0].options["n"].asInt(), 1) << "answered in request order";
  EXPECT_EQ(mRecorder.groups[1].options["n"].asInt(), 2);
  // Each request gets its own instance to play, while the loaded data behind both is one shared
  // resource.
  EXPECT_NE(mRecorder.groups[0].instance, mRecorder.groups[1].instance);
  EXPECT_EQ(mRecorder.groups[0].instance->mResource, mRecorder.groups[1].instance->mResource);
  EXPECT_TRUE(manager()->mPendingGroupLoads.empty());

  // The recorder grows from 2 to 3 without another answerPending(), and the handler still saw one
  // request in all.
  manager()->newSoundSpecific(5, 0, mRecorder.group(), PropertyList());
  EXPECT_EQ(mRecorder.groups.size(), 3u) << "a sound in memory is answered at once";
  EXPECT_EQ(timesAsked(mFiles->mAsked, "/Zelvo/Audio/a.wav"), 1u);
}

// Files asked for by path need no catalogue entry. They are kept in mDirectSounds, where two
// requests for one path make a single entry.
TEST_F(SoundManagerTest, SingleFileRequestsShareOneRead) {
  ASSERT_TRUE(initWith("<SoundList/>"));
  useHandler(true);
  mFiles->mFiles["/Zelvo/Audio/b.wav"] = squareWav(0.05f, 0.5f);
  manager()->getSoundFile("/Zelvo/Audio/b.wav", mRecorder.file(), PropertyList(), false);
  manager()->getSoundFile("/Zelvo/Audio/b.wav", mRecorder.file(), PropertyList(), false);
  EXPECT_EQ(mFiles->pendingCount(), 1u);
  mFiles->answerPending();
  ASSERT_EQ(mRecorder.files.size(), 2u);
  for (const Recorder::File& file : mRecorder.files) {
    EXPECT_EQ(file.result, 1);
    EXPECT_EQ(file.fileName, "/Zelvo/Audio/b.wav");
    // The false passed as the last argument puts the instance in the effects group; true selects
    // the voice group and looks in the language folder first.
    EXPECT_EQ(file.instance->mChannelGroup, manager()->mSFXGroup);
  }
  EXPECT_EQ(manager()->mDirectSounds.size(), 1u);
}

TEST_F(SoundManagerTest, LocalizedReadFallsBackToTheFileBeside) {
  // 0.2 seconds against 0.05 for the plain file, so the duration tells which of the two was
  // loaded.
  mFiles->mFiles["/Zelvo/Audio/zh/c.wav"] = squareWav(0.2f, 0.5f);
  ASSERT_TRUE(initWith(kCatalogue));
  // The start has already looked for the listed files, so the record is emptied to count only the
  // reads below.
  mFiles->mAsked.clear();
  TextManager::mCurrentLanguage = CHINESE_SIMPLIFIED;
  manager()->newSoundSpecific(1, 0, mRecorder.group(), PropertyList());
  // Index 1 is c.wav, not missing.wav, since a missing file takes no index.
  manager()->newSoundSpecific(1, 1, mRecorder.group(), PropertyList());
  EXPECT_EQ(timesAsked(mFiles->mAsked, "/Zelvo/Audio/zh/a.wav"), 1u);
  EXPECT_EQ(timesAsked(mFiles->mAsked, "/Zelvo/Audio/a.wav"), 1u)
      << "read beside after the language folder failed";
  ASSERT_EQ(mRecorder.groups.size(), 2u);
  EXPECT_NEAR(mRecorder.groups[0].instance->getDuration(), 0.05f, 0.001f);
  EXPECT_NEAR(mRecorder.groups[1].instance->getDuration(), 0.2f, 0.001f) << "the language's own file wins";
  EXPECT_EQ(timesAsked(mFiles->mAsked, "/Zelvo/Audio/c.wav"), 0u);

  // There is no zh/b.wav, so the language folder is asked first and the plain file then answers
  // with result 1.
  manager()->getSoundFile("/Zelvo/Audio/b.wav", mRecorder.file(), PropertyList(), true);
  ASSERT_EQ(mRecorder.files.size(), 1u);
  EXPECT_EQ(mRecorder.files[0].result, 1);
  EXPECT_EQ(mRecorder.files[0].instance->mChannelGroup, manager()->mVoiceGroup);
  EXPECT_EQ(timesAsked(mFiles->mAsked, "/Zelvo/Audio/zh/b.wav"), 1u);
}

// An answer for a sound that the catalogue no longer has cannot be given to anyone: the waiting
// requests go, so a later request for a new sound under that key reads again.
TEST_F(SoundManagerTest, AnswerForAVanishedSoundClearsItsRequests) {
  struct Case {
    const char* name;
    bool groupStays;  // the group is there again, without sounds, when the answer arrives
  } cases[] = {
      {"group gone", false},
      {"index gone", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoundManager::teardown();
    // The list must be read at once for init() to fill the catalogue; only the sound's own read,
    // after the next switch, is held back.
    useHandler(false);
    mFiles->mFiles["/Zelvo/Audio/a.wav"] = squareWav(0.05f, 0.5f);
    ASSERT_TRUE(
        initWith("<SoundList><Group id=\"5\"><Sound filename=\"/Zelvo/Audio/a.wav\"/></Group></SoundList>"));
    useHandler(true);
    mFiles->mFiles["/Zelvo/Audio/a.wav"] = squareWav(0.05f, 0.5f);
    manager()->newSoundSpecific(5, 0, mRecorder.group(), PropertyList());
    // Empties the catalogue but leaves the read and its waiting request in place, so the answer
    // arrives for a sound that is gone.
    manager()->unloadAllSounds();
    // The subscript alone creates group 5 without sounds: the group lookup then succeeds, but
    // index 0 is past the end.
    if (c.groupStays) manager()->mSoundGroups[5];
    ASSERT_EQ(manager()->mPendingGroupLoads.size(), 1u);
    mFiles->answerPending();
    EXPECT_TRUE(manager()->mPendingGroupLoads.empty());
    EXPECT_TRUE(mRecorder.groups.empty());
  }
}

// Three groups stand for three cases: an instance holds group 1's sound, group 2 is always in
// memory, and group 3 is loaded but unused. With false only the unused data goes; with true the
// other two are released as well.
TEST_F(SoundManagerTest, FreeGroupKeepsWhatIsHeldOrAlwaysInMemory) {
  ASSERT_TRUE(initWith(kCatalogue));
  manager()->newSoundSpecific(1, 0, mRecorder.group(), PropertyList());
  // A request without a callback still loads the sound, and no instance is kept, so nothing but
  // the catalogue holds group 3's data.
  manager()->newSoundSpecific(3, 0, SharedPtr<Callback>(), PropertyList());
  ASSERT_EQ(mRecorder.groups.size(), 1u);
  ASSERT_FALSE(group(3).mSounds[0].resource.isNull());

  manager()->freeGroup(2, false);
  EXPECT_FALSE(group(2).mSounds[0].resource.isNull()) << "always in memory";
  manager()->freeGroup(1, false);
  EXPECT_FALSE(group(1).mSounds[0].resource.isNull()) << "an instance still uses it";
  manager()->optimize(false);
  EXPECT_TRUE(group(3).mSounds[0].resource.isNull()) << "nobody holds it";
  EXPECT_FALSE(group(1).mSounds[0].resource.isNull());

  manager()->freeGroup(2, true);
  EXPECT_TRUE(group(2).mSounds[0].resource.isNull());
  manager()->optimize(true);
  EXPECT_TRUE(group(1).mSounds[0].resource.isNull());
  // The instance shares ownership of the data, so a forced release only drops the catalogue's
  // reference and the instance can go on using it.
  EXPECT_FALSE(mRecorder.groups[0].instance->mResource.isNull()) << "the instance keeps its own";
  EXPECT_EQ(group(1).mSounds.size(), 3u) << "entries stay and load again on request";
  manager()->newSoundSpecific(1, 0, mRecorder.group(), PropertyList());
  EXPECT_FALSE(group(1).mSounds[0].resource.isNull());
}

TEST_F(SoundManagerTest, RefreshSoundAfterADownload) {
  ASSERT_TRUE(initWith(kCatalogue));
  // The file appears only after the start, as a download would, so group 1 still has it among its
  // missing sounds.
  mFiles->mFiles["/Zelvo/Audio/missing.wav"] = squareWav(0.05f, 0.5f);
  // With -1 no group is named and the entry is found by its path. It moves from the missing sounds
  // to the end of the live ones, so indexes 0 to 2 keep their sounds.
  manager()->refreshSound("/Zelvo/Audio/missing.wav", false, -1);
  ASSERT_EQ(group(1).mSounds.size(), 4u);
  EXPECT_EQ(group(1).mSounds[3].fileName, "/Zelvo/Audio/missing.wav")
      << "appended: its index is the old count";
  EXPECT_TRUE(group(1).mMissingSounds.empty());
  EXPECT_TRUE(group(1).mSounds[3].resource.isNull()) << "not read without reload";

  // Earlier lookups of c.wav are already in the record, so the check is for one more rather than a
  // fixed number.
  const size_t before = timesAsked(mFiles->mAsked, "/Zelvo/Audio/c.wav");
  manager()->refreshSound("/Zelvo/Audio/c.wav", false, -1);
  EXPECT_EQ(timesAsked(mFiles->mAsked, "/Zelvo/Audio/c.wav"), before + 1) << "a known sound is read again";
  EXPECT_FALSE(group(1).mSounds[1].resource.isNull());

  // A copied entry under a new name makes d.wav missing in group 3 while it is live in group 1.
  // Naming group 3 in the call must then repair that entry.
  group(3).mMissingSounds.push_back(group(1).mSounds[0]);
  group(3).mMissingSounds.back().fileName = "/Zelvo/Audio/d.wav";
  manager()->refreshSound("/Zelvo/Audio/d.wav", true, 3);
  ASSERT_EQ(group(3).mSounds.size(), 2u);
  EXPECT_FALSE(group(3).mSounds[1].resource.isNull()) << "reload reads it";
  // No group 99 exists; the call has to return without doing harm.
  manager()->refreshSound("/Zelvo/Audio/d.wav", true, 99);
}

TEST_F(SoundManagerTest, RefreshStreamedTrackReplacesByFileName) {
  ASSERT_TRUE(initWith("<SoundList/>"));
  // The lists are filled by hand, so no music files are needed and the exact paths are known.
  manager()->mMusicGroups[1].mLiveTracks = {"/content/Music/theme1.mp3"};
  manager()->mMusicGroups[2].mLiveTracks = {"/content/Music/theme2.mp3", "/content/Music/theme3.mp3"};
  manager()->mMusicGroups[3].mLiveTracks = {"/content/Music/theme2.mp3"};
  manager()->mMusicGroups[3].mMissingTracks = {"/x/theme4.mp3"};
  // Only the file name is compared, not the folder. In group 2 the old theme2.mp3 is removed and
  // the new path appended, which leaves theme3.mp3 at index 0 and the new track at index 1.
  manager()->refreshStreamedTrack("/store/ZEPT/Music/theme2.mp3", -1);
  EXPECT_EQ(manager()->mMusicGroups[2].mLiveTracks,
            (std::vector<std::string>{"/content/Music/theme3.mp3", "/store/ZEPT/Music/theme2.mp3"}));
  EXPECT_EQ(manager()->mMusicGroups[3].mLiveTracks, std::vector<std::string>{"/content/Music/theme2.mp3"})
      << "the first match ends the search";
  // A match among the missing tracks makes the track live, at the end of the list.
  manager()->refreshStreamedTrack("/store/theme4.mp3", 3);
  EXPECT_TRUE(manager()->mMusicGroups[3].mMissingTracks.empty());
  EXPECT_EQ(manager()->mMusicGroups[3].mLiveTracks.back(), "/store/theme4.mp3");
  // The name theme1.mp3 would match group 1, but a path with parent folders in it is refused and
  // the list stays as it was.
  manager()->refreshStreamedTrack("/store/../../theme1.mp3", -1);
  EXPECT_EQ(manager()->mMusicGroups[1].mLiveTracks, std::vector<std::string>{"/content/Music/theme1.mp3"});
}

// Bad sound files: the request is answered as the result says, one line is logged, and the
// instance stays silent.
TEST_F(SoundManagerTest, BadSoundFilesAnswerWithOneLogLine) {
  // Bytes 0 to 43 are the header: the first 30 cut it short, and the first 44 keep it whole but
  // leave no samples.
  const std::string wav = squareWav(0.1f, 0.5f);
  struct Case {
    const char* name;
    bool present;
    std::string bytes;
    // 3 means that no file was found and 2 that a file was found but gives no sound; a good load
    // answers 1.
    int result;
  } cases[] = {
      {"missing", false, "", 3},
      {"empty", true, "", 2},
      {"cut inside the header", true, wav.substr(0, 30), 2},
      {"header without samples", true, wav.substr(0, 44), 2},
      {"not audio", true, "<html>surely not a sound</html>", 2},
      {"three channels", true, ZelvoTest::wavBytes(std::vector<short>(300, 1000), 22050, 3), 2},
  };
  ASSERT_TRUE(initWith("<SoundList/>"));
  const int severity = Logger::mMinimalSeverityToLog;
  // Anything below a warning would add lines to the count. The level is global, so the old one is
  // put back after the loop.
  Logger::mMinimalSeverityToLog = Logger::WARN;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case's position in the array gives each its own path, bad_0.wav to bad_5.wav, so no case
    // can be answered from an earlier one.
    const std::string path = std::string("/Zelvo/Audio/bad_") + std::to_string(&c - cases) + ".wav";
    if (c.present) mFiles->mFiles[path] = c.bytes;
    mRecorder.files.clear();
    ::testing::internal::CaptureStderr();
    manager()->getSoundFile(path, mRecorder.file(), PropertyList(), false);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find(path), std::string::npos) << log;
    ASSERT_EQ(mRecorder.files.size(), 1u);
    EXPECT_EQ(mRecorder.files[0].result, c.result);
    // An instance comes with a failed load too, so a caller may play it without checking the
    // result; it stays stopped and has no length.
    SoundEffectInstance& instance = *mRecorder.files[0].instance;
    instance.play(1.0f);
    EXPECT_EQ(instance.getState(), SoundEffectInstance::SES_Stopped);
    EXPECT_EQ(instance.getDuration(), 0.0f);
  }
  Logger::mMinimalSeverityToLog = severity;
  // 0.1 seconds at 22050 samples a second are 2205; firstAudible() returns the full length when it
  // finds nothing.
  EXPECT_EQ(ZelvoTest::firstAudible(play(0.1f)), size_t(0.1f * 22050)) << "nothing sounded";
}

TEST_F(SoundManagerTest, TruncatedSamplesPlayWhatIsThere) {
  const std::string wav = squareWav(0.1f, 0.5f);
  // The 44 header bytes and 1000 samples of two bytes each. The header still announces the full
  // 0.1 seconds, so the loader has to go by the data that is there.
  mFiles->mFiles["/Zelvo/Audio/cut.wav"] = wav.substr(0, 44 + 2 * 1000);
  ASSERT_TRUE(initWith("<SoundList/>"));
  manager()->getSoundFile("/Zelvo/Audio/cut.wav", mRecorder.file(), PropertyList(), false);
  ASSERT_EQ(mRecorder.files.size(), 1u);
  EXPECT_EQ(mRecorder.files[0].result, 1);
  mRecorder.files[0].instance->play(1.0f);
  EXPECT_EQ(ZelvoTest::endOfAudible(play(0.2f)), 1000u);
}

// The key is the file name without folder and extension, given to a voice sound for which the text
// manager has a subtitle. Playing the instance then passes the key and the sound's duration to the
// subtitle callback.
TEST_F(SoundManagerTest, VoiceSoundsGetTheirSubtitleKeys) {
  TextManager::mSubtitles[ENGLISH_NTSC]["vo_hello"] = {"Hello!", "Zelvo"};
  ASSERT_TRUE(initWith(kCatalogue));
  manager()->initDefaultSubtitleText();
  EXPECT_EQ(group(2).mSounds[0].subtitleKey, "vo_hello");
  EXPECT_TRUE(group(1).mSounds[0].subtitleKey.empty()) << "only voice sounds";
  manager()->mSubtitleCallback = mRecorder.subtitle();
  manager()->newSoundSpecific(2, 0, mRecorder.group(), PropertyList());
  ASSERT_EQ(mRecorder.groups.size(), 1u);
  EXPECT_EQ(mRecorder.groups[0].instance->mChannelGroup, manager()->mVoiceGroup);
  mRecorder.groups[0].instance->play(1.0f);
  mRecorder.groups[0].instance->play(1.0f);
  ASSERT_EQ(mRecorder.subtitles.size(), 2u) << "reported on every play";
  EXPECT_EQ(mRecorder.subtitles[0].key, "vo_hello");
  EXPECT_NEAR(mRecorder.subtitles[0].duration, 0.05f, 0.001f);
  // The subtitles are static and would otherwise be seen by later tests.
  TextManager::mSubtitles.clear();
}
