// What sounds come out of the loopback device: one-shots, loops, pauses, volumes and instances.
#include "Sound/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "ScreenManagement/ScreenManager.h"
#include "Sound/AudioChannelGroup.h"
#include "SoundRecorder.h"
#include "SoundTestSupport.h"
#include "Utilities/Logger.h"

using namespace Orvane;
using SoundTest::Recorder;
using ZelvoTest::endOfAudible;
using ZelvoTest::firstAudible;
using ZelvoTest::level;

namespace {

// At 22050 Hz a file of 0.1 s holds 0.1 * 22050 = 2205 frames, the index where a sound heard from
// the first sample must end.
const size_t kShort = 2205;  // frames of the 0.1 s sounds at 22050 Hz

// The four files have identical content, so what differs between the groups comes from the sound
// list alone: group 1 is plain, group 2 loops, group 3 has half volume and group 4 is voice.
class SoundPlaybackTest : public ZelvoTest::SoundTest {
protected:
  // The files are registered before the list that names them is loaded. The group ids in the list
  // are the numbers the tests pass to the manager.
  void SetUp() override {
    ZelvoTest::SoundTest::SetUp();
    mFiles->mFiles["/Zelvo/Audio/blip.wav"] = ZelvoTest::squareWav(0.1f, 0.5f);
    mFiles->mFiles["/Zelvo/Audio/hum.wav"] = ZelvoTest::squareWav(0.1f, 0.5f);
    mFiles->mFiles["/Zelvo/Audio/quiet.wav"] = ZelvoTest::squareWav(0.1f, 0.5f);
    mFiles->mFiles["/Zelvo/Audio/line.wav"] = ZelvoTest::squareWav(0.1f, 0.5f);
    ASSERT_TRUE(
        initWith("<SoundList>"
                 "<Group id=\"1\"><Sound filename=\"/Zelvo/Audio/blip.wav\"/></Group>"
                 "<Group id=\"2\" loop=\"true\"><Sound filename=\"/Zelvo/Audio/hum.wav\"/></Group>"
                 "<Group id=\"3\"><Sound filename=\"/Zelvo/Audio/quiet.wav\" volume=\"0.5\"/></Group>"
                 "<Group id=\"4\" isVO=\"\"><Sound filename=\"/Zelvo/Audio/line.wav\"/></Group>"
                 "</SoundList>"));
  }
  // The instance of a sound, kept.
  SharedPtr<SoundEffectInstance> instanceOf(int group) {
    // Asks for sound 0 of the group and takes the handle its callback recorded. The recorder is
    // emptied again before returning, because a handle left there would keep a looping sound going
    // after the test dropped its own. If no callback came, the result is an empty pointer.
    mRecorder.groups.clear();
    manager()->newSoundSpecific(group, 0, mRecorder.group(), PropertyList());
    SharedPtr<SoundEffectInstance> instance;
    if (!mRecorder.groups.empty()) instance = mRecorder.groups[0].instance;
    mRecorder.groups.clear();
    return instance;
  }

  Recorder mRecorder;
};

}  // namespace

TEST_F(SoundPlaybackTest, OneShotSoundsForItsLengthFromTheFirstSample) {
  // The call returns 0 for group 1, whose only sound has index 0; a request that cannot be met
  // returns -1.
  EXPECT_EQ(manager()->playSoundFromGroup(1, 1.0f, 1.0f), 0);
  const std::vector<float> out = play(0.3f);
  EXPECT_EQ(firstAudible(out), 0u);
  EXPECT_EQ(endOfAudible(out), kShort);
  // A square wave of amplitude 0.5 has that magnitude at every sample, so its level is 0.5 over
  // any stretch without silence.
  EXPECT_NEAR(level(out, 0, kShort), 0.5f, 0.01f) << "the file's own level at full volume";
}

TEST_F(SoundPlaybackTest, PitchShortensTheSound) {
  manager()->playSoundFromGroup(1, 1.0f, 2.0f);
  // At pitch 2 the 2205 frames last 1102.5, which is no whole frame, hence the tolerance of 4.
  EXPECT_NEAR(double(endOfAudible(play(0.3f))), kShort / 2.0, 4);
}

