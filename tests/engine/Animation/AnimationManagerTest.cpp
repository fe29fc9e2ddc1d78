// Playing, cross-fading and reporting through the animation manager.
#include "Animation/AnimationManager.h"

#include "AnimationTestSupport.h"

using namespace Orvane;
using namespace AnimationTest;

namespace {

// Animations "A" (writes 10) and "B" (writes 20) into one float, each 1 s long.
class AnimationManagerTest : public ::testing::Test {
protected:
  // The curves are flat, so the shared float shows only which animations were applied and with
  // what weight, whatever their clocks read. Equal weights, for instance, give 15.
  AnimationManagerTest() {
    mManager.createAnimation("A")->addNumericTrack(numeric(curve({{0, 10}, {1, 10}}), &mValue));
    mManager.createAnimation("B")->addNumericTrack(numeric(curve({{0, 20}, {1, 20}}), &mValue));
  }
  // Left out of the constructor so that each test decides when reporting starts. The fixture's
  // address is the key under which the callback can be unregistered.
  void listen() { mManager.registerEventCallback(this, mRecorder.callback()); }

  AnimationManager mManager;
  float mValue = 0.0f;
  EventRecorder mRecorder;
};

}  // namespace

// Follows a fade of 0.5 s in quarter-second steps: half way, at its full length, past it, and one
// step after it has ended.
TEST_F(AnimationManagerTest, CrossFadeWeights) {
  mManager.playAnimation("A", APM_Loop, -1);
  EXPECT_EQ(mValue, 10.0f);
  ASSERT_TRUE(mManager.crossFade("B", 0.0f, 0.5f, APM_Loop, -1));
  EXPECT_EQ(mManager.getOutgoingAnimation(), mManager.getAnimation("A"));
  EXPECT_EQ(mManager.getCurrentAnimation()->getBlendMode(), ABM_Additive);
  mManager.update(0.25f);
  EXPECT_FLOAT_EQ(mValue, 0.5f * 10 + 0.5f * 20);
  mManager.update(0.25f);
  EXPECT_FLOAT_EQ(mValue, 20.0f) << "elapsed 0.5 is not above 0.5: weights (0, 1)";
  // Neither animation writes -1, so finding it unchanged after the step proves that nothing was
  // applied.
  mValue = -1.0f;
  // Elapsed time is now 0.75, the first value above 0.5. The fade ends here, and the incoming
  // animation goes back from additive to override blending.
  mManager.update(0.25f);
  EXPECT_EQ(mValue, -1.0f) << "the step that ends the fade applies nothing";
  EXPECT_EQ(mManager.getOutgoingAnimation(), nullptr);
  EXPECT_EQ(mManager.getCurrentAnimation()->getBlendMode(), ABM_Override);
  mManager.update(0.25f);
  EXPECT_EQ(mValue, 20.0f);
}

// One animation cannot run two clocks, so fading it into itself makes the manager play a private
// copy while the original fades out.
TEST_F(AnimationManagerTest, FadingAnAnimationIntoItself) {
  Animation* a = mManager.getAnimation("A");
  mManager.playAnimation("A", APM_Loop, -1);
  mManager.update(0.75f);
  ASSERT_TRUE(mManager.crossFade("A", 0.25f, 0.5f, APM_Loop, 3));
  EXPECT_TRUE(mManager.ownsCopy());
  Animation* copy = mManager.getCurrentAnimation();
  EXPECT_NE(copy, a);
  EXPECT_EQ(mManager.getOutgoingAnimation(), a);
  EXPECT_FLOAT_EQ(copy->getTime(), 0.25f);
  EXPECT_FLOAT_EQ(a->getTime(), 0.75f);
  // Both clocks advance: the copy from 0.25 to 0.5, the original from 0.75 to exactly 1.0, where
  // it stays at the end instead of wrapping to 0.
  mManager.update(0.25f);
  EXPECT_FLOAT_EQ(mValue, 10.0f) << "two instances of one track, weights summing to one";
  EXPECT_FLOAT_EQ(a->getTime(), 1.0f - 0.0f);
  // Fading again while the copy plays: the source takes the copy's state and fades out.
  ASSERT_TRUE(mManager.crossFade("A", 0.0f, 0.5f, APM_Loop, 3));
  EXPECT_EQ(mManager.getCurrentAnimation(), copy) << "the copy is reused";
  // This is the time the copy had reached. The copy itself starts over at the requested 0.
  EXPECT_FLOAT_EQ(a->getTime(), 0.5f);
  mManager.update(0.125f);
  // Elapsed time is 0.125 + 0.5 = 0.625, above 0.5, so the fade ends. That step does not advance
  // the clock, which is why the source takes over at 0.125 and not at 0.625.
  mManager.update(0.5f);
  EXPECT_FALSE(mManager.ownsCopy());
  EXPECT_EQ(mManager.getCurrentAnimation(), a) << "the source carries on with the copy's clock";
  EXPECT_FLOAT_EQ(a->getTime(), 0.125f);
  EXPECT_EQ(a->getLoopsRemaining(), 3);
  EXPECT_EQ(a->getBlendMode(), ABM_Override);
}

