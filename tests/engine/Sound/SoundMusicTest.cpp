// Streamed music from real files: random tracks of a group, looping, restart, pause and failure.
#include "Sound/SoundManager.h"

#include <filesystem>
#include <set>

#include "GLTestSupport.h"
#include "IO/FileManager.h"
#include "ScopedRestore.h"
#include "Sound/AudioChannelGroup.h"
#include "SoundTestSupport.h"
#include "TestZip.h"

using namespace Orvane;
using ZelvoTest::level;

namespace {

class SoundMusicTest : public ZelvoTest::SoundTest {
protected:
  // Copies the base paths when the fixture is built, before SetUp() adds the test folder, and puts
  // them back when the fixture goes.
  ZelvoTest::ScopedRestore<std::multimap<unsigned, std::string>> mBasePaths{
      Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths};
  void SetUp() override {
    ZelvoTest::SoundTest::SetUp();
    const std::string dir = ZelvoTest::testOutputDir();
    // Content names of this test's folder resolve to its files on disk.
    FileManager::getInstancePtr()->mDefaultHandler->addBasePath(dir, 0);
    std::filesystem::create_directories(dir + "/Music");
    ASSERT_TRUE(ZelvoTest::writeToneOgg(dir + "/Music/one.ogg", 0.3f, 0.5f));
    ASSERT_TRUE(ZelvoTest::writeToneOgg(dir + "/Music/two.ogg", 0.3f, 0.5f));
    // This file exists, so its track counts as live, but it cannot be opened as music. The track
    // gone.ogg is never written and so ends up missing.
    ASSERT_TRUE(ZelvoTest::writeBytes(dir + "/Music/text.ogg", "no music in here"));
    ASSERT_TRUE(
        initWith("<SoundList><Music>"
                 "<Group id=\"0\"><Track filename=\"/Music/one.ogg\"/><Track filename=\"/Music/two.ogg\"/>"
                 "<Track filename=\"/Music/gone.ogg\"/></Group>"
                 "<Group id=\"1\"><Track filename=\"/Music/text.ogg\"/></Group>"
                 "</Music></SoundList>"));
  }
  // Reads the pause of the whole music group, which is separate from the pause of the channel that
  // plays the track.
  bool musicGroupPaused() {
    bool paused = false;
    manager()->mMusicChannelGroup->getPaused(&paused);
    return paused;
  }
};

}  // namespace

// Without the restart flag a request for the group already playing changes nothing; with it, a new
// stream is opened on a randomly chosen live track.
TEST_F(SoundMusicTest, TracksLoopAndRestartOnRequest) {
  ASSERT_EQ(manager()->getLiveTracksInGroup(0), 2);
  EXPECT_EQ(manager()->getLiveTracksInGroup(5), 0);
  ASSERT_TRUE(manager()->playMusicFromGroup(0, false));
  EXPECT_EQ(manager()->getCurrentMusicGroup(), 0);
  EXPECT_TRUE(manager()->isMusicPlaying());
  const std::vector<float> out = play(1.5f);
  // Looks at the last 0.1 seconds, 2205 samples, where a 0.3 second track played once would long
  // be silent.
  EXPECT_GT(level(out, out.size() - 2205, out.size()), 0.2f)
      << "five times the track's length and still playing";

  // Holding the old channel keeps its address from being reused, so a different pointer proves
  // that a new channel was made.
  SharedPtr<AudioChannel> channel = manager()->mMusicChannel;
  EXPECT_TRUE(manager()->playMusicFromGroup(0, false));
  EXPECT_EQ(manager()->mMusicChannel, channel) << "the track goes on";
  std::set<int> tracks;
  // If both tracks are equally likely, 40 independent draws miss one of them with a chance of 2 in
  // 2 to the power of 40, so the set check below practically cannot fail by luck.
  for (int i = 0; i < 40; ++i) {
    EXPECT_TRUE(manager()->playMusicFromGroup(0, true));
    EXPECT_NE(manager()->mMusicChannel, channel) << "a restart opens a new stream";
    channel = manager()->mMusicChannel;
    tracks.insert(manager()->mMusicGroups[0].mCurrentTrack);
  }
  EXPECT_EQ(tracks, (std::set<int>{0, 1})) << "both live tracks come up";
  EXPECT_GT(level(play(0.2f), 0, 4410), 0.2f);

  manager()->stopMusic();
  EXPECT_EQ(manager()->getCurrentMusicGroup(), -1);
  EXPECT_FALSE(manager()->isMusicPlaying());
  EXPECT_EQ(ZelvoTest::endOfAudible(play(0.2f)), 0u);
}