TEST_F(SoundPlaybackTest, LoopingSoundPlaysUntilStopped) {
  SharedPtr<SoundEffectInstance> hum = instanceOf(2);
  ASSERT_TRUE(hum);
  hum->play(1.0f);
  // 0.5 s is 11025 frames, five passes of the 2205. Had the sound ended after one pass, four
  // fifths of this buffer would be silent and the level far below 0.5.
  const std::vector<float> looping = play(0.5f);
  EXPECT_NEAR(level(looping, 0, looping.size()), 0.5f, 0.01f) << "five times its length and still sounding";
  EXPECT_EQ(hum->getState(), SoundEffectInstance::SES_Playing);
  hum->stop();
  EXPECT_EQ(hum->getState(), SoundEffectInstance::SES_Stopped);
  EXPECT_EQ(endOfAudible(play(0.2f)), 0u);

  // Started again so that the handle is dropped while the loop is sounding, not after a stop.
  hum->play(1.0f);
  hum = SharedPtr<SoundEffectInstance>();
  EXPECT_EQ(endOfAudible(play(0.2f)), 0u) << "a looping sound stops with its last instance";
  // The caller gets no handle from this call, so nothing holds the looping instance once it
  // returns.
  manager()->playSoundFromGroup(2, 1.0f, 1.0f);
  EXPECT_EQ(endOfAudible(play(0.2f)), 0u) << "so a looping one-shot is over at once";
}

TEST_F(SoundPlaybackTest, PausedGroupsAreSilent) {
  // The pause is set before either sound starts, so it has to hold sounds that begin later as
  // well.
  manager()->setAllPaused(true);
  manager()->playSoundFromGroup(1, 1.0f, 1.0f);
  SharedPtr<SoundEffectInstance> line = instanceOf(4);
  line->play(1.0f);
  // 0.05 s is half of the sound. If a held sound still advanced, only about 1100 frames would
  // remain for the next play, where the full 2205 are expected.
  EXPECT_EQ(endOfAudible(play(0.05f)), 0u);
  EXPECT_EQ(line->getState(), SoundEffectInstance::SES_Playing) << "the group's pause is not the instance's";

  // Group 4 carries isVO in the list, so its sound goes through mVoiceGroup and this call frees it
  // alone. The one-shot of group 1 stays held; the two identical waves together would raise the
  // level above 0.5.
  manager()->mVoiceGroup->setPaused(false);
  const std::vector<float> voiceOnly = play(0.2f);
  EXPECT_EQ(endOfAudible(voiceOnly), kShort) << "a paused line does not advance";
  EXPECT_NEAR(level(voiceOnly, 0, kShort), 0.5f, 0.01f) << "the voice alone: effects are still held";
  manager()->setAllPaused(false);
  EXPECT_EQ(endOfAudible(play(0.2f)), kShort) << "the held one-shot plays once unpaused";
}

TEST_F(SoundPlaybackTest, ScreenStackUnpausesOnceTheDeviceMusicStopped) {
  manager()->setAllPaused(true);
  ScreenManager::mSystemMusicIsPlaying = true;
  // The update clears the flag and also lifts the pause from the effects group, even with a time
  // step of zero.
  ScreenManager::update(0.0f);
  EXPECT_FALSE(ScreenManager::mSystemMusicIsPlaying);
  // Starts as true so that the check fails if getPaused writes nothing.
  bool paused = true;
  manager()->mSFXGroup->getPaused(&paused);
  EXPECT_FALSE(paused);
  manager()->playSoundFromGroup(1, 1.0f, 1.0f);
  EXPECT_EQ(endOfAudible(play(0.2f)), kShort);
}

