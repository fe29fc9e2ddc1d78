// The shell's ad glue: placements made at start-up, driven by the ad receiver's decisions through
// the real broadcast manager, the ad area's height and the full-screen pause.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screens/BurstlyMessageReceiver.h"
#include "settings/GameSettings.h"
#include "MessageBridgeFixture.h"
#include "screens/menus/Screen_MainMenu.h"
#include "TemporaryFolder.h"
#include "services/RecordingAdClient.h"
#include "shell/EAGLView.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"

namespace ZelvoTest {

namespace {

// Joins a recording ad client to the message bridge: tests send messages, then look at the
// placements' state and at mLog, which the ad client is given as well. The view of 320 by 480 is
// the basis of the expected frames.
class AdPlacementsTest : public MessageBridgeTest {
protected:
  AdPlacementsTest() : mAds(mLog), mView(320, 480) {}

  // mWithAds is read when a bridge is made, so a test that changes it has to call makeBridge again
  // for it to count.
  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) override {
    if (mWithAds) services.adClient = &mAds;
  }
  void SetUp() override {
    // Made before the recording screen, so the screen comes after it as after start-up.
    Zelvo::BurstlyMessageReceiver::getInstance();
    MessageBridgeTest::SetUp();
    Zelvo::GameSettings::firstInstallTime = Zelvo::GameSettings::getTimeNowMin();
    Zelvo::GameSettings::totalPlayTimeInLevel_min = 0;
    Zelvo::Screen_MainMenu::mFirstLoadWidgets = false;
    // The view has to be in place before the banners are made, because their frames are worked out
    // from its size at that moment.
    mViewController->view = &mView;
    mViewController->createBurstlyBanners();
  }
  // These settings are static and outlive the fixture, so they are put back for the tests that
  // follow.
  void TearDown() override {
    Zelvo::Screen_MainMenu::mFirstLoadWidgets = true;
    Zelvo::GameSettings::firstInstallTime = -1;
    Zelvo::GameSettings::totalPlayTimeInLevel_min = -1;
    MessageBridgeTest::TearDown();
  }

  // A negative preAds leaves the key out of the message altogether, which is different from
  // sending 0.
  void announce(int screen, int preAds = -1) {
    Orvane::PropertyList list;
    list.setValueForKey(Zelvo::KEY_SCREEN_NAME, Orvane::Property(screen));
    if (preAds >= 0) list.setValueForKey(Zelvo::KEY_PRE_ADS_SHOW, Orvane::Property(preAds));
    send(Zelvo::MSG_SCREEN_SHOWN, list);
  }

  // These helpers dereference the placement directly, so they may be used only after it has been
  // made; the tests with refused or absent placements check the pointer instead.
  ZelvoPlatform::AdPlacement& bottom() { return *mViewController->burstlyBanner_AllMenusBottomAd; }
  ZelvoPlatform::AdPlacement& title() { return *mViewController->burstlyBanner_MainMenuTitleBanner; }
  ZelvoPlatform::AdPlacement& pre() { return *mViewController->burstlyInterstitial_PreGameInterstitial; }

