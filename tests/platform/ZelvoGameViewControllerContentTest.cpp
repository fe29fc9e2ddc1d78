// The shell's content glue through the message bridge: the set-up of every content client, the
// due check and answer of the main catalog, the download offer, the five download notifications
// of every content kind, and the level-of-the-week scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sqlite3.h>

#include "settings/GameSettings.h"
#include "Graphics/GUI/Widget_Label.h"
#include "IO/DatabaseIterator.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "KVXAssetDownloadItem.h"
#include "KVXAssetDownloader.h"
#include "MessageBridgeFixture.h"
#include "RecordingAssetCatalogClient.h"
#include "ScopedRestore.h"
#include "screens/NotificationSingleton.h"
#include "TemporaryFolder.h"
#include "content/DiscountStoreAssetManager.h"
#include "content/LevelOfWeekAssetManager.h"
#include "content/RillmoorDemoAssetManager.h"
#include "content/VoiceAssetManager.h"
#include "foundation/NotificationCenter.h"
#include "services/RecordingAlertPresenter.h"
#include "shell/HostClock.h"
#include "shell/RunLoop.h"
#include "shell/SdlAlertPresenter.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"

namespace {

namespace fs = std::filesystem;
using ZelvoPlatform::AssetCatalogClient;
using ZelvoPlatform::CallLog;
using ZelvoPlatform::PlistValue;
using ZelvoTest::RecordingAssetCatalogClient;

// The app name under which the recording client of the main collection is looked up. It also
// begins that client's log lines, as in "seekmykiv-cmas request build=1".
const char* const kMain = "seekmykiv-cmas";

// Runs the shell's content code with no real download. The catalog clients and the alert presenter
// are recording doubles that write into the same mLog as the bridge messages, so a test can
// compare one ordered list. The tests play the network themselves: they fill the main client's
// listing, call the list delegate's method and post the download notifications by hand.
class ContentGlueTest : public ZelvoTest::MessageBridgeTest {
protected:
  ContentGlueTest() : mAlerts(mLog) {}

  // The factory has to be in place before SetUp sends MSG_INIT_CONTENT_DOWNLOADS, because that
  // message makes the clients which mCollections then hands out by app name.
  void addServices(ZelvoPlatform::ZelvoGameViewController::Services& services) override {
    services.catalogClients = mCollections.factory();
    services.alerts = &mAlerts;
  }

  // The order matters: the store path comes first, then the bridge, the tables and texts, the
  // network status, and last the message that builds the content clients from all of these.
  void SetUp() override {
    ASSERT_TRUE(mTemporary.made());
    // Made afresh by each SetUp: some cases start over within a test.
    mLibrary = mTemporary / "Library";
    // mTemporary lives as long as the test object, so a second SetUp within one test would
    // otherwise find the catalogs, packs and defaults file of the round before.
    fs::remove_all(mLibrary);
    fs::create_directories(mLibrary);
    // Must be set before the managers are made, since their home folders and the saved catalog's
    // path are derived from it. TearDown does not put it back; that is left to mStoreBefore.
    Zelvo::GameSettings::UserStoreBasePath = mLibrary;
    mZept = mLibrary + "/ZEPT";
    MessageBridgeTest::SetUp();
    ASSERT_TRUE(sql("CREATE TABLE PlayerData (EventName TEXT, EventValue INTEGER)"));
    // Both rows must exist or no check takes place. The value 0 is a time long past, so the check
    // starts out due, and the last download counts as not interrupted.
    ASSERT_TRUE(
        sql("INSERT INTO PlayerData VALUES ('DateOfNextZEPTCheck', 0), ('ZEPTDownloadWasInterrupted', 0)"));
    auto& texts = Orvane::TextManager::mDictionary[Orvane::TextManager::mCurrentLanguage];
    // Each text names its own key, so an expected alert shows which key was used in which place.
    for (const char* key : {"HD_ASSETS", "DOWNLOAD_DISCLAIMER_WIFI", "DOWNLOAD", "RATE_LATER", "NOT_YET"})
      texts[key] = std::string("text of ") + key;
    // Only the size may be filled in. The %% must come out as one percent sign, and the %s and %d,
    // for which there is no argument, must reach the alert as plain characters.
    texts["DOWNLOAD_DISCLAIMER_MB"] = "Get %.1f MB (100%%)? %s %d";
    // Backed by a file, so a test can open the same path with a second UserDefaults and see what
    // was really written out.
    mDefaults = std::make_unique<ZelvoPlatform::UserDefaults>(mLibrary + "/defaults.txt");
    mDelegate = std::make_unique<ZelvoPlatform::ZelvoGameAppDelegate>(*mDefaults, nullptr);
    mViewController->appDelegate = mDelegate.get();
    // The cases use 2 for Wi-Fi, 1 for a carrier network and 0 for no network. It is set before
    // the message below so that the managers start with it.
    mReachability.mStatus = 2;
    send(Zelvo::MSG_INIT_CONTENT_DOWNLOADS);
    // The lookup works only after the message above. Drop the null check and every later use of
    // mMain would crash instead of failing with a clear reason.
    mMain = mCollections[kMain];
    ASSERT_NE(mMain, nullptr);
    mLog.clear();
  }

  // The view controller lets go of the delegate first, and the delegate is destroyed only after
  // the base class has finished, so the controller never holds a dangling pointer.
  void TearDown() override {
    mViewController->appDelegate = nullptr;
    // The file manager is shared by the whole process, so search folders added by this test would
    // stay for the next one. Only entries that begin with this test's library path are erased;
    // erase returns the following iterator, which is why the loop header does not advance.
    auto& paths = Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths;
    for (auto it = paths.begin(); it != paths.end();)
      it = it->second.compare(0, mLibrary.size(), mLibrary) == 0 ? paths.erase(it) : std::next(it);
    Orvane::TextManager::mDictionary.clear();
    MessageBridgeTest::TearDown();
    mDelegate.reset();
  }

  static bool sql(const std::string& statement) {
    return Orvane::DatabaseManager::queryDatabase(ZC::GAME_DB_ID, statement);
  }
  // Reads one scheduled value. The result -1 means there is no such row, which keeps it apart from
  // a stored 0.
  static long long event(const char* name) {
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "EventValue", "PlayerData",
                                 std::string("EventName='") + name + "'");
    return row.next() ? row.getLongAtIndex(0) : -1;
  }
  static long long now() { return static_cast<long long>(std::time(nullptr)); }