TEST_F(SoundPlaybackTest, VolumesAreClampedStoredAndHeard) {
  // Volumes are kept within 0 to 1: 1.5 becomes 1, -0.2 becomes 0, and a NaN, which a plain
  // comparison would let through, becomes 0. The last row puts full volume back, which the two
  // checks after the loop depend on.
  struct Case {
    float set;
    float stored;
  } cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    manager()->setSoundVolume(c.set);
    EXPECT_EQ(manager()->getSoundVolume(), c.stored);
    manager()->playSoundFromGroup(1, 1.0f, 1.0f);
    // The file's 0.5 is scaled by the stored volume, so 0.5 gives 0.25. Rendering 0.1 s also uses
    // up the whole one-shot, and none of it runs into the next case.
    EXPECT_NEAR(level(play(0.1f), 0, kShort), 0.5f * c.stored, 0.01f);
    manager()->setMusicVolume(c.set);
    EXPECT_EQ(manager()->getMusicVolume(), c.stored);
    manager()->setVoiceVolume(c.set);
    // -1 lies outside the clamped range, so a getVolume that writes nothing cannot pass.
    float applied = -1;
    manager()->mVoiceGroup->getVolume(&applied);
    EXPECT_EQ(applied, c.stored);
  }
  // The list gives this sound volume 0.5 and the file has level 0.5, so 0.25 is heard at a
  // requested volume of 1.
  manager()->playSoundFromGroup(3, 1.0f, 1.0f);
  EXPECT_NEAR(level(play(0.1f), 0, kShort), 0.25f, 0.01f) << "the sound list's volume";
  manager()->playSoundSpecific(1, 0, 0.5f);
  EXPECT_NEAR(level(play(0.1f), 0, kShort), 0.25f, 0.01f) << "the one-shot's volume";
}

TEST_F(SoundPlaybackTest, InstanceStatesAndVolumes) {
  SharedPtr<SoundEffectInstance> hum = instanceOf(2);
  EXPECT_EQ(hum->getState(), SoundEffectInstance::SES_Stopped) << "no channel before the first play";
  hum->play(1.0f);
  // A play on an instance that is already playing is ignored as far as the volume goes; setVolume
  // is the way to change it.
  hum->play(0.5f);
  EXPECT_NEAR(level(play(0.1f), 0, kShort), 0.5f, 0.01f) << "play leaves a playing instance's volume";
  hum->setVolume(0.5f);
  // OpenAL glides to a new gain over its first few hundred samples.
  EXPECT_NEAR(level(play(0.1f), kShort / 4, kShort), 0.25f, 0.01f);
  hum->pause();
  EXPECT_EQ(hum->getState(), SoundEffectInstance::SES_Paused);
  EXPECT_EQ(endOfAudible(play(0.1f)), 0u);
  hum->resume();
  EXPECT_EQ(hum->getState(), SoundEffectInstance::SES_Playing);
  const std::vector<float> resumed = play(0.1f);
  EXPECT_NEAR(level(resumed, 0, kShort), 0.25f, 0.01f) << "resumed where it was, at its volume";
  // Volume 0 is the exception to the rule above: it stops a playing instance instead of leaving it
  // alone.
  hum->play(0.0f);
  EXPECT_EQ(hum->getState(), SoundEffectInstance::SES_Stopped);
  // Resuming after a stop is a fresh start. The volume of 0.5 set earlier is forgotten, so the
  // level is 0.5 and not 0.25.
  hum->resume();
  EXPECT_NEAR(level(play(0.1f), 0, kShort), 0.5f, 0.01f) << "a stopped instance resumes at volume 1";
}

// An instance whose sound ended plays again on the next play, on a new channel.
TEST_F(SoundPlaybackTest, FinishedInstancePlaysAgain) {
  SharedPtr<SoundEffectInstance> blip = instanceOf(1);
  blip->play(1.0f);
  EXPECT_EQ(endOfAudible(play(0.2f)), kShort);
  // The state turns to stopped when the sound runs out, without a call to stop.
  EXPECT_EQ(blip->getState(), SoundEffectInstance::SES_Stopped);
  EXPECT_NEAR(blip->getDuration(), 0.1f, 0.001f);
  blip->play(1.0f);
  EXPECT_EQ(endOfAudible(play(0.2f)), kShort);
}

