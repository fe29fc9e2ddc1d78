// The animation clock (loop, ping-pong, markers, frame snapping) and what each track kind applies.
#include "Animation/Animation.h"

#include <climits>
#include <cmath>
#include <memory>

#include "Animation/AnimationManager.h"
#include "AnimationTestSupport.h"
#include "DeferredFileHandler.h"
#include "Graphics/Sprite.h"
#include "SceneGraph/Node.h"

using namespace Orvane;
using namespace AnimationTest;

namespace {

// An animation of length 1 whose one track writes the curve (0, 0)-(1, 10) into mValue.
class AnimationClockTest : public ::testing::Test {
protected:
  // The body runs after all members are initialised, so mValue and mRecorder are already alive
  // when their addresses are handed over, although they are declared after mAnimation. From then
  // on update() writes through that pointer and reports through that callback.
  AnimationClockTest() : mAnimation("clock", nullptr) {
    mAnimation.addNumericTrack(numeric(curve({{0, 0}, {1, 10}}), &mValue));
    mAnimation.setEventCallback(mRecorder.callback());
  }
  Animation mAnimation;
  // Lies outside the curve's range of 0 to 10, so a target that was never written can be told from
  // one that was.
  float mValue = -1.0f;
  EventRecorder mRecorder;
};

}  // namespace

TEST_F(AnimationClockTest, LoopCountsDownThenFinishes) {
  ASSERT_EQ(mAnimation.getLength(), 1.0f);
  // A loop count of 2 means two repeats after the first pass, three passes in all. With steps of
  // 0.5 the third, fifth and seventh updates reach 1.5, past the length of 1.
  mAnimation.play(APM_Loop, 0.0f, 2, ABM_Override);
  std::vector<std::pair<int, float>> seen;
  // The eighth step comes after the finish and must report nothing, or seen would hold a fourth
  // entry.
  for (int i = 0; i < 8; ++i) {
    const int bits = mAnimation.update(0.5f, 1.0f, false);
    if (bits) seen.push_back({bits, mAnimation.getTime()});
  }
  // Crossings at clock times 1.5, 2.5 and 3.5 (steps past the end; 1.0 itself is not past it).
  ASSERT_EQ(seen.size(), 3u);
  // A loop takes the length off the clock and keeps the rest: 1.5 - 1 = 0.5.
  EXPECT_EQ(seen[0], std::make_pair(int(AET_Looped), 0.5f));
  EXPECT_EQ(seen[1], std::make_pair(int(AET_Looped), 0.5f));
  EXPECT_EQ(seen[2].first, int(AET_Finished));
  EXPECT_FALSE(mAnimation.isPlaying());
  EXPECT_EQ(mAnimation.getLoopsDone(), 2);
  EXPECT_EQ(mRecorder.kinds(), (std::vector<int>{AET_Began, AET_Looped, AET_Looped, AET_Finished}));
}

TEST_F(AnimationClockTest, ALongStepLoopsOncePerUpdate) {
  // From 0.9 a step of 2.5 gives 3.4, and only one length comes off per update, leaving 2.4. The
  // next update adds no time but is still past the end, so it takes off another and reports
  // another loop.
  mAnimation.play(APM_Loop, 0.9f, -1, ABM_Override);
  EXPECT_EQ(mAnimation.update(2.5f, 1.0f, false), AET_Looped);
  EXPECT_FLOAT_EQ(mAnimation.getTime(), 2.4f);
  EXPECT_EQ(mAnimation.update(0.0f, 1.0f, false), AET_Looped);
  EXPECT_FLOAT_EQ(mAnimation.getTime(), 1.4f);
  EXPECT_EQ(mAnimation.getLoopsRemaining(), -1) << "endless";
}

