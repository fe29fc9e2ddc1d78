// The banner alone: its states, its in-curves played forwards and backwards, the label slide and
// the text scale by screen width, with layouts and curves made for the case.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Animation/CurveManager.h"
#include "DeferredFileHandler.h"
#include "Graphics/GUI/Widget_Label.h"
#include "NotificationFixture.h"

namespace ZelvoTest {
namespace {

using Zelvo::Notification;

// Drives a single Notification by hand, frame by frame, and checks its state, label scale, label
// position and text after chosen amounts of time. The banner helper serves a layout, builds the
// widget from it and gives it known in-curves; goNotify then starts a visit and run feeds it
// sixtieths of a second. Expected values follow from the half-second curves, so changing kInLength
// or the frame length shifts the times at which the states turn. The last cases swap in poor
// layouts and a curve that loads late.
const char* const kLayoutPath = "/Test/Banner.xml";
// The label with id 0 becomes mMainLabel and the one with id 2 becomes mTextLabel; the layout
// cases below rely on these two ids.
const char* const kTwoLabels =
    "<Widgets><Widget type=\"WT_LABEL\" id=\"0\" pos=\"0.5 0.25\" size=\"1 0.5\" font=\"normal\"/>"
    "<Widget type=\"WT_LABEL\" id=\"2\" pos=\"0.5 0.25\" size=\"0.8 0.4\" font=\"normal\"/></Widgets>";
const float kInLength = 0.5f;
const float kNotificationFrame = 1.0f / 60.0f;

class BannerTest : public NotificationTest {
protected:
  // A banner over the layout, coming in on straight lines from 0 to 1 over half a second.
  std::unique_ptr<Notification> banner(const char* xml = kTwoLabels) {
    // The layout has to be served before buildUI, which is given nothing but its path.
    serveLayout(kLayoutPath, xml);
    std::unique_ptr<Notification> made(new Notification());
    made->buildUI(kLayoutPath);
    // Only mTransitionIn gets curves. mTransitionOut stays without any, so a banner made here
    // leaves by playing these backwards unless a case adds an out-curve.
    made->mTransitionIn.scaleXCurve = line({{0, 0}, {kInLength, 1}});
    made->mTransitionIn.scaleYCurve = line({{0, 0}, {kInLength, 1}});
    made->mTransitionIn.scale = Orvane::Vector2::One;
    made->mTransitionIn.bgColour = Orvane::Color::White;
    made->mTransitionIn.textColour = Orvane::Color::White;
    return made;
  }
  static void run(Notification& b, float seconds) {
    // The small margin stops rounding in the summed time from adding a frame: 0.4 seconds should
    // give 24 updates, not 25.
    for (float t = 0; t < seconds - 1e-5f; t += kNotificationFrame) b.update(kNotificationFrame);
  }
};

TEST_F(BannerTest, ComesInShowsForItsTimeAndLeaves) {
  std::unique_ptr<Notification> b = banner();
  b->goNotify("a", 1.0f);
  EXPECT_EQ(b->mState, Notification::NST_ANIMATING_IN);
  // The in-curve is 0.5 long, so after 0.4 seconds the scale should be near 0.8. One frame moves
  // it by about 0.033, which the tolerance of 0.05 covers.
  run(*b, 0.4f);
  EXPECT_EQ(b->mState, Notification::NST_ANIMATING_IN);
  EXPECT_NEAR(b->mMainLabel->getLocalScale().x, 0.4f / kInLength, 0.05f);
  // This brings the total to 1.4 seconds. Coming in takes 0.5 and showing 1.0, so the banner turns
  // to leave at about 1.5, between this check and the next one at 1.6.
  run(*b, 1.0f);
  EXPECT_EQ(b->mState, Notification::NST_SHOWING);
  EXPECT_FLOAT_EQ(b->mMainLabel->getLocalScale().x, 1.0f);
  run(*b, 0.2f);
  EXPECT_EQ(b->mState, Notification::NST_ANIMATING_OUT);
  run(*b, 0.6f);
  EXPECT_EQ(b->mState, Notification::NST_IDLE);
  EXPECT_FLOAT_EQ(b->mStateTime, 0);
}

TEST_F(BannerTest, ANegativeDurationShowsUntilTheBannerIsToldToGo) {
  std::unique_ptr<Notification> b = banner();
  b->goNotify("a", -1.0f);
  // Twenty seconds is far beyond any curve or slide here, so a banner still showing is waiting for
  // goToNextState and not for a timer.
  run(*b, 20.0f);
  EXPECT_EQ(b->mState, Notification::NST_SHOWING);
  b->goToNextState();
  EXPECT_EQ(b->mState, Notification::NST_ANIMATING_OUT);
  run(*b, 0.6f);
  EXPECT_EQ(b->mState, Notification::NST_IDLE);
}

// The time column is the mStateTime expected after the step. Leaving without an out-curve starts
// at 0.5, the end of the in-curve, because time then runs down; with an out-curve of 0.8 it starts
// at 0 and runs up.
TEST_F(BannerTest, EachStateStepsToTheNext) {
  const struct {
    int from;
    float outLength;
    int to;
    float time;
  } cases[] = {
      {Notification::NST_IDLE, 0, Notification::NST_IDLE, 0.3f},
      {Notification::NST_ANIMATING_IN, 0, Notification::NST_SHOWING, 0},
      {Notification::NST_SHOWING, 0, Notification::NST_ANIMATING_OUT, kInLength},
      {Notification::NST_SHOWING, 0.8f, Notification::NST_ANIMATING_OUT, 0},
      {Notification::NST_ANIMATING_OUT, 0, Notification::NST_IDLE, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " out " << c.outLength);
    std::unique_ptr<Notification> b = banner();
    // The state is set directly and goNotify is not called, so the lengths have to be worked out
    // here before goToNextState uses them.
    b->mTransitionIn.calcTransitionLength();
    if (c.outLength > 0) {
      b->mTransitionOut.scaleXCurve = line({{0, 1}, {c.outLength, 0}});
      b->mTransitionOut.calcTransitionLength();
    }
    b->mState = c.from;
    // A start other than zero tells a step that resets the time from one that leaves it alone, as
    // idle does.
    b->mStateTime = 0.3f;
    b->goToNextState();
    EXPECT_EQ(b->mState, c.to);
    EXPECT_FLOAT_EQ(b->mStateTime, c.time);
  }
}

TEST_F(BannerTest, WithoutAnOutBehaviourTheInCurvesRunBackToZero) {
  std::unique_ptr<Notification> b = banner();
  b->goNotify("a", -1.0f);
  run(*b, 1.0f);
  b->goToNextState();
  float last = b->mMainLabel->getLocalScale().x;
  int frames = 0;
  // The cap of 200 frames ends the loop if the banner never gets to idle; the state check after it
  // then fails instead of the test hanging.
  while (b->update(kNotificationFrame) != Notification::NST_IDLE && frames < 200) {
    const float now = b->mMainLabel->getLocalScale().x;
    EXPECT_LE(now, last + 1e-6f);
    EXPECT_FLOAT_EQ(b->mTextLabel->getLocalScale().y, now);
    last = now;
    ++frames;
  }
  EXPECT_EQ(b->mState, Notification::NST_IDLE);
  // Half a second of frames, ending within one frame of the curve's start.
  EXPECT_NEAR(frames, kInLength / kNotificationFrame, 2);
  // The body is skipped on the update that returns idle, so last holds the scale of the frame
  // before. It must be under two frames' worth of the curve, about 0.067.
  EXPECT_LT(last, 2 * kNotificationFrame / kInLength);
}

// With a duration of 3 the banner shows until about 3.5 seconds, and with -1 it shows on. Both are
// still showing at about 3.37, when the labels must already be on their way out, so the slide
// cannot depend on the state.
TEST_F(BannerTest, TheLabelsSlideOutThreeSecondsAfterTheyCameWhateverTheState) {
  for (float duration : {3.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    std::unique_ptr<Notification> b = banner();
    const float home = b->mTextLabel->getLocalPosition().y;
    // The slide's distance is a quarter of the screen height, added to the y the layout gave the
    // label.
    const float quarter = Orvane::ScreenCoord::sScreenSize.y / 4;
    b->goNotify("a", duration);
    b->update(kNotificationFrame);
    EXPECT_NEAR(b->mTextLabel->getLocalPosition().y, home + quarter, 0.5f);
    EXPECT_NEAR(b->mMainLabel->getLocalPosition().y, home + quarter, 0.5f);
    run(*b, 2.9f);
    EXPECT_FLOAT_EQ(b->mTextLabel->getLocalPosition().y, home);
    run(*b, 0.45f);
    EXPECT_EQ(b->mState, Notification::NST_SHOWING);
    EXPECT_GT(b->mTextLabel->getLocalPosition().y, home + 1);
    run(*b, 2.0f);
    EXPECT_NEAR(b->mTextLabel->getLocalPosition().y, home + quarter, 0.01f);
  }
}

// The base is 16/21 at width 320 and 32/21 from 384 up, times a factor that depends on width and
// language. English at 576 gives 32/21 * 0.9, about 1.371; Japanese at the same width gives 32/21
// * 0.65, about 0.990.
TEST_F(BannerTest, TheTextScaleGrowsWithTheScreenWidth) {
  const float narrow = 16.0f / 21;
  const float wide = 32.0f / 21;
  const struct {
    float width;
    Orvane::Language language;
    float scale;
  } cases[] = {
      {320, Orvane::ENGLISH_NTSC, narrow * 0.8f}, {384, Orvane::ENGLISH_NTSC, wide * 0.8f},
      {576, Orvane::ENGLISH_NTSC, wide * 0.9f},   {768, Orvane::ENGLISH_NTSC, wide},
      {1024, Orvane::ENGLISH_NTSC, wide},         {320, Orvane::JAPANESE, narrow * 0.5f},
      {384, Orvane::JAPANESE, wide * 0.5f},       {576, Orvane::JAPANESE, wide * 0.65f},
      {768, Orvane::JAPANESE, wide * 0.8f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " language " << c.language);
    // Size and language are both set before the banner is built and notified, so they are in place
    // whichever of the two steps reads them.
    screenSize(c.width, 480);
    Orvane::TextManager::mCurrentLanguage = c.language;
    std::unique_ptr<Notification> b = banner();
    b->goNotify("a", 1.0f);
    EXPECT_NEAR(b->mMainLabel->mTextScale, c.scale, 1e-5f);
    EXPECT_NEAR(b->mTextLabel->mTextScale, c.scale, 1e-5f);
    // The message goes to the text label only; the main label holds a single space.
    EXPECT_EQ(b->mMainLabel->mText, " ");
    EXPECT_EQ(b->mTextLabel->mText, "a");
  }
}

// Only the main label is needed for a visit: without a text label the banner still comes in and
// mTextLabel is null. If id 0 is a button or the layout has no widgets, goNotify leaves it idle.
TEST_F(BannerTest, ALayoutWithoutItsLabelsSkipsThem) {
  const struct {
    const char* what;
    const char* xml;
    bool shows;
    bool textLabel;
  } cases[] = {
      {"no text label",
       "<Widgets><Widget type=\"WT_LABEL\" id=\"0\" pos=\"0.5 0.25\" size=\"1 0.5\" "
       "font=\"normal\"/></Widgets>",
       true, false},
      {"a button as main label",
       "<Widgets><Widget type=\"WT_PUSH_BUTTON\" id=\"0\" pos=\"0.5 0.25\" size=\"1 0.5\"/></Widgets>", false,
       false},
      {"no layout at all", "<NotALayout/>", false, false},
      {"both labels", kTwoLabels, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Notification> b = banner(c.xml);
    b->goNotify("a", 0.5f);
    EXPECT_EQ(b->mState, c.shows ? Notification::NST_ANIMATING_IN : Notification::NST_IDLE);
    EXPECT_EQ(b->mTextLabel != nullptr, c.textLabel);
    // A full visit takes about 1.5 seconds here, so four seconds also take the banner past the
    // labels' slide at three, which must cope with a null text label.
    run(*b, 4.0f);
    EXPECT_EQ(b->mState, Notification::NST_IDLE);
  }
}

// The curves arrive after the banner got them, as from the cloud-folder handler.
TEST_F(BannerTest, CurvesThatArriveLateStillAnimateTheBanner) {
  // The curve manager keeps what it loaded: a fresh name each run keeps the curve unloaded.
  static int attempt = 0;
  const std::string path = "/Test/late_rise_" + std::to_string(++attempt) + ".xml";
  DeferredFileHandler late;
  late.mFiles[path] =
      "<XnaContent><Asset Type=\"Framework:Curve\"><PreLoop>Constant</PreLoop><PostLoop>Constant</PostLoop>"
      "<Keys>0 0 0 0 Linear 1 1 0 0 Linear</Keys></Asset></XnaContent>";
  Orvane::FileManager::getInstancePtr()->addFileHandler(90, &late);
  std::unique_ptr<Notification> b = banner();
  // The request writes to the banner's own curve field, replacing the straight line that banner
  // set there.
  Orvane::CurveManager::getManager()->getCurve(&b->mTransitionIn.scaleXCurve, path,
                                               Orvane::SharedPtr<Orvane::Callback>());
  // The y curve is dropped so that it cannot supply a length of 0.5; the length now depends on the
  // late curve alone.
  b->mTransitionIn.scaleYCurve = Orvane::SharedPtr<Orvane::Curve>();
  b->mTransitionIn.calcTransitionLength();
  EXPECT_FLOAT_EQ(b->mTransitionIn.length, 0);
  late.answerPending();
  // The handler is a local object, so it has to be unregistered before the test returns and
  // destroys it.
  Orvane::FileManager::getInstancePtr()->removeFileHandler(&late);

  b->goNotify("a", 1.0f);
  // The length was 0 when measured above, so goNotify has to lead to a new measurement. The
  // curve's keys run from 0 to 1, which gives 1.0, and half a second in the scale is near 0.5.
  EXPECT_FLOAT_EQ(b->mTransitionIn.length, 1.0f);
  run(*b, 0.5f);
  EXPECT_EQ(b->mState, Notification::NST_ANIMATING_IN);
  EXPECT_NEAR(b->mMainLabel->getLocalScale().x, 0.5f, 0.05f);
}

}  // namespace
}  // namespace ZelvoTest
