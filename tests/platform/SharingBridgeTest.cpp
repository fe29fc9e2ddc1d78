// The bridge's sharing rows in the headless context: the tweet sheet on its double, the microblog
// post's capture and file, and the microblog login flow's alerts, dialogues and analytics.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Graphics/GraphicsGL.h"
#include "LifecycleScreens.h"
#include "MessageBridgeFixture.h"
#include "game/ScreenTypes.h"
#include "TemporaryFolder.h"
#include "Utilities/ScreenCoord.h"
#include "gl/Image.h"
#include "services/RecordingAlertPresenter.h"
#include "services/RecordingMicroblogClient.h"
#include "services/RecordingMicroblogService.h"
#include "services/RecordingTweetSheetPresenter.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/GLView.h"
#include "shell/HostClock.h"
#include "shell/RunLoop.h"
#include "shell/SdlAlertPresenter.h"
#include "shell/WBSendView.h"
#include "views/ViewWindow.h"

namespace ZelvoTest {
namespace {

using ZelvoPlatform::CapturedImage;
using ZelvoPlatform::RecordingMicroblogClient;

// Drives a view controller through bridge messages while recording doubles stand in for the
// microblog, the alerts and the tweet sheet. The doubles write to the same mLog as the screen
// messages, so one list shows the order across services. SetUp builds an 8 by 6 headless surface,
// clears it to a known colour and empties the log. A test then sends a message, plays the user's
// or server's answer through a double, and compares the log, the screen stack and the dialog in
// the key window. The settings it changes are static, so TearDown puts them back.
const int kWidth = 8;
const int kHeight = 6;

class SharingBridgeTest : public MessageBridgeTest {
protected:
  // The base class is built first, so its mLog already exists when the doubles take it.
  SharingBridgeTest() : mMicroblog(mLog), mAlerts(mLog), mSheets(mLog), mRunLoop(mClock) {}

  // The order matters: the view needs the created surface, prepareController needs the view, the
  // folder and the controller that the base SetUp leaves behind, and fill needs the view.
  void SetUp() override {
    ZelvoPlatform::DeviceHelpers::setDevice("", kWidth, kHeight, 1);
    mSurface = ZelvoPlatform::makeHeadlessView();
    ZelvoPlatform::ViewConfig config;
    config.widthPoints = kWidth;
    config.heightPoints = kHeight;
    config.scale = 1;
    ASSERT_TRUE(mSurface->create(config));
    Orvane::GraphicsGL::resetState();
    mView = std::make_unique<ZelvoPlatform::EAGLView>(kWidth, kHeight);
    mView->setContext(mSurface.get());
    // The capture takes its size from this static, not from the view; setting a width of 0 here is
    // how a test makes a capture fail.
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(kWidth, kHeight);
    ASSERT_TRUE(mTemporary.made());
    mFolder = mTemporary.path();
    MessageBridgeTest::SetUp();
    installLifecycleScreens();
    prepareController();
    auto& texts = Orvane::TextManager::mDictionary[Orvane::TextManager::mCurrentLanguage];
    // Each text carries its own key, so an expected string such as "text of OK" shows which key
    // was looked up.
    for (const char* key : {"WEIBO_LOGIN_SUCCESS", "WEIBO_LOGIN_WRONG", "WEIBO_LOGOUT", "WEIBO_LOST", "OK",
                            "WEIBO_SEND_SUCCESS", "WEIBO_SEND_FALL"})
      texts[key] = std::string("text of ") + key;
    texts["WEIBO_CONTENT"] = "I finished %s!";
    fill(200, 40, 10);
    // Drops what the setup logged, so that tests can compare the whole log and not just its end.
    mLog.clear();
  }

  // The controller's view is a plain pointer to mView, and mView was given a plain pointer to
  // mSurface, so they are released in that order, after the base TearDown.
  void TearDown() override {
    emptyStack();
    Zelvo::GameSettings::isTakingScreenShot = false;
    MessageBridgeTest::TearDown();
    mView.reset();
    mSurface.reset();
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2();
    ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
  }