TEST_F(AnimationClockTest, PingPongTurnsAndFinishesAtZero) {
  mAnimation.play(APM_PingPong, 0.0f, 1, ABM_Override);
  // 1.2 is reflected at the end: 2 * 1 - 1.2 = 0.8, now running backwards. The turn itself raises
  // no event.
  EXPECT_EQ(mAnimation.update(1.2f, 1.0f, false), 0);
  EXPECT_FLOAT_EQ(mAnimation.getTime(), 0.8f);
  EXPECT_FALSE(mAnimation.isForward());
  EXPECT_FLOAT_EQ(mValue, 8.0f);
  // 0.8 - 0.9 = -0.1 is reflected at 0 to 0.1. Only this return to the start completes a round
  // trip, and it uses up the one repeat.
  EXPECT_EQ(mAnimation.update(0.9f, 1.0f, false), AET_Looped);
  EXPECT_FLOAT_EQ(mAnimation.getTime(), 0.1f);
  EXPECT_TRUE(mAnimation.isForward());
  // 0.1 + 1.0 = 1.1 turns back to 0.9. The next step reaches -0.1 with no repeat left, so it
  // finishes there.
  EXPECT_EQ(mAnimation.update(1.0f, 1.0f, false), 0);
  EXPECT_EQ(mAnimation.update(1.0f, 1.0f, false), AET_Finished);
  EXPECT_FALSE(mAnimation.isPlaying());
  EXPECT_LT(mAnimation.getTime(), 0.0f) << "time is not clamped at the end";
}

TEST_F(AnimationClockTest, MarkersAtOneTimeFireTogetherInOrder) {
  // Added out of time order: markers fire by their time, and those that share a time keep the
  // order in which they were added, 8 before 9.
  mAnimation.addMarker(0.5f, 8);
  mAnimation.addMarker(0.25f, 1);
  mAnimation.addMarker(0.5f, 9);
  mAnimation.play(APM_PingPong, 0.0f, -1, ABM_Override);
  EXPECT_EQ(mAnimation.update(0.3f, 1.0f, false), AET_Marker);
  EXPECT_EQ(mAnimation.getHitMarkers(), std::vector<int>{1});
  // 0.3 + 0.2 lands on 0.5: a marker fires once the clock reaches its time, without having to pass
  // it. The hit list holds the latest update's markers only, so 1 is gone from it.
  EXPECT_EQ(mAnimation.update(0.2f, 1.0f, false), AET_Marker);
  EXPECT_EQ(mAnimation.getHitMarkers(), (std::vector<int>{8, 9}));
  EXPECT_EQ(mAnimation.update(0.7f, 1.0f, false), 0) << "turned at 1: going back fires nothing";
  EXPECT_TRUE(mAnimation.getHitMarkers().empty());
  // The clock went from 0.8 to -0.1 and is reflected to 0.1. The step after it runs forward to
  // 0.6, over both marker times, and still reports nothing.
  EXPECT_EQ(mAnimation.update(0.9f, 1.0f, false), AET_Looped);
  EXPECT_EQ(mAnimation.update(0.5f, 1.0f, false), 0) << "ping-pong fires markers on its first pass only";
}

TEST_F(AnimationClockTest, LoopingFiresMarkersAgainAndAnOffsetMarkerWaits) {
  mAnimation.addMarker(0.5f, 7);
  mAnimation.play(APM_Loop, 0.5f, -1, ABM_Override);
  EXPECT_TRUE(mAnimation.getHitMarkers().empty());
  EXPECT_EQ(mAnimation.update(0.0f, 1.0f, false), AET_Marker) << "a marker at the offset fires next update";
  // 0.5 + 0.6 = 1.1 wraps to 0.1, which makes the marker ready again; 0.1 + 0.5 = 0.6 then crosses
  // it a second time.
  EXPECT_EQ(mAnimation.update(0.6f, 1.0f, false), AET_Looped);
  EXPECT_EQ(mAnimation.update(0.5f, 1.0f, false), AET_Marker);
  // Events that are not markers carry the value -1, here the start and the loop.
  EXPECT_EQ(mRecorder.values(), (std::vector<int>{-1, 7, -1, 7}));
}

