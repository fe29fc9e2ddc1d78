// The voice-line controller over the loopback kit: chains through VoiceInfo with their pauses,
// held starts, paused lines, cancelled loads, and what the listeners hear.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Containers/Callback.h"
#include "Containers/MemberCallback.h"
#include "IO/DatabaseManager.h"
#include "screens/NotificationSingleton.h"
#include "Screens/ScreenFixture.h"
#include "game/SharedConstants.h"
#include "SoundTestSupport.h"
#include "media/VoiceController.h"

namespace ZelvoTest {
namespace {

using Zelvo::VoiceController;

// At eight steps a second, a 2.0 s line takes 16 steps and a 0.5 s pause takes 4; the step counts
// expected below rest on this.
constexpr float kVoiceControllerStep = 0.125f;  // exact in binary, so countdowns land on whole steps

// Keeps what each listener heard, with the step it heard it on.
struct Listener {
  // The delay goes back through the same record: whatever is written to startDelay here is how
  // long the controller holds the line before it starts. The cast is unchecked, so this may only
  // be hooked up where a ListenerParameters is passed.
  void willPlay(void* record) {
    auto* r = static_cast<VoiceController::ListenerParameters*>(record);
    heardWillPlay.push_back(r->character);
    r->startDelay = startDelay;
  }
  void stateChanged(void* record) {
    auto* r = static_cast<VoiceController::ListenerParameters*>(record);
    states.push_back(r->voice->getState());
  }
  float startDelay = 0;
  std::vector<std::string> heardWillPlay;
  std::vector<int> states;
};

// Each test starts from five known rows in VoiceInfo and drives the controller by hand with
// playLine() and fixed update() steps. Results are read from the controller's own members and from
// the list of files asked for, which shows when a chain moves on even if nothing gets to play.
class VoiceControllerTest : public ScreenTest {
protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A fatal failure inside the helper returns only from the helper; the wrapper makes SetUp stop
    // as well.
    ASSERT_NO_FATAL_FAILURE(loadShippedDatabase());
    // The controller is a shared instance, so a voice, chain or listener it may still hold is
    // dropped before the rows change.
    controller()->releaseVoices();
    exec("DELETE FROM VoiceInfo");
    // Line a leads to b, which ends the chain. Line c names a successor without a row, and d names
    // one that has a row but no file.
    exec(
        "INSERT INTO VoiceInfo (ID, Filename, Character, NextLine, NextLineDelay) VALUES "
        "(1, 'a', 'Zelvo', 'b', 0.5), (2, 'b', 'Vroon', NULL, 0), (3, 'c', 'Zelvo', 'nobody', 0.5), "
        "(4, 'd', 'Zelvo', 'missing', 0.25), (5, 'missing', 'Zelvo', NULL, 0)");
    for (const char* name : {"a", "b", "c", "d"}) serveVoice(name, 2.0f);
  }
  void TearDown() override {
    // Callbacks set by listen() point at a Listener local to the test body, which is gone by now,
    // so they must be dropped before anything can call them.
    controller()->releaseVoices();
    if (Zelvo::NotificationSingleton::instanceExists()) Zelvo::NotificationSingleton::releaseInstance();
    ScreenTest::TearDown();
  }
  static VoiceController* controller() { return VoiceController::getInstancePtr(); }
  static void exec(const std::string& sql) {
    EXPECT_TRUE(Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, sql)) << sql;
  }
  void serveVoice(const std::string& name, float seconds) {
    mFiles->mFiles["/Zelvo/Audio/VO/" + name + ".wav"] = squareWav(seconds, 0.5f);
  }
  // Counts exact path matches since mAsked was last cleared; a case that reuses a line has to
  // clear the list first, or older requests count too.
  size_t asked(const std::string& name) const {
    return static_cast<size_t>(
        std::count(mFiles->mAsked.begin(), mFiles->mAsked.end(), "/Zelvo/Audio/VO/" + name + ".wav"));
  }
  // Steps until the line is asked for; the step count, or -1 within the limit.
  int stepsUntilAsked(const std::string& name, int limit = 80, int pauseFrom = -1, int pausedSteps = 0) {
    for (int i = 1; i <= limit; ++i) {
      // Pause and resume both come before the update of their step. With pauseFrom 5 and
      // pausedSteps 4 the line is paused before step 5 and resumed before step 9, so updates 5 to
      // 8 run paused. With pausedSteps 0 both happen in step 5 and no update sees a pause. The
      // default of -1 never matches a step.
      if (i == pauseFrom) controller()->mCurrentVoice->pause();
      if (i == pauseFrom + pausedSteps) controller()->mCurrentVoice->resume();
      controller()->update(kVoiceControllerStep);
      // A request left over from before the call would end the loop at step 1.
      if (asked(name) > 0) return i;
    }
    return -1;
  }
  // The callbacks keep the listener's address, so it has to outlive every update made while they
  // are set.
  void listen(Listener& listener) {
    controller()->setWillPlayListener(Orvane::SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<Listener>(&listener, &Listener::willPlay)));
    controller()->setStateListener(Orvane::SharedPtr<Orvane::Callback>(
        new Orvane::MemberCallback<Listener>(&listener, &Listener::stateChanged)));
  }
};