  // The sheet is passed only when mWithTweetSheet is already set. It starts as false, so a test
  // that wants the sheet sets it and then builds the bridge again.
  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) override {
    services.microblog = &mMicroblog;
    services.alerts = &mAlerts;
    if (mWithTweetSheet) services.tweetSheets = &mSheets;
    services.settings.microblogAppKey = "1234567890";
    services.settings.microblogAppSecret = "0123456789abcdef0123456789abcdef";
    services.settings.microblogRedirect = "https://example.invalid/back";
  }

  // The frames can start, and the capture reads this view.
  void prepareController() {
    // These settings belong to the current controller, so this has to be called again after each
    // makeBridge.
    ZelvoPlatform::ZelvoGameViewController::StartupSettings startup;
    startup.documentsFolder = mFolder;
    startup.runLoop = &mRunLoop;
    mViewController->setStartupSettings(startup);
    mViewController->view = mView.get();
    mViewController->bootingUp = false;
    mViewController->keyWindow =
        std::make_unique<ZelvoPlatform::ViewWindow>(ZelvoPlatform::ViewRect{0, 0, 320, 480});
  }

  // The post dialog in the key window, or null.
  ZelvoPlatform::WBSendView* sendView() const {
    // Looks only at the topmost subview: an empty window or the bare weiboRootView means no
    // dialog. The cast is unchecked, so call this only where any other view on top must be a
    // WBSendView.
    const auto& views = mViewController->keyWindow->subviews();
    if (views.empty() || views.back() == mViewController->weiboRootView) return nullptr;
    return static_cast<ZelvoPlatform::WBSendView*>(views.back().get());
  }
  // Runs the views' animations to their ends.
  void settleViews() {
    // Ten ticks of 0.1 move the window on by 1.0 in total. A dialog that closes with an animation
    // stays among the subviews until then.
    for (int i = 0; i < 10; ++i) mViewController->keyWindow->tick(0.1);
  }

