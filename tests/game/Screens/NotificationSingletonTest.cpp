// The overlay with the shipped banners as the main menu installs them: the priority queue and its
// pre-emption, the download-availability message, touches, the refresh of the top menu screen, the
// busy indicator, and its release.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>
#include <set>
#include <string>

#include "Graphics/GUI/Widget_Label.h"
#include "NotificationFixture.h"
#include "game/ScreenTypes.h"
#include "screens/HDAssetsNotification.h"
#include "Utilities/AchievementManager.h"

namespace ZelvoTest {
namespace {

using Zelvo::Notification;
using Zelvo::NotificationSingleton;

// Drives the overlay through the same entrances the game uses: notify calls, broadcast messages,
// the achievement manager's callback and the screen manager's update, draw and touch slots.
// Requests land in a queue, an overlay frame brings one up as the current banner, and the tests
// then read the overlay's own fields, its drawn pixels or the screen stack. Each test gets a fresh
// overlay from the base fixture, and SetUp installs the slots and banners on it. Time passes only
// when a test runs frames, so a check made straight after a request sees the state before the next
// frame.
class OverlayTest : public NotificationTest {
protected:
  void SetUp() override {
    NotificationTest::SetUp();
    // The loader is registered once for the whole process, since nothing here takes it out again.
    // Registering it in each SetUp would pile up a further copy per test, so the callback is a
    // static function that finds the running test through sActive.
    static bool added = false;
    if (!added) {
      added = true;
      Orvane::ScreenManager::addScreenLoader(
          Orvane::SharedPtr<Orvane::Callback>(new Orvane::Callback(&OverlayTest::menuStandIn)), 5);
    }
    sActive = this;
    overlay()->installOverlay();
  }
  void TearDown() override {
    // Cleared before the base fixture takes things down, because the loader outlives this test: a
    // later screen request would otherwise write to the log of a destroyed fixture.
    sActive = nullptr;
    NotificationTest::TearDown();
  }

  // Uses at(), so a type that is not installed throws instead of adding an empty entry to the
  // overlay's map.
  Notification* banner(const char* type) { return overlay()->mNotifications.at(type); }
  Zelvo::HDAssetsNotification* offer() {
    return static_cast<Zelvo::HDAssetsNotification*>(banner(NotificationSingleton::kHDAssetsType));
  }
  // The message is handled within the call, with no frame needed: tests compare the queue's size
  // directly after it.
  static void available(int flag) {
    Orvane::PropertyList props;
    props.setValueForKey(Zelvo::KEY_IS_DOWNLOAD_AVAILABLE, Orvane::Property(flag));
    broadcast(Zelvo::MSG_DOWNLOAD_AVAILABILITY, props);
  }
  // Runs the overlay until the shown banner shows another text or another banner shows, at most
  // the given time.
  static void untilReplaced(float seconds) {
    // Both the banner and its text are compared, because two entries of the same type share one
    // banner object: going from "first" to "second" on the standard banner changes only the text.
    // Starting with no banner, the text is empty and the loop ends when one with a text comes up.
    // The time limit ends the loop without failing, so the caller has to check what is showing
    // afterwards.
    const Notification* shown = overlay()->mCurrentNotification;
    const std::string text = shown != nullptr && shown->mMainLabel != nullptr ? shownText() : "";
    for (float t = 0; t < seconds && overlay()->mCurrentNotification == shown && shownText() == text;
         t += 1.0f / 60)
      overlayFrame(1.0f / 60);
  }
  // The text the shown banner shows: the standard banner's wrapped label, the offer's main label.
  static std::string shownText() {
    const Notification* shown = overlay()->mCurrentNotification;
    if (shown == nullptr) return "";
    // The type is checked as well as the pointer, so that a banner of another type that also has a
    // text label is still read through its main label.
    const Orvane::Widget_Label* label = shown->mTextLabel != nullptr && overlay()->mCurrentType == "standard"
                                            ? shown->mTextLabel
                                            : shown->mMainLabel;
    return label != nullptr ? label->mText : "";
  }

private:
  // The menu screens that have no class yet stand in as probes.
  static void menuStandIn(void* record) {
    auto* request = static_cast<Orvane::ScreenLoaderParameters*>(record);
    static const std::set<unsigned int> menus = {Zelvo::ST_Achievements, Zelvo::ST_Hub,
                                                 Zelvo::ST_LevelSelect,  Zelvo::ST_MainMenu,
                                                 Zelvo::ST_Settings,     Zelvo::ST_WorldSelect};
    // Leaves the request alone when no overlay test is running, when another loader has already
    // made the screen, or when the screen is not one of the listed menus.
    if (sActive == nullptr || request->screen != nullptr || menus.count(request->screenName) == 0) return;
    request->screen = new ProbeScreen(request->screenName, sActive->mLog);
  }
  static OverlayTest* sActive;
};

OverlayTest* OverlayTest::sActive = nullptr;

TEST_F(OverlayTest, TheMainMenuInstallsTheSlotsTheCallbackAndBothBanners) {
  NotificationSingleton* o = overlay();
  EXPECT_TRUE(Orvane::ScreenManager::mPostUpdateCallback);
  EXPECT_TRUE(Orvane::ScreenManager::mPostDrawCallback);
  EXPECT_TRUE(Orvane::ScreenManager::mTouchFirstResponderCallback);
  ASSERT_EQ(o->mNotifications.size(), 2u);
  EXPECT_EQ(offer()->mMainLabel, offer()->mWidgetManager.getWidget(1));
  EXPECT_NE(offer()->mScaleGroup, nullptr);
  EXPECT_TRUE(offer()->mUseScaleGroup);
  EXPECT_EQ(banner("standard")->mMainLabel, banner("standard")->mWidgetManager.getWidget(0));
  for (const char* type : {"standard", "hd_assets"}) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(banner(type)->mTransitionIn.scaleXCurve);
    EXPECT_TRUE(banner(type)->mTransitionIn.colourCurve);
    EXPECT_FALSE(banner(type)->mTransitionIn.positionXCurve);
    EXPECT_FLOAT_EQ(banner(type)->mTransitionIn.length, 1.0f);
  }
  // The type is already taken by the installed banner, so a second registration is refused and the
  // count of two stands.
  EXPECT_FALSE(o->addNotification("standard", nullptr));