TEST_F(VoiceControllerTest, TheNextLineIsAskedForAfterTheLineAndItsPauseLaterPerPausedFrame) {
  struct Case {
    int pausedSteps;
    int expectedStep;  // 2.0 s line + 0.5 s pause = 20 steps, one more per paused step
  };
  for (const Case& c : {Case{0, 20}, Case{1, 21}, Case{4, 24}}) {
    SCOPED_TRACE(c.pausedSteps);
    controller()->releaseVoices();
    mFiles->mAsked.clear();
    controller()->playLine("a");
    ASSERT_TRUE(controller()->mCurrentVoice);
    EXPECT_EQ(controller()->mCharacter, "Zelvo");
    EXPECT_EQ(controller()->mCurrentVoice->getState(), Orvane::SoundEffectInstance::SES_Playing);
    // Step 5 lies well inside the 16 steps of the line, so it is the line that is paused here and
    // not the countdown after it.
    EXPECT_EQ(stepsUntilAsked("b", 80, 5, c.pausedSteps), c.expectedStep);
    EXPECT_EQ(controller()->mCharacter, "Vroon");
    EXPECT_TRUE(controller()->mNextLine.empty()) << "b ends the chain";
    EXPECT_EQ(controller()->mNextLineCountdown, 0.0f);
  }
}

TEST_F(VoiceControllerTest, AHeldStartPlaysLateAndKeepsThePauseAfterTheLine) {
  Listener listener;
  listener.startDelay = 1.0f;
  listen(listener);
  controller()->playLine("a");
  // The listener is told during playLine() itself, before any update, which is what lets it set
  // the delay in time.
  ASSERT_EQ(listener.heardWillPlay, std::vector<std::string>{"Zelvo"});
  ASSERT_TRUE(controller()->mCurrentVoice);
  // A hold of 1.0 s is 8 steps: seven updates must leave the line unstarted, and the eighth starts
  // it.
  for (int i = 1; i < 8; ++i) {
    controller()->update(kVoiceControllerStep);
    ASSERT_NE(controller()->mCurrentVoice->getState(), Orvane::SoundEffectInstance::SES_Playing) << i;
  }
  controller()->update(kVoiceControllerStep);
  EXPECT_EQ(controller()->mCurrentVoice->getState(), Orvane::SoundEffectInstance::SES_Playing);
  // 1.0 s held, then 2.0 s of line and 0.5 s of pause: the countdown waits for the start.
  EXPECT_EQ(stepsUntilAsked("b"), 20);
}

TEST_F(VoiceControllerTest, TheChainEndsWithoutASuccessorRowFileOrName) {
  struct Case {
    const char* first;
    const char* next;  // what the chain names next
    size_t nextAsked;  // times its file is asked for: none without a row
  };
  for (const Case& c : {Case{"c", "nobody", 0}, Case{"d", "missing", 1}, Case{"b", "", 0}}) {
    SCOPED_TRACE(c.first);
    controller()->releaseVoices();
    mFiles->mAsked.clear();
    controller()->playLine(c.first);
    ASSERT_TRUE(controller()->mCurrentVoice);
    // Holding the first instance keeps its address from being reused, so the pointer comparison
    // below can't match a new voice by chance.
    const Orvane::SharedPtr<Orvane::SoundEffectInstance> first = controller()->mCurrentVoice;
    // 60 steps are 7.5 s, far past the point where a successor would be due: step 20 for c and
    // step 18 for d.
    for (int i = 0; i < 60; ++i) controller()->update(kVoiceControllerStep);
    EXPECT_LE(controller()->mNextLineCountdown, 0.0f);
    EXPECT_EQ(controller()->mCurrentVoice.get(), first.get()) << "no line replaced it";
    // The exact count also shows that a missing file is asked for once and not again in the steps
    // that remain.
    EXPECT_EQ(asked(c.next), c.nextAsked);
  }
}

TEST_F(VoiceControllerTest, AStoredPauseThatIsNoPauseCountsZero) {
  struct Case {
    const char* delay;
  };
  // The cases are a negative literal beyond the range of a double, a plain negative, text where a
  // number belongs, and zero. Each must give 2.0 / 0.125 = 16 steps.
  for (const Case& c : {Case{"-9e999"}, Case{"-3"}, Case{"'nan'"}, Case{"0"}}) {
    SCOPED_TRACE(c.delay);
    // The row is changed before playLine(), so the line starts with the new delay already stored.
    exec(std::string("UPDATE VoiceInfo SET NextLineDelay = ") + c.delay + " WHERE ID = 1");
    controller()->releaseVoices();
    mFiles->mAsked.clear();
    controller()->playLine("a");
    EXPECT_EQ(stepsUntilAsked("b"), 16) << "the 2.0 s line alone";
  }
}