  void fill(int red, int green, int blue) {
    mView->setFramebuffer();
    // Alpha is cleared to 0 so that an alpha of 255 in the written file can only come from the
    // capture or the writing.
    glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  std::string captureFile() const { return mFolder + "/Documents/image.png"; }

  // The body of the dialogue on top, or "" when the top is no dialogue.
  std::string dialogueBody() {
    // A zero-length update runs before the stack is read, so a push that waits for the next update
    // is counted too.
    Orvane::ScreenManager::update(0);
    Orvane::GameScreen* top = Orvane::ScreenManager::peekTop();
    if (top == nullptr || top->mName != Zelvo::ST_Dialogue) return "";
    // The cast holds as long as installLifecycleScreens makes the dialogue screen a PlainScreen,
    // which keeps the list it was pushed with.
    const Orvane::PropertyList& list = static_cast<PlainScreen*>(top)->mPushedWith;
    // What the dialogues have in common is checked here, so the tests compare nothing but the
    // body.
    EXPECT_EQ(list.getValueForKey("DialogueType")->asInt(), 1);
    EXPECT_EQ(list.getValueForKey("Header")->asString(), "");
    EXPECT_EQ(list.getValueForKey("ID")->asInt(), 0);
    return list.getValueForKey("Body")->asString();
  }

  // The first client made is the controller's own; a post dialog makes a further one for itself.
  // Some post or share must have been sent before, or the list is empty.
  RecordingMicroblogClient& engine() { return *mMicroblog.clients().front(); }

  ZelvoPlatform::RecordingMicroblogService mMicroblog;
  ZelvoPlatform::RecordingAlertPresenter mAlerts;
  ZelvoPlatform::RecordingTweetSheetPresenter mSheets;
  // Must stay above mRunLoop: members are built in the order of declaration, and the run loop
  // takes the clock.
  ZelvoPlatform::ManualClock mClock{0};
  ZelvoPlatform::RunLoop mRunLoop;
  bool mWithTweetSheet = false;
  std::unique_ptr<ZelvoPlatform::GLView> mSurface;
  std::unique_ptr<ZelvoPlatform::EAGLView> mView;
  ZelvoTest::TemporaryFolder mTemporary{"sharing"};
  std::string mFolder;
};

TEST_F(SharingBridgeTest, WithoutATweetSheetNothingIsOfferedOrPresented) {
  EXPECT_FALSE(mViewController->twitterAvailable);
  send(Zelvo::MSG_QUERY_TWITTER_AVAILABLE);
  send(Zelvo::MSG_POST_TWEET, props({{"message", "hi"}, {"capture_screen", "1"}}));
  // The answer 1063 stands before the query 1062 because the bridge acts on a message before the
  // screens log it. The tweet request leaves just its own line.
  EXPECT_EQ(mLog,
            (CallLog{"screen 1063 isAvailable=0", "screen 1062", "screen 1068 capture_screen=1 message=hi"}));
  EXPECT_TRUE(mViewController->screenShot.empty());
}

// The sheet's capture outlives memory warnings until the sheet closes; closing restarts frames.
TEST_F(SharingBridgeTest, TheTweetSheetHoldsItsCaptureWhileItIsUp) {
  // The controller from SetUp was built without a sheet, so the flag is set first and a second
  // controller is built and prepared.
  mWithTweetSheet = true;
  makeBridge(true);
  prepareController();
  EXPECT_TRUE(mViewController->twitterAvailable);
  struct Case {
    const char* capture;  // null: key missing
    const char* presented;
  };
  // Only the value "1" asks for a capture; "0" gives the same result as a missing key.
  const Case cases[] = {{nullptr, "tweet present hi | image none animated"},
                        {"0", "tweet present hi | image none animated"},
                        {"1", "tweet present hi | image 8x6 animated"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capture ? c.capture : "no capture key");
    mLog.clear();
    Orvane::PropertyList list = props({{"message", "hi"}});
    if (c.capture != nullptr) list.setValueForKey("capture_screen", Orvane::Property(c.capture));
    send(Zelvo::MSG_POST_TWEET, list);
    ASSERT_FALSE(mLog.empty());
    EXPECT_EQ(mLog.front(), c.presented);
    const bool captured = c.capture != nullptr && std::string(c.capture) == "1";
    EXPECT_EQ(Zelvo::GameSettings::isTakingScreenShot, captured);
    // The first warning comes while the sheet is up: a capture must survive it. In the rows
    // without one there is nothing to keep.
    mViewController->didReceiveMemoryWarning();
    EXPECT_EQ(mViewController->screenShot.empty(), !captured);
    EXPECT_EQ(mViewController->screenShotBuffer != nullptr, captured);
    if (captured) {
      // Compares the pointers, not the bytes: the sheet shares the controller's buffer.
      EXPECT_EQ(mSheets.mSheet.image.pixels, mViewController->screenShotBuffer);
    }
    // Frames are stopped by hand, so isAnimating can be true below only because closing the sheet
    // started them again.
    mViewController->stopAnimation();
    ASSERT_TRUE(mSheets.finish());
    EXPECT_EQ(mLog.back(), "tweet dismiss animated");
    EXPECT_FALSE(Zelvo::GameSettings::isTakingScreenShot);
    EXPECT_TRUE(mViewController->isAnimating());
    // The same warning as above, but with the sheet closed it now frees the buffer.
    mViewController->didReceiveMemoryWarning();
    EXPECT_TRUE(mViewController->screenShot.empty());
    EXPECT_EQ(mViewController->screenShotBuffer, nullptr);
  }
}

// Logged out, the client is made once and asked to log in; the capture is written opaque.
TEST_F(SharingBridgeTest, APostCapturesWritesTheFileAndLogsInOnce) {
  send(Zelvo::MSG_SAVE_SCREENSHOT, props({{"Title", "t"}, {"Message", "m"}}));
  // The client is fully set up before logIn, and the message itself is logged last, once the
  // bridge is done with it.
  EXPECT_EQ(mLog, (CallLog{"mb1 created", "mb1 setRedirectURI https://example.invalid/back",
                           "mb1 setIsUserExclusive 0", "mb1 logIn", "screen 1147 Message=m Title=t"}));
  EXPECT_EQ(mMicroblog.mLastKey, "1234567890");
  EXPECT_EQ(mMicroblog.mLastSecret, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(engine().delegate(), mViewController.get());
  ZelvoPlatform::Image written;
  ASSERT_TRUE(ZelvoPlatform::readPNG(captureFile(), written));
  EXPECT_EQ(written.width, kWidth);
  EXPECT_EQ(written.height, kHeight);
  // The last pixel of the last row, so a capture cut short would show. The tolerance of 1 allows
  // for rounding from 200 to 200/255 and back to a byte.
  const uint8_t* corner = written.at(kWidth - 1, kHeight - 1);
  EXPECT_NEAR(corner[0], 200, 1);
  EXPECT_NEAR(corner[1], 40, 1);
  EXPECT_NEAR(corner[2], 10, 1);
  EXPECT_EQ(corner[3], 255);
  EXPECT_FALSE(std::filesystem::exists(captureFile() + ".part"));

  mLog.clear();
  send(Zelvo::MSG_WEIBO_SHARE);
  // No "created" or set-up lines this time: the existing client is used again and just asked to
  // log in.
  EXPECT_EQ(mLog, (CallLog{"mb1 logIn", "screen 1148"}));
  EXPECT_EQ(mMicroblog.clients().size(), 1u);
}

// The first capture's pixels are let go before the second is read; a failed capture leaves none.
TEST_F(SharingBridgeTest, ASecondPostFreesTheFirstCaptureAndAZeroSizeOneWritesNoFile) {
  send(Zelvo::MSG_SAVE_SCREENSHOT);
  // A weak pointer watches the buffer without keeping it alive. The client is logged out, so no
  // post dialog holds a share and the controller's own hold decides.
  std::weak_ptr<const std::vector<uint8_t>> first = mViewController->screenShotBuffer;
  ASSERT_FALSE(first.expired());
  // Removes the first post's file, so that finding none later proves the second post wrote
  // nothing.
  std::filesystem::remove(captureFile());
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(0, kHeight);
  mLog.clear();
  ::testing::internal::CaptureStderr();
  send(Zelvo::MSG_SAVE_SCREENSHOT);
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(mViewController->screenShot.empty());
  EXPECT_EQ(mViewController->screenShotBuffer, nullptr);
  EXPECT_FALSE(std::filesystem::exists(captureFile()));
  // The failed capture does not stop the message: the login is still asked for.
  EXPECT_EQ(mLog, (CallLog{"mb1 logIn", "screen 1147"}));
}

TEST_F(SharingBridgeTest, LoginOutcomesShowTheirDialogues) {
  send(Zelvo::MSG_SAVE_SCREENSHOT);
  struct Case {
    const char* outcome;
    // A pointer to a member function, so each row names the client event to replay on engine().
    void (RecordingMicroblogClient::*report)();
    const char* body;  // "" : no dialogue
  };
  const Case cases[] = {
      {"logged out", &RecordingMicroblogClient::completeLogout, "text of WEIBO_LOGOUT"},
      {"expired", &RecordingMicroblogClient::expireAuthorization, "text of WEIBO_LOST"},
      {"not authorised", &RecordingMicroblogClient::refuseAsNotAuthorized, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    // Clears the previous row's dialogue, which would otherwise still be on top and be read as
    // this row's.
    emptyStack();
    mLog.clear();
    (engine().*c.report)();
    EXPECT_EQ(dialogueBody(), c.body);
    EXPECT_EQ(mAlerts.shownCount(), 0u);
  }
  emptyStack();
  // Set by hand, because no password was sent here; the check below then shows that the failure
  // itself stops the indicator. The error's own words do not reach the dialogue.
  mViewController->indicatorAnimating = true;
  engine().failLogin("wrong password");
  EXPECT_EQ(dialogueBody(), "text of WEIBO_LOGIN_WRONG");
  EXPECT_FALSE(mViewController->indicatorAnimating);
}

TEST_F(SharingBridgeTest, APasswordLoginRunsTheIndicatorAndAnExclusiveClientAsksToLogOutFirst) {
  send(Zelvo::MSG_WEIBO_SHARE);
  mLog.clear();
  engine().answerPrompt("ann", "pw");
  EXPECT_TRUE(mViewController->indicatorAnimating);
  engine().reportAlreadyLoggedIn();
  EXPECT_FALSE(mViewController->indicatorAnimating);
  // The log is not cleared between the two reports. Its single alert comes after this call, so the
  // first report, from a client that is not exclusive, raised none.
  engine().setIsUserExclusive(true);
  engine().reportAlreadyLoggedIn();
  EXPECT_EQ(mLog,
            (CallLog{"mb1 logInUsingUserID ann", "mb1 setIsUserExclusive 1", "alert  | Logout First | OK"}));
}

TEST_F(SharingBridgeTest, ASuccessfulLoginAlertsWithItsTagAndCountsTheLogin) {
  send(Zelvo::MSG_WEIBO_SHARE);
  mLog.clear();
  mViewController->indicatorAnimating = true;
  engine().completeLogin();
  EXPECT_FALSE(mViewController->indicatorAnimating);
  EXPECT_EQ(
      mLog,
      (CallLog{"alert text of WEIBO_LOGIN_SUCCESS | text of WEIBO_LOGIN_SUCCESS | text of OK | tag 51001",
               "logAnalyticsEvent game_action action=login context=Weibo method=game_action type=Weibo"}));
  EXPECT_EQ(dialogueBody(), "");
}

TEST_F(SharingBridgeTest, OnlyTheLoginAlertsDismissalOpensThePostDialog) {
  send(Zelvo::MSG_SAVE_SCREENSHOT);
  // One below the login alert's tag: the dismissal of another alert must open nothing.
  mViewController->alertDismissed(51000);
  EXPECT_EQ(sendView(), nullptr);
  engine().completeLogin();
  EXPECT_EQ(sendView(), nullptr);
  ASSERT_TRUE(mAlerts.dismissNewest());
  ZelvoPlatform::WBSendView* shown = sendView();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->delegate, mViewController.get());
  EXPECT_EQ(shown->contentScaleFactor, 6);
  EXPECT_EQ(shown->contentImage.pixels, mViewController->screenShotBuffer);
  // Compares the eleven characters before the %s of WEIBO_CONTENT; what replaces the %s is left
  // open.
  EXPECT_EQ(shown->contentTextView->text().compare(0, 11, "I finished "), 0);
  // Its own client sees the login of the view controller's.
  ASSERT_EQ(mMicroblog.clients().size(), 2u);
  EXPECT_TRUE(shown->engine->isLoggedIn());
}

// Logged in, the dialog opens at once; the root view over the game takes no fingers.
TEST_F(SharingBridgeTest, LoggedInThePostDialogOpensAtOnceAndTheGameKeepsItsFingers) {
  mMicroblog.mLoggedIn = true;
  send(Zelvo::MSG_WEIBO_SHARE);
  EXPECT_NE(sendView(), nullptr);
  // Indexing back from end() reads the last two entries: the message itself, and before it the
  // set-up of the dialog's own client, mb2.
  EXPECT_EQ(mLog.end()[-1], "screen 1148");
  EXPECT_EQ(mLog.end()[-2], "mb2 setRedirectURI https://example.invalid/back");
  sendView()->hide(false);
  ASSERT_EQ(sendView(), nullptr);
  const ZelvoPlatform::TouchPoint finger{1, 1, 100, 100, 100, 100};
  EXPECT_FALSE(mViewController->keyWindow->touchesBegan(&finger, 1));

  // mLoggedIn is still true, so this shows that an expired login counts as none: the controller's
  // client logs in again and no dialog opens.
  mMicroblog.mExpired = true;
  mLog.clear();
  send(Zelvo::MSG_WEIBO_SHARE);
  EXPECT_EQ(sendView(), nullptr);
  EXPECT_EQ(mLog, (CallLog{"mb1 logIn", "screen 1148"}));
}

TEST_F(SharingBridgeTest, ThePostsOutcomeClosesTheDialogAndOnlyASentPostIsAnnounced) {
  struct Case {
    const char* outcome;
    // A std::function and not a member pointer, since failPost needs an argument and the others
    // take none.
    std::function<void(RecordingMicroblogClient&)> report;
    const char* body;  // "": no dialogue
    bool announced;
  };
  const Case cases[] = {
      {"sent", [](RecordingMicroblogClient& c) { c.completePost(); }, "text of WEIBO_SEND_SUCCESS", true},
      {"failed", [](RecordingMicroblogClient& c) { c.failPost("offline"); }, "text of WEIBO_SEND_FALL",
       false},
      {"not authorised", [](RecordingMicroblogClient& c) { c.refuseAsNotAuthorized(); }, "", false},
      {"expired", [](RecordingMicroblogClient& c) { c.expireAuthorization(); }, "", false},
  };
  mMicroblog.mLoggedIn = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outcome);
    emptyStack();
    send(Zelvo::MSG_SAVE_SCREENSHOT);
    ASSERT_NE(sendView(), nullptr);
    mLog.clear();
    // The newest client belongs to the dialog just opened. The source matters: an expiry reported
    // by the controller's client shows WEIBO_LOST, while here it shows nothing.
    c.report(*mMicroblog.lastClient());
    EXPECT_EQ(mLog, c.announced ? CallLog{"screen 1150"} : CallLog{});
    EXPECT_EQ(dialogueBody(), c.body);
    // Closing is animated, so the dialog is gone only after the ticks.
    settleViews();
    EXPECT_EQ(sendView(), nullptr);
  }
}

// The dialog keeps its own share of the capture's pixels, whatever the controller lets go.
TEST_F(SharingBridgeTest, ThePostDialogsPictureOutlivesAMemoryWarningAndTheNextCapture) {
  mMicroblog.mLoggedIn = true;
  send(Zelvo::MSG_SAVE_SCREENSHOT);
  ASSERT_NE(sendView(), nullptr);
  // Holds the first dialog itself, so that it and its image stay valid when the second post
  // changes the window's subviews.
  const std::shared_ptr<ZelvoPlatform::View> first = mViewController->keyWindow->subviews().back();
  const CapturedImage& shown = static_cast<ZelvoPlatform::WBSendView&>(*first).contentImage;
  ASSERT_FALSE(shown.empty());
  // A copy of the bytes, not another share, so that overwriting the shared buffer would be
  // noticed.
  const std::vector<uint8_t> pixels = *shown.pixels;
  mViewController->didReceiveMemoryWarning();
  EXPECT_EQ(mViewController->screenShotBuffer, nullptr);
  // Another colour, so the second capture cannot equal the first by chance.
  fill(0, 90, 250);
  send(Zelvo::MSG_SAVE_SCREENSHOT);
  EXPECT_NE(*mViewController->screenShot.pixels, pixels);
  EXPECT_EQ(*shown.pixels, pixels);
}

// Headless nobody reads an alert: it counts as dismissed on the next turn, with its tag.
TEST(SdlAlertPresenterTest, AHeadlessAlertIsDismissedOnTheNextTurnWithItsTag) {
  ZelvoPlatform::ManualClock clock(0);
  ZelvoPlatform::RunLoop runLoop(clock);
  ZelvoPlatform::SdlAlertPresenter alerts(runLoop, true);
  std::vector<int> dismissed;
  ::testing::internal::CaptureStderr();
  alerts.showAlert("t", "m", "OK", 51001, [&dismissed](int tag) { dismissed.push_back(tag); });
  // Has neither tag nor callback, so it must pass through the turn without adding to the list.
  alerts.showAlert("t", "m", "OK");
  // The callback must not run inside showAlert; it waits for the run loop's turn.
  EXPECT_TRUE(dismissed.empty());
  runLoop.runTurnWork();
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(dismissed, std::vector<int>{51001});
}

}  // namespace
}  // namespace ZelvoTest