TEST_F(AnimationManagerTest, CrossFadeWithoutCurrentStartsAtZeroAndReportsBeganTwice) {
  listen();
  // With nothing to fade from, the start time of 0.75 is dropped and B applies at full weight at
  // once.
  ASSERT_TRUE(mManager.crossFade("B", 0.75f, 0.5f, APM_PlayOnce, 0));
  EXPECT_EQ(mRecorder.kinds(), (std::vector<int>{AET_Began, AET_Began}));
  EXPECT_EQ(mManager.getCurrentAnimation()->getTime(), 0.0f);
  EXPECT_EQ(mManager.getOutgoingAnimation(), nullptr);
  EXPECT_EQ(mValue, 20.0f);
}

TEST_F(AnimationManagerTest, EventsReportLoopedFinishedThenMarkers) {
  Animation* a = mManager.getAnimation("A");
  a->addMarker(0.8f, 1);
  a->addMarker(0.9f, 2);
  listen();
  mManager.playAnimation("A", APM_Loop, -1);
  mManager.update(0.7f);
  // Drops the event from starting playback, so the lists below hold only what the next step
  // reports.
  mRecorder.events.clear();
  // Passes both markers, then the end: reported looped first whatever the order within the step.
  mManager.update(0.4f);
  EXPECT_EQ(mRecorder.kinds(), (std::vector<int>{AET_Looped, AET_Marker, AET_Marker}));
  EXPECT_EQ(mRecorder.values(), (std::vector<int>{-1, 1, 2}));
  mRecorder.events.clear();
  mManager.pauseCurrentAnimation();
  EXPECT_FALSE(mManager.isCurrentAnimationPlaying());
  mManager.playCurrentAnimation();
  EXPECT_TRUE(mManager.isCurrentAnimationPlaying());
  // Resuming is reported as began, the same kind as a fresh start.
  EXPECT_EQ(mRecorder.kinds(), (std::vector<int>{AET_Paused, AET_Began}));
}

TEST_F(AnimationManagerTest, OutgoingEventsReachOnlyTheirOwnCallback) {
  EventRecorder own;
  mManager.getAnimation("A")->setEventCallback(own.callback());
  listen();
  mManager.playAnimation("A", APM_PlayOnce, 0);
  // The 5 s fade outlasts the 1.5 s step below, so A is still outgoing when it reaches its end.
  mManager.crossFade("B", 0.0f, 5.0f, APM_Loop, -1);
  mRecorder.events.clear();
  own.events.clear();
  // Both animations are 1 s long, so this one step finishes A, which plays once, and loops B.
  mManager.update(1.5f);
  EXPECT_EQ(own.kinds(), std::vector<int>{AET_Finished});
  EXPECT_EQ(mRecorder.kinds(), std::vector<int>{AET_Looped}) << "only the current animation is reported";
}

