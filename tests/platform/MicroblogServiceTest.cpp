// The microblog services: the desktop's, where nobody signs in and every outcome comes a turn
// later, and the recording one of tests and tools, whose clients share one login.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "services/LocalMicroblogService.h"
#include "services/RecordingMicroblogClient.h"
#include "services/RecordingMicroblogService.h"
#include "shell/HostClock.h"
#include "shell/RunLoop.h"

namespace ZelvoTest {
namespace {

using ZelvoPlatform::CallLog;
using ZelvoPlatform::CapturedImage;
using ZelvoPlatform::MicroblogClient;

// Writes each report as one line naming the client it came from.
class MicroblogServiceReportLog : public ZelvoPlatform::MicroblogClientDelegate {
public:
  explicit MicroblogServiceReportLog(CallLog& log) : mLog(log) {}
  // Names are matched by address, so a report from a client never named here is logged with "?" as
  // its sender.
  void name(MicroblogClient* client, const std::string& who) { mNames.emplace_back(client, who); }

  // The third argument is left unnamed and out of the line, so the log shows only which user was
  // prompted.
  void engineDidReceiveUserID(MicroblogClient* c, const std::string& user, const std::string&) override {
    add(c, "prompt " + user);
  }
  void engineAlreadyLoggedIn(MicroblogClient* c) override { add(c, "already"); }
  void engineDidLogIn(MicroblogClient* c) override { add(c, "login"); }
  void engineDidFailToLogIn(MicroblogClient* c, const std::string& error) override {
    add(c, "login failed: " + error);
  }
  void engineDidLogOut(MicroblogClient* c) override { add(c, "logout"); }
  void engineNotAuthorized(MicroblogClient* c) override { add(c, "not authorised"); }
  void engineAuthorizeExpired(MicroblogClient* c) override { add(c, "expired"); }
  void engineDidSendPost(MicroblogClient* c) override { add(c, "sent"); }
  void engineDidFailToSendPost(MicroblogClient* c, const std::string& error) override {
    add(c, "send failed: " + error);
  }

private:
  void add(MicroblogClient* client, const std::string& what) {
    // There is no break in the loop, so the last name given to an address wins. This matters when
    // a new client is made at the address of one already destroyed: its own name, added later,
    // replaces the old one.
    std::string who = "?";
    for (const auto& entry : mNames)
      if (entry.first == client) who = entry.second;
    mLog.push_back(who + " " + what);
  }
  CallLog& mLog;
  // The pointers are only compared, never followed, so an entry may outlive its client.
  std::vector<std::pair<MicroblogClient*, std::string>> mNames;
};

// Makes a picture of four bytes per pixel, each set to 7: 2x2 gives 16 bytes and 3x2 gives 24.
// Widening the width to size_t first keeps the product from overflowing an int.
CapturedImage image(int width, int height) {
  CapturedImage captured;
  captured.width = width;
  captured.height = height;
  captured.pixels = std::make_shared<const std::vector<uint8_t>>(size_t(width) * height * 4, 7);
  return captured;
}

class LocalMicroblogTest : public ::testing::Test {
protected:
  LocalMicroblogTest() : mRunLoop(mClock), mService(mRunLoop), mReports(mLog) {}

  // The caller owns the client, while mReports keeps just its address. The delegate is already set
  // on return, so a test that wants silence must clear it.
  std::unique_ptr<MicroblogClient> client(const std::string& who) {
    std::unique_ptr<MicroblogClient> made =
        mService.createClient("1234567890", "0123456789abcdef0123456789abcdef");
    made->setDelegate(&mReports);
    mReports.name(made.get(), who);
    return made;
  }