  // A notification of the download of asset, its item's user info marked with kindKey (the
  // asset's own name for main content).
  void post(const char* name, const AssetCatalogClient::Asset& asset, const std::string& kindKey = "",
            const PlistValue& userInfo = PlistValue()) {
    // The item lives on the stack and is gone when post returns, so receivers may use it only
    // while the notification is being delivered. Its file URL points into mZept, where the tests
    // put the partial or finished file that a handler is to delete or rename.
    KVXAssetDownloadItem item(
        "http://127.0.0.1/", "file://" + mZept + "/" + asset->assetFileName, true, false,
        AssetCatalogClient::downloadUserInfo(asset, kindKey.empty() ? asset->assetName : kindKey));
    ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(name, &item, userInfo);
  }
  // The percent is text holding a fraction of one, so "0.500000" stands for half of this asset,
  // not of the batch.
  void progress(const AssetCatalogClient::Asset& asset, const char* percent,
                const std::string& kindKey = "") {
    PlistValue info;
    info[PercentKey] = PlistValue(percent);
    post(DownloadProgressUpdateNotification, asset, kindKey, info);
  }
  // Lines of the game's receiver only.
  CallLog screenLines() const {
    CallLog lines;
    for (const std::string& line : mLog)
      if (line.compare(0, 7, "screen ") == 0) lines.push_back(line);
    return lines;
  }
  // A catalog answer of main content with these compressed sizes, all new to the device.
  void answerWith(std::initializer_list<uint32_t> sizes) {
    // The assets are named hd0, hd1 and so on in the order of the sizes; tests that refuse or
    // finish single downloads rely on these names. Calling the delegate method directly takes the
    // place of the server's answer.
    int index = 0;
    for (uint32_t size : sizes) mMain->list("hd" + std::to_string(index++), "1.0", size);
    mViewController->assetManagerServerListDidFinishLoading();
  }

  ZelvoTest::RecordingCollections mCollections{mLog};
  ZelvoPlatform::RecordingAlertPresenter mAlerts;
  std::unique_ptr<ZelvoPlatform::UserDefaults> mDefaults;
  std::unique_ptr<ZelvoPlatform::ZelvoGameAppDelegate> mDelegate;
  // A borrowed pointer. Each SetUp looks it up anew, because a fresh start within a test makes new
  // clients and leaves the old pointer invalid.
  RecordingAssetCatalogClient* mMain = nullptr;
  // Takes its copy when the fixture is constructed, which is before SetUp changes the path.
  ZelvoTest::ScopedRestore<std::string> mStoreBefore{Zelvo::GameSettings::UserStoreBasePath};
  ZelvoTest::TemporaryFolder mTemporary{"glue"};
  std::string mLibrary;
  std::string mZept;
};

// Checks the state right after the set-up message: one client for each collection with its own
// home folder, the flags of a first run, and the folders in which the game will look for content.
TEST_F(ContentGlueTest, SetUpMakesEveryCollectionsClientAndItsSearchFolders) {
  struct Collection {
    const char* appName;
    const char* home;
  };
  const Collection collections[] = {{kMain, ""},
                                    {"zdl-rillmoor-demo", ""},
                                    {"zidivodevod-od-e2", "/Localized_VO"},
                                    {"brellow_lotw", "/LevelOfWeek"},
                                    {"discountstore", "/DiscountStore"}};
  for (const Collection& c : collections) {
    SCOPED_TRACE(c.appName);
    RecordingAssetCatalogClient* client = mCollections[c.appName];
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->mCollection.homePath, mZept + c.home);
    EXPECT_EQ(client->mWidth, 1);
    EXPECT_EQ(client->mReachabilityMode, 0);
  }
  EXPECT_EQ(mViewController->localCatalogSavePath, mZept + "/localZeptCatalog.plist");
  EXPECT_TRUE(mViewController->buildAssetCatalog) << "no saved catalog";
  EXPECT_FALSE(mViewController->successfullyQueriedZept);
  std::vector<std::string> searched;
  // Keeps only the entries under this test's library and cuts off the ZEPT folder, so
  // ".../ZEPT/Content" becomes "/Content". They are sorted afterwards, so the order of
  // registration is not part of the check.
  for (const auto& entry : Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths)
    if (entry.first == 0 && entry.second.compare(0, mLibrary.size(), mLibrary) == 0)
      searched.push_back(entry.second.substr(mZept.size()));
  std::sort(searched.begin(), searched.end());
  EXPECT_EQ(searched, (std::vector<std::string>{"/Content", "/LevelOfWeek/Brellow/Content",
                                                "/LevelOfWeek/Grimbo/Content", "/Localized_VO/Content"}));
  // The demo manager was told the network of the moment, and follows the reports.
  send(Zelvo::MSG_DOWNLOAD_DEMO_ASSET, ZelvoTest::props({{"AssetName", "Rillmoor-Demo-Content"}}));
  EXPECT_EQ(mLog,
            (CallLog{"zdl-rillmoor-demo request build=1", "screen 1057 AssetName=Rillmoor-Demo-Content"}))
      << "1057 reaches the screens too";
}

TEST_F(ContentGlueTest, ASavedCatalogIsRestoredAtSetUp) {
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // message is sent again. Its content does not matter, because the recording client decides
  // through mRestores whether the restore succeeds.
  std::ofstream(mZept + "/localZeptCatalog.plist") << "saved";
  mCollections.mRestores = true;
  send(Zelvo::MSG_INIT_CONTENT_DOWNLOADS);
  EXPECT_FALSE(mViewController->buildAssetCatalog);
  // The restore has to be the first thing logged.
  EXPECT_EQ(mLog.front(), std::string(kMain) + " restore " + mZept + "/localZeptCatalog.plist");
}