TEST_F(AnimationClockTest, ForceFpsSnapsTheAppliedTime) {
  // At 10 frames a second the applied time is the last multiple of 0.1 at or before the clock, so
  // 0.37 applies 0.3 and the curve gives 3. The clock itself keeps the unsnapped time.
  mAnimation.setFps(10.0f);
  mAnimation.setForceFPS(true);
  mAnimation.play(APM_PlayOnce, 0.0f, 0, ABM_Override);
  mAnimation.update(0.37f, 1.0f, false);
  EXPECT_FLOAT_EQ(mAnimation.getTime(), 0.37f);
  EXPECT_FLOAT_EQ(mAnimation.getAppliedTime(), 0.3f);
  EXPECT_FLOAT_EQ(mValue, 3.0f);
  // Speed scales the step: 0.37 + 2 * 0.1 = 0.57, which snaps down to 0.5.
  mAnimation.setSpeed(2.0f);
  mAnimation.update(0.1f, 1.0f, false);
  EXPECT_FLOAT_EQ(mAnimation.getAppliedTime(), 0.5f);
}

TEST_F(AnimationClockTest, APausedAnimationKeepsItsPose) {
  mAnimation.play(APM_PlayOnce, 0.5f, 0, ABM_Override);
  mAnimation.pause();
  // The curve is 5 at the clock's 0.5, so a pose taken from there would show as something other
  // than 0.
  mValue = 0.0f;
  EXPECT_EQ(mAnimation.update(0.25f, 0.5f, false), 0);
  EXPECT_FLOAT_EQ(mAnimation.getTime(), 0.5f);
  EXPECT_FLOAT_EQ(mValue, 0.0f) << "the applied time stays where the clock last was (0 before any update)";
  // Without arguments, play() resumes where the clock stopped: 0.5 + 0.25 = 0.75 gives 7.5. It
  // reports a start again, hence the second AET_Began.
  mAnimation.play();
  mAnimation.update(0.25f, 1.0f, false);
  EXPECT_FLOAT_EQ(mValue, 7.5f);
  EXPECT_EQ(mRecorder.kinds(), (std::vector<int>{AET_Began, AET_Paused, AET_Began}));
}

TEST(NumericTrackTest, FloatAndIntTargets) {
  // Override writes the curve value times the weight and ignores the start: 3 * 0.5 = 1.5.
  // Additive adds that product to the start, and a flip negates it. For an int target the product
  // is cut toward zero before the addition: 3 * 0.9 flipped is -2.7, cut to -2, so 100 becomes 98,
  // where cutting the sum of 97.3 would give 97.
  const struct {
    bool isInt;
    AnimationBlendMode blend;
    float weight;
    bool flip;
    float start;
    float expected;
  } cases[] = {
      {false, ABM_Override, 0.5f, false, 100, 1.5f},  {false, ABM_Additive, 0.5f, false, 100, 101.5f},
      {false, ABM_Override, 1.0f, true, 100, -3.0f},  {true, ABM_Override, 0.5f, false, 100, 1.0f},
      {true, ABM_Additive, 0.5f, false, 100, 101.0f}, {true, ABM_Override, 0.5f, true, 100, -1.0f},
      {true, ABM_Additive, 0.9f, true, 100, 98.0f},
  };
  // Flat at 3, so the time passed to apply() has no influence on the results.
  SharedPtr<Curve> three = curve({{0, 3}, {1, 3}});
  for (const auto& c : cases) {
    NumericAnimationTrack track;
    track.setCurve(three);
    float f = c.start;
    int i = int(c.start);
    if (c.isInt) {
      track.setTarget(&i);
    } else {
      track.setTarget(&f);
    }
    track.apply(c.blend, 0.5f, c.weight, 1.0f, c.flip);
    EXPECT_EQ(c.isInt ? float(i) : f, c.expected)
        << c.isInt << " " << c.blend << " " << c.weight << " " << c.flip;
  }
  // A value past the int range is clamped, not converted undefined.
  NumericAnimationTrack huge;
  huge.setCurve(curve({{0, 1e20f}, {1, 1e20f}}));
  int i = 0;
  huge.setTarget(&i);
  huge.apply(ABM_Override, 0.0f, 1.0f, 1.0f, true);
  EXPECT_EQ(i, INT_MIN);
}

