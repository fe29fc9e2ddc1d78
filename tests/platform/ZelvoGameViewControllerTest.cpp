// The bridge's dispatch and its system services, driven through the real broadcast manager.
#include "shell/ZelvoGameViewController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "player/CloudSync.h"
#include "MessageBridgeFixture.h"
#include "cloud/FileKeyValueStore.h"
#include "services/RecordingAlertPresenter.h"
#include "shell/EAGLView.h"

namespace ZelvoTest {

namespace {

// Matches the whole line or the id followed by a space, so a longer number that starts with the
// same digits doesn't count: id 101 doesn't match "screen 1015 ID=18", while id 1015 does.
bool screenSaw(const CallLog& log, int id) {
  const std::string prefix = "screen " + std::to_string(id);
  return std::any_of(log.begin(), log.end(), [&](const std::string& line) {
    return line == prefix || line.rfind(prefix + " ", 0) == 0;
  });
}

}  // namespace

// Sends one request per case and looks for its id among the recorder's lines. The bridge hears a
// message before the recorder does, so a consumed request leaves no line of its own, while one the
// bridge lets pass shows up under its id.
TEST_F(MessageBridgeTest, HandledRequestsNeverReachTheScreenAndTheOthersDo) {
  struct Case {
    int id;
    const char* id17;  // "ID" of a dialogue answer, or null
    bool handled;
  };
  std::vector<Case> cases;
  // 1041, a screen's announcement, stops at the ad placements' receiver that start-up makes.
  for (int id :
       {0,    1,    1003, 1005, 1007, 1009, 1010, 1013, 1019, 1021, 1023, 1025, 1027, 1034, 1036, 1037, 1040,
        1042, 1043, 1046, 1047, 1048, 1049, 1051, 1055, 1059, 1071, 1073, 1074, 1078, 1079, 1094, 1099, 1100,
        1101, 1103, 1105, 1109, 1110, 1112, 1116, 1124, 1125, 1126, 1151, 1154, 1156, 1180, 1186, 1041})
    cases.push_back({id, nullptr, true});
  for (int id : {1006, 1029, 1031, 1033, 1035, 1057, 1062, 1068, 1069, 1076, 1093, 1114, 1147, 1148,
                 1165, 1169, 1170, 1171, 1172, 1181, 2,    1002, 1004, 1182, -1,   1011, 1183, 5000})
    cases.push_back({id, nullptr, false});
  // A dialogue answer is consumed only when its ID is exactly "17". "18" belongs to some other
  // dialogue and "17x" must not be read as 17, so both have to go on to the screen.
  for (int id : {1015, 1016}) {
    cases.push_back({id, "17", true});
    cases.push_back({id, "18", false});
    cases.push_back({id, "17x", false});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE("id " + std::to_string(c.id) + (c.id17 ? std::string(" ID ") + c.id17 : ""));
    // The same bridge and log serve every case, so a line left from the previous one could satisfy
    // this check.
    mLog.clear();
    send(c.id, c.id17 ? props({{"ID", c.id17}}) : Orvane::PropertyList());
    // Only the sent id is looked for, because a handled query may still log its reply as another
    // screen line, as the network query does with 1038.
    EXPECT_EQ(screenSaw(mLog, c.id), !c.handled);
  }
}

// The lookup has to return the address of the very row it was asked about. Two rows with one id
// would fail here, since one id can lead to only one address, and they would fail the strict order
// check as well.
TEST_F(MessageBridgeTest, EveryTableRowIsFoundAndTheTableIsInIdOrder) {
  size_t count = 0;
  const auto* table = ZelvoPlatform::ZelvoGameViewController::dispatchTable(count);
  // An assertion rather than an expectation: with no rows the loop below would pass without
  // checking anything.
  ASSERT_GT(count, 0u);
  for (size_t i = 0; i < count; ++i) {
    EXPECT_EQ(ZelvoPlatform::ZelvoGameViewController::dispatchRow(table[i].id), &table[i]);
    if (i > 0) {
      EXPECT_LT(table[i - 1].id, table[i].id) << table[i].name;
    }
  }
  // An id without a row gives null. 1002 is also among the requests that go through to the screen
  // in the test above.
  EXPECT_EQ(ZelvoPlatform::ZelvoGameViewController::dispatchRow(1002), nullptr);
}

// The log is compared straight after the send, with nothing run in between, so a reply delivered
// later would fail.
TEST_F(MessageBridgeTest, NetworkStatusArrivesBeforeTheRequestReturns) {
  struct Case {
    int status;
    const char* expected;
  };
  // Status 1 is a connection without Wi-Fi and status 2 one with it, so 2 sets both flags and 0
  // neither.
  const Case cases[] = {{0, "screen 1038 IsConnected=0 IsConnectedToWifi=0"},
                        {1, "screen 1038 IsConnected=1 IsConnectedToWifi=0"},
                        {2, "screen 1038 IsConnected=1 IsConnectedToWifi=1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    mReachability.mStatus = c.status;
    mLog.clear();
    send(Zelvo::MSG_QUERY_NETWORK);
    EXPECT_EQ(mLog, (CallLog{c.expected}));
  }
}

// The fake reachability is set to 2, which gives both flags as 1 when the bridge asks it. The
// expected zeros therefore show that this bridge answers without it. The other two requests still
// get the replies 2 and 1026, so a screen waiting for them isn't left hanging.
TEST_F(MessageBridgeTest, MissingServicesStillGiveTheirNegativeAnswers) {
  makeBridge(false);
  mReachability.mStatus = 2;
  send(Zelvo::MSG_QUERY_NETWORK);
  send(Zelvo::MSG_SHOW_PLATFORM_ACHIEVEMENTS);
  send(Zelvo::MSG_AUTHENTICATE_PLATFORM_PLAYER);
  EXPECT_EQ(mLog, (CallLog{"screen 1038 IsConnected=0 IsConnectedToWifi=0", "screen 2", "screen 1026"}));
}

TEST_F(MessageBridgeTest, VersionTextsInShortAndLongForm) {
  struct Case {
    const char* verbose;  // null: the key is absent
    bool longForm;
  };
  // Only the exact text "1" selects the long form. "1.5" would do so too if the value were cut to
  // a whole number, and "2" if any nonzero number counted.
  const Case cases[] = {{nullptr, false}, {"0", false},   {"1", true},
                        {"2", false},     {"1.5", false}, {"x", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.verbose ? c.verbose : "absent");
    const Orvane::PropertyList list = c.verbose ? props({{"verbose", c.verbose}}) : Orvane::PropertyList();
    mLog.clear();
    // Both queries get the same list and the replies are compared as one log, so their order, 1022
    // and then 1024, is checked too.
    send(Zelvo::MSG_QUERY_VERSION, list);
    send(Zelvo::MSG_QUERY_BUILD_INFO, list);
    const CallLog expected = c.longForm
                                 ? CallLog{"screen 1022 version=v1.2.3 BUILD 412 (2026-12-01)",
                                           "screen 1024 buildInfo=commit abc1234, preset asan "
                                           "version=Version: 1.2.3 - PCL: 412\n2026-12-01"}
                                 : CallLog{"screen 1022 version=1.2.3",
                                           "screen 1024 buildInfo=commit abc1234, preset asan version=1.2.3"};
    EXPECT_EQ(mLog, expected);
  }
}

// The value of "method" becomes the event's name and also stays among its fields. The fields come
// out sorted by key, whatever the order they were given in: type is passed before method here but
// logged after it.
TEST_F(MessageBridgeTest, AnalyticsFieldsInListOrderWithThePlayerIdOnlyWhereThePlatformHasOne) {
  struct Case {
    const char* version;
    const char* identifier;
    const char* expected;
  };
  // player_id needs both a system version that has the identifier and an identifier that isn't
  // empty. 6.0 leaves it out although one is set, and 6.1 leaves it out when the text is empty.
  const Case cases[] = {
      {"6.0", "ABCD-1234",
       "logAnalyticsEvent in_app_currency_action method=in_app_currency_action type=coins"},
      {"6.1", "ABCD-1234",
       "logAnalyticsEvent in_app_currency_action method=in_app_currency_action player_id=ABCD-1234 "
       "type=coins"},
      {"6.1", "", "logAnalyticsEvent in_app_currency_action method=in_app_currency_action type=coins"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " " + c.identifier);
    mDevice.mSystemVersion = c.version;
    mDevice.mIdentifier = c.identifier;
    mLog.clear();
    send(Zelvo::MSG_ANALYTICS_EVENT, props({{"type", "coins"}, {"method", "in_app_currency_action"}}));
    EXPECT_EQ(mLog, (CallLog{c.expected}));
  }
  mLog.clear();
  // The device still has the last case's empty identifier, so no player_id is expected in this
  // event.
  send(Zelvo::MSG_ANALYTICS_EVENT, props({{"context", "menu"}, {"action", "tap"}, {"method", "page_view"}}));
  // Without "method" the event has no name and nothing is logged, which is why the log below holds
  // only page_view.
  send(Zelvo::MSG_ANALYTICS_EVENT, props({{"context", "no kind"}}));
  EXPECT_EQ(mLog, (CallLog{"logAnalyticsEvent page_view action=tap context=menu method=page_view"}));
}

TEST_F(MessageBridgeTest, NamedLinksOpenTheirRowAndFallBackOnlyAfterAFailure) {
  mLinkTable.mAddresses[ZelvoPlatform::NamedLinks::URL_SOCIAL_PAGE_RU] = "https://social.example/ru";
  mLinkTable.mAddresses[ZelvoPlatform::NamedLinks::URL_SOCIAL_PAGE_APP] = "social://page/7";
  mLinkTable.mAddresses[ZelvoPlatform::NamedLinks::URL_SOCIAL_PAGE_WEB] = "https://social.example/page";
  mLinkTable.mAddresses[ZelvoPlatform::NamedLinks::URL_MICROBLOG_APP] = "blog://user/7";
  mLinkTable.mAddresses[ZelvoPlatform::NamedLinks::URL_MICROBLOG_WEB] = "https://blog.example/user";
  mLinkTable.mAddresses[ZelvoPlatform::NamedLinks::URL_HOME] = "https://maker.example";
  makeBridge(true);
  struct Case {
    const char* urlName;
    Orvane::Language language;
    std::vector<std::string> openable;
    CallLog expected;
  };
  const Case cases[] = {
      {"0", Orvane::RUSSIAN, {}, {"openURL https://social.example/ru"}},
      {"0", Orvane::RUSSIAN, {"https://social.example/ru"}, {"openURL https://social.example/ru"}},
      {"0", Orvane::ENGLISH_NTSC, {"social://page/7"}, {"openURL social://page/7"}},
      {"0", Orvane::ENGLISH_NTSC, {}, {"openURL social://page/7", "openURL https://social.example/page"}},
      {"1", Orvane::ENGLISH_NTSC, {"blog://user/7"}, {"openURL blog://user/7"}},
      {"1", Orvane::RUSSIAN, {}, {"openURL blog://user/7", "openURL https://blog.example/user"}},
      {"8", Orvane::ENGLISH_NTSC, {}, {"openURL https://maker.example"}},
      {"3", Orvane::ENGLISH_NTSC, {}, {}},  // an empty setting is never handed on
      {"9", Orvane::ENGLISH_NTSC, {}, {}},
      {"-1", Orvane::ENGLISH_NTSC, {}, {}},
      {"", Orvane::ENGLISH_NTSC, {}, {}},
      {"1abc", Orvane::ENGLISH_NTSC, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("URLName ") + c.urlName + " language " + std::to_string(c.language));
    // The language is static and outlives the case, so each row sets its own.
    Orvane::TextManager::mCurrentLanguage = c.language;
    mLinks.mOpenable = std::set<std::string>(c.openable.begin(), c.openable.end());
    mLog.clear();
    send(Zelvo::MSG_OPEN_NAMED_URL, props({{"URLName", c.urlName}}));
    EXPECT_EQ(mLog, c.expected);
  }
  mLog.clear();
  // A request without URLName opens nothing, just like one with an empty name.
  send(Zelvo::MSG_OPEN_NAMED_URL);
  EXPECT_TRUE(mLog.empty());
}

TEST_F(MessageBridgeTest, TheSiblingAppsSecondLinkIsAskedOnlyAfterTheFirstFailed) {
  struct Case {
    std::vector<std::string> openable;
    CallLog expected;
  };
  // The first link that can be opened ends the search, so in the first case the lite link never
  // appears in the log. With neither installed, both are asked and the answer is 0.
  const Case cases[] = {
      {{"gelrider3://areyouthere"}, {"canOpenURL gelrider3://areyouthere", "screen 1020 installed=1"}},
      {{"gelrider3lite://areyouthere"},
       {"canOpenURL gelrider3://areyouthere", "canOpenURL gelrider3lite://areyouthere",
        "screen 1020 installed=1"}},
      {{},
       {"canOpenURL gelrider3://areyouthere", "canOpenURL gelrider3lite://areyouthere",
        "screen 1020 installed=0"}},
  };
  for (const Case& c : cases) {
    mLinks.mOpenable = std::set<std::string>(c.openable.begin(), c.openable.end());
    mLog.clear();
    send(Zelvo::MSG_QUERY_SIBLING_APP);
    EXPECT_EQ(mLog, c.expected);
  }
}

// One request causes three calls in a fixed order: the achievement is looked up, reported with its
// percent, and then logged as a game_action event whose type is the identifier.
TEST_F(MessageBridgeTest, AnAchievementReachesGameCenterAndThenAnalytics) {
  send(Zelvo::MSG_ACHIEVEMENT_UNLOCKED, props({{"ach_identifier", "ACH_FIRST_DROP"}, {"ach_percent", "50"}}));
  EXPECT_EQ(mLog,
            (CallLog{"getAchievementForIdentifier ACH_FIRST_DROP", "reportAchievement ACH_FIRST_DROP 50",
                     "logAnalyticsEvent game_action action=unlock context=achievement method=game_action "
                     "type=ACH_FIRST_DROP"}));
  // The analytics event that follows from an achievement must not turn up at the screen as a
  // message of its own.
  EXPECT_FALSE(screenSaw(mLog, Zelvo::MSG_ANALYTICS_EVENT));
}

// Nothing may be logged for these lists, neither a report nor the analytics event that would
// follow it. "nan" needs its own case because NaN compares false with both 0 and 100, so a check
// for values outside that range would let it through.
TEST_F(MessageBridgeTest, AnAchievementWithoutAUsableIdentifierOrPercentReportsNothing) {
  const Orvane::PropertyList cases[] = {
      props({{"ach_percent", "50"}}),
      props({{"ach_identifier", "ACH_X"}}),
      props({{"ach_identifier", "ACH_X"}, {"ach_percent", "nan"}}),
      props({{"ach_identifier", "ACH_X"}, {"ach_percent", "inf"}}),
      props({{"ach_identifier", "ACH_X"}, {"ach_percent", "100.5"}}),
      props({{"ach_identifier", "ACH_X"}, {"ach_percent", "-1"}}),
      props({{"ach_identifier", "ACH_X"}, {"ach_percent", "fifty"}}),
  };
  for (const Orvane::PropertyList& list : cases) send(Zelvo::MSG_ACHIEVEMENT_UNLOCKED, list);
  // The streamed text is evaluated only when the expectation fails, so front() isn't called on an
  // empty log.
  EXPECT_TRUE(mLog.empty()) << mLog.front();
}

TEST_F(MessageBridgeTest, PlatformAchievementsViewOnlyForAnAuthenticatedPlayer) {
  send(Zelvo::MSG_SHOW_PLATFORM_ACHIEVEMENTS);
  // The player's state is read anew at each request: the same message that was answered with 2
  // before now opens the view and sends no answer.
  mGameCenter.mAuthenticated = true;
  send(Zelvo::MSG_SHOW_PLATFORM_ACHIEVEMENTS);
  EXPECT_EQ(mLog, (CallLog{"screen 2", "presentAchievementsView"}));
}

// The replies 1026 and 1028 come in the same log as the calls, without waiting for the platform to
// finish. As long as hasRegisteredForPush is false, each push request registers again, hence the
// two identical pairs.
TEST_F(MessageBridgeTest, AuthenticationAndPushAreAnsweredAtOnceAndAFailedRegistrationAsksAgain) {
  send(Zelvo::MSG_AUTHENTICATE_PLATFORM_PLAYER);
  send(Zelvo::MSG_REGISTER_PUSH);
  send(Zelvo::MSG_REGISTER_PUSH);
  EXPECT_EQ(mLog, (CallLog{"authenticateLocalPlayer", "screen 1026", "registerForRemoteNotificationTypes 7",
                           "screen 1028", "registerForRemoteNotificationTypes 7", "screen 1028"}));
  EXPECT_FALSE(mViewController->hasRegisteredForPush);
  // Set by hand in place of a successful registration. From here on the request only answers 1028
  // and registers nothing.
  mViewController->hasRegisteredForPush = true;
  mLog.clear();
  send(Zelvo::MSG_REGISTER_PUSH);
  EXPECT_EQ(mLog, (CallLog{"screen 1028"}));
}

TEST_F(MessageBridgeTest, APingsReplyReachesNoScreen) {
  send(Zelvo::MSG_PING);
  EXPECT_TRUE(mLog.empty());
}

// The flag's value is part of the first logged line, so gameHasLoaded must be set before the local
// data is loaded, and not merely by the end of the request.
TEST_F(MessageBridgeTest, SyncingPlayerDataMarksTheGameLoadedThenLoadsThenFetches) {
  EXPECT_FALSE(mViewController->gameHasLoaded);
  send(Zelvo::MSG_SYNC_PLAYER_DATA);
  EXPECT_EQ(mLog, (CallLog{"initLocalPlayerData gameHasLoaded=1", "getRemotePlayerData"}));
  EXPECT_TRUE(mViewController->gameHasLoaded);
}

// With the setting off, a pull skips the fetch but still answers 1093. A yes to dialogue 17 turns
// the setting on and fetches at once, and the pull after it fetches again before answering, hence
// two getRemotePlayerData lines in a row. The yes for dialogue 18 goes to the screen and changes
// nothing.
TEST_F(MessageBridgeTest, CloudRowsFollowTheSyncSetting) {
  send(Zelvo::MSG_PULL_CLOUD_PLAYER_DATA);
  EXPECT_EQ(mLog, (CallLog{"screen 1093"}));
  mLog.clear();
  send(Zelvo::MSG_DIALOGUE_YES, props({{"ID", "18"}}));
  EXPECT_FALSE(Zelvo::GameSettings::getCloudSyncSetting());
  send(Zelvo::MSG_DIALOGUE_YES, props({{"ID", "17"}}));
  EXPECT_TRUE(Zelvo::GameSettings::getCloudSyncSetting());
  send(Zelvo::MSG_PULL_CLOUD_PLAYER_DATA);
  EXPECT_EQ(mLog,
            (CallLog{"screen 1015 ID=18", "getRemotePlayerData", "getRemotePlayerData", "screen 1093"}));
  mLog.clear();
  send(Zelvo::MSG_DIALOGUE_NO, props({{"ID", "17"}}));
  EXPECT_FALSE(Zelvo::GameSettings::getCloudSyncSetting());
  send(Zelvo::MSG_PULL_CLOUD_PLAYER_DATA);
  // Registering, clearing and asking for availability don't depend on the setting, which the no
  // above has just turned off.
  send(Zelvo::MSG_REGISTER_CLOUD_NOTIFICATIONS);
  send(Zelvo::MSG_CLEAR_CLOUD_DATA);
  send(Zelvo::MSG_QUERY_CLOUD_AVAILABLE);
  EXPECT_EQ(mLog, (CallLog{"screen 1093", "registeriCloudNotifications", "clearCloudData", "screen 1114",
                           "screen 1095 iCloudAvailable=0"}));
}

TEST_F(MessageBridgeTest, ALanguageChangeReloadsTheTexts) {
  int reloads = 0;
  class CountingCallback : public Orvane::Callback {
  public:
    explicit CountingCallback(int& count) : mCount(count) {}
    void invoke(void*) override { ++mCount; }
    // Refers to the test's own counter, so the callback must not be invoked once the test body has
    // returned.
    int& mCount;
  };
  ZelvoPlatform::ZelvoGameViewController::Services services;
  services.localizationLoader = Orvane::SharedPtr<Orvane::Callback>(new CountingCallback(reloads));
  // Receivers hear a message in the order they were made. The recorder is dropped here and made
  // again after the new bridge; otherwise it would see the language change before the bridge could
  // consume it.
  mScreen.reset();
  mViewController = std::make_unique<LoggingViewController>(services, mLog);
  mViewController->createMessageForwarder();
  mScreen = std::make_unique<RecordingReceiver>(mLog);
  send(Zelvo::MSG_LANGUAGE_CHANGED);
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(screenSaw(mLog, Zelvo::MSG_LANGUAGE_CHANGED));
}

// The real cloud sync over the desktop's store file: its availability is what 1094 answers.
TEST_F(MessageBridgeTest, CloudAvailabilityComesFromTheCloudSync) {
  const std::string storePath = mDatabasePath + ".kv";
  ZelvoPlatform::FileKeyValueStore store(storePath);
  Zelvo::CloudSync cloudSync(&store);
  // Availability is settled before the bridge is built, so that iCloudAvailable can be checked
  // before any query is sent.
  cloudSync.initiCloudAvailability();
  ZelvoPlatform::ZelvoGameViewController::Services services;
  services.cloudSync = &cloudSync;
  mScreen.reset();
  // The fixture's bridge goes away, so that only the local one answers. That one is declared after
  // the store and the sync it points to, and is therefore destroyed before them.
  mViewController.reset();
  ZelvoPlatform::ZelvoGameViewController viewController(services);
  viewController.createMessageForwarder();
  mScreen = std::make_unique<RecordingReceiver>(mLog);
  EXPECT_TRUE(viewController.iCloudAvailable);
  send(Zelvo::MSG_QUERY_CLOUD_AVAILABLE);
  EXPECT_EQ(mLog, (CallLog{"screen 1095 iCloudAvailable=1"}));
  mScreen.reset();
  std::filesystem::remove(storePath);
}

}  // namespace ZelvoTest

namespace ZelvoTest {

// The bridge with the desktop's alerts, as the shell gives it.
class MessageBridgeWithAlertsTest : public MessageBridgeTest {
protected:
  // Fills in the presenter while the fixture puts its services together. This can't happen in the
  // base class's constructor, where the override isn't reached yet and mAlerts doesn't exist.
  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) override {
    services.alerts = &mAlerts;
  }
  // Writes to the same log as the other fakes, so an alert and an opened link can be told apart by
  // the start of their lines.
  ZelvoPlatform::RecordingAlertPresenter mAlerts{mLog};
};

// Every page the game can ask for either opens or says that this build has no address for it.
TEST_F(MessageBridgeWithAlertsTest, ALinkWithoutAnAddressSaysSoAndOneWithAnAddressOpens) {
  mLinkTable.mAddresses[ZelvoPlatform::NamedLinks::URL_HOME] = "https://maker.example";
  makeBridge(true);
  for (int number = 0; number < 12; ++number) {
    std::string first, fallback;
    // Numbers without a row are skipped, so the loop's bound may lie beyond the last row.
    if (!mLinkTable.linksFor(number, Orvane::TextManager::mCurrentLanguage, first, fallback)) continue;
    SCOPED_TRACE("URLName " + std::to_string(number));
    mLog.clear();
    // Kept in a variable so that the text behind c_str() lives until the request has been sent.
    const std::string name = std::to_string(number);
    send(Zelvo::MSG_OPEN_NAMED_URL, props({{"URLName", name.c_str()}}));
    // The next check reads mLog[0], so the test has to stop here if the log is empty. A row with
    // two addresses could log two lines, but only URL_HOME is filled in.
    ASSERT_EQ(mLog.size(), 1u);
    const bool hasAddress = !first.empty() || !fallback.empty();
    EXPECT_EQ(mLog[0].rfind(hasAddress ? "openURL " : "alert ", 0), 0u) << mLog[0];
  }
}

TEST_F(MessageBridgeTest, QuittingEndsTheRunAsClosingTheWindowDoes) {
  ZelvoPlatform::EAGLView view(320, 480);
  mViewController->view = &view;
  send(Zelvo::MSG_QUIT_APPLICATION);
  EXPECT_TRUE(view.quitRequested());
  // The view is a local and the bridge belongs to the fixture, which outlives this body, so the
  // pointer is cleared before the view is destroyed.
  mViewController->view = nullptr;
}

}  // namespace ZelvoTest
