// Starting the sound manager: what a failure leaves behind, and what a second start does.
#include "Sound/SoundManager.h"

#include "SoundTestSupport.h"

using namespace Orvane;

namespace {

// The last three must stay consecutive and in the order in which the manager makes its channel
// groups, because createChannelGroup() computes the failing call from them.
enum FailAt { kFailNothing, kFailCreate, kFailVersion, kFailInit, kFailSFX, kFailVoice, kFailMusic };

// Loopback systems that fail at one step of the start-up and count how many are alive.
class FailingKit : public ZelvoPlatform::LoopbackAudioKit {
public:
  class System : public ZelvoPlatform::LoopbackAudioSystem {
  public:
    System(FailingKit& kit) : LoopbackAudioSystem(kit, kit.sampleRate()), mKit(kit) { ++mKit.alive; }
    ~System() override { --mKit.alive; }
    // The call still succeeds here; only the number differs, so the manager has to compare it to
    // refuse the start.
    AudioKit::Result getVersion(unsigned* version) override {
      LoopbackAudioSystem::getVersion(version);
      if (mKit.failAt == kFailVersion) *version = 0x43500;
      return AudioKit::OK;
    }
    AudioKit::Result init(int maxChannels, unsigned flags) override {
      if (mKit.failAt == kFailInit) return AudioKit::ERR_OUTPUT_INIT;
      return LoopbackAudioSystem::init(maxChannels, flags);
    }
    AudioKit::Result createChannelGroup(const char* name, AudioChannelGroup** group) override {
      ++mGroupsMade;
      // With kFailSFX = 4, kFailVoice = 5 gives 5 - 4 + 1 = 2, so the second group fails. The
      // earlier steps give zero or less, which the count never equals.
      if (mKit.failAt - kFailSFX + 1 == mGroupsMade) return AudioKit::ERR_MEMORY;
      return LoopbackAudioSystem::createChannelGroup(name, group);
    }

  private:
    // The destructor writes to the kit, so the kit must outlive its systems.
    FailingKit& mKit;
    // Counted per system, so a new start begins again at the first group.
    int mGroupsMade = 0;
  };

  Result createSystem(AudioSystem** system) override {
    // Returns before anything is made, so neither counter moves.
    if (failAt == kFailCreate) return ERR_MEMORY;
    ++created;
    *system = new System(*this);
    return OK;
  }

  FailAt failAt = kFailNothing;
  int created = 0;
  int alive = 0;
};

class SoundManagerInitTest : public ZelvoTest::SoundTest {
protected:
  void SetUp() override {
    ZelvoTest::SoundTest::SetUp();
    SoundManager::setAudioKit(&mFailing);
    mFiles->mFiles["/Zelvo/Audio/a.wav"] = ZelvoTest::squareWav(0.05f, 0.5f);
  }

  FailingKit mFailing;
};

const char* const kList =
    "<SoundList><Group id=\"1\"><Sound filename=\"/Zelvo/Audio/a.wav\"/></Group></SoundList>";

}  // namespace

// Each step gets a failed start and then a good one on the same manager, without a teardown
// between them, so leftovers of the failure would show in the second start.
TEST_F(SoundManagerInitTest, FailureReleasesWhatItMadeAndALaterStartWorks) {
  const FailAt steps[] = {kFailCreate, kFailVersion, kFailInit, kFailSFX, kFailVoice, kFailMusic};
  for (FailAt step : steps) {
    SCOPED_TRACE(step);
    // Drops the system that the previous round left running, so that alive is back at 0 before the
    // next failure.
    SoundManager::teardown();
    mFailing.failAt = step;
    EXPECT_FALSE(initWith(kList));
    EXPECT_FALSE(manager()->isInitialized());
    EXPECT_EQ(manager()->mSystem, nullptr);
    EXPECT_EQ(manager()->mSFXGroup, nullptr);
    EXPECT_EQ(manager()->mVoiceGroup, nullptr);
    EXPECT_EQ(manager()->mMusicChannelGroup, nullptr);
    EXPECT_EQ(mFailing.alive, 0) << "the system made is released again";
    EXPECT_TRUE(manager()->mSoundGroups.empty()) << "the sound list is read only after a start";
    manager()->setSoundVolume(0.5f);
    EXPECT_EQ(manager()->getSoundVolume(), 0.5f) << "volumes are kept for a later start";

    mFailing.failAt = kFailNothing;
    // Taken afresh in each round, since created keeps growing over the loop and a failed start may
    // have added to it.
    const int before = mFailing.created;
    EXPECT_TRUE(initWith(kList));
    EXPECT_EQ(mFailing.created, before + 1);
    EXPECT_EQ(mFailing.alive, 1);
    EXPECT_EQ(manager()->mSoundGroups[1].mSounds.size(), 1u);
  }
}

// The pointer and the counter together show that the second call reuses the system: a replacement
// would raise created to 2.
TEST_F(SoundManagerInitTest, SecondStartKeepsTheRunningSystem) {
  ASSERT_TRUE(initWith(kList));
  AudioSystem* system = manager()->mSystem;
  EXPECT_TRUE(initWith(kList));
  EXPECT_EQ(mFailing.created, 1);
  EXPECT_EQ(manager()->mSystem, system);
  EXPECT_EQ(manager()->mSoundGroups[1].mSounds.size(), 1u) << "the sound list is not read twice";
  SoundManager::teardown();
  EXPECT_EQ(mFailing.alive, 0);
}

// Without a kit there is no system, so playing must report failure by -1 or false, and update()
// and the memory log must simply return.
TEST_F(SoundManagerInitTest, NoKitNoSound) {
  SoundManager::setAudioKit(nullptr);
  EXPECT_FALSE(initWith(kList));
  EXPECT_EQ(manager()->playSoundFromGroup(1, 1.0f, 1.0f), -1);
  EXPECT_FALSE(manager()->playMusicFromGroup(0, false));
  manager()->update(0.016f);
  manager()->debugLogMemory();
}