TEST(NodeTrackTest, ChannelsBlendAndAngleWraps) {
  Node node("bone", 2);
  NodeAnimationTrack track(&node);
  // The x curve ends at 2 and the y curve at 1; the later end is the track's length.
  track.setCurve(NodeTrackLocalPos(), curve({{0, 2}, {2, 4}}), curve({{0, -2}, {1, -2}}));
  EXPECT_EQ(track.getTrackLength(), 2.0f);
  // At time 1 the curves give (3, -2), and half weight writes (1.5, -1).
  track.apply(ABM_Override, 1.0f, 0.5f, 1.0f, true);
  EXPECT_EQ(node.getLocalPosition(), Vector2(1.5f, -1.0f)) << "flip leaves positions alone";
  // The fourth argument scales what is added: (1.5, -1) + 2 * (3, -2) = (7.5, -5).
  track.apply(ABM_Additive, 1.0f, 1.0f, 2.0f, false);
  EXPECT_EQ(node.getLocalPosition(), Vector2(7.5f, -5.0f));
}

TEST(NodeTrackTest, AngleWrapping) {
  // Results lie above -pi and go up to pi, so 4 loses one turn and becomes about -2.2832. The
  // lower bound is excluded, which is why -pi comes back as pi below.
  EXPECT_FLOAT_EQ(NodeAnimationTrack::wrapAngle(4.0f), 4.0f - 6.2831855f);
  EXPECT_FLOAT_EQ(NodeAnimationTrack::wrapAngle(-4.0f), -4.0f + 6.2831855f);
  EXPECT_FLOAT_EQ(NodeAnimationTrack::wrapAngle(3.1415927f), 3.1415927f) << "pi stays";
  EXPECT_FLOAT_EQ(NodeAnimationTrack::wrapAngle(-3.1415927f), 3.1415927f);
  // Huge and non-finite values end (stepping by whole turns alone would never finish).
  EXPECT_LE(std::fabs(NodeAnimationTrack::wrapAngle(1e30f)), 3.1415927f);
  EXPECT_TRUE(std::isnan(NodeAnimationTrack::wrapAngle(INFINITY)));
}

namespace {

// Node tracks whose curves come through the curve manager from files served from memory.
class NodeTrackCurveTest : public ::testing::Test {
protected:
  // The run count goes up before any file is named, so each run of a test gets its own paths. The
  // first handler answers at once; a test that wants reads held back calls use(true) itself.
  void SetUp() override {
    ++sRuns;
    use(false);
  }
  // The file manager was given a plain pointer, so the handler is taken out before mFiles destroys
  // it.
  void TearDown() override { FileManager::getInstancePtr()->removeFileHandler(mFiles.get()); }
  // Swaps in a new handler. The registered files live in the handler object, so they go with the
  // old one, and constant() has to be called after this. With deferred set, reads wait for
  // answerPending().
  void use(bool deferred) {
    if (mFiles) FileManager::getInstancePtr()->removeFileHandler(mFiles.get());
    mFiles.reset(new ZelvoTest::DeferredFileHandler(deferred, "MEMORY"));
    FileManager::getInstancePtr()->addFileHandler(10, mFiles.get());
  }
  // Registers a curve with one value at both 0 and length, and returns its name for loadCurve().
  // The value is the same between the keys, so length affects only how long a track lasts.
  std::string constant(const std::string& leaf, float value, float length) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The curve manager caches curves for the life of the process: a test run again
    // (--gtest_repeat) names its own.
    const std::string name =
        std::string("/Zelvo/Curves/") + info->name() + "_" + std::to_string(sRuns) + "/" + leaf;
    mFiles->mFiles[name] = "<Curve type=\"linear\"><Keys><Key position=\"0\" value=\"" +
                           std::to_string(value) + "\"/><Key position=\"" + std::to_string(length) +
                           "\" value=\"" + std::to_string(value) + "\"/></Keys></Curve>";
    return name;
  }
  static inline unsigned sRuns = 0;
  std::unique_ptr<ZelvoTest::DeferredFileHandler> mFiles;
};

}  // namespace