  // An unlocked achievement reaches the overlay through the achievement manager's callback.
  Orvane::AchievementManager::NotificationParameters unlocked{"Achievement unlocked: Pipes", 3.0f};
  // Goes through the manager's callback and then the screen manager's update, not through notify
  // and overlayFrame, so that the wiring done by installOverlay is what gets tested.
  Orvane::AchievementManager::getInstancePtr()->mNotificationCallback->invoke(&unlocked);
  Orvane::ScreenManager::update(1.0f / 60);
  EXPECT_EQ(o->mCurrentType, "standard");
  EXPECT_EQ(o->mCurrentPriority, 0);
  EXPECT_EQ(banner("standard")->mTextLabel->mText, unlocked.text);
}

TEST_F(OverlayTest, AnAchievementSendsTheOfferOutAndTheOfferWaitsForAnAchievement) {
  available(1);
  overlayFrame(1.0f / 60);
  ASSERT_EQ(overlay()->mCurrentNotification, offer());
  // Two seconds take the offer past its one-second transition in, so the achievement meets a
  // banner that is fully up. The state is then checked with no frame in between: notify itself
  // starts the offer's way out.
  overlayFrames(2.0f);
  overlay()->notify("Got it", "standard", 3.0f, 0);
  EXPECT_EQ(offer()->mState, Notification::NST_ANIMATING_OUT);
  untilReplaced(5.0f);
  EXPECT_EQ(offer()->mState, Notification::NST_IDLE);
  EXPECT_EQ(overlay()->mCurrentType, "standard");

  // Now the achievement is up: the offer waits behind it.
  available(1);
  overlayFrames(1.0f);
  EXPECT_EQ(overlay()->mCurrentType, "standard");
  EXPECT_NE(banner("standard")->mState, Notification::NST_ANIMATING_OUT);
  // The offer carries priority 1 and the achievement 0. Against a banner already showing, the 0
  // sends the 1 out, while the 1 has to wait until the 0 has finished.
  untilReplaced(10.0f);
  EXPECT_EQ(overlay()->mCurrentType, "hd_assets");
  EXPECT_EQ(overlay()->mCurrentPriority, 1);
}

TEST_F(OverlayTest, AmongWaitingEntriesTheHigherNumberComesFirst) {
  // Both are queued before any frame runs, the lower number first, so that order of arrival alone
  // would give the opposite result. This is the rule among waiting entries; a banner already on
  // show is displaced by the lower number instead.
  overlay()->notify("second", "standard", 1.0f, 0);
  overlay()->notify("first", "standard", 1.0f, 1);
  overlayFrame(1.0f / 60);
  EXPECT_EQ(banner("standard")->mTextLabel->mText, "first");
  untilReplaced(10.0f);
  EXPECT_EQ(banner("standard")->mTextLabel->mText, "second");
}

TEST_F(OverlayTest, ASecondOfferQueuesOnlyWhileTheFirstWaits) {
  available(1);
  overlayFrame(1.0f / 60);
  available(1);
  // The offer is the banner showing, so the repeated message adds nothing to the queue.
  EXPECT_TRUE(overlay()->mQueue.empty());

  overlay()->clearNotifications();
  overlay()->installOverlay();
  overlay()->notify("Got it", "standard", 3.0f, 0);
  overlayFrame(1.0f / 60);
  available(1);
  available(1);
  // With the achievement showing, both messages queue an entry: a waiting offer does not hold back
  // another one.
  EXPECT_EQ(overlay()->mQueue.size(), 2u);
  // Without the key, or with 0, nothing is on offer.
  broadcast(Zelvo::MSG_DOWNLOAD_AVAILABILITY);
  available(0);
  EXPECT_EQ(overlay()->mQueue.size(), 2u);
}

TEST_F(OverlayTest, AnEntryWithoutItsBannerIsDroppedAndTheNextOneShows) {
  overlay()->notify("lost", "no_such_banner", 1.0f, 5);
  overlay()->notify("kept", "standard", 1.0f, 0);
  overlayFrame(1.0f / 60);
  // The unknown type has priority 5 and is taken first. Dropping it uses up the whole frame, so
  // nothing shows yet and the entry behind it comes up on the next one.
  EXPECT_EQ(overlay()->mCurrentNotification, nullptr);
  EXPECT_EQ(overlay()->mQueue.size(), 1u);
  overlayFrame(1.0f / 60);
  EXPECT_EQ(overlay()->mCurrentType, "standard");
  EXPECT_EQ(banner("standard")->mTextLabel->mText, "kept");
}

TEST_F(OverlayTest, OnlyATouchDownInsideTheBannerIsKeptFromTheScreens) {
  overlay()->notify("Got it", "standard", -1.0f, 0);
  overlayFrames(1.5f);
  const Orvane::AABB area = banner("standard")->mWidgetManager.getBoundingArea();
  ASSERT_TRUE(area.valid);
  // Same x as the centre and 5 past the lower edge, so only the height decides that this touch
  // misses.
  const Orvane::Vector2 below(area.getCenter().x, area.max.y + 5);
  const struct {
    int phase;
    Orvane::Vector2 at;
    bool kept;
  } cases[] = {
      {Orvane::TouchResponderParameters::TE_Down, area.getCenter(), true},
      {Orvane::TouchResponderParameters::TE_Down, below, false},
      {Orvane::TouchResponderParameters::TE_Moved, area.getCenter(), false},
      {Orvane::TouchResponderParameters::TE_Up, area.getCenter(), false},
  };
  for (const auto& c : cases) {
    // The last field is the handled flag. It starts false, so a true afterwards can only come from
    // the overlay's callback.
    Orvane::TouchResponderParameters touch{c.phase, c.at, c.at, 3, false};
    Orvane::ScreenManager::mTouchFirstResponderCallback->invoke(&touch);
    EXPECT_EQ(touch.handled, c.kept) << "phase " << c.phase << " at " << c.at.x << "," << c.at.y;
  }
  // With no banner shown, nothing is kept.
  overlay()->clearNotifications();
  Orvane::TouchResponderParameters touch{Orvane::TouchResponderParameters::TE_Down, area.getCenter(),
                                         Orvane::Vector2::Zero, 4, false};
  Orvane::ScreenManager::mTouchFirstResponderCallback->invoke(&touch);
  EXPECT_FALSE(touch.handled);
}

// An achievement's banner slides down over the screen before it shrinks away: from the moment it
// starts to leave, a press where it passes reaches the screen beneath (a pause menu's buttons).
TEST_F(OverlayTest, ALeavingBannerKeepsNoTouchFromTheScreens) {
  const struct {
    float at;  // seconds after the banner was asked for
    bool kept;
  } cases[] = {{1.5f, true}, {2.9f, true}, {3.2f, false}, {4.5f, false}};
  // Each time starts over with a new banner that is asked to stay 3 s. At 2.9 s it still takes the
  // press; at 3.2 s it is leaving and does not, although it is still the current banner even at
  // 4.5 s. The area is measured anew each time because the banner moves, so a press is never let
  // through merely for missing it.
  for (const auto& c : cases) {
    overlay()->clearNotifications();
    overlay()->installOverlay();
    overlay()->notify("Achievement unlocked", "standard", 3.0f, 0);
    overlayFrames(c.at);
    ASSERT_NE(overlay()->mCurrentNotification, nullptr) << c.at << " s";
    const Orvane::AABB area = banner("standard")->mWidgetManager.getBoundingArea();
    ASSERT_TRUE(area.valid);
    Orvane::TouchResponderParameters touch{Orvane::TouchResponderParameters::TE_Down, area.getCenter(),
                                           area.getCenter(), 3, false};
    Orvane::ScreenManager::mTouchFirstResponderCallback->invoke(&touch);
    EXPECT_EQ(touch.handled, c.kept) << c.at << " s after the banner was asked for";
  }
}

TEST_F(OverlayTest, TheRefreshRebuildsTheMenuOnTopAndWaitsForOne) {
  // Stacks are listed from bottom to top. A lone world select gains the menu background beneath
  // it, and the main menu comes back without the hub that lay under it. With the hub or a dialogue
  // on top nothing is rebuilt and the request stays pending.
  const struct {
    std::vector<unsigned int> stack;
    std::vector<unsigned int> after;
    bool cleared;
  } cases[] = {
      {{Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect},
       {Zelvo::ST_MenuBackground, Zelvo::ST_LevelSelect},
       true},
      {{Zelvo::ST_MenuBackground, Zelvo::ST_WorldSelect},
       {Zelvo::ST_MenuBackground, Zelvo::ST_WorldSelect},
       true},
      {{Zelvo::ST_WorldSelect}, {Zelvo::ST_MenuBackground, Zelvo::ST_WorldSelect}, true},
      {{Zelvo::ST_Hub, Zelvo::ST_MainMenu}, {Zelvo::ST_MainMenu}, true},
      {{Zelvo::ST_Achievements}, {Zelvo::ST_Achievements}, true},
      {{Zelvo::ST_Hub, Zelvo::ST_Settings}, {Zelvo::ST_Hub, Zelvo::ST_Settings}, true},
      {{Zelvo::ST_MenuBackground, Zelvo::ST_Hub}, {Zelvo::ST_MenuBackground, Zelvo::ST_Hub}, false},
      {{Zelvo::ST_MainMenu, Zelvo::ST_Dialogue}, {Zelvo::ST_MainMenu, Zelvo::ST_Dialogue}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "top " << c.stack.back());
    Orvane::ScreenManager::popAllScreens();
    for (unsigned int id : c.stack) Orvane::ScreenManager::pushScreen(id);
    Orvane::ScreenManager::commitScreenChanges();
    frame();
    overlay()->mRefreshPending = true;
    // The overlay takes up the request while drawing; the frame after it lets the screen changes
    // take effect before the stack is compared.
    overlay()->draw(nullptr);
    frame();
    EXPECT_EQ(stackNames(), c.after);
    EXPECT_EQ(overlay()->mRefreshPending, !c.cleared);
  }
  // The request left waiting under the dialogue is served once a listed screen is on top.
  Orvane::ScreenManager::popScreen(true);
  Orvane::ScreenManager::commitScreenChanges();
  frame();
  overlay()->draw(nullptr);
  EXPECT_FALSE(overlay()->mRefreshPending);
}

TEST_F(OverlayTest, TheBusyAngleStaysWithinAHalfTurnEitherWay) {
  overlay()->setBusy(true);
  float previous = overlay()->mBusyAngle;
  int changed = 0;
  for (int i = 0; i < 400; ++i) {
    // Every third step is a long one, so the wrap is tested with coarse as well as fine turns. The
    // 134 long and 266 short steps come to about 54 s, which stays under the 60 s after which the
    // overlay stops being busy by itself; many more frames would break the count of changes below.
    overlayFrame(i % 3 == 0 ? 0.37f : 1.0f / 60);
    const float angle = overlay()->mBusyAngle;
    ASSERT_GT(angle, -3.14159265f) << "frame " << i;
    ASSERT_LE(angle, 3.14159266f) << "frame " << i;
    changed += angle != previous ? 1 : 0;
    previous = angle;
  }
  EXPECT_EQ(changed, 400);
}

// The indicator's corner of the view, where it is drawn while busy.
int litPixelsInCorner() {
  const ZelvoPlatform::Image image =
      ZelvoTest::drawnFrame(64, 96, [] { Zelvo::NotificationSingleton::getInstancePtr()->draw(nullptr); });
  int lit = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 48; x < 64; ++x) lit += image.at(x, y)[0] > 128 ? 1 : 0;
  return lit;
}