  bool mWithAds = true;
  ZelvoPlatform::RecordingAdClient mAds;
  ZelvoPlatform::EAGLView mView;
};

TEST_F(AdPlacementsTest, StartUpMakesThreePlacementsHiddenAndPaused) {
  ASSERT_TRUE(mViewController->burstlyBanner_AllMenusBottomAd);
  ASSERT_TRUE(mViewController->burstlyBanner_MainMenuTitleBanner);
  ASSERT_TRUE(mViewController->burstlyInterstitial_PreGameInterstitial);
  EXPECT_FALSE(mViewController->burstlyInterstitial_FullScreenGameLoader);
  EXPECT_FALSE(mViewController->burstlyInterstitial_PostGameInterstitial);
  struct Case {
    ZelvoPlatform::AdPlacement* placement;
    float x, y, width, height;
    int anchor;
  };
  // The bottom banner rests on the lower edge: 480 - 53 = 427. The title banner is placed by its
  // centre, so 62.9 and 355.7 are 110.4 and 403.2 less half of 95.
  const Case cases[] = {{&bottom(), 0, 427, 320, 53, 1}, {&title(), 62.9f, 355.7f, 95, 95, 15}};
  for (const Case& c : cases) {
    EXPECT_NEAR(c.placement->frame.x, c.x, 1e-3);
    EXPECT_NEAR(c.placement->frame.y, c.y, 1e-3);
    EXPECT_NEAR(c.placement->frame.width, c.width, 1e-3);
    EXPECT_NEAR(c.placement->frame.height, c.height, 1e-3);
    EXPECT_EQ(c.placement->anchor, c.anchor);
    EXPECT_TRUE(c.placement->hidden());
    EXPECT_TRUE(c.placement->paused());
  }
  EXPECT_EQ(pre().cacheRequests(), 1);
  EXPECT_TRUE(mViewController->adContainerView->clipsToBounds);
  EXPECT_FALSE(mViewController->wantsAd);
}

// The cases share one bridge and run in order, so each also checks that the banner of the case
// before is taken down. A pre-game ad is shown for the main menu when asked for, but the same
// request with the power-up overlay shows none.
TEST_F(AdPlacementsTest, AnnouncementsShowAndHideTheBanners) {
  struct Case {
    const char* what;
    int screen, preAds;
    bool bottomShown, titleShown;
    int preShows;
  };
  const Case cases[] = {
      {"hints overlay", 542, -1, true, false, 0},         {"main menu", 518, -1, false, true, 0},
      {"main menu, pre-game ad", 518, 1, false, true, 1}, {"in a level", 513, -1, false, false, 0},
      {"power-up overlay", 538, 1, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The client's count keeps growing over the cases, so only the difference belongs to this one.
    const int preBefore = pre().showRequests();
    mLog.clear();
    announce(c.screen, c.preAds);
    EXPECT_TRUE(mViewController->wantsAd);
    EXPECT_EQ(!bottom().hidden(), c.bottomShown);
    EXPECT_EQ(!bottom().paused(), c.bottomShown);
    EXPECT_EQ(!title().hidden(), c.titleShown);
    EXPECT_EQ(!title().paused(), c.titleShown);
    EXPECT_EQ(pre().showRequests() - preBefore, c.preShows);
    if (c.titleShown) {
      // Searching backwards from position 0 can match only at the start, which makes this a prefix
      // test.
      EXPECT_EQ(title().targetingText().rfind("ScreenName='ST_MainMenu',", 0), 0u);
    }
    EXPECT_TRUE(std::none_of(mLog.begin(), mLog.end(), [](const std::string& line) {
      return line.rfind("screen 1041", 0) == 0 || line.rfind("screen 1180", 0) == 0;
    })) << "the announcement or the decision reached a screen";
  }
}

// The height reported is that of the container, not of a banner. While hidden it counts as 0
// although its frame is 53 high, and a fraction is cut off rather than rounded, so 53.9 becomes
// 53.
TEST_F(AdPlacementsTest, HideAdsThenHeightIsZeroWhileTheContainerIsHidden) {
  announce(542);
  send(Zelvo::MSG_HIDE_ADS);
  EXPECT_FALSE(mViewController->wantsAd);
  EXPECT_TRUE(bottom().hidden());
  EXPECT_TRUE(bottom().paused());
  struct Case {
    bool hidden;
    float height;
    const char* expected;
  };
  const Case cases[] = {{true, 53, "screen 1117 height=0"}, {false, 53.9f, "screen 1117 height=53"}};
  for (const Case& c : cases) {
    mViewController->adContainerView->setHidden(c.hidden);
    mViewController->adContainerView->setFrame(ZelvoPlatform::ViewRect{0, 0, 320, c.height});
    mLog.clear();
    send(Zelvo::MSG_QUERY_AD_HEIGHT);
    // Fatal, because calling back() on an empty log would be undefined.
    ASSERT_FALSE(mLog.empty());
    EXPECT_EQ(mLog.back(), c.expected);
  }
}

// Hidden and paused are separate states. The dismissal unpauses both banners, including the bottom
// one that was hidden all along, and must leave their visibility as it was.
TEST_F(AdPlacementsTest, TakeOverPausesAndDismissalUnpausesWithoutShowingAHiddenBanner) {
  announce(518);
  mViewController->bannerWillTakeOverFullScreen();
  EXPECT_TRUE(bottom().paused());
  EXPECT_TRUE(title().paused());
  mViewController->bannerWillDismissFullScreen();
  EXPECT_FALSE(bottom().paused());
  EXPECT_FALSE(title().paused());
  EXPECT_TRUE(bottom().hidden());
  EXPECT_FALSE(title().hidden());
}

// The position is the banner's centre: 100 - 47.5 = 52.5 and 200 - 47.5 = 152.5. The message also
// has to reach the screen, which the last log line shows.
TEST_F(AdPlacementsTest, CentreRequestMovesTheTitleBannerAndStaysUnhandled) {
  Zelvo::GameSettings::burstlyTitlePos = Orvane::Vector2(100, 200);
  mLog.clear();
  send(Zelvo::MSG_CENTER_AD_VIEW);
  EXPECT_FLOAT_EQ(title().frame.x, 52.5f);
  EXPECT_FLOAT_EQ(title().frame.y, 152.5f);
  EXPECT_EQ(mLog.back(), "screen 1181");
  Zelvo::GameSettings::burstlyTitlePos = Orvane::Vector2();
}

TEST_F(AdPlacementsTest, PostLevelInterstitialRequestOnlyEndsTheBootUp) {
  ZelvoTest::TemporaryFolder temporary("ads");
  ASSERT_TRUE(temporary.made());
  ZelvoPlatform::UserDefaults defaults(temporary / "defaults.txt");
  ZelvoPlatform::ZelvoGameAppDelegate delegate(defaults, nullptr);
  delegate.initialBootup = true;
  mViewController->appDelegate = &delegate;
  mLog.clear();
  send(Zelvo::MSG_SHOW_INTERSTITIAL_AD);
  EXPECT_FALSE(delegate.initialBootup);
  EXPECT_FALSE(delegate.showingInterstitial());
  EXPECT_EQ(std::count_if(mLog.begin(), mLog.end(),
                          [](const std::string& line) { return line.find("showAd") != std::string::npos; }),
            0);
  // The delegate is a local of this test while the view controller belongs to the fixture, so the
  // pointer is cleared before the delegate is destroyed.
  mViewController->appDelegate = nullptr;
}

// The bridge is made again without an ad client, so no placement exists. The messages must cope
// with the null pointers, while wantsAd still follows them.
TEST_F(AdPlacementsTest, WithoutPlacementsOnlyTheWishChanges) {
  mWithAds = false;
  makeBridge(true);
  mViewController->createBurstlyBanners();
  EXPECT_FALSE(mViewController->burstlyBanner_AllMenusBottomAd);
  mLog.clear();
  announce(518);
  EXPECT_TRUE(mViewController->wantsAd);
  send(Zelvo::MSG_HIDE_ADS);
  EXPECT_FALSE(mViewController->wantsAd);
  send(Zelvo::MSG_CENTER_AD_VIEW);
  EXPECT_TRUE(std::none_of(mLog.begin(), mLog.end(), [](const std::string& line) {
    return line.rfind("banner", 0) == 0 || line.rfind("interstitial", 0) == 0;
  }));
}

// The slide is followed by ticking the container by hand. It is still moving at 0.165 seconds and
// at rest after 0.365, with its top at 480 - 53 = 427. On the way out it ends at 480, just below
// the edge, and is hidden only when the slide is over.
TEST_F(AdPlacementsTest, TheContainerSlidesInAboveTheBottomEdgeAndOutBelowIt) {
  ZelvoPlatform::View& container = *mViewController->adContainerView;
  EXPECT_TRUE(container.hidden());
  mViewController->presentAdContainer();
  EXPECT_FALSE(container.hidden());
  container.tick(0.165);
  const ZelvoPlatform::ViewRect halfway = container.presentedFrame();
  EXPECT_GT(halfway.y, 0);
  EXPECT_LT(halfway.y, 427);
  container.tick(0.2);
  EXPECT_FALSE(container.isAnimating());
  const ZelvoPlatform::ViewRect shown = container.presentedFrame();
  EXPECT_FLOAT_EQ(shown.y, 427);
  EXPECT_FLOAT_EQ(shown.width, 320);
  EXPECT_FLOAT_EQ(shown.height, 53);

  mViewController->hideAdTimer();
  EXPECT_FALSE(container.hidden()) << "hidden only once it is out of sight";
  container.tick(0.4);
  EXPECT_TRUE(container.hidden());
  EXPECT_FLOAT_EQ(container.frame().y, 480);
  EXPECT_FLOAT_EQ(container.frame().height, 53);
}

TEST_F(AdPlacementsTest, TheGameViewAppearingShowsTheContainerOnlyWhenAnAdIsHeld) {
  struct Case {
    bool initialized, hasAd, shown;
  };
  const Case cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (const Case& c : cases) {
    // Hidden again for each case, so that a container shown earlier cannot pass for one shown now.
    mViewController->adContainerView->setHidden(true);
    mViewController->initialized = c.initialized;
    mViewController->hasAd = c.hasAd;
    mViewController->bootingUp = false;
    mViewController->viewWillAppear(false);
    EXPECT_EQ(!mViewController->adContainerView->hidden(), c.shown)
        << "initialized " << c.initialized << ", ad " << c.hasAd;
  }
}

TEST_F(AdPlacementsTest, RefusedPlacementsAreSkipped) {
  // The client lives on in the fixture and goes on numbering: the first start used up two banners,
  // so the third is the first one of the new bridge. The later messages then have to pass over the
  // missing bottom banner and still work the title banner.
  mAds.mRefused = {"banner3"};
  makeBridge(true);
  mViewController->view = &mView;
  mViewController->createBurstlyBanners();  // banner3: the bottom banner of this second start
  EXPECT_FALSE(mViewController->burstlyBanner_AllMenusBottomAd);
  ASSERT_TRUE(mViewController->burstlyBanner_MainMenuTitleBanner);
  announce(542);
  announce(518);
  send(Zelvo::MSG_HIDE_ADS);
  EXPECT_TRUE(title().hidden());
}

// With no view the size counts as zero. The bottom banner is centred across and sits above the
// lower edge, giving 0 - 160 and 0 - 53, and the title banner is centred on the origin, giving
// -47.5 both ways.
TEST_F(AdPlacementsTest, WithoutAViewTheBannersSitAboveTheOrigin) {
  makeBridge(true);
  mViewController->createBurstlyBanners();
  EXPECT_FLOAT_EQ(bottom().frame.x, -160);
  EXPECT_FLOAT_EQ(bottom().frame.y, -53);
  EXPECT_FLOAT_EQ(title().frame.x, -47.5f);
  EXPECT_FLOAT_EQ(title().frame.y, -47.5f);
}

}  // namespace

}  // namespace ZelvoTest