TEST_F(SoundMusicTest, TrackThatCannotOpenStopsTheMusicAndPausesItsGroup) {
  ASSERT_TRUE(manager()->playMusicFromGroup(0, false));
  // The failed request also ends the track of group 0 that was playing: the current group becomes
  // -1 and nothing is heard.
  EXPECT_FALSE(manager()->playMusicFromGroup(1, false));
  EXPECT_EQ(manager()->getCurrentMusicGroup(), -1);
  EXPECT_FALSE(manager()->isMusicPlaying());
  EXPECT_TRUE(musicGroupPaused());
  EXPECT_EQ(ZelvoTest::endOfAudible(play(0.2f)), 0u);
  EXPECT_FALSE(manager()->playMusicFromGroup(7, false)) << "no such group";

  // The group's pause is left over from the failure, so a successful start has to lift it or the
  // new track would be silent.
  ASSERT_TRUE(manager()->playMusicFromGroup(0, false));
  EXPECT_FALSE(musicGroupPaused()) << "a started track unpauses the group";
  EXPECT_GT(level(play(0.2f), 0, 4410), 0.2f);
}

TEST_F(SoundMusicTest, PausedTrackDoesNotCountAsPlaying) {
  ASSERT_TRUE(manager()->playMusicFromGroup(0, false));
  manager()->pauseMusic();
  EXPECT_TRUE(manager()->isMusicPaused());
  EXPECT_FALSE(manager()->isMusicPlaying());
  EXPECT_EQ(ZelvoTest::endOfAudible(play(0.2f)), 0u);
  manager()->resumeMusic();
  EXPECT_GT(level(play(0.2f), 0, 4410), 0.2f);

  manager()->pauseMusic();
  SharedPtr<AudioChannel> paused = manager()->mMusicChannel;
  // Even without the restart flag a new stream opens, because a paused channel does not count as
  // playing and there is no running track to leave alone.
  EXPECT_TRUE(manager()->playMusicFromGroup(0, false));
  EXPECT_NE(manager()->mMusicChannel, paused) << "a new random track starts";
  EXPECT_TRUE(manager()->isMusicPlaying());

  // This pauses the group above the channel. The output is silent, but isMusicPlaying() asks the
  // channel and still says true, unlike after pauseMusic().
  manager()->setMusicPaused(true);
  EXPECT_EQ(ZelvoTest::endOfAudible(play(0.2f)), 0u) << "the music group's pause holds the track";
  EXPECT_TRUE(manager()->isMusicPlaying()) << "the channel itself is not paused";
  EXPECT_FALSE(manager()->updateMusicMuteStatus()) << "no other audio on this desktop";
}

// Group 0 lists three tracks, but gone.ogg is missing, so only 0 and 1 are valid. Index 2, a
// negative index and an unknown group are refused, and the last case shows that a valid track
// still starts afterwards.
TEST_F(SoundMusicTest, SpecificTrackMustBeLive) {
  struct Case {
    int group;
    int track;
    bool started;
  } cases[] = {{0, 1, true}, {0, 2, false}, {0, -1, false}, {5, 0, false}, {0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.group << "/" << c.track);
    EXPECT_EQ(manager()->playSpecificMusicFromGroup(c.group, c.track), c.started);
    if (c.started) {
      EXPECT_EQ(manager()->mMusicGroups[0].mCurrentTrack, c.track);
      EXPECT_TRUE(manager()->isMusicPlaying());
    }
  }
}
