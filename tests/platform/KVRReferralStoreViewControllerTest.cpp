/*
 * Drives the store's view controller from opening to closing, with recorders in place of the web
 * view, the link opener and analytics. makeStore() wires a controller to them and viewWillAppear()
 * starts the page load; a test then plays the other side by finishing loads, clicking links or
 * handing in a configuration answer. What the controller did is read back from the web view's
 * lists of loads and scripts and from the shared call log. Opened links and analytics events land
 * in that one log, so tests clear it before a step they want to examine alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "KVRReferralStoreViewController.h"
#include "Utilities/Logger.h"
#include "foundation/MainThread.h"
#include "services/CallLog.h"
#include "services/RecordingAnalytics.h"
#include "services/RecordingLinkOpener.h"
#include "services/RecordingWebView.h"
#include "ScopedRestore.h"

namespace ZelvoTest {
namespace {

using ZelvoPlatform::RecordingWebView;

// Counts the finish callbacks instead of setting a flag, so a test can tell one call from two.
class ClosingDelegate : public KVRReferralStoreViewControllerDelegate {
public:
  void referralStoreViewControllerDidFinish(KVRReferralStoreViewController&) override { ++finished; }
  int finished = 0;
};

// Holds what the controller under test points to: recorders, delegate and connectivity flag. A
// store is local to its test and so is destroyed before these members, which it reaches through
// raw pointers and lambdas that capture the fixture.
class KVRReferralStoreViewControllerTest : public ::testing::Test {
protected:
  // Set by SetUp; the next test finds the level as it was.
  ZelvoTest::ScopedRestore<int> mSeverityBefore{Orvane::Logger::mMinimalSeverityToLog};
  KVRReferralStoreViewControllerTest() : mLinks(mLog), mAnalytics(mLog) {}

  void SetUp() override {
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
  }
  // Work still queued for the main thread is drained here, while the log and the recorders it
  // could touch are still alive.
  void TearDown() override { ZelvoPlatform::MainThread::drain(); }

  std::unique_ptr<KVRReferralStoreViewController> makeStore(float width = 320, float height = 568,
                                                            bool landscape = false) {
    KVRReferralStoreViewController::Platform platform;
    // The store holds the shared pointer; mWebView merely observes the view and is set again by
    // each factory call. Once a store has released its view, mWebView may be used only if the test
    // holds a shared pointer of its own.
    platform.createWebView = [this](const ZelvoPlatform::WebViewRect& frame) {
      auto view = std::make_shared<RecordingWebView>(frame);
      mWebView = view.get();
      return view;
    };
    platform.linkOpener = &mLinks;
    platform.analytics = &mAnalytics;
    // Reads mOnline at each call, so a test can go offline after the store exists. mApiHost and
    // mCredentialUser are copied below instead and must be set before makeStore() runs.
    platform.hasConnectivity = [this]() { return mOnline; };
    // Gives each resource a text that names it: offline and html become <html>offline.html</html>.
    platform.resourceText = [](const std::string& name, const std::string& type, std::string& text) {
      text = "<html>" + name + "." + type + "</html>";
      return true;
    };
    platform.device.preferredLanguages = {"en"};
    platform.device.countryCode = "GB";
    platform.device.hasScreen = true;
    platform.device.screenWidth = width;
    platform.device.screenHeight = height;
    platform.bundleIdentifier = "zelvo.bundle";
    platform.settings.contentHost = "store.example.com";
    platform.settings.apiHost = mApiHost;
    platform.settings.credentialUser = mCredentialUser;
    platform.settings.credentialPassword = std::string(48, 'A');
    platform.parentIsLandscape = landscape;
    auto store = std::make_unique<KVRReferralStoreViewController>(platform);
    store->delegate = &mDelegate;
    return store;
  }

  // The 17 is the length of logAnalyticsEvent, so lines such as openURL are left out. The log's
  // order is kept, which lets tests pick events by index.
  std::vector<std::string> events() const {
    std::vector<std::string> lines;
    std::copy_if(mLog.begin(), mLog.end(), std::back_inserter(lines),
                 [](const std::string& line) { return line.compare(0, 17, "logAnalyticsEvent") == 0; });
    return lines;
  }

  // Dereferences mWebView, so a store must have made its view first. The 11 is the length of
  // getGCSData( with its parenthesis.
  std::vector<std::string> configScripts() const {
    std::vector<std::string> scripts;
    std::copy_if(mWebView->scripts.begin(), mWebView->scripts.end(), std::back_inserter(scripts),
                 [](const std::string& script) { return script.compare(0, 11, "getGCSData(") == 0; });
    return scripts;
  }

  // Calls the success callback directly, in place of a network answer. The store must have
  // appeared while online, because connectionManager is null otherwise and is dereferenced here.
  void configArrives(KVRReferralStoreViewController& store, const std::string& text) {
    store.storeConnectionDidSucceedWithData(*store.connectionManager,
                                            std::vector<uint8_t>(text.begin(), text.end()));
  }

  // Declared before the link opener and the analytics recorder, which are constructed with it:
  // members are initialised in the order of their declaration.
  ZelvoPlatform::CallLog mLog;
  ZelvoPlatform::RecordingLinkOpener mLinks;
  ZelvoPlatform::RecordingAnalytics mAnalytics;
  ClosingDelegate mDelegate;
  RecordingWebView* mWebView = nullptr;
  bool mOnline = true;
  std::string mApiHost;
  std::string mCredentialUser;
};

// Both addresses contain the content host that makeStore() sets, so the host and these constants
// have to change together.
const char* const kBoot = "https://store.example.com/mobilenetwork/referralstore/bootstrap/";
const char* const kDefault = "https://store.example.com/mobilenetwork/referralstore/default_store/";

// Whichever of page and configuration comes first has to wait for the other. No script may run
// after the first, and exactly one after the second, which is also when the spinner stops.
TEST_F(KVRReferralStoreViewControllerTest, TheConfigurationReachesThePageOnceInEitherOrder) {
  for (bool pageFirst : {true, false}) {
    SCOPED_TRACE(pageFirst ? "page first" : "configuration first");
    auto store = makeStore();
    store->viewWillAppear(false);
    ASSERT_NE(mWebView, nullptr);
    EXPECT_EQ(mWebView->loads, std::vector<std::string>{kBoot});
    EXPECT_EQ(mWebView->requests.back().timeoutInterval, 1.0);
    EXPECT_EQ(mWebView->requests.back().cachePolicy,
              ZelvoPlatform::WebViewRequest::CP_ReloadIgnoringLocalCacheData);
    EXPECT_EQ(store->connectionManager->userAgent, mWebView->userAgent);
    EXPECT_TRUE(store->activityIndicator.animating);
    if (pageFirst) {
      mWebView->finishLoad();
      EXPECT_TRUE(configScripts().empty());
      configArrives(*store, "{\"apps\":[]}");
    } else {
      configArrives(*store, "{\"apps\":[]}");
      EXPECT_TRUE(configScripts().empty());
      mWebView->finishLoad();
    }
    EXPECT_EQ(configScripts(), std::vector<std::string>{"getGCSData({\"apps\":[]})"});
    EXPECT_FALSE(store->activityIndicator.animating);
    // The flag is down again after the hand-over, so a later finished load finds nothing to send.
    EXPECT_FALSE(store->hasConfigJson);
    // A page of the store's own host loads inside without a second hand-over.
    EXPECT_TRUE(mWebView->clickLink("https://store.example.com/mobilenetwork/referralstore/page2"));
    mWebView->finishLoad();
    EXPECT_EQ(configScripts().size(), 1u);
  }
}

// The byte C3 opens a two-byte UTF-8 sequence and 28 cannot continue it, so the first answer is
// not valid text. The empty answer is refused as well. The spinner keeps turning after both, since
// no hand-over has taken place.
TEST_F(KVRReferralStoreViewControllerTest, AConfigurationThatIsNotTextNeverReachesThePage) {
  auto store = makeStore();
  store->viewWillAppear(false);
  mWebView->finishLoad();
  configArrives(*store, std::string("{\"x\":\"\xC3\x28\"}"));
  configArrives(*store, "");
  EXPECT_TRUE(configScripts().empty());
  EXPECT_TRUE(store->activityIndicator.animating);
}

// The answer is the configuration server's: only a JSON object reaches the page, and as the
// parser writes it out, so that no text of the answer runs as script.
TEST_F(KVRReferralStoreViewControllerTest, OnlyAJsonObjectReachesThePageAndAsData) {
  struct Case {
    const char* name;
    std::string answer;
    const char* script;  // null: nothing reaches the page
  };
  const Case cases[] = {
      {"an object", "{\"apps\": [ {\"id\": 1} ] }", "getGCSData({\"apps\":[{\"id\":1}]})"},
      {"script after the object", "{}), (document.title = 'set by the configuration answer'), (0", nullptr},
      {"script after a whole object", "{\"a\":1};document.title='x'", nullptr},
      {"an array", "[1, 2]", nullptr},
      {"a string", "\"text\"", nullptr},
      {"a number", "7", nullptr},
      {"a comment", "{\"a\":1} // x", nullptr},
      {"line separators escaped", "{\"t\":\"\xC3\xA9\xE2\x80\xA8</script>\"}",
       "getGCSData({\"t\":\"\\u00e9\\u2028</script>\"})"},
      {"nested too deeply", std::string(100, '[') + std::string(100, ']'), nullptr},
      {"deeply nested object", "{\"a\":" + std::string(5000, '[') + std::string(5000, ']') + "}", nullptr},
      {"larger than any configuration", "{\"a\":\"" + std::string(2 * 1024 * 1024, 'x') + "\"}", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case keeps the hand-over of one answer from affecting the next.
    auto store = makeStore();
    store->viewWillAppear(false);
    mWebView->finishLoad();
    configArrives(*store, c.answer);
    EXPECT_EQ(configScripts(), c.script ? std::vector<std::string>{c.script} : std::vector<std::string>{});
  }
}

// Another host's page opens outside only for a link the player clicked; the store's own pages load
// inside over https only.
TEST_F(KVRReferralStoreViewControllerTest, OnlyAClickedLinkOpensOutside) {
  using ZelvoPlatform::WebViewDelegate;
  struct Case {
    const char* url;
    int type;
    bool loads;
    bool opened;
  };
  // For the store's own host the scheme decides, and a refused http page is not opened outside
  // either, even when clicked. For other hosts the navigation type decides: the same address opens
  // outside as a clicked link and is dropped as a form, a reload or a history step.
  const Case cases[] = {
      {"https://apps.example.org/game", WebViewDelegate::NT_LinkClicked, false, true},
      {"http://apps.example.org/game", WebViewDelegate::NT_LinkClicked, false, true},
      {"https://apps.example.org/game", WebViewDelegate::NT_Other, false, false},
      {"https://apps.example.org/game", WebViewDelegate::NT_FormSubmitted, false, false},
      {"https://apps.example.org/game", WebViewDelegate::NT_FormResubmitted, false, false},
      {"https://apps.example.org/game", WebViewDelegate::NT_Reload, false, false},
      {"https://apps.example.org/game", WebViewDelegate::NT_BackForward, false, false},
      {"https://store.example.com/page", WebViewDelegate::NT_Other, true, false},
      {"https://store.example.com/page", WebViewDelegate::NT_FormSubmitted, true, false},
      {"http://store.example.com/page", WebViewDelegate::NT_LinkClicked, false, false},
      {"http://store.example.com/page", WebViewDelegate::NT_Other, false, false},
  };
  auto store = makeStore();
  store->viewWillAppear(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.url) + " " + std::to_string(c.type));
    mLog.clear();
    ZelvoPlatform::WebViewRequest request;
    request.url = c.url;
    // Calls the delegate method itself in order to choose the navigation type; clickLink() takes
    // the address alone.
    EXPECT_EQ(store->webViewShouldStartLoadWithRequest(*mWebView, request, c.type), c.loads);
    const bool opened = std::find(mLog.begin(), mLog.end(), std::string("openURL ") + c.url) != mLog.end();
    EXPECT_EQ(opened, c.opened);
  }
  // A boot page the game is given must be https too.
  auto plain = makeStore();
  ZelvoPlatform::PlistValue values;
  values["boot_url"] = ZelvoPlatform::PlistValue("http://store.example.com/boot/");
  // The http address is passed over without clearing what was there, so the boot page made from
  // the content host stays.
  plain->initWithValue(values);
  EXPECT_EQ(plain->bootStrapUrl, kBoot);
}

TEST_F(KVRReferralStoreViewControllerTest, LinksStayInsideForTheStoresHostsAndOpenOutsideOtherwise) {
  struct Case {
    const char* url;
    bool loads;
    const char* opened;  // null: nothing opened outside
  };
  // The last two cases return false without opening anything: an empty address leads nowhere, and
  // an analytics link is used up as a report.
  const Case cases[] = {
      {"https://store.example.com/other", true, nullptr},
      {kDefault, true, nullptr},
      {"https://apps.example.org/game", false, "openURL https://apps.example.org/game"},
      {"", false, nullptr},
      {"kvxanalytics://tap?creative=x", false, nullptr},
  };
  auto store = makeStore();
  store->viewWillAppear(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    mLog.clear();
    EXPECT_EQ(mWebView->clickLink(c.url), c.loads);
    const bool opened = std::find(mLog.begin(), mLog.end(), c.opened ? c.opened : "-") != mLog.end();
    EXPECT_EQ(opened, c.opened != nullptr);
  }
  // Offline the links are routed as online: only the store's pages load inside.
  mOnline = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("offline ") + c.url);
    mLog.clear();
    EXPECT_EQ(mWebView->clickLink(c.url), c.loads);
    const bool opened = std::find(mLog.begin(), mLog.end(), c.opened ? c.opened : "-") != mLog.end();
    EXPECT_EQ(opened, c.opened != nullptr);
  }
}

// Files and other schemes are no web page: never loaded, never handed to the link opener.
TEST_F(KVRReferralStoreViewControllerTest, AddressesThatAreNoWebPageAreRefusedAndNotOpened) {
  // The last two addresses carry the store's own host, so a matching host does not make up for a
  // wrong scheme. FILE in capitals shows that the case of the scheme makes no difference.
  const char* const urls[] = {"file:///etc/passwd",        "FILE:///etc/passwd",
                              "data:text/html,<p>x</p>",   "javascript:alert(1)",
                              "ftp://store.example.com/x", "itms-apps://store.example.com/x"};
  auto store = makeStore();
  store->viewWillAppear(false);
  for (bool online : {true, false}) {
    mOnline = online;
    for (const char* url : urls) {
      SCOPED_TRACE(url);
      mLog.clear();
      EXPECT_FALSE(mWebView->clickLink(url));
      // An empty log rules out an analytics event as well as an opened link. front() is evaluated
      // only when the check fails, and then the log has a line to show.
      EXPECT_TRUE(mLog.empty()) << mLog.front();
    }
  }
}

// The offline page is HTML text without a base: its document is the empty one, which loads.
TEST_F(KVRReferralStoreViewControllerTest, TheEmptyDocumentOfTheOfflinePageLoads) {
  // Has to be set before the view appears, because the choice between boot page and offline page
  // is made then.
  mOnline = false;
  auto store = makeStore();
  store->viewWillAppear(false);
  ASSERT_EQ(mWebView->loads.size(), 1u);
  mLog.clear();
  EXPECT_TRUE(mWebView->clickLink("about:blank"));
  EXPECT_TRUE(mLog.empty());
  // The exception covers the address about:blank, not the about scheme as a whole.
  EXPECT_FALSE(mWebView->clickLink("about:config"));
}

TEST_F(KVRReferralStoreViewControllerTest, OpeningTappingAndClosingAreReported) {
  auto store = makeStore();
  store->viewWillAppear(false);
  // The opening and closing events share this tail and differ in their creative. Without a link to
  // supply them, the type is Tap and the url is the boot page; the locale joins en and GB from
  // makeStore().
  const std::string common =
      " placement=More_Tressik offer= type=Tap gross_revenue= currency= locale=en-GB message= "
      "orientation=Portrait url=";
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0],
            "logAnalyticsEvent ad_action referralstore_version=1.1.0 player_id= creative=Main_Button" +
                common + kBoot);
  mLog.clear();
  // The key Creative counts although it is capitalised, type=null is treated as no type and gives
  // Tap, and the link's url replaces that of the boot page. The offer stays percent-encoded in the
  // event.
  EXPECT_FALSE(mWebView->clickLink(
      "kvxanalytics://tap?Creative=Banner&type=null&url=https://apps.example.org/x&offer=Free%20Game"));
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0],
            "logAnalyticsEvent ad_action referralstore_version=1.1.0 player_id= creative=Banner "
            "placement=More_Tressik "
            "offer=Free%20Game type=Tap gross_revenue= currency= locale=en-GB message= orientation=Portrait "
            "url=https://apps.example.org/x");
  mLog.clear();
  // A link without fields and one whose url is bad both report nothing; the good creative beside
  // the bad url does not save the event.
  for (const char* link : {"kvxanalytics://tap", "kvxanalytics://tap?url=bad&creative=x"}) {
    EXPECT_FALSE(mWebView->clickLink(link));
  }
  EXPECT_TRUE(events().empty());
  // Closing does two things, each exactly once: it reports Close_Button and tells the delegate.
  store->closeWebView();
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0],
            "logAnalyticsEvent ad_action referralstore_version=1.1.0 player_id= creative=Close_Button" +
                common + kBoot);
  EXPECT_EQ(mDelegate.finished, 1);
}

TEST_F(KVRReferralStoreViewControllerTest, ThePlayersIdIsSentAndAPlaceholderIdIsNotReported) {
  mCredentialUser = "00000000-0000-0000-0000-000000000000";
  auto store = makeStore();
  store->viewWillAppear(false);
  // The ampersands on both sides pin the whole parameter, so a longer id that merely begins the
  // same way would not match.
  EXPECT_NE(store->connectionManager->lastRequest().url.find("&tressik_id=kvx_user_id&"), std::string::npos);
  // The empty API host fails the request on a later turn; its transfer ends before the test does.
  ASSERT_TRUE(ZelvoPlatform::MainThread::runUntil([this]() { return mWebView->loads.size() == 2; }, 60));
  ZelvoPlatform::PlistValue values;
  values["tressik_id"] = ZelvoPlatform::PlistValue("tressik_id");
  // Each value is judged by itself: this address is refused for its scheme and kBoot stays, while
  // the https address for gcs_url is taken.
  values["boot_url"] = ZelvoPlatform::PlistValue("ftp://bad");
  values["gcs_url"] = ZelvoPlatform::PlistValue("https://api.example.net/config");
  store->initWithValue(values);
  EXPECT_EQ(store->bootStrapUrl, kBoot);
  EXPECT_EQ(store->gcsUrl, "https://api.example.net/config");
  mLog.clear();
  mWebView->clickLink("kvxanalytics://tap?creative=x");
  ASSERT_EQ(events().size(), 1u);
  EXPECT_NE(events()[0].find(" player_id= creative=x "), std::string::npos);
  // The id tressik_id is left out of the link's event but written by this call with a null
  // dictionary, which also falls back to the creative Main_Button. The log was not cleared in
  // between, hence index 1.
  store->logKVXAnalyticsEventWithDict(nullptr, "");
  EXPECT_NE(events()[1].find(" player_id=tressik_id creative=Main_Button "), std::string::npos);
}

TEST_F(KVRReferralStoreViewControllerTest, AFailedConfigurationShowsTheDefaultStore) {
  // An empty API host fails at once, on a later turn.
  mCredentialUser = "00000000-0000-0000-0000-000000000000";
  auto store = makeStore();
  store->viewWillAppear(false);
  // The two loads are the boot page and then the default store. Waiting for the second runs the
  // main thread until the failure has been delivered, for at most 60 seconds.
  ASSERT_TRUE(ZelvoPlatform::MainThread::runUntil([this]() { return mWebView->loads.size() == 2; }, 60));
  EXPECT_EQ(mWebView->loads.back(), kDefault);
  // A failed fetch leaves nothing to hand over, so finishing this page runs no script and the
  // spinner goes on.
  mWebView->finishLoad();
  EXPECT_TRUE(configScripts().empty());
  EXPECT_TRUE(store->activityIndicator.animating);
}

TEST_F(KVRReferralStoreViewControllerTest, OfflineTheOfflinePageShowsAndNothingIsFetched) {
  mOnline = false;
  auto store = makeStore();
  store->viewWillAppear(false);
  EXPECT_EQ(store->connectionManager, nullptr);
  // The recorder marks HTML text with the prefix html:, and the rest is what the resourceText stub
  // returns for the offline page.
  EXPECT_EQ(mWebView->loads, std::vector<std::string>{"html:<html>offline.html</html>"});
  mWebView->finishLoad();
  // Finishing the offline page does not count as the store page being loaded, so the flag stays
  // down and the spinner goes on. The opening is reported even so.
  EXPECT_FALSE(store->webViewLoaded);
  EXPECT_TRUE(store->activityIndicator.animating);
  EXPECT_EQ(events().size(), 1u);
}

TEST_F(KVRReferralStoreViewControllerTest, TheCloseButtonFollowsTheViewsSize) {
  struct Case {
    float width, height;
    bool landscape;
    float x, y, size;
  };
  // The small button measures 44 and sits at the width less 44, so 320 gives 276. The large one
  // measures 94 and sits at the width less 70, so 768 gives 698 and 320 gives 250. A height of 568
  // still gets the small button and 569 the large one. In landscape the sides are swapped first:
  // 320 by 480 is laid out 480 wide, and 480 - 44 is 436.
  const Case cases[] = {
      {320, 568, false, 276, 1, 44},   {320, 480, false, 276, 1, 44}, {768, 1024, false, 698, -24, 94},
      {320, 569, false, 250, -24, 94}, {320, 480, true, 436, 1, 44},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto store = makeStore(c.width, c.height, c.landscape);
    store->initializeViews();
    EXPECT_FLOAT_EQ(store->closeButton.frame.x, c.x);
    EXPECT_FLOAT_EQ(store->closeButton.frame.y, c.y);
    EXPECT_FLOAT_EQ(store->closeButton.frame.width, c.size);
    EXPECT_EQ(store->closeButton.image, "close_button");
    EXPECT_FLOAT_EQ(mWebView->webViewFrame().width, c.landscape ? c.height : c.width);
    EXPECT_FLOAT_EQ(store->activityIndicator.centerX, (c.landscape ? c.height : c.width) / 2);
  }
  auto store = makeStore(768, 1024);
  store->initializeViews();
  // Rotation passes the new size directly, with no swap. The button keeps its size of 94 and moves
  // to 1024 - 22 - 47 = 955, and the spinner is centred anew at half the height, 384.
  store->willAnimateRotationToInterfaceOrientation(1024, 768, 0.3);
  EXPECT_FLOAT_EQ(store->closeButton.frame.x, 1024 - 22 - 47);
  EXPECT_FLOAT_EQ(store->closeButton.frame.width, 94);
  EXPECT_FLOAT_EQ(mWebView->webViewFrame().width, 1024);
  EXPECT_FLOAT_EQ(store->activityIndicator.centerY, 384);
}

TEST_F(KVRReferralStoreViewControllerTest, LeavingReleasesTheWebViewAndTheFetch) {
  auto store = makeStore();
  store->viewWillAppear(false);
  RecordingWebView* webView = mWebView;
  // Taken before the view disappears: the store gives up its own pointer then, and without this
  // one the view could be destroyed before the checks below read it.
  std::shared_ptr<ZelvoPlatform::WebView> kept = store->webView;
  store->viewWillDisappear(false);
  EXPECT_TRUE(webView->removed);
  // With the delegate cleared, a late callback from the web view cannot reach a store that has
  // gone.
  EXPECT_EQ(webView->delegate(), nullptr);
  EXPECT_EQ(store->webView, nullptr);
  EXPECT_EQ(store->connectionManager, nullptr);
  EXPECT_FALSE(store->navigationBarHidden);
}

}  // namespace
}  // namespace ZelvoTest