TEST_F(NodeTrackCurveTest, AngleIsWrappedThenFlipped) {
  AnimationManager manager;
  Node node("bone", 2);
  Animation* animation = manager.createAnimation("turn");
  NodeAnimationTrack* track = new NodeAnimationTrack(&node);
  // The read is answered at once, so the length of 1.5 is known by the time the track is added.
  track->loadCurve(NodeTrackLocalAngle(), constant("angle.xml", 4.0f, 1.5f));
  animation->addNodeTrack(track);
  EXPECT_EQ(animation->getLength(), 1.5f);
  // Playing through the manager applies the first pose right away, so the angle can be checked
  // before any update: 4 wraps to about -2.2832.
  manager.playAnimation("turn", APM_PlayOnce, 0);
  EXPECT_FLOAT_EQ(node.getLocalAngle(), 4.0f - 6.2831855f);
  manager.setFlip(true);
  manager.update(0.1f);
  EXPECT_FLOAT_EQ(node.getLocalAngle(), -(4.0f - 6.2831855f));
}

TEST_F(NodeTrackCurveTest, CurvesNotYetArrivedApplyZeroAndLengthenOnArrival) {
  use(true);
  Node node("bone", 2);
  // Not zero, so that the placeholders' write of (0, 0) can be seen.
  node.setLocalPosition(Vector2(5, 5));
  Animation animation("late", nullptr);
  NodeAnimationTrack* track = new NodeAnimationTrack(&node);
  animation.addNodeTrack(track);
  track->setAnimation(&animation);
  track->loadCurve(NodeTrackLocalPos(), constant("x.xml", 3.0f, 2.0f), constant("y.xml", 4.0f, 3.0f));
  animation.play(APM_PlayOnce, 0.0f, 0, ABM_Override);
  animation.update(0.0f, 1.0f, false);
  EXPECT_EQ(node.getLocalPosition(), Vector2(0, 0)) << "placeholders evaluate to 0";
  EXPECT_EQ(animation.getLength(), 0.0f);
  mFiles->answerPending();
  // x lasts 2 and y lasts 3; the later end counts for the track, and the animation, whose length
  // was 0 when the track was added, grows with it.
  EXPECT_EQ(track->getTrackLength(), 3.0f);
  EXPECT_EQ(animation.getLength(), 3.0f);
  animation.update(0.5f, 1.0f, false);
  EXPECT_EQ(node.getLocalPosition(), Vector2(3, 4));
}

TEST_F(NodeTrackCurveTest, ATrackDestroyedBeforeItsCurveArrivesIsForgotten) {
  use(true);
  Node node("bone", 2);
  float value = 0;
  {
    // The block destroys the animation and the tracks it owns while the reads are still
    // unanswered. The node and the float outlive it.
    Animation animation("gone", nullptr);
    NodeAnimationTrack* track = new NodeAnimationTrack(&node);
    track->loadCurve(NodeTrackLocalAngle(), constant("a.xml", 1.0f, 1.0f));
    animation.addNodeTrack(track);
    NumericAnimationTrack* numeric = new NumericAnimationTrack();
    numeric->setTarget(&value);
    // Same leaf, hence the same name: two kinds of track wait for one curve, and both must
    // withdraw.
    numeric->loadCurve(constant("a.xml", 1.0f, 1.0f));
    animation.addNumericTrack(numeric);
  }
  // Would write into the freed tracks without the cancellation (AddressSanitizer watches).
  mFiles->answerPending();
  EXPECT_EQ(value, 0.0f);
}