// Each row changes one condition against the first, in which everything is met. The interrupted
// flag outweighs the fact that the catalog was already fetched in this run.
TEST_F(ContentGlueTest, TheCatalogIsAskedForWhenDueAndOnWiFi) {
  struct Case {
    const char* name;
    // Seconds relative to the present; a negative value lies in the past and makes the check due.
    long long nextCheck;  // from now
    int interrupted;
    bool waiting;
    bool queried;
    bool firstReportSeen;
    int network;
    bool requested;
    bool postponed;  // shouldRequestZEPTCatalog after
  };
  const Case cases[] = {
      {"due, on Wi-Fi", -10, 0, false, false, true, 2, true, false},
      {"not yet due", 3600, 0, false, false, true, 2, false, false},
      {"content already waiting", -10, 0, true, false, true, 2, false, false},
      {"asked already this run", -10, 0, false, true, true, 2, false, false},
      {"asked, but interrupted", -10, 1, false, true, true, 2, true, false},
      {"before the first report", -10, 0, false, false, false, 2, false, true},
      {"due, on a carrier", -10, 0, false, false, true, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    ASSERT_TRUE(sql("UPDATE PlayerData SET EventValue=" + std::to_string(now() + c.nextCheck) +
                    " WHERE EventName='DateOfNextZEPTCheck'"));
    ASSERT_TRUE(sql("UPDATE PlayerData SET EventValue=" + std::to_string(c.interrupted) +
                    " WHERE EventName='ZEPTDownloadWasInterrupted'"));
    // All flags are written anew for each row, since the message itself changes some of them and
    // one row would otherwise decide the next.
    mViewController->hasAssetsToDownload = c.waiting;
    mViewController->successfullyQueriedZept = c.queried;
    mViewController->initialReachabilityChecked = c.firstReportSeen;
    mViewController->shouldRequestZEPTCatalog = false;
    mReachability.mStatus = c.network;
    send(Zelvo::MSG_CHECK_CONTENT_CATALOG);
    EXPECT_EQ(mLog, c.requested ? CallLog{std::string(kMain) + " request build=1"} : CallLog{});
    EXPECT_EQ(mViewController->shouldRequestZEPTCatalog, c.postponed);
  }
  // The first report of Wi-Fi asks for the postponed catalog.
  mLog.clear();
  // The last row left the check due, nothing waiting and the catalog not yet fetched, so the
  // request below can come only from the postponed flag and the first report.
  mReachability.mStatus = 2;
  mViewController->initialReachabilityChecked = false;
  mViewController->shouldRequestZEPTCatalog = true;
  mViewController->startReachabilityWatch();
  mReachability.report(2);
  EXPECT_EQ(mLog, (CallLog{std::string(kMain) + " request build=1"}));
}

TEST_F(ContentGlueTest, WithoutTheScheduleRowsThereIsNoCheck) {
  // Only one of the two rows is removed. The date row is still there and still due, so the silence
  // shows that a missing row alone is enough to stop the check.
  ASSERT_TRUE(sql("DELETE FROM PlayerData WHERE EventName='ZEPTDownloadWasInterrupted'"));
  mViewController->initialReachabilityChecked = true;
  send(Zelvo::MSG_CHECK_CONTENT_CATALOG);
  EXPECT_TRUE(mLog.empty());
}

// The limit is exclusive: 1048576 bytes are not offered and 1048577 are. Two parts of 600000 pass
// because the sum of 1200000 is what counts, not the single file.
TEST_F(ContentGlueTest, MoreThanOneMebibyteWaitingMakesContentAvailable) {
  struct Case {
    const char* name;
    std::initializer_list<uint32_t> sizes;
    bool waiting;
  };
  const Case cases[] = {{"exactly 1 MiB", {1048576}, false},
                        {"one byte more", {1048577}, true},
                        {"two parts", {600000, 600000}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A full restart gives each row an empty local catalog and fresh schedule rows; otherwise the
    // assets recorded by one row would be known to the next.
    TearDown();
    SetUp();
    answerWith(c.sizes);
    EXPECT_EQ(mViewController->hasAssetsToDownload, c.waiting);
    EXPECT_TRUE(mViewController->successfullyQueriedZept);
    // 86400 seconds are one day. The next check is put off even when too little is waiting to be
    // offered. The tolerance covers the clock moving on between the write and this line.
    EXPECT_NEAR(static_cast<double>(event("DateOfNextZEPTCheck")), static_cast<double>(now() + 86400), 2.0);
    long long total = 0;
    for (uint32_t size : c.sizes) total += size;
    // Below the limit the byte count is reset to 0 and does not keep the small sum.
    EXPECT_EQ(mViewController->numBytesForDownload, c.waiting ? total : 0);
    EXPECT_EQ(mMain->mLocal.size(), c.sizes.size()) << "new assets are recorded";
  }
}

TEST_F(ContentGlueTest, TheAnswerCountsWhatIsMissingOrNewerForEachListing) {
  // The last argument says whether the asset is installed. "current" is installed and not newer,
  // so it adds nothing; "stale" adds 700000 because it is marked newer; "missing" adds 500000
  // once, though it is listed twice. The sum is 1200000.
  mMain->know("current", "1.0", true);
  mMain->know("stale", "1.0", true);
  mMain->know("missing", "1.0", false);
  mMain->list("current", "1.0", 5000000);
  mMain->list("stale", "2.0", 700000);
  mMain->mNewer.insert("stale");
  mMain->list("missing", "1.0", 500000);
  mMain->list("missing", "1.0", 500000);
  mViewController->assetManagerServerListDidFinishLoading();
  EXPECT_EQ(mViewController->numBytesForDownload, 700000 + 500000) << "listed twice, one download of the batch";
  EXPECT_EQ(mMain->mLocal.at("stale")->fileSizeCompressed, 700000u) << "the newest sizes are kept";
  // The listing says 2.0, but the record keeps the version that is on the device, as nothing has
  // been downloaded yet.
  EXPECT_EQ(mMain->mLocal.at("stale")->assetVersion, "1.0");
}

// The size shown is what is still to come: 2097152 minus 524288 bytes is 1572864, which divided by
// 1048576 gives 1.5. On a carrier network the Wi-Fi hint is added to the message. Offline, or with
// nothing waiting, no alert appears at all.
TEST_F(ContentGlueTest, TheOfferShowsTheSizeAndItsThreeButtons) {
  struct Case {
    const char* name;
    int network;
    bool waiting;
    const char* alert;  // null: none
  };
  const Case cases[] = {
      {"on Wi-Fi", 2, true,
       "alert text of HD_ASSETS | Get 1.5 MB (100%)? %s %d | text of DOWNLOAD / text of RATE_LATER / text of "
       "NOT_YET | tag 1051"},
      {"on a carrier", 1, true,
       "alert text of HD_ASSETS | Get 1.5 MB (100%)? %s %d text of DOWNLOAD_DISCLAIMER_WIFI | text of "
       "DOWNLOAD / "
       "text of RATE_LATER / text of NOT_YET | tag 1051"},
      {"offline", 0, true, nullptr},
      {"nothing waiting", 2, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    mViewController->reachabilityStatus = c.network;
    mViewController->hasAssetsToDownload = c.waiting;
    mViewController->numBytesForDownload = 2097152;
    mViewController->totalBytesDownloaded = 524288;
    send(Zelvo::MSG_OFFER_CONTENT_DOWNLOAD);
    EXPECT_EQ(mLog, c.alert != nullptr ? CallLog{c.alert} : CallLog{});
  }
}

// Headless nobody reads the offer: it is cancelled on the next turn, which is no button's answer.
TEST_F(ContentGlueTest, AHeadlessOfferIsCancelledWithoutAnAnswer) {
  ZelvoPlatform::ManualClock clock(0);
  ZelvoPlatform::RunLoop runLoop(clock);
  // The second argument makes the presenter headless.
  ZelvoPlatform::SdlAlertPresenter alerts(runLoop, true);
  std::vector<int> chosen;
  ::testing::internal::CaptureStderr();
  alerts.showAlert("t", "m", {"DOWNLOAD", "RATE_LATER", "NOT_YET"}, 1051, [&chosen](int tag, int button) {
    chosen.insert(chosen.end(), {tag, button});
  });
  EXPECT_TRUE(chosen.empty());
  // The callback must not run inside showAlert, hence the check for an empty list above. It comes
  // with the work of the next turn, with the tag and -1 in place of a button index.
  runLoop.runTurnWork();
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(chosen, (std::vector<int>{1051, -1}));
  EXPECT_NE(printed.find("[DOWNLOAD, RATE_LATER, NOT_YET]"), std::string::npos) << printed;
  mViewController->hasAssetsToDownload = true;
  // Handed to the view controller, -1 must neither start the download nor store the refusal that
  // button 2 stores, although content is waiting.
  mViewController->alertViewWillDismissWithButtonIndex(-1);
  EXPECT_TRUE(mLog.empty());
  EXPECT_FALSE(ZelvoPlatform::UserDefaults(mLibrary + "/defaults.txt").boolForKey("NOT_YET_DOWNLOAD"));
}

TEST_F(ContentGlueTest, TheOffersAnswers) {
  // Of the two records only "hd" is not installed, so it is the only download expected; its
  // version is taken from mLatest.
  mMain->know("hd", "1.0", false);
  mMain->know("done", "1.0", true);
  mMain->mLatest["hd"] = "1.0";
  mViewController->hasAssetsToDownload = true;
  mViewController->reachabilityStatus = 2;
  struct Case {
    int button;
    CallLog log;
    bool deferred;
  };
  // Button 2 has to come last. It stores the refusal in the defaults file, which would make the
  // deferred check of the rows after it fail.
  const Case cases[] = {
      {1, {}, false},
      {0, {std::string(kMain) + " download hd 1.0 archive=1 dir=0 hd record=hd", "screen 1052"}, false},
      {2, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    send(Zelvo::MSG_OFFER_CONTENT_DOWNLOAD);
    mLog.clear();
    ASSERT_TRUE(mAlerts.dismissNewest(c.button));
    EXPECT_EQ(mLog, c.log);
    // Reads the file through a new object, so the answer counts only if it was saved and not
    // merely kept in memory.
    EXPECT_EQ(ZelvoPlatform::UserDefaults(mLibrary + "/defaults.txt").boolForKey("NOT_YET_DOWNLOAD"),
              c.deferred);
  }
  EXPECT_EQ(mViewController->totalNumDownloads, 1);
  mLog.clear();
  send(Zelvo::MSG_QUERY_DOWNLOAD_AVAILABLE);
  EXPECT_TRUE(mLog.empty()) << "never asked again after \"not yet\"";
}

// Only what the client queued is awaited: a refused record neither stalls the batch nor lets it
// pass for whole, and a batch of which nothing was queued ends as soon as it starts.
TEST_F(ContentGlueTest, ARefusedDownloadIsNotAwaited) {
  const struct {
    const char* name;
    std::vector<std::string> refused;
    CallLog screen;
  } cases[] = {
      {"one of two refused", {"hd0"},
       {"screen 1052", "screen 1053 downloadProgress=0.5", "screen 1054 success=0"}},
      {"every one refused", {"hd0", "hd1"}, {"screen 1052", "screen 1054 success=0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Makes hd0 and hd1 of 2 MiB each. With hd0 refused, the success of hd1 brings the progress to
    // 2 of 4 MiB, which is 0.5: the refused bytes stay in the total, and the batch ends as failed
    // although its one queued download succeeded.
    answerWith({2097152, 2097152});
    mMain->mRefused.insert(c.refused.begin(), c.refused.end());
    mLog.clear();
    mViewController->alertViewWillDismissWithButtonIndex(0);
    EXPECT_EQ(mViewController->totalNumDownloads, int(2 - c.refused.size()));
    // With both refused there is nothing to report, and the end message must already have been
    // sent by the answer to the offer.
    if (c.refused.size() < 2) {
      post(DownloadStartedNotification, mMain->mLocal.at("hd1"));
      post(DownloadSucceededNotification, mMain->mLocal.at("hd1"));
    }
    EXPECT_EQ(screenLines(), c.screen);
  }
}

// Three downloads of 1 MiB each are queued; the callback order of the batch decides the end.
class ContentBatchTest : public ContentGlueTest {
protected:
  // The three records are known but not installed and are listed with 1 MiB each. That makes 3
  // MiB, past the limit of 1 MiB, so the batch can start. The log is cleared after the start so
  // that the tests see only what follows.
  void SetUp() override {
    ContentGlueTest::SetUp();
    for (const char* name : {"a", "b", "c"}) {
      mMain->know(name, "1.0", false);
      mMain->list(name, "1.0", 1048576);
    }
    mViewController->assetManagerServerListDidFinishLoading();
    ASSERT_TRUE(mViewController->hasAssetsToDownload);
    mViewController->downloadZEPTAssets();
    for (const char* name : {"a", "b", "c"}) post(DownloadStartedNotification, asset(name));
    mLog.clear();
  }
  // Returns the shared record itself, so changes made by the handlers show up here. An unknown
  // name throws.
  AssetCatalogClient::Asset asset(const char* name) { return mMain->mLocal.at(name); }
};

TEST_F(ContentBatchTest, ACompleteBatchIsSavedAndScheduledADayAhead) {
  EXPECT_EQ(mViewController->numDownloads, 3);
  // Half of one of three equal files is 0.166667. The success of "a" then replaces its partial
  // bytes instead of adding to them, so the next value is 0.333333 and not 0.5.
  progress(asset("a"), "0.500000");
  post(DownloadSucceededNotification, asset("a"));
  post(DownloadSucceededNotification, asset("b"));
  post(DownloadSucceededNotification, asset("c"));
  EXPECT_EQ(screenLines(),
            (CallLog{"screen 1053 downloadProgress=0.166667", "screen 1053 downloadProgress=0.333333",
                     "screen 1053 downloadProgress=0.666667", "screen 1053 downloadProgress=1",
                     "screen 1054 success=1"}))
      << "the last success ends the batch once, as a success";
  EXPECT_TRUE(asset("c")->isInstalled);
  EXPECT_EQ(asset("c")->assetVersion, "1.0");
  EXPECT_FALSE(mViewController->hasAssetsToDownload);
  EXPECT_EQ(mViewController->numBytesForDownload, 0);
  EXPECT_EQ(mLog.back(), "screen 1054 success=1") << "after the catalog is saved";
  EXPECT_NE(
      std::find(mLog.begin(), mLog.end(), std::string(kMain) + " save " + mZept + "/localZeptCatalog.plist"),
      mLog.end());
  EXPECT_NEAR(static_cast<double>(event("DateOfNextZEPTCheck")), static_cast<double>(now() + 86400), 2.0);
  EXPECT_EQ(event("ZEPTDownloadWasInterrupted"), 0);
  EXPECT_EQ(mViewController->currentDownloadCount, 0);
}

// A failed download adds no bytes: after "a" the progress is 1/3, and after "c" it is 2/3. The
// failure of "b" does not end the batch; the end comes when the last download has returned. The
// catalog is not saved, the date goes back to 0 and the assets stay on offer, so the batch can be
// tried again.
TEST_F(ContentBatchTest, AFailureEndsTheBatchAtItsLastDownloadAndMakesTheCheckDue) {
  std::ofstream(mZept + "/b.zip") << "partial";
  post(DownloadSucceededNotification, asset("a"));
  post(DownloadFailedNotification, asset("b"));
  EXPECT_FALSE(fs::exists(mZept + "/b.zip")) << "the partial file goes";
  post(DownloadSucceededNotification, asset("c"));
  EXPECT_EQ(screenLines(), (CallLog{"screen 1053 downloadProgress=0.333333",
                                    "screen 1053 downloadProgress=0.666667", "screen 1054 success=0"}));
  for (const std::string& line : mLog) EXPECT_EQ(line.find(" save "), std::string::npos) << line;
  EXPECT_EQ(event("DateOfNextZEPTCheck"), 0);
  EXPECT_EQ(event("ZEPTDownloadWasInterrupted"), 1);
  EXPECT_TRUE(mViewController->hasAssetsToDownload);
}

TEST_F(ContentBatchTest, ACancelledMainDownloadCountsAsAFailure) {
  post(DownloadCancelledNotification, asset("a"));
  // The cancelled download counts as returned and leaves the running count, or the batch would
  // wait for it forever.
  EXPECT_EQ(mViewController->returnedDownloads, 1);
  EXPECT_EQ(mViewController->currentDownloadCount, 2);
  EXPECT_EQ(event("ZEPTDownloadWasInterrupted"), 1);
  post(DownloadSucceededNotification, asset("b"));
  post(DownloadSucceededNotification, asset("c"));
  // A report that arrives after the end must not send the end message a second time.
  progress(asset("c"), "1.000000");
  const CallLog lines = screenLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("screen 1054 success=0")), 1)
      << "one end of the batch, a failed one, however many reports follow";
  for (const std::string& line : lines) EXPECT_NE(line, "screen 1054 success=1");
}

// A batch after a failed one starts clean: its own end is sent, and as a success.
TEST_F(ContentBatchTest, TheNextBatchEndsOnItsOwnResult) {
  post(DownloadFailedNotification, asset("a"));
  post(DownloadFailedNotification, asset("b"));
  post(DownloadFailedNotification, asset("c"));
  // Starts again from the same records. If the failure mark or the count of returned downloads
  // survived from the first batch, this one would end too early or as failed.
  mViewController->downloadZEPTAssets();
  ASSERT_EQ(mViewController->totalNumDownloads, 3);
  for (const char* name : {"a", "b", "c"}) post(DownloadStartedNotification, asset(name));
  // Drops the end message of the failed batch, so the lines below belong to the second one.
  mLog.clear();
  for (const char* name : {"a", "b", "c"}) post(DownloadSucceededNotification, asset(name));
  const CallLog lines = screenLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "screen 1054 success=1");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("screen 1054 success=1")), 1);
}

// The voice record is not part of the batch, yet its bytes are measured against the batch's total:
// a quarter of 1 MiB out of 3 MiB is 0.0833333.
TEST_F(ContentBatchTest, AVoiceOverPacksProgressMovesTheMainBanner) {
  AssetCatalogClient::Asset voice = std::make_shared<KVXAsset>();
  voice->assetName = "vo_de";
  voice->fileSizeCompressed = 1048576;
  progress(voice, "0.250000", ZelvoPlatform::VoiceAssetManager::kKindKey);
  EXPECT_EQ(screenLines(), (CallLog{"screen 1053 downloadProgress=0.0833333"}));
}

TEST_F(ContentGlueTest, ALevelOfTheWeekPackIsInstalledAndAnnounced) {
  struct Case {
    const char* name;
    bool script;
    bool table;
    const char* ready;
  };
  // The two rows are opposites: one pack brings both a script and a text table, the other brings
  // neither and must still be installed and announced.
  const Case cases[] = {{"grimbo_asset", true, true, "screen 1152 AssetStoryLine=3"},
                        {"brellow_asset", false, false, "screen 1152 AssetStoryLine=1"}};
  ASSERT_TRUE(sql("CREATE TABLE Installed (Name TEXT)"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    // The dictionary outlives a row, so a title loaded by the first pack would make the second
    // look as if it had brought one.
    Orvane::TextManager::mDictionary[Orvane::TextManager::mCurrentLanguage].erase("WEEKLY_TITLE");
    const fs::path pack =
        fs::path(mZept) / "LevelOfWeek" / (std::string(c.name) == "grimbo_asset" ? "Grimbo" : "Brellow");
    if (c.script) {
      fs::create_directories(pack / "Content/Zelvo/Data");
      // The second statement fails because its table does not exist. The row inserted before it
      // must still be kept, so a failing ADD COLUMN step does not spoil the script.
      std::ofstream(pack / "Content/Zelvo/Data/updateScript.sql")
          << "INSERT INTO Installed VALUES ('" << c.name << "');\nALTER TABLE Missing ADD COLUMN x;";
    }
    if (c.table) {
      fs::create_directories(pack / "Content/Zelvo/Script");
      std::ofstream(pack / "Content/Zelvo/Script/LOTW_QS.txt")
          << "TEXT_ID\tenglish\t\nWEEKLY_TITLE\tThis week\t\n";
    }
    RecordingAssetCatalogClient* lotw = mCollections["brellow_lotw"];
    const auto record = lotw->know(c.name, "1.0", false);
    post(DownloadStartedNotification, record, "isLOTWAsset");
    post(DownloadSucceededNotification, record, "isLOTWAsset");
    EXPECT_TRUE(record->isInstalled);
    // The whole log is compared: the catalog is saved before the announcement, and there are no
    // banner messages, unlike for main content.
    EXPECT_EQ(mLog, (CallLog{"brellow_lotw save " + mZept + "/LOTWZeptCatalog.plist", c.ready}));
    Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "Name", "Installed", std::string("Name='") + c.name + "'");
    EXPECT_EQ(row.next(), c.script);
    EXPECT_EQ(Orvane::TextManager::getString("WEEKLY_TITLE") == "This week", c.table);
  }
  EXPECT_EQ(mViewController->numDownloads, 0) << "level-of-the-week downloads are not counted";
}

// A pack's script comes from a content server. On installation and when run again on a rebuilt
// database, a script that reaches past the game's tables is refused whole: the statements before
// the refused one are undone, another database file the player can write is neither read nor
// written, the database keeps its key, and an installation is reported as failed.
TEST_F(ContentGlueTest, APackScriptStaysOnTheGamesTablesOrIsRefusedWhole) {
  // The game's database under a key of its own, as on a device.
  Orvane::DatabaseManager::closeDatabase(ZC::GAME_DB_ID);
  const std::string keyed = mLibrary + "/keyed.db";
  std::ofstream(keyed).flush();
  ASSERT_TRUE(Orvane::DatabaseManager::openDatabase(keyed, ZC::GAME_DB_ID));
  sqlite3* db = Orvane::DatabaseManager::getDatabase(ZC::GAME_DB_ID);
  // The key has to be set before the first table is written, so that the file is keyed from its
  // first page. The doubled quote is the SQL escape for a single one.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA key = 'the game''s key'", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_TRUE(sql("CREATE TABLE Installed (Name TEXT)"));
  // Another program's database.
  const std::string other = mLibrary + "/history.db";
  sqlite3* outside = nullptr;
  ASSERT_EQ(sqlite3_open(other.c_str(), &outside), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(outside, "CREATE TABLE Visits (Url TEXT); INSERT INTO Visits VALUES ('secret')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed again so that no connection of the test holds the file while a script tries to attach
  // it.
  sqlite3_close(outside);

  // A harmless statement that opens every script. If the script is refused, a remaining "pack" row
  // would show that only the offending statement was stopped and the rest was not undone.
  const std::string first = "INSERT INTO Installed VALUES ('pack');\n";
  struct Case {
    const char* name;
    std::string script;
    bool kept;
  };
  // The first row is the only one kept: adding a column that is already there fails in SQLite, but
  // counts as a step made earlier. The COMMIT row would make the first insert permanent if it ran,
  // and the trigger row would empty the table on each later insert.
  const Case cases[] = {
      {"rows and a step made already", first + "ALTER TABLE Installed ADD COLUMN Name TEXT;", true},
      {"attach and copy out", first + "ATTACH DATABASE '" + other +
                                  "' AS o;\nINSERT INTO Installed SELECT Url FROM o.Visits;\n"
                                  "INSERT INTO o.Visits VALUES ('planted');",
       false},
      {"rekey", first + "PRAGMA rekey = 'lockout';", false},
      {"key", first + "PRAGMA key = 'lockout';", false},
      {"a setting of the connection", first + "PRAGMA journal_mode = OFF;", false},
      {"commit midway", first + "COMMIT;\nINSERT INTO Installed VALUES ('after');", false},
      {"a trigger left behind",
       first + "CREATE TRIGGER t AFTER INSERT ON Installed BEGIN DELETE FROM Installed; END;", false},
  };
  // The same scripts go both ways, first through the notification of a finished download and then
  // through the direct call. All rounds share one connection, so anything left behind by one
  // script can disturb the next.
  for (const bool rerun : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (rerun ? ", run again" : ", installation"));
      ASSERT_TRUE(sql("DELETE FROM Installed"));
      mLog.clear();
      const fs::path data = fs::path(mZept) / "LevelOfWeek/Brellow/Content/Zelvo/Data";
      fs::create_directories(data);
      std::ofstream(data / "updateScript.sql") << c.script;
      if (rerun) {
        mViewController->runLOTWUpdateScript("brellow_asset");
      } else {
        // Records the pack as not installed again, so that the flag checked below comes from this
        // round.
        const auto record = mCollections["brellow_lotw"]->know("brellow_asset", "1.0", false);
        post(DownloadSucceededNotification, record, "isLOTWAsset");
        EXPECT_EQ(record->isInstalled, c.kept);
      }
      const CallLog ready{"screen 1152 AssetStoryLine=1"};
      const CallLog failed{"screen 1153 assetName=brellow_asset"};
      // A kept script is announced both ways. A refused one is reported as failed only on
      // installation; when run again it stays silent.
      EXPECT_EQ(screenLines(), c.kept ? ready : rerun ? CallLog{} : failed);
      EXPECT_EQ(Orvane::DatabaseManager::numResults(ZC::GAME_DB_ID, "Name", "Installed", ""), c.kept ? 1 : 0);
      // Nothing of the script outlives it on the connection.
      EXPECT_EQ(sqlite3_get_autocommit(db), 1);
      // The game's own insert must work again, which shows that no restriction meant for the
      // script is still in force. The count that follows would be 0 if the trigger had been
      // created.
      EXPECT_TRUE(sql("INSERT INTO Installed VALUES ('game')"));
      EXPECT_EQ(Orvane::DatabaseManager::numResults(ZC::GAME_DB_ID, "Name", "Installed", "Name='game'"), 1);
    }
  }
  ASSERT_EQ(sqlite3_open(other.c_str(), &outside), SQLITE_OK);
  sqlite3_stmt* rows = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(outside, "SELECT count(*) FROM Visits", -1, &rows, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(rows), SQLITE_ROW);
  // Still the one row written at the start; the script's own insert would have made it 2.
  EXPECT_EQ(sqlite3_column_int(rows, 0), 1) << "the other database is unchanged";
  sqlite3_finalize(rows);
  sqlite3_close(outside);
  // The file still opens under the game's key, on a connection of its own.
  sqlite3* again = nullptr;
  ASSERT_EQ(sqlite3_open(keyed.c_str(), &again), SQLITE_OK);
  // Setting a key proves nothing by itself, since the file is not read at that point. The SELECT
  // makes SQLite read a page, which fails if a script has changed the key.
  EXPECT_EQ(sqlite3_exec(again, "PRAGMA key = 'the game''s key'; SELECT count(*) FROM Installed", nullptr,
                         nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(again);
  sqlite3_close(again);
}

TEST_F(ContentGlueTest, TheDiscountStorePackIsInstalledAndAnnouncedWithoutKeys) {
  // The first DiscountStore is the client's home folder, the second the pack's own folder inside
  // it.
  const fs::path pack = fs::path(mZept) / "DiscountStore/DiscountStore/Content/Zelvo";
  fs::create_directories(pack / "Script");
  std::ofstream(pack / "Script/DiscountStore_QS.txt") << "TEXT_ID\tenglish\t\nSALE\tOn sale\t\n";
  const auto record = mCollections["discountstore"]->know("store", "1.0", false);
  post(DownloadSucceededNotification, record, "isDiscountStoreAsset");
  EXPECT_EQ(mLog,
            (CallLog{"discountstore save " + mZept + "/DiscountStoreLocalZeptCatalog.plist", "screen 1157"}));
  EXPECT_EQ(Orvane::TextManager::getString("SALE"), "On sale");
}

TEST_F(ContentGlueTest, PackFailuresAreReportedAndCancellationsIgnored) {
  struct Case {
    const char* kindKey;
    const char* failed;
  };
  const Case cases[] = {{"isLOTWAsset", "screen 1153 assetName=grimbo_asset"},
                        {"isDiscountStoreAsset", "screen 1158 assetName=grimbo_asset"}};
  // The record belongs to no client, so the reports can depend only on the kind key and the asset
  // name in the item.
  auto record = std::make_shared<KVXAsset>();
  record->assetName = "grimbo_asset";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kindKey);
    mLog.clear();
    post(DownloadFailedNotification, record, c.kindKey);
    post(DownloadCancelledNotification, record, c.kindKey);
    // One line for two notifications: the failure is reported and the cancellation adds nothing.
    // The interrupted flag checked next belongs to main content and must stay 0.
    EXPECT_EQ(mLog, (CallLog{c.failed}));
    EXPECT_EQ(event("ZEPTDownloadWasInterrupted"), 0);
  }
}

TEST_F(ContentGlueTest, TheDemoEndsAsTheFinishedFileWithItsScreenTold) {
  RecordingAssetCatalogClient* demo = mCollections["zdl-rillmoor-demo"];
  auto record = demo->know("Rillmoor-Demo-Content", "1.0", false);
  record->assetFileName = "demo.zip";
  record->fileSizeCompressed = 4;
  send(Zelvo::MSG_QUERY_DEMO_DOWNLOADED);
  post(DownloadStartedNotification, record, "isRillmoorDemoAsset");
  progress(record, "0.400000", "isRillmoorDemoAsset");
  // The file must be there before the success is posted, because the handler renames it to its
  // finished name. Its four bytes match the size set on the record.
  std::ofstream(mZept + "/demo.zip") << "demo";
  post(DownloadSucceededNotification, record, "isRillmoorDemoAsset");
  send(Zelvo::MSG_QUERY_DEMO_DOWNLOADED);
  EXPECT_EQ(screenLines(),
            (CallLog{"screen 1056 exists=0", "screen 1058 downloadProgress=0.4", "screen 1054 success=1",
                     "screen 1058 downloadProgress=1", "screen 1056 exists=1"}))
      << "a demo download ends like a main one, then as the demo";
  EXPECT_TRUE(fs::exists(mZept + "/RillmoorDemoContent-Final.zip"));
  EXPECT_EQ(mViewController->currentDownloadCount, 0);
}

TEST_F(ContentGlueTest, AFailedDemoTellsItsScreenAndACancelledOneLeavesNoFile) {
  RecordingAssetCatalogClient* demo = mCollections["zdl-rillmoor-demo"];
  auto record = demo->know("Rillmoor-Demo-Content", "1.0", false);
  record->assetFileName = "demo.zip";
  std::ofstream(mZept + "/demo.zip") << "part";
  post(DownloadFailedNotification, record, "isRillmoorDemoAsset");
  // Only the last line is checked, as a failed demo may send other messages before it.
  EXPECT_EQ(screenLines().back(), "screen 1060");
  // Written again so that the cancellation has a file of its own to delete, whatever the failure
  // did with the first.
  std::ofstream(mZept + "/demo.zip") << "part";
  mLog.clear();
  post(DownloadCancelledNotification, record, "isRillmoorDemoAsset");
  EXPECT_FALSE(fs::exists(mZept + "/demo.zip"));
  EXPECT_TRUE(screenLines().empty());
  send(Zelvo::MSG_STOP_DOWNLOADS);
  EXPECT_EQ(mLog, (CallLog{"zdl-rillmoor-demo stop"}));
}

// The voice-over pack's download drives the overlay's voice-over bar: shown and fed from its
// start, let go at its end, and told of a failure.
TEST_F(ContentGlueTest, TheVoiceOverPackDrivesTheVoiceOverBar) {
  Zelvo::NotificationSingleton* overlay = Zelvo::NotificationSingleton::getInstancePtr();
  RecordingAssetCatalogClient* voice = mCollections["zidivodevod-od-e2"];
  auto record = voice->know("vo_de", "1.0", true);
  record->fileSizeCompressed = 1048576;
  // The manager is told which pack is current before the notifications name it.
  mViewController->voiceOverAssetManager->setCurrentAssetName("vo_de");
  post(DownloadStartedNotification, record, "isVoiceOverAsset");
  EXPECT_TRUE(overlay->mVODownloadActive);
  EXPECT_EQ(overlay->mVODownloadProgress, 0.0f);
  progress(record, "0.400000", "isVoiceOverAsset");
  EXPECT_TRUE(overlay->mVODownloadActive);
  EXPECT_NEAR(overlay->mVODownloadProgress, 0.4f, 1e-6f);
  post(DownloadSucceededNotification, record, "isVoiceOverAsset");
  EXPECT_FALSE(overlay->mVODownloadActive);
  EXPECT_EQ(overlay->mVODownloadTime, 0.0f) << "its clock hides the bar a second later";

  // A second run on the same overlay: the bar must come back after its success and be let go again
  // by the failure.
  post(DownloadStartedNotification, record, "isVoiceOverAsset");
  post(DownloadFailedNotification, record, "isVoiceOverAsset");
  EXPECT_FALSE(overlay->mVODownloadActive);
  // Where a font another test loaded is at hand, the label breaks its text into lines.
  const auto words = [](const std::string& text) {
    std::istringstream in(text);
    std::string word, joined;
    while (in >> word) joined += (joined.empty() ? "" : " ") + word;
    return joined;
  };
  EXPECT_EQ(words(overlay->mVOLabel->mText), words(Orvane::TextManager::getString("DOWNLOADING_FAILED")));
  // The overlay is a singleton, so it is released here to keep its state out of the tests that
  // follow.
  Zelvo::NotificationSingleton::releaseInstance();
}

TEST_F(ContentGlueTest, ACancelledVoiceOverPackIsRemoved) {
  RecordingAssetCatalogClient* voice = mCollections["zidivodevod-od-e2"];
  // Recorded as installed on purpose, so that the check at the end can see the cancellation clear
  // the flag.
  auto record = voice->know("vo_de", "1.0", true);
  mViewController->voiceOverAssetManager->setCurrentAssetName("vo_de");
  // Both the archive and the unpacked folder are prepared, since the cancellation has to remove
  // the two of them.
  fs::create_directories(mZept + "/Localized_VO/Content");
  std::ofstream(mZept + "/Localized_VO/vo_de.zip") << "zip";
  post(DownloadCancelledNotification, record, "isVoiceOverAsset");
  EXPECT_FALSE(fs::exists(mZept + "/Localized_VO/vo_de.zip"));
  EXPECT_FALSE(fs::exists(mZept + "/Localized_VO/Content"));
  EXPECT_FALSE(record->isInstalled);
  EXPECT_EQ(event("ZEPTDownloadWasInterrupted"), 0) << "not a main download";
}

TEST_F(ContentGlueTest, TheStartMessagesMakeMissingManagersAndAskWithTheStoredStatus) {
  struct Case {
    int id;
    const char* appName;
  };
  const Case cases[] = {{Zelvo::MSG_START_LEVEL_OF_WEEK_DOWNLOADS, "brellow_lotw"},
                        {Zelvo::MSG_START_DISCOUNT_STORE_DOWNLOADS, "discountstore"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.appName);
    // Both managers are dropped in each round, so the start message has to make the one it needs.
    mViewController->lotwAssetManager.reset();
    mViewController->discountStoreAssetManager.reset();
    // The reachability double still says Wi-Fi from SetUp. That no request follows shows that the
    // status stored in the view controller decides, not a fresh query.
    mViewController->reachabilityStatus = 0;
    mLog.clear();
    send(c.id);
    EXPECT_TRUE(mLog.empty()) << "no network stored";
    mViewController->reachabilityStatus = 1;
    send(c.id);
    EXPECT_EQ(mLog, (CallLog{std::string(c.appName) + " request build=1"}));
  }
}

TEST_F(ContentGlueTest, TheLifecycleReachesEachQueueItConcerns) {
  using ZelvoPlatform::LifecycleEvent;
  struct Case {
    LifecycleEvent event;
    CallLog log;
  };
  const std::string save = std::string(kMain) + " save " + mZept + "/localZeptCatalog.plist";
  // The lists are compared whole, so they also fix the order and the queues left alone. On
  // entering the background the main queue is suspended before its catalog is saved, and
  // termination stops only the demo and the level-of-the-week clients.
  const Case cases[] = {
      {LifecycleEvent::ResignActive, {"zidivodevod-od-e2 suspend"}},
      {LifecycleEvent::EnterBackground,
       {std::string(kMain) + " suspend", save, "zidivodevod-od-e2 suspend", "brellow_lotw suspend"}},
      {LifecycleEvent::EnterForeground,
       {std::string(kMain) + " resume", "zidivodevod-od-e2 resume", "brellow_lotw resume"}},
      {LifecycleEvent::BecomeActive, {std::string(kMain) + " resume", "zidivodevod-od-e2 resume"}},
      {LifecycleEvent::Terminate, {"zdl-rillmoor-demo stop", "brellow_lotw stop"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.event));
    mLog.clear();
    mViewController->contentDownloadsLifecycle(c.event);
    EXPECT_EQ(mLog, c.log);
  }
}

TEST_F(ContentGlueTest, TheWeeklyScriptsRunAgainOnARebuiltDatabase) {
  // The names hold single quotes on purpose: a query that pasted them in unescaped would fail, and
  // the pack name would stay as it was.
  ASSERT_TRUE(sql("CREATE TABLE LevelInfo (Name TEXT, PackName TEXT)"));
  ASSERT_TRUE(sql("CREATE TABLE LevelPackInfo (PackName TEXT, Storyline INTEGER)"));
  ASSERT_TRUE(
      sql("CREATE TABLE LOWInfo (Storyline INTEGER, PackName TEXT, LevelName TEXT, levelStoryline INTEGER)"));
  ASSERT_TRUE(sql("INSERT INTO LevelPackInfo VALUES ('Pack''s 7', 1001)"));
  // The stored pack name is out of date. The script puts this level into "Pack's 7", and after the
  // run the row must name that pack in place of "old".
  ASSERT_TRUE(sql("INSERT INTO LOWInfo VALUES (3, 'old', 'grimbo''s level', 1001)"));
  for (const char* folder : {"Grimbo", "Brellow"}) {
    const fs::path data = fs::path(mZept) / "LevelOfWeek" / folder / "Content/Zelvo/Data";
    fs::create_directories(data);
    std::ofstream(data / "updateScript.sql")
        << "INSERT INTO LevelInfo VALUES ('grimbo''s level', 'Pack''s 7');";
  }
  mViewController->runLOTWUpdateScript("brellow_asset");
  mViewController->runLOTWUpdateScript("grimbo_asset");
  EXPECT_EQ(screenLines(), (CallLog{"screen 1152 AssetStoryLine=1", "screen 1152 AssetStoryLine=3"}));
  Orvane::DatabaseIterator row(ZC::GAME_DB_ID, "PackName", "LOWInfo", "Storyline=3");
  ASSERT_TRUE(row.next());
  EXPECT_EQ(row.getStringAtIndex(0), "Pack's 7");
  mLog.clear();
  // With the folder gone there is no script to run, and the call must end without announcing the
  // pack.
  fs::remove_all(fs::path(mZept) / "LevelOfWeek/Brellow/Content/Zelvo/Data");
  mViewController->runLOTWUpdateScript("brellow_asset");
  EXPECT_TRUE(screenLines().empty()) << "no script, no message";
}

}  // namespace