TEST_F(AnimationManagerTest, WithoutListenersAnimationsStillRun) {
  mManager.playAnimation("B", 0.5f, APM_PlayOnce, 0);
  mManager.update(0.25f);
  EXPECT_FLOAT_EQ(mManager.getCurrentAnimation()->getTime(), 0.75f);
  mManager.registerEventCallback(this, mRecorder.callback());
  mManager.unregisterEventCallback(this);
  // Would take the clock from 0.75 to 1.25, past the end, so a callback still registered would
  // have something to record.
  mManager.update(0.5f);
  EXPECT_TRUE(mRecorder.events.empty());
  EXPECT_FALSE(mManager.isCurrentAnimationPlaying());
}

// A failed lookup must leave playback as it was and add no entry, as indexing a map with an
// unknown name would.
TEST_F(AnimationManagerTest, UnknownNamesAreFailedLookups) {
  mManager.playAnimation("A", APM_Loop, -1);
  EXPECT_EQ(mManager.getAnimation("nope"), nullptr);
  EXPECT_FALSE(mManager.playAnimation("nope", APM_Loop, -1));
  EXPECT_FALSE(mManager.crossFade("nope", 0.0f, 1.0f, APM_Loop, -1));
  EXPECT_EQ(mManager.getAnimations().size(), 2u) << "no entry made by a lookup";
  EXPECT_EQ(mManager.getCurrentAnimation(), mManager.getAnimation("A"));
  EXPECT_EQ(mManager.getOutgoingAnimation(), nullptr);
}

TEST_F(AnimationManagerTest, ReplacingAnAnimationDeletesTheOldOne) {
  // AddressSanitizer reports the old animation if it leaks, and a use if it is still played.
  mManager.playAnimation("A", APM_Loop, -1);
  // Makes A the outgoing animation, so the replacement below hits one the manager still refers to
  // although it is no longer current.
  mManager.crossFade("B", 0.0f, 1.0f, APM_Loop, -1);
  float other = 0.0f;
  Animation* replacement = new Animation("A", nullptr);
  // Writes to a separate float, so a value of 5 there can only come from the replacement.
  replacement->addNumericTrack(numeric(curve({{0, 5}, {1, 5}}), &other));
  mManager.addAnimation(replacement);
  EXPECT_EQ(replacement->getManager(), &mManager);
  EXPECT_EQ(mManager.getAnimation("A"), replacement);
  EXPECT_EQ(mManager.getCurrentAnimation(), nullptr)
      << "the replaced animation was fading out: playback stops";
  // Stepping with nothing playing must not touch the deleted animation.
  mManager.update(0.1f);
  // Here the old and the new entry are the same object, so deleting the old one first would leave
  // a dangling pointer.
  mManager.addAnimation(replacement);
  EXPECT_EQ(mManager.getAnimation("A"), replacement) << "adding the same animation again keeps it";
  ASSERT_TRUE(mManager.playAnimation("A", APM_Loop, -1));
  EXPECT_EQ(other, 5.0f);
}

TEST_F(AnimationManagerTest, ACueThatEndsTheRunningCopyDoesNotFreeItUnderfoot) {
  // A's cue starts B; while A fades into itself the cue fires from the private copy, which the
  // start of B drops while the copy is still being updated.
  AnimationCueAnimationTrack* cue = new AnimationCueAnimationTrack(&mManager);
  cue->addAnimationEvent(0.5f, "B", APM_Loop, -1);
  // Added before the fade starts, so the copy made by crossFade carries the cue too.
  mManager.getAnimation("A")->addAnimationCueTrack(cue);
  listen();
  mManager.playAnimation("A", APM_Loop, -1);
  // The copy starts past A's clock, so its cue fires while A (outgoing) is still short of it.
  mManager.crossFade("A", 0.45f, 2.0f, APM_Loop, -1);
  // The copy goes from 0.45 to 0.55 and crosses the cue at 0.5, while A only reaches 0.1.
  mManager.update(0.1f);
  EXPECT_EQ(mManager.getCurrentAnimation(), mManager.getAnimation("B"));
  EXPECT_FALSE(mManager.ownsCopy());
  // A further step shows that B runs on alone at full weight after the copy is gone.
  mManager.update(0.1f);
  EXPECT_EQ(mValue, 20.0f);
}
