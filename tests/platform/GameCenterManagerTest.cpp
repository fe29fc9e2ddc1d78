// The Game Center manager over the recording Game Center and over the desktop's, which has none.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/GameMessages.h"
#include "MessageBridgeFixture.h"
#include "services/LinuxGameCenterService.h"
#include "services/RecordingGameCenterService.h"
#include "shell/GameCenterManager.h"

namespace ZelvoTest {
namespace {

using ZelvoPlatform::GameCenterAchievement;
using ZelvoPlatform::GameCenterManager;
using ZelvoPlatform::RecordingGameCenterService;

// Matches whole log lines exactly, so a line that merely contains the text adds nothing to the
// count.
size_t countOf(const CallLog& log, const std::string& line) {
  return static_cast<size_t>(std::count(log.begin(), log.end(), line));
}

// One login event as a complete log line. Since countOf compares every character, a change in the
// fields or their order would turn the counts into 0.
const char* const kLoginEvent =
    "screen 1013 action=login context=GameCenter method=game_action type=GameCenter";

class GameCenterManagerTest : public ::testing::Test {
protected:
  // The service and the screen write into the same log, which is declared before both because
  // members are built in declaration order.
  GameCenterManagerTest() : mService(mLog), mScreen(mLog) {}

  // Authentication has two halves: the manager asks, then the service delivers the answer. The
  // alias is empty on failure. A failed ASSERT leaves this helper only, and the calling test goes
  // on.
  void authenticate(bool ok) {
    mManager.authenticateLocalPlayer();
    ASSERT_TRUE(mService.finishAuthentication(ok, ok ? "Ann" : ""));
  }

  CallLog mLog;
  RecordingGameCenterService mService;
  RecordingReceiver mScreen;
  // Version 6.1 is above the 4.1 that Game Center needs, so what these tests see does not come
  // from an old system version.
  GameCenterManager mManager{mService, "6.1"};
};

TEST(GameCenterAvailability, NeedsTheLocalPlayerClassAndSystemVersionFourOneInNumericOrder) {
  struct Case {
    const char* version;
    bool available;
  };
  // The parts are compared as numbers from the left. 10.0 passes although "1" sorts before "4" as
  // text, and 4.0.10 fails because its second part, 0, is already below 1. A lone 4 is below 4.1,
  // and an empty version, a letter or an empty part makes the version unavailable.
  const Case cases[] = {{"4.0.2", false}, {"4", false},    {"", false},    {"4.x", false}, {"4..1", false},
                        {"4.1", true},    {"4.1.0", true}, {"4.10", true}, {"10.0", true}, {"4.0.10", false}};
  CallLog log;
  RecordingGameCenterService service(log);
  for (const Case& c : cases) {
    GameCenterManager manager(service, c.version);
    EXPECT_EQ(manager.isGameCenterAvailable(), c.available) << c.version;
  }
  // Version 10.0 passed in the table above, so the missing class alone turns the answer to false.
  service.mHasLocalPlayerClass = false;
  GameCenterManager withoutClass(service, "10.0");
  EXPECT_FALSE(withoutClass.isGameCenterAvailable());
}

TEST_F(GameCenterManagerTest, OnlyTheFirstOfTwoAuthenticationsSendsTheLoginEventAndAnErrorResetsThat) {
  EXPECT_EQ(mManager.getPlayerAliasUTF8String(), "");
  authenticate(true);
  // A second success with no failure between them must leave the login event count at 1.
  authenticate(true);
  EXPECT_EQ(countOf(mLog, kLoginEvent), 1u);
  EXPECT_TRUE(mManager.IsPlayerAuthenticated());
  EXPECT_EQ(mManager.getPlayerAliasUTF8String(), "Ann");

  // The failure clears the alias as well as the flag, and it makes the next success count as a new
  // login, which brings the events to 2.
  authenticate(false);
  EXPECT_FALSE(mManager.IsPlayerAuthenticated());
  EXPECT_EQ(mManager.getPlayerAliasUTF8String(), "");
  authenticate(true);
  EXPECT_EQ(countOf(mLog, kLoginEvent), 2u);
}

TEST_F(GameCenterManagerTest, AChangeNotificationCopiesThePlayersStateAndKeepsTheAlias) {
  authenticate(true);
  // The notification passes only a flag and no name, so the alias checked at the end must be the
  // one kept from authentication.
  mService.changeAuthentication(false);
  EXPECT_FALSE(mManager.IsPlayerAuthenticated());
  mService.changeAuthentication(true);
  EXPECT_TRUE(mManager.IsPlayerAuthenticated());
  EXPECT_EQ(mManager.getPlayerAliasUTF8String(), "Ann");
}

TEST_F(GameCenterManagerTest, ReportsBeforeAuthenticationStayLocalAndLaterOnesAreSent) {
  // Asking for an unknown identifier creates an entry at 0 percent. Asking again must return the
  // same object, because the reports below go through the pointer kept here.
  GameCenterAchievement* first = mManager.getAchievementForIdentifier("ACH_FIRST_DROP");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->percentComplete, 0.0f);
  EXPECT_EQ(mManager.getAchievementForIdentifier("ACH_FIRST_DROP"), first);
  mManager.reportAchievement(first, 30.0f);
  // A null achievement must be accepted without effect: the entry above still reads 30 afterwards.
  mManager.reportAchievement(nullptr, 50.0f);
  EXPECT_EQ(first->percentComplete, 30.0f);
  EXPECT_EQ(countOf(mLog, "gc report ACH_FIRST_DROP 30"), 0u);