TEST_F(VoiceControllerTest, ANewLineStopsTheOldOneAndHidesItsSubtitle) {
  Zelvo::NotificationSingleton* overlay = Zelvo::NotificationSingleton::getInstancePtr();
  controller()->playLine("c");
  // This reference keeps the replaced voice alive so that its state can still be read after the
  // switch.
  const Orvane::SharedPtr<Orvane::SoundEffectInstance> old = controller()->mCurrentVoice;
  ASSERT_TRUE(old);
  // Set by hand to a known value, so that any lower value afterwards comes from the second
  // playLine().
  overlay->mSubtitleTime = 5.0f;
  controller()->playLine("a");
  EXPECT_EQ(old->getState(), Orvane::SoundEffectInstance::SES_Stopped);
  EXPECT_LT(overlay->mSubtitleTime, 5.0f) << "the old line's subtitle fades";
  ASSERT_NE(controller()->mCurrentVoice.get(), old.get());
  EXPECT_EQ(controller()->mCurrentVoice->getState(), Orvane::SoundEffectInstance::SES_Playing);
  EXPECT_EQ(controller()->mNextLine, "b") << "the new line's chain runs";
}

TEST_F(VoiceControllerTest, StoppingCancelsALineStillLoading) {
  useHandler(true);
  serveVoice("a", 2.0f);
  serveVoice("b", 2.0f);
  controller()->playLine("a");
  // The file has been asked for but not answered, so the stop below meets a request and no voice.
  ASSERT_EQ(mFiles->pendingCount(), 1u);
  controller()->stopVoices();
  mFiles->answerPending();
  EXPECT_FALSE(controller()->mCurrentVoice) << "the late file plays nowhere";
  // 40 steps are 5.0 s, twice the 20 steps after which a running chain would have asked for b.
  for (int i = 0; i < 40; ++i) controller()->update(kVoiceControllerStep);
  EXPECT_EQ(asked("b"), 0u);
  // A request after the stop plays as usual.
  controller()->playLine("a");
  // Requests still wait for an answer here, so the second play needs its own.
  mFiles->answerPending();
  ASSERT_TRUE(controller()->mCurrentVoice);
  EXPECT_EQ(controller()->mCurrentVoice->getState(), Orvane::SoundEffectInstance::SES_Playing);
}

TEST_F(VoiceControllerTest, TheStateListenerHearsPauseResumeAndEnd) {
  // Replaces the 2.0 s file from SetUp with a short one. Line b has no successor, so no other
  // voice adds states to the list.
  serveVoice("b", 0.05f);
  Listener listener;
  listen(listener);
  controller()->playLine("b");
  ASSERT_TRUE(controller()->mCurrentVoice);
  controller()->update(kVoiceControllerStep);
  EXPECT_TRUE(listener.states.empty()) << "playing was the state already";
  controller()->mCurrentVoice->pause();
  // An update follows each change, giving the controller a frame in which to notice it.
  controller()->update(kVoiceControllerStep);
  controller()->mCurrentVoice->resume();
  controller()->update(kVoiceControllerStep);
  // 0.2 s outlasts the 0.05 s line and ends it. The updates alone don't: three of them, 0.375 s
  // together, have passed and the line is still heard as playing.
  play(0.2f);
  controller()->update(kVoiceControllerStep);
  controller()->update(kVoiceControllerStep);
  // Two updates follow the end, yet Stopped is listed once: the listener hears changes, not the
  // state of each frame.
  EXPECT_EQ(listener.states, (std::vector<int>{Orvane::SoundEffectInstance::SES_Paused,
                                               Orvane::SoundEffectInstance::SES_Playing,
                                               Orvane::SoundEffectInstance::SES_Stopped}));
}

TEST_F(VoiceControllerTest, ReleasedMidLineNothingOfTheLineIsLeftForTheSoundManager) {
  Listener listener;
  listen(listener);
  controller()->playLine("a");
  Orvane::SharedPtr<Orvane::SoundEffectInstance> line = controller()->mCurrentVoice;
  ASSERT_TRUE(line);
  controller()->releaseVoices();
  EXPECT_EQ(line->getState(), Orvane::SoundEffectInstance::SES_Stopped);
  EXPECT_FALSE(controller()->mCurrentVoice);
  EXPECT_FALSE(controller()->mStateListener);
  EXPECT_FALSE(controller()->mWillPlayListener);
  // Gives up the test's own reference, so it holds no voice when the sound manager is torn down.
  line = Orvane::SharedPtr<Orvane::SoundEffectInstance>();
  // The engine's managers may go now; the frames after hear nothing and call no one.
  Orvane::SoundManager::teardown();
  controller()->update(kVoiceControllerStep);
  // The stop made by releaseVoices() is not reported either, neither at once nor in the later
  // update.
  EXPECT_TRUE(listener.states.empty());
}

}  // namespace
}  // namespace ZelvoTest
