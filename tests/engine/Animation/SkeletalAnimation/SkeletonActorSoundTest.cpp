// Sound actions of an actor's events, heard through the loopback audio kit.
#include <memory>

#include "Animation/SkeletalAnimation/SkeletonActor.h"
#include "SkeletalTestSupport.h"
#include "SoundTestSupport.h"

using namespace Orvane;

namespace {

// Loads an actor whose animations carry sound actions, then checks both the sound state it reports
// and the samples the loopback audio renders. Updating the actor fires its events and starts
// sounds, while rendering is a separate step, so a test can start, pause or resume a sound before
// any of it has been rendered. The base fixture supplies the files and the sound list that the
// actor's actions refer to.
class SkeletonActorSoundTest : public ZelvoTest::SoundTest {
protected:
  void SetUp() override {
    ZelvoTest::SoundTest::SetUp();
    mFiles->mFiles["/Zelvo/Audio/tick.wav"] = ZelvoTest::squareWav(0.1f, 0.5f);
    mFiles->mFiles["/Zelvo/Audio/line.wav"] = ZelvoTest::squareWav(0.1f, 0.5f);
    ASSERT_TRUE(initWith(
        "<SoundList><Group id=\"5\"><Sound filename=\"/Zelvo/Audio/tick.wav\"/></Group></SoundList>"));
    SkeletalTest::addPuppetFiles(*mFiles);
    // "x" ticks on its marker at 0.25 s; "said" plays a file when it begins.
    mFiles->mFiles[SkeletalTest::kListPath] =
        "<AnimationList><Animations><Animation name=\"x\" armatureName=\"a\"><Events>"
        "<Event type=\"marker\" time=\"0.25\"><SoundAction sound=\"5\"/></Event></Events></Animation>"
        "<Animation name=\"said\" armatureName=\"b\"><Events><Event type=\"began\">"
        "<SoundAction soundFile=\"/Zelvo/Audio/line.wav\"/></Event></Events></Animation>"
        "</Animations></AnimationList>";
    mActor.reset(new SkeletonActor());
    mActor->loadSkeletonWithAnimationDescriptions("puppet", SkeletalTest::kSkeletonPath,
                                                  SkeletalTest::kListPath);
    ASSERT_TRUE(mActor->init(Vector2(0, 0), "", Vector2(1, 1), false));
  }
  void TearDown() override {
    // The actor can still hold a sound instance, so it is destroyed before the base fixture's
    // teardown runs.
    mActor.reset();
    ZelvoTest::SoundTest::TearDown();
  }
  // Steps the actor by dt and renders that stretch of sound.
  std::vector<float> step(float dt) {
    // Updating first lets an event within dt be heard from the start of the rendered stretch.
    mActor->update(dt);
    return play(dt);
  }

  std::unique_ptr<SkeletonActor> mActor;
};

TEST_F(SkeletonActorSoundTest, AMarkersSoundActionPlaysItsGroupThroughTheSoundManager) {
  ASSERT_TRUE(mActor->playAnimation("x", 0, APM_PlayOnce, 0, false));
  EXPECT_EQ(mActor->getZelvoSoundState(), SoundEffectInstance::SES_Stopped) << "nothing before the marker";
  EXPECT_EQ(ZelvoTest::endOfAudible(step(0.2f)), 0u);
  // The time is now 0.3, past the marker, but nothing is rendered here, so after pause and resume
  // the sound still has to begin at its first sample.
  mActor->update(0.1f);
  EXPECT_EQ(mActor->getZelvoSoundState(), SoundEffectInstance::SES_Playing);
  mActor->_pauseAnimationSE();
  EXPECT_EQ(mActor->getZelvoSoundState(), SoundEffectInstance::SES_Paused);
  EXPECT_EQ(ZelvoTest::endOfAudible(play(0.1f)), 0u) << "paused";
  mActor->_resumeAnimationSE();
  EXPECT_EQ(mActor->getZelvoSoundState(), SoundEffectInstance::SES_Playing);
  const std::vector<float> after = play(0.2f);
  EXPECT_NEAR(ZelvoTest::level(after, 0, 2205), 0.5f, 0.05f) << "the group's sound, from the first sample";
}

TEST_F(SkeletonActorSoundTest, ASoundFileActionPlaysTheFile) {
  ASSERT_TRUE(mActor->playAnimation("said", 0, APM_PlayOnce, 0, false));
  // The began event fires inside playAnimation, so the sound is there without an update.
  ASSERT_TRUE(mActor->getAnimationSound());
  EXPECT_GT(ZelvoTest::level(play(0.1f), 0, 1000), 0.4f);
}

TEST_F(SkeletonActorSoundTest, BeganOnlySoundsAreMutedAfterTheAnimationLooped) {
  ASSERT_TRUE(mActor->playAnimation("x", SkeletonActor::ASS_BeganOnly, 0, APM_Loop, -1, false));
  mActor->update(0.3f);
  EXPECT_EQ(mActor->getZelvoSoundState(), SoundEffectInstance::SES_Playing) << "the first pass sounds";
  // Holding the first instance keeps it alive, so a later one cannot share its address and pass
  // the comparison below.
  SharedPtr<SoundEffectInstance> first = mActor->getAnimationSound();
  // 0.3 + 0.8 = 1.1 wraps to 0.1, and the next 0.2 crosses 0.25 a second time.
  mActor->update(0.8f);  // looped at 1 s
  EXPECT_EQ(mActor->getLastEventType(), AET_Looped);
  mActor->update(0.2f);  // past the marker again
  EXPECT_EQ(mActor->getAnimationSound(), first) << "no new sound after the loop";

  ASSERT_TRUE(mActor->playAnimation("x", SkeletonActor::ASS_Muted, 0, APM_PlayOnce, 0, false));
  // Taken after the new start, so that the comparison covers just the marker's muted action.
  first = mActor->getAnimationSound();
  mActor->update(0.3f);
  EXPECT_EQ(mActor->getAnimationSound(), first) << "muted";
}

}  // namespace
