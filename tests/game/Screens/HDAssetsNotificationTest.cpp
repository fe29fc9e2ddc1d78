// The download-offer banner over its shipped layout, driven by the shell's download messages as the
// bridge sends them.
#include <gtest/gtest.h>

#include "Graphics/GUI/Widget_Group.h"
#include "Graphics/GUI/Widget_Label.h"
#include "Graphics/GUI/Widget_ProgressBar.h"
#include "Graphics/GUI/Widget_PushButton.h"
#include "NotificationFixture.h"
#include "screens/HDAssetsNotification.h"

namespace ZelvoTest {
namespace {

using Zelvo::HDAssetsNotification;
using Zelvo::Notification;

// Messages and frames of a sixtieth of a second drive the banner here: a test broadcasts a
// download message, runs a stretch of frames and reads the download state, the banner's own state
// and the widgets. Those two states move separately, so many cases check both. Frames run either
// through the overlay, which also retires a finished banner, or on the banner alone.
const float kFrame = 1.0f / 60.0f;

class OfferTest : public NotificationTest {
protected:
  void SetUp() override {
    NotificationTest::SetUp();
    overlay()->installOverlay();
  }
  HDAssetsNotification* offer() {
    // Looked up again on each call, because tests reinstall the overlay and rebuild the widgets,
    // and a kept pointer could outlive its object. A missing entry throws from at().
    return static_cast<HDAssetsNotification*>(overlay()->mNotifications.at("hd_assets"));
  }
  Orvane::Widget* widget(int id) { return offer()->mWidgetManager.getWidget(id); }
  // The casts below are unchecked, so the id must name a widget of that kind: in the shipped
  // layout 1, 2 and 6 are labels, 3 and 4 buttons, and 5 the bar.
  Orvane::Widget_PushButton* button(int id) { return static_cast<Orvane::Widget_PushButton*>(widget(id)); }
  Orvane::Widget_Label* label(int id) { return static_cast<Orvane::Widget_Label*>(widget(id)); }
  Orvane::Widget_ProgressBar* bar() { return static_cast<Orvane::Widget_ProgressBar*>(widget(5)); }
  // The offer up through the overlay, as the shell's availability answer puts it up.
  void showOffer() {
    Orvane::PropertyList props;
    props.setValueForKey(Zelvo::KEY_IS_DOWNLOAD_AVAILABLE, Orvane::Property(1));
    broadcast(Zelvo::MSG_DOWNLOAD_AVAILABILITY, props);
    // Long enough for the banner to finish animating in. The assertion that follows returns from
    // this helper only, not from the test that called it.
    overlayFrames(1.5f);
    ASSERT_EQ(offer()->mState, Notification::NST_SHOWING);
  }
  void run(float seconds) {
    // Updates the banner alone, without the overlay. The small margin stops float rounding in the
    // sum from adding a frame: run(0.25f) makes 15 updates and run(kFrame) exactly one.
    for (float t = 0; t < seconds - 1e-5f; t += kFrame) offer()->update(kFrame);
  }
  static void ended(int success) {
    Orvane::PropertyList props;
    // A negative value sends the message without the key, which the banner must treat as a
    // success.
    if (success >= 0) props.setValueForKey(Zelvo::KEY_SUCCESS, Orvane::Property(success));
    broadcast(Zelvo::MSG_CONTENT_DOWNLOAD_ENDED, props);
  }
  bool offerVisible() {
    // True only when all four offer widgets show, so a false result does not mean the offer is
    // gone. Tests that need that check the widgets one by one.
    return widget(1)->mVisible && widget(2)->mVisible && widget(3)->mVisible && widget(4)->mVisible;
  }
  // True when either widget shows, so expecting false demands that both are hidden.
  bool progressVisible() { return widget(5)->mVisible || widget(6)->mVisible; }
};

TEST_F(OfferTest, TheDownloadStartFadesTheOfferIntoTheProgressWhateverTheBannerDoes) {
  // In the idle pass the banner was never notified, yet its download state must still advance with
  // update().
  for (bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "animating in" : "idle");
    overlay()->installOverlay();
    if (shown) {
      offer()->goNotify("offer", -1.0f);
      run(kFrame);
      ASSERT_EQ(offer()->mState, Notification::NST_ANIMATING_IN);
    }
    broadcast(Zelvo::MSG_CONTENT_DOWNLOAD_STARTED);
    EXPECT_EQ(offer()->mDownloadState, HDAssetsNotification::DLS_OFFER_FADING);
    // The checks fall at 0.25, 0.55 and 1.05 seconds after the start: inside the offer's fade,
    // inside the progress fade, and after both.
    run(0.25f);
    EXPECT_LT(button(3)->mColor.a, 200);
    EXPECT_GT(button(3)->mColor.a, 40);
    EXPECT_LT(label(1)->mTextColor.a, offer()->mLabelTextColour.a);
    run(0.3f);
    EXPECT_EQ(offer()->mDownloadState, HDAssetsNotification::DLS_PROGRESS_FADING);
    EXPECT_FALSE(widget(1)->mVisible || widget(2)->mVisible || widget(3)->mVisible || widget(4)->mVisible);
    EXPECT_TRUE(widget(5)->mVisible && widget(6)->mVisible);
    run(0.5f);
    EXPECT_EQ(offer()->mDownloadState, HDAssetsNotification::DLS_DOWNLOADING);
    // However large the banner, the download button stays away while downloading.
    EXPECT_FALSE(widget(3)->mVisible);
    // The last fade step ran a frame short of the end.
    EXPECT_GE(bar()->mColor.r, 240);
    EXPECT_GE(label(6)->mTextColor.a, offer()->mLabelTextColour.a - 15);
    EXPECT_EQ(label(6)->mText, Orvane::TextManager::getString("DOWNLOADING"));
  }
}

TEST_F(OfferTest, ProgressMovesTheBarOnlyWithItsValue) {
  // The rows depend on their order, since the bar keeps its value between them. The second sends
  // no key and so expects the 0.4 left by the first; 1.7 is clamped to 1, and a 0 that is sent
  // counts as a value, unlike a missing key.
  const struct {
    bool withKey;
    float value;
    float shown;
  } cases[] = {{true, 0.4f, 0.4f}, {false, 0.9f, 0.4f}, {true, 1.7f, 1.0f}, {true, 0.0f, 0.0f}};
  bar()->updateValue(0.4f);
  for (const auto& c : cases) {
    Orvane::PropertyList props;
    if (c.withKey) props.setValueForKey(Zelvo::KEY_DOWNLOAD_PROGRESS, Orvane::Property(c.value));
    broadcast(Zelvo::MSG_CONTENT_DOWNLOAD_PROGRESS, props);
    EXPECT_FLOAT_EQ(bar()->mValue, c.shown) << c.withKey << " " << c.value;
  }
}

TEST_F(OfferTest, DismissingIsIgnoredOnlyWhileDownloading) {
  const struct {
    int downloadState;
    int bannerState;
  } cases[] = {
      {HDAssetsNotification::DLS_OFFER, Notification::NST_ANIMATING_OUT},
      {HDAssetsNotification::DLS_OFFER_FADING, Notification::NST_ANIMATING_OUT},
      {HDAssetsNotification::DLS_DOWNLOADING, Notification::NST_SHOWING},
      {HDAssetsNotification::DLS_FINISHED, Notification::NST_ANIMATING_OUT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.downloadState);
    overlay()->installOverlay();
    showOffer();
    // Set directly instead of played through the fades, so every row starts from a fully shown
    // banner and differs only in its download state.
    offer()->mDownloadState = c.downloadState;
    broadcast(Zelvo::MSG_DISMISS_DOWNLOAD_BANNER);
    EXPECT_EQ(offer()->mState, c.bannerState);
  }
}

TEST_F(OfferTest, TheEndOfADownloadDuringTheOfferClosesItTwoSecondsLater) {
  showOffer();
  // No success key, and no start message came before it: the end alone must finish the offer and
  // ask for the refresh.
  ended(-1);
  EXPECT_EQ(offer()->mDownloadState, HDAssetsNotification::DLS_FINISHED);
  EXPECT_TRUE(overlay()->mRefreshPending);
  // 1.95 seconds and then 0.1 more bracket the two-second wait: still showing just before it,
  // closed and leaving at 2.05.
  overlayFrames(1.95f);
  EXPECT_EQ(offer()->mState, Notification::NST_SHOWING);
  overlayFrames(0.1f);
  EXPECT_EQ(offer()->mDownloadState, HDAssetsNotification::DLS_CLOSED);
  EXPECT_EQ(offer()->mState, Notification::NST_ANIMATING_OUT);
  EXPECT_FALSE(progressVisible());
  overlayFrames(1.5f);
  EXPECT_EQ(overlay()->mCurrentNotification, nullptr);
}

TEST_F(OfferTest, AFailedDownloadSaysSoAndRebuildsNothing) {
  const struct {
    int success;
    const char* caption;
    bool refresh;
  } cases[] = {{0, "DOWNLOADING_FAILED", false}, {1, "DOWNLOADING", true}, {-1, "DOWNLOADING", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.success);
    overlay()->installOverlay();
    // A successful row leaves this flag set, so it is cleared for each row to see only the effect
    // of its own download.
    overlay()->mRefreshPending = false;
    showOffer();
    broadcast(Zelvo::MSG_CONTENT_DOWNLOAD_STARTED);
    // Past both fades, so the end arrives while the download is in progress.
    overlayFrames(1.2f);
    ended(c.success);
    overlayFrames(0.5f);
    EXPECT_EQ(label(6)->mText, Orvane::TextManager::getString(c.caption));
    EXPECT_TRUE(label(6)->mVisible);
    EXPECT_EQ(overlay()->mRefreshPending, c.refresh);
    // Together with the 0.5 above this makes 2.1 seconds, just over the wait before the banner
    // leaves.
    overlayFrames(1.6f);
    EXPECT_EQ(offer()->mState, Notification::NST_ANIMATING_OUT);
  }
}

// With no network the failure comes while the offer still shows or fades: the failure text must
// show all the same, at full colour, for the two seconds before the banner goes.
TEST_F(OfferTest, AFailureBeforeTheProgressShowsSaysSoAtOnce) {
  // The moments cover no start at all, a start with no time passed, the middle of the offer's
  // fade, and a point after the offer has faded out.
  const float startedFor[] = {-1.0f, 0.0f, 0.25f, 0.75f};  // below 0: no start message
  for (float started : startedFor) {
    SCOPED_TRACE(started);
    overlay()->installOverlay();
    overlay()->mRefreshPending = false;
    showOffer();
    if (started >= 0) {
      broadcast(Zelvo::MSG_CONTENT_DOWNLOAD_STARTED);
      overlayFrames(started);
    }
    ended(0);
    overlayFrames(0.1f);
    EXPECT_TRUE(label(6)->mVisible);
    EXPECT_EQ(label(6)->mText, Orvane::TextManager::getString("DOWNLOADING_FAILED"));
    // An exact match, with no tolerance: the failure has to put the caption at full colour itself,
    // not leave it to a fade still under way.
    EXPECT_EQ(label(6)->mTextColor.a, offer()->mLabelTextColour.a);
    EXPECT_FALSE(widget(1)->mVisible || widget(3)->mVisible);
    EXPECT_FALSE(overlay()->mRefreshPending);
    overlayFrames(1.95f);
    EXPECT_EQ(offer()->mState, Notification::NST_ANIMATING_OUT);
  }
}

TEST_F(OfferTest, ASecondOfferStartsFromTheRestoredOffer) {
  showOffer();
  broadcast(Zelvo::MSG_CONTENT_DOWNLOAD_STARTED);
  overlayFrames(1.2f);
  Orvane::PropertyList props;
  props.setValueForKey(Zelvo::KEY_DOWNLOAD_PROGRESS, Orvane::Property(0.7f));
  broadcast(Zelvo::MSG_CONTENT_DOWNLOAD_PROGRESS, props);
  ended(1);
  // Covers the two-second wait and the way out. The overlay must have let go of the banner, or the
  // next offer would not be a fresh showing.
  overlayFrames(4.0f);
  ASSERT_EQ(overlay()->mCurrentNotification, nullptr);

  showOffer();
  EXPECT_EQ(offer()->mDownloadState, HDAssetsNotification::DLS_OFFER);
  EXPECT_TRUE(offerVisible());
  EXPECT_FALSE(progressVisible());
  // The first download left the bar at 0.7 and the fades changed the colours; all of it must be
  // undone before the offer shows again.
  EXPECT_FLOAT_EQ(bar()->mValue, 0);
  EXPECT_EQ(button(3)->mColor, Orvane::Color::White);
  EXPECT_EQ(button(3)->mTextColor, offer()->mButtonTextColour);
  EXPECT_EQ(label(2)->mTextColor, offer()->mLabelTextColour);
  // Hidden and shown again, the group brings back the offer and not the progress.
  broadcast(Zelvo::MSG_HIDE_DOWNLOAD_BANNER);
  overlayFrame(kFrame);
  EXPECT_FALSE(widget(3)->mVisible || widget(1)->mVisible);
  broadcast(Zelvo::MSG_SHOW_DOWNLOAD_BANNER);
  overlayFrame(kFrame);
  EXPECT_TRUE(offerVisible());
  EXPECT_FALSE(progressVisible());
}

TEST_F(OfferTest, TheCaptionsFollowTheLanguageAtOnce) {
  showOffer();
  EXPECT_EQ(button(3)->mText, "Download");
  // Only the language variable changes and no reload is called, so a single frame must pick it up,
  // even for the progress caption that is hidden at this point.
  Orvane::TextManager::mCurrentLanguage = Orvane::CHINESE_SIMPLIFIED;
  overlayFrame(kFrame);
  EXPECT_EQ(button(3)->mText, "下载");
  EXPECT_EQ(label(6)->mText, "下载中...");
}

TEST_F(OfferTest, TheDownloadButtonAsksForTheOfferAndDismissSendsTheBannerOut) {
  showOffer();
  // Must exist before the tap, as it counts only the messages sent during its lifetime.
  MessageLog asked(Zelvo::MSG_OFFER_CONTENT_DOWNLOAD);
  const Orvane::Vector2 download = widget(3)->mAABB.getCenter();
  // A press and a release on the same spot, with a frame after each, go in through the screen
  // manager's touch callback as one finger. The pair must ask for the download once and leave the
  // banner up.
  for (int phase : {Orvane::TouchResponderParameters::TE_Down, Orvane::TouchResponderParameters::TE_Up}) {
    Orvane::TouchResponderParameters touch{phase, download, download, 7, false};
    Orvane::ScreenManager::mTouchFirstResponderCallback->invoke(&touch);
    overlayFrame(kFrame);
  }
  EXPECT_EQ(asked.mCount, 1);
  EXPECT_EQ(offer()->mState, Notification::NST_SHOWING);
  const Orvane::Vector2 dismiss = widget(4)->mAABB.getCenter();
  for (int phase : {Orvane::TouchResponderParameters::TE_Down, Orvane::TouchResponderParameters::TE_Up}) {
    Orvane::TouchResponderParameters touch{phase, dismiss, dismiss, 8, false};
    Orvane::ScreenManager::mTouchFirstResponderCallback->invoke(&touch);
    overlayFrame(kFrame);
  }
  EXPECT_EQ(offer()->mState, Notification::NST_ANIMATING_OUT);
}

// Under ASan: a record left naming a freed button would be read on the finger's next move.
TEST_F(OfferTest, RebuildingTheWidgetsUnderAHeldFingerLeavesNoRecordOfTheOldOnes) {
  showOffer();
  const Orvane::Vector2 at = widget(3)->mAABB.getCenter();
  Orvane::TouchResponderParameters down{Orvane::TouchResponderParameters::TE_Down, at, at, 9, false};
  Orvane::ScreenManager::mTouchFirstResponderCallback->invoke(&down);
  // If the press were not taken, no button would hold the finger and the rest of the test would
  // prove nothing.
  ASSERT_TRUE(down.handled);
  overlayFrame(kFrame);
  offer()->reloadWidgets();
  Orvane::TouchResponderParameters moved{Orvane::TouchResponderParameters::TE_Moved,
                                         at + Orvane::Vector2(1, 0), at, 9, false};
  Orvane::ScreenManager::mTouchFirstResponderCallback->invoke(&moved);
  Orvane::TouchResponderParameters up{Orvane::TouchResponderParameters::TE_Up, at, at, 9, false};
  Orvane::ScreenManager::mTouchFirstResponderCallback->invoke(&up);
  overlayFrames(0.5f);
  // The pointers the banner keeps must name the new widgets, which widget() finds afresh by id.
  EXPECT_EQ(offer()->mMainLabel, widget(1));
  EXPECT_NE(offer()->mScaleGroup, nullptr);
  EXPECT_EQ(offer()->mAutoHideWidget, widget(3));
}

TEST_F(OfferTest, WidgetsOfTheWrongKindOrMissingAreLeftOut) {
  // Labels sit at the ids of the download button and the progress bar, and the other ids and the
  // scale group are absent.
  serveLayout(
      "/Test/OddOffer.xml",
      "<Widgets><Widget type=\"WT_LABEL\" id=\"1\" pos=\"0.5 0.1\" size=\"0.9 0.1\" font=\"normal\"/>"
      "<Widget type=\"WT_LABEL\" id=\"3\" pos=\"0.5 0.2\" size=\"0.3 0.05\" font=\"normal\"/>"
      "<Widget type=\"WT_LABEL\" id=\"5\" pos=\"0.5 0.3\" size=\"0.3 0.05\" font=\"normal\"/></Widgets>");
  // Built by hand outside the overlay, so the main label, the group switch and the transition have
  // to be set here, and messages are handed to it directly.
  HDAssetsNotification odd;
  odd.buildUI("/Test/OddOffer.xml");
  odd.setMainLabel(1);
  odd.mUseScaleGroup = true;
  odd.mTransitionIn = offer()->mTransitionIn;
  EXPECT_EQ(odd.mScaleGroup, nullptr);
  EXPECT_EQ(odd.mAutoHideWidget, nullptr);
  EXPECT_EQ(odd.mButtonTextColour, Orvane::Color::White);
  // Kept to show later that the label at the button's id is never given the button's caption.
  const std::string label3 = static_cast<Orvane::Widget_Label*>(odd.mWidgetManager.getWidget(3))->mText;
  odd.goNotify("offer", -1.0f);
  for (int id : {Zelvo::MSG_CONTENT_DOWNLOAD_STARTED, Zelvo::MSG_HIDE_DOWNLOAD_BANNER,
                 Zelvo::MSG_SHOW_DOWNLOAD_BANNER})
    odd.messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, id));
  // Two seconds: enough to animate in and pass through both fades, which must advance even without
  // the widgets they would colour.
  for (int i = 0; i < 120; ++i) odd.update(kFrame);
  EXPECT_EQ(odd.mDownloadState, HDAssetsNotification::DLS_DOWNLOADING);
  EXPECT_EQ(odd.mState, Notification::NST_SHOWING);
  // Without the group the labels are scaled; the label at the button's id is not a button.
  EXPECT_FLOAT_EQ(odd.mMainLabel->getLocalScale().x, 1.0f);
  EXPECT_EQ(static_cast<Orvane::Widget_Label*>(odd.mWidgetManager.getWidget(3))->mText, label3);
  odd.messageRx(Orvane::Message(Zelvo::MSG_CATEGORY_GAME, Zelvo::MSG_CONTENT_DOWNLOAD_ENDED));
  // 130 frames are about 2.17 seconds, just past the two-second wait.
  for (int i = 0; i < 130; ++i) odd.update(kFrame);
  EXPECT_EQ(odd.mState, Notification::NST_ANIMATING_OUT);
}

}  // namespace
}  // namespace ZelvoTest