  // The order of these members matters: the run loop takes the clock, the service takes the run
  // loop and the reports take the log, so each must be built before its user and destroyed after
  // it.
  ZelvoPlatform::ManualClock mClock{0};
  ZelvoPlatform::RunLoop mRunLoop;
  ZelvoPlatform::LocalMicroblogService mService;
  CallLog mLog;
  MicroblogServiceReportLog mReports;
};

TEST_F(LocalMicroblogTest, EveryCallIsAnsweredOnTheNextTurnAsNobodySignedIn) {
  const CapturedImage picture = image(2, 2);
  struct Case {
    const char* call;
    std::function<void(MicroblogClient&)> run;
    const char* report;
  };
  const Case cases[] = {
      {"login with its screens", [](MicroblogClient& c) { c.logIn(); }, "a login failed: not signed in"},
      {"login with a password", [](MicroblogClient& c) { c.logInUsingUserID("ann", "pw"); },
       "a login failed: not signed in"},
      {"logout", [](MicroblogClient& c) { c.logOut(); }, "a logout"},
      {"post with a picture", [&](MicroblogClient& c) { c.sendWeiBoWithText("hi", &picture); },
       "a not authorised"},
      {"post without", [](MicroblogClient& c) { c.sendWeiBoWithText("hi", nullptr); }, "a not authorised"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The fixture is shared by the rows, so the log is emptied for each one and must then hold
    // that row's report alone.
    mLog.clear();
    std::unique_ptr<MicroblogClient> a = client("a");
    EXPECT_FALSE(a->isLoggedIn());
    EXPECT_FALSE(a->isAuthorizeExpired());
    c.run(*a);
    // Nothing may be reported from inside the call itself; the answer waits for the run loop.
    EXPECT_TRUE(mLog.empty());
    mRunLoop.runTurnWork();
    EXPECT_EQ(mLog, CallLog{c.report});
    // A second turn adds nothing, which shows that the answer was given once and not left in the
    // queue.
    mRunLoop.runTurnWork();
    EXPECT_EQ(mLog, CallLog{c.report});
  }
}

// The view controller's client and the post dialog's are separate objects of one service.
TEST_F(LocalMicroblogTest, ReportsGoToTheDelegateOfTheTurnAndNotToAGoneClient) {
  std::unique_ptr<MicroblogClient> a = client("a");
  std::unique_ptr<MicroblogClient> b = client("b");
  a->logIn();
  b->logIn();
  // Both logins are waiting when this client is destroyed. Its answer must be dropped, so the turn
  // below gives one line and not two.
  b.reset();
  // It writes to the same log under another name, so the line itself tells which delegate was
  // called.
  MicroblogServiceReportLog later(mLog);
  later.name(a.get(), "a-later");
  a->setDelegate(&later);
  mRunLoop.runTurnWork();
  EXPECT_EQ(mLog, CallLog{"a-later login failed: not signed in"});

  a->sendWeiBoWithText("x", nullptr);
  a->setDelegate(nullptr);
  mRunLoop.runTurnWork();
  // The count stays at the one line from the login: with the delegate cleared before the turn, the
  // post's answer goes nowhere.
  EXPECT_EQ(mLog.size(), 1u);
}

// Two logs are kept apart: mLog takes the calls made on the service and its clients, mReportLog
// what the delegate hears back.
class RecordingMicroblogTest : public ::testing::Test {
protected:
  RecordingMicroblogTest() : mService(mLog), mReports(mReportLog) {}

  CallLog mLog;
  CallLog mReportLog;
  ZelvoPlatform::RecordingMicroblogService mService;
  MicroblogServiceReportLog mReports;
};

TEST_F(RecordingMicroblogTest, ClientsShareOneLoginAndLogWithoutSecrets) {
  std::unique_ptr<MicroblogClient> viewController = mService.createClient("1234567890", "s3cr3t");
  std::unique_ptr<MicroblogClient> sendView = mService.createClient("1234567890", "s3cr3t");
  EXPECT_EQ(mService.mLastKey, "1234567890");
  EXPECT_EQ(mService.mLastSecret, "s3cr3t");
  // This stops the test on a wrong count, since clients()[0] and clients()[1] are used below.
  ASSERT_EQ(mService.clients().size(), 2u);
  viewController->setDelegate(&mReports);
  mReports.name(viewController.get(), "vc");
  viewController->setRedirectURI("https://example.invalid/back");
  viewController->setIsUserExclusive(false);
  viewController->logInUsingUserID("ann", "pw-never-logged");
  // Asking to log in only records the call; the login state changes when the test completes it.
  EXPECT_FALSE(sendView->isLoggedIn());

  mService.clients()[0]->completeLogin();
  EXPECT_TRUE(sendView->isLoggedIn());
  EXPECT_FALSE(sendView->isAuthorizeExpired());
  // Expiring through the second client and asking the first shows that the state belongs to both,
  // not to the one it was changed through.
  mService.clients()[1]->expireAuthorization();
  EXPECT_TRUE(viewController->isAuthorizeExpired());
  mService.clients()[0]->completeLogout();
  EXPECT_FALSE(sendView->isLoggedIn());

  // Only the name of the user follows logInUsingUserID, and false is written as 0. The outcomes
  // the test triggers add no lines here.
  EXPECT_EQ(mLog, (CallLog{"mb1 created", "mb2 created", "mb1 setRedirectURI https://example.invalid/back",
                           "mb1 setIsUserExclusive 0", "mb1 logInUsingUserID ann"}));
  for (const std::string& line : mLog) {
    EXPECT_EQ(line.find("s3cr3t"), std::string::npos);
    EXPECT_EQ(line.find("pw-never"), std::string::npos);
  }
  // The send view's client had no delegate: its expiry reached nobody.
  EXPECT_EQ(mReportLog, (CallLog{"vc login", "vc logout"}));
}

TEST_F(RecordingMicroblogTest, APostKeepsItsPictureAndEachOutcomeReachesTheDelegate) {
  std::unique_ptr<MicroblogClient> made = mService.createClient("k", "s");
  made->setDelegate(&mReports);
  mReports.name(made.get(), "c");
  // This refers to the object that made owns, so it must not be used after made.reset() below.
  ZelvoPlatform::RecordingMicroblogClient& client = *mService.lastClient();
  {
    // The picture goes out of scope before the checks, so the client must have kept the pixels
    // itself: 3 x 2 x 4 = 24 bytes.
    const CapturedImage picture = image(3, 2);
    made->sendWeiBoWithText("level 5", &picture);
  }
  ASSERT_FALSE(client.mLastImage.empty());
  EXPECT_EQ(client.mLastImage.pixels->size(), 24u);
  made->sendWeiBoWithText("text only", nullptr);
  // A post without a picture clears the one remembered from the post before.
  EXPECT_TRUE(client.mLastImage.empty());
  EXPECT_EQ(mLog,
            (CallLog{"mb1 created", "mb1 send level 5 | image 3x2", "mb1 send text only | image none"}));

  // These outcomes reach the delegate within the call; no run loop is turned in this fixture.
  client.answerPrompt("ann", "pw");
  client.reportAlreadyLoggedIn();
  client.failLogin("wrong password");
  client.refuseAsNotAuthorized();
  client.completePost();
  client.failPost("offline");
  EXPECT_EQ(mReportLog, (CallLog{"c prompt ann", "c already", "c login failed: wrong password",
                                 "c not authorised", "c sent", "c send failed: offline"}));
  made.reset();
  // The service must drop a destroyed client instead of keeping its address.
  EXPECT_EQ(mService.lastClient(), nullptr);
}

}  // namespace
}  // namespace ZelvoTest