TEST_F(OverlayTest, TheBusyIndicatorComesLeavesAndIsGoneTwoSecondsAfterTheDownloads) {
  overlay()->setBusyTexture("/Zelvo/Textures/white.webp");
  EXPECT_FALSE(overlay()->mBusy);
  overlay()->setBusy(true);
  overlayFrames(1.0f);
  EXPECT_NEAR(overlay()->mBusyPosition.x, overlay()->mBusyOnPosition.x, 0.01f);
  EXPECT_GT(litPixelsInCorner(), 0);

  // The end of the downloads never came: 60 s is the limit.
  float busyFor = 1.0f;
  // The bound of 70 only keeps the loop from running forever if the limit fails. The tolerance of
  // 0.06 below is just over one 0.05 s step, as the end can be noticed up to a step late.
  while (overlay()->mBusy && busyFor < 70) {
    overlayFrame(0.05f);
    busyFor += 0.05f;
  }
  EXPECT_NEAR(busyFor, 60.0f, 0.06f);

  // Measured from the end of busy: at 0.45 s the indicator has not moved, at 0.65 s it is sliding
  // to the right, at 1.85 s it has arrived but is still partly in view, and at 2.05 s it is no
  // longer drawn.
  overlayFrames(0.45f);
  EXPECT_NEAR(overlay()->mBusyPosition.x, overlay()->mBusyOnPosition.x, 0.01f);
  overlayFrames(0.2f);
  EXPECT_GT(overlay()->mBusyPosition.x, overlay()->mBusyOnPosition.x + 1);
  overlayFrames(1.2f);
  EXPECT_NEAR(overlay()->mBusyPosition.x, overlay()->mBusyOffPosition.x, 0.01f);
  EXPECT_GT(litPixelsInCorner(), 0);
  overlayFrames(0.2f);
  EXPECT_EQ(litPixelsInCorner(), 0);
}