  authenticate(true);
  mManager.reportAchievement(first, 40.0f);
  EXPECT_EQ(countOf(mLog, "gc report ACH_FIRST_DROP 40"), 1u);
  // The 30 reported before authentication is not sent later. Only the new report of 40 goes out.
  EXPECT_EQ(countOf(mLog, "gc report ACH_FIRST_DROP 30"), 0u);
}

TEST_F(GameCenterManagerTest, ALoadedAchievementNeverReplacesACachedOne) {
  GameCenterAchievement* cached = mManager.getAchievementForIdentifier("ACH_A");
  mManager.reportAchievement(cached, 30.0f);
  authenticate(true);
  GameCenterAchievement loadedA{"ACH_A", 80.0f};
  GameCenterAchievement loadedB{"ACH_B", 50.0f};
  // The test never asks for a load itself; authenticating has to have started the one finished
  // here.
  ASSERT_TRUE(mService.finishLoad(true, {loadedA, loadedB}));
  EXPECT_EQ(mManager.getAchievementForIdentifier("ACH_A"), cached);
  // The cached 30 stays even though the loaded value, 80, is higher. ACH_B had no entry yet, so
  // its loaded 50 is taken.
  EXPECT_EQ(cached->percentComplete, 30.0f);
  EXPECT_EQ(mManager.getAchievementForIdentifier("ACH_B")->percentComplete, 50.0f);
}

TEST_F(GameCenterManagerTest, AFailedLoadChangesNothing) {
  authenticate(true);
  // The failed answer still carries an achievement. Had it been used, the lookup below would give
  // 50 and not the 0 of a new entry.
  ASSERT_TRUE(mService.finishLoad(false, {GameCenterAchievement{"ACH_B", 50.0f}}));
  EXPECT_EQ(mManager.getAchievementForIdentifier("ACH_B")->percentComplete, 0.0f);
}

TEST_F(GameCenterManagerTest, AResetEmptiesTheMapAndSaysSoOnlyWhenGameCenterAgrees) {
  mManager.reportAchievement(mManager.getAchievementForIdentifier("ACH_A"), 70.0f);
  mManager.resetAchievements();
  // The 70 is already gone before the service has answered, so the emptying does not wait for the
  // result; only the printed message does.
  EXPECT_EQ(mManager.getAchievementForIdentifier("ACH_A")->percentComplete, 0.0f);
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(mService.finishReset(false));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // The refused reset printed nothing, so a new request is made for the successful answer.
  mManager.resetAchievements();
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(mService.finishReset(true));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Achievements Reset!\n");
}

TEST(GameCenterOnTheDesktop, IsUnavailableSoEveryOperationDoesNothing) {
  ZelvoPlatform::LinuxGameCenterService service;
  // The version is high enough here, so it is the desktop service that makes the manager
  // unavailable.
  GameCenterManager manager(service, "10.0");
  EXPECT_FALSE(manager.isGameCenterAvailable());
  manager.authenticateLocalPlayer();
  EXPECT_FALSE(manager.IsPlayerAuthenticated());
  // Unavailable means a null pointer here, where the recording service's manager would create an
  // entry, so callers have to expect null.
  EXPECT_EQ(manager.getAchievementForIdentifier("ACH_A"), nullptr);
  EXPECT_FALSE(manager.presentAchievementsView());
  EXPECT_EQ(manager.getPlayerAliasUTF8String(), "");
}

// The bridge over the real manager on the desktop: the achievements view is unavailable.
class DesktopGameCenterBridgeTest : public MessageBridgeTest {
protected:
  // Only the address is passed on; the fixture goes on owning the manager.
  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) override {
    services.gameCenterManager = &mManager;
  }
  ZelvoPlatform::LinuxGameCenterService mDesktop;
  GameCenterManager mManager{mDesktop, "10.0"};
};

TEST_F(DesktopGameCenterBridgeTest, AchievementsViewRequestIsAnsweredUnavailable) {
  send(Zelvo::MSG_AUTHENTICATE_PLATFORM_PLAYER);
  send(Zelvo::MSG_SHOW_PLATFORM_ACHIEVEMENTS);
  // Comparing the complete log also shows that neither message produced anything further, such as
  // a login event.
  EXPECT_EQ(mLog, (CallLog{"screen 1026", "screen 2"}));
}

}  // namespace
}  // namespace ZelvoTest