TEST(SpriteTrackTest, EventsStartCatchUpLoopAndFreeze) {
  Sprite sprite("hero", Vector2(), 0.0f, Vector2(1, 1), 0);
  for (const char* name : {"walk", "jump", "idle"}) {
    SharedPtr<SpriteAnimation> a(
        new SpriteAnimation(name, SharedPtr<Texture>(), Vector2(), Vector2(), Vector2(1, 1)));
    a->setPlaybackMode(SpriteAnimation::PM_PLAY_ONCE);
    sprite.addAnimation(a);
  }
  Animation animation("hero-anim", nullptr);
  SpriteAnimationTrack* track = new SpriteAnimationTrack(&sprite);
  // Arguments are the time, the name, whether it loops, the offset to start at and whether a
  // single frame is shown.
  track->addSpriteAnimationEvent(0.0f, "walk", true, 0.0f, false);
  track->addSpriteAnimationEvent(0.5f, "jump", false, 0.1f, false);
  track->addSpriteAnimationEvent(0.7f, "missing", false, 0.0f, false);
  track->addSpriteAnimationEvent(1.0f, "idle", false, 0.25f, true);
  animation.addSpriteTrack(track);
  EXPECT_EQ(animation.getLength(), 1.0f);

  SharedPtr<SpriteAnimation> walk = sprite.getAnimation("walk");
  animation.play(APM_PlayOnce, 0.0f, 0, ABM_Override);
  animation.update(0.0f, 1.0f, false);
  EXPECT_EQ(sprite.getCurrentAnimation(), walk);
  EXPECT_TRUE(walk->isPlaying());
  EXPECT_EQ(walk->getPlaybackMode(), SpriteAnimation::PM_LOOP) << "a looping event loops its animation";

  // 0.6 is 0.1 past the event at 0.5, and the started animation is moved on by that delay.
  animation.update(0.6f, 1.0f, false);
  SharedPtr<SpriteAnimation> jump = sprite.getAnimation("jump");
  EXPECT_EQ(sprite.getCurrentAnimation(), jump);
  EXPECT_FALSE(walk->isPlaying());
  EXPECT_EQ(walk->getPlaybackMode(), SpriteAnimation::PM_PLAY_ONCE) << "its own mode comes back";
  EXPECT_FLOAT_EQ(jump->getCurrentTime(), 0.2f) << "offset 0.1 plus 0.1 of catching up";

  testing::internal::CaptureStderr();
  // 0.6 + 0.399995 = 0.999995. The step also passes 0.7: the unknown name is reported, and the
  // event after it still fires in the same update.
  animation.update(0.399995f, 1.0f, false);
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_NE(out.find("MISSING SYMBOL ANIMATION: missing in Sprite 'hero' in Animation 'hero-anim'"),
            std::string::npos);
  SharedPtr<SpriteAnimation> idle = sprite.getAnimation("idle");
  EXPECT_EQ(sprite.getCurrentAnimation(), idle) << "fires within 0.00001 of its time";
  EXPECT_FALSE(idle->isPlaying()) << "a single frame is shown paused";
  EXPECT_EQ(track->getLastEventIndex(), 3);

  // Played again from an offset: the animation due there is started.
  animation.play(APM_PlayOnce, 0.55f, 0, ABM_Override);
  EXPECT_EQ(sprite.getCurrentAnimation(), jump);
  EXPECT_FLOAT_EQ(jump->getCurrentTime(), 0.15f);
}

TEST(CueTrackTest, OneCuePerUpdate) {
  AnimationManager manager;
  float a = 0, b = 0;
  manager.createAnimation("a")->addNumericTrack(numeric(curve({{0, 1}, {1, 1}}), &a));
  manager.createAnimation("b")->addNumericTrack(numeric(curve({{0, 2}, {1, 2}}), &b));
  Animation* director = manager.createAnimation("director");
  AnimationCueAnimationTrack* cues = new AnimationCueAnimationTrack(&manager);
  cues->addAnimationEvent(0.1f, "a", APM_Loop, -1);
  cues->addAnimationEvent(0.2f, "b", APM_PlayOnce, 0);
  director->addAnimationCueTrack(cues);
  // The director is played directly and not through the manager, so the manager's current
  // animation shows only what the cues started.
  director->play(APM_PlayOnce, 0.0f, 0, ABM_Override);
  // Both cues are due at 0.5, but one update fires only the first. The second follows in the next
  // update, even one of zero length, and starting b applies its value at once.
  director->update(0.5f, 1.0f, false);
  EXPECT_EQ(manager.getCurrentAnimation(), manager.getAnimation("a"));
  EXPECT_EQ(b, 0.0f);
  director->update(0.0f, 1.0f, false);
  EXPECT_EQ(manager.getCurrentAnimation(), manager.getAnimation("b"));
  EXPECT_EQ(b, 2.0f);
  // From an offset, cues before it count as fired.
  director->play(APM_PlayOnce, 0.15f, 0, ABM_Override);
  EXPECT_EQ(cues->getLastEventIndex(), 0);
}