// With every channel taken a new sound takes the one that has played longest; loops keep theirs,
// and a sound that finds only loops is not played, with a line.
TEST_F(SoundPlaybackTest, ANewSoundTakesTheOldestChannelButNeverALoop) {
  // The handles are kept so that the state of each sound can be asked after the 65th has started.
  std::vector<SharedPtr<SoundEffectInstance> > blips;
  // 64 sounds take every channel. Nothing is rendered inside the loop, so none of them can end
  // early and free a channel; the order of starting alone decides which is oldest.
  for (int i = 0; i < 64; ++i) {
    blips.push_back(instanceOf(1));
    ASSERT_TRUE(blips.back());
    blips.back()->play(1.0f);
    ASSERT_EQ(blips.back()->getState(), SoundEffectInstance::SES_Playing) << i;
  }
  SharedPtr<SoundEffectInstance> late = instanceOf(1);
  late->play(1.0f);
  EXPECT_EQ(late->getState(), SoundEffectInstance::SES_Playing) << "the 65th sound found no channel";
  EXPECT_EQ(blips[0]->getState(), SoundEffectInstance::SES_Stopped) << "the oldest gave up its channel";
  EXPECT_EQ(blips[1]->getState(), SoundEffectInstance::SES_Playing);
  // All handles go, and 0.2 s is rendered, twice the length of a blip, so that the loops below
  // start with every channel free.
  blips.clear();
  late = SharedPtr<SoundEffectInstance>();
  play(0.2f);

  // Holding these handles is what keeps the loops running and their channels occupied.
  std::vector<SharedPtr<SoundEffectInstance> > hums;
  for (int i = 0; i < 64; ++i) {
    hums.push_back(instanceOf(2));
    hums.back()->play(1.0f);
  }
  // Only errors may be logged during the capture, because the lines are counted below. The setting
  // is static, so the old value is put back.
  const int severity = Logger::mMinimalSeverityToLog;
  Logger::mMinimalSeverityToLog = Logger::ERROR;
  testing::internal::CaptureStderr();
  SharedPtr<SoundEffectInstance> refused = instanceOf(1);
  refused->play(1.0f);
  const std::string log = testing::internal::GetCapturedStderr();
  Logger::mMinimalSeverityToLog = severity;
  EXPECT_EQ(refused->getState(), SoundEffectInstance::SES_Stopped);
  for (const SharedPtr<SoundEffectInstance>& hum : hums)
    EXPECT_EQ(hum->getState(), SoundEffectInstance::SES_Playing) << "a loop lost its channel";
  // rfind from position 0 can only match at the start, so this tests that the log begins with the
  // line.
  EXPECT_EQ(log.rfind("[Orvane-Sound] ERROR:no free sound channel: a sound was not played", 0), 0u) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(SoundPlaybackTest, RequestsForUnknownSoundsDoNothing) {
  EXPECT_EQ(manager()->newSoundFromGroup(99, mRecorder.group(), PropertyList()), -1);
  // Group 1 has a single sound, so index 1 is just past its end and -1 just before its start.
  manager()->newSoundSpecific(1, 1, mRecorder.group(), PropertyList());
  manager()->newSoundSpecific(1, -1, mRecorder.group(), PropertyList());
  // Group 7 is not in the list. It gets an entry among its missing sounds and none among the
  // playable ones, and must answer like an unknown group.
  manager()->mSoundGroups[7].mMissingSounds.push_back(manager()->mSoundGroups[1].mSounds[0]);
  EXPECT_EQ(manager()->playSoundFromGroup(7, 1.0f, 1.0f), -1) << "a group whose files were all missing";
  // A refused request does not call back at all, so a caller cannot wait for its callback.
  EXPECT_TRUE(mRecorder.groups.empty());
  EXPECT_EQ(endOfAudible(play(0.1f)), 0u);
}

TEST_F(SoundPlaybackTest, SoundsOutliveTheManagerSafely) {
  SharedPtr<SoundEffectInstance> hum = instanceOf(2);
  hum->play(1.0f);
  // The handle outlives the manager: the loop counts as stopped from here on, and a later play has
  // no effect.
  SoundManager::teardown();
  EXPECT_EQ(hum->getState(), SoundEffectInstance::SES_Stopped);
  hum->play(1.0f);
  EXPECT_EQ(hum->getState(), SoundEffectInstance::SES_Stopped);
}