TEST_F(OverlayTest, ReleasedWithABannerUpTheOverlayLeavesNothingBehind) {
  overlay()->notify("Got it", "standard", -1.0f, 0);
  available(1);
  overlayFrames(0.5f);
  ASSERT_NE(overlay()->mCurrentNotification, nullptr);
  // Released with the achievement's banner up and the offer's message already received, so both a
  // current banner and pending work have to go with it. From here on the test avoids overlay(),
  // which would make a new instance and defeat the checks.
  NotificationSingleton::releaseInstance();
  EXPECT_FALSE(NotificationSingleton::instanceExists());
  EXPECT_FALSE(Orvane::ScreenManager::mPostUpdateCallback);
  EXPECT_FALSE(Orvane::ScreenManager::mPostDrawCallback);
  EXPECT_FALSE(Orvane::ScreenManager::mTouchFirstResponderCallback);
  // The messages and the achievement callback it had reach nobody now.
  available(1);
  broadcast(Zelvo::MSG_CONTENT_DOWNLOAD_ENDED);
  Orvane::AchievementManager::NotificationParameters unlocked{"late", 3.0f};
  // The achievement manager still holds a callback after the release. Invoking it must neither
  // reach the old overlay nor bring a new one into being, which the next check confirms.
  Orvane::AchievementManager::getInstancePtr()->mNotificationCallback->invoke(&unlocked);
  EXPECT_FALSE(NotificationSingleton::instanceExists());
  Orvane::ScreenManager::update(1.0f / 60);
  Orvane::ScreenManager::draw(Orvane::DM_All);
}

}  // namespace
}  // namespace ZelvoTest