TEST(SkeletonActorCueTrackTest, PlaysAndPausesOncePerEvent) {
  struct Actor : SkeletonActorCueTarget {
    std::vector<std::string> calls;
    void playCueAnimation(const std::string& name, int, float offset, AnimationPlaybackMode, int,
                          bool fade) override {
      calls.push_back("play " + name + " " + std::to_string(offset) + (fade ? " fade" : ""));
    }
    void pauseCueAnimation() override { calls.push_back("pause"); }
  } actor;
  SkeletonActorCueAnimationTrack track(&actor);
  track.addEvent({SkeletonActorCueAnimationTrack::EK_Play, 0.1f, "wave", 0, 0.5f, APM_Loop, -1, true, true});
  track.addEvent({SkeletonActorCueAnimationTrack::EK_Pause, 0.2f, "", 0, 0, APM_PlayOnce, 0, false, false});
  // This kind is neither EK_Play nor EK_Pause; it accounts for the second "pause" in the expected
  // calls.
  track.addEvent({7, 0.3f, "", 0, 0, APM_PlayOnce, 0, false, false});
  track.apply(0.1f);
  EXPECT_TRUE(actor.calls.empty()) << "fires only past its time";
  // One event fires per call although all three are past due. The fourth call finds none left and
  // must add nothing.
  track.apply(1.0f);
  track.apply(1.0f);
  track.apply(1.0f);
  track.apply(1.0f);
  EXPECT_EQ(actor.calls, (std::vector<std::string>{"play wave 0.500000 fade", "pause", "pause"}));
  EXPECT_EQ(track.getLastEventIndex(), 2);
}

TEST(AnimationCopyTest, DeepCopiesTracksAndKeepsTheClock) {
  float value = 0;
  Node node("n", -1);
  Animation original("orig", nullptr);
  original.addNumericTrack(numeric(curve({{0, 0}, {1, 10}}), &value));
  original.addNodeTrack(new NodeAnimationTrack(&node));
  original.addMarker(0.5f, 3);
  original.play(APM_Loop, 0.0f, -1, ABM_Override);
  // Gives the original some state: the clock wraps to 0.5 after one loop. A copy takes over the
  // clock but begins with no loops done and no hit markers.
  original.update(1.5f, 1.0f, false);
  ASSERT_EQ(original.getLoopsDone(), 1);
  Animation copy(original);
  EXPECT_EQ(copy.getLoopsDone(), 0);
  EXPECT_TRUE(copy.getHitMarkers().empty());
  EXPECT_FLOAT_EQ(copy.getTime(), 0.5f);
  ASSERT_EQ(copy.getNumericTracks().size(), 1u);
  // The track objects are duplicated, while the curve and the target node are shared with the
  // original.
  EXPECT_NE(copy.getNumericTracks()[0], original.getNumericTracks()[0]);
  EXPECT_EQ(copy.getNumericTracks()[0]->getCurve(), original.getNumericTracks()[0]->getCurve());
  EXPECT_EQ(copy.getNodeTracks()[0]->getNode(), &node);
  // The copy is still playing and its track writes into the same float: 0.5 + 0.25 = 0.75 gives
  // 7.5.
  copy.update(0.25f, 1.0f, false);
  EXPECT_FLOAT_EQ(value, 7.5f);
}
