// The desktop's web view for real: WebKitGTK pages under a private Xvfb, driven by the frame
// loop's turn as the shell drives them, with the referral store deciding every navigation.
#include <gtest/gtest.h>

#include <dirent.h>
#include <gtk/gtk.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "KVRReferralStoreViewController.h"
#include "TestPaths.h"
#include "Utilities/Logger.h"
#include "XvfbDisplay.h"
#include "foundation/MainThread.h"
#include "services/CallLog.h"
#include "services/DesktopWebView.h"
#include "services/RecordingAnalytics.h"
#include "services/RecordingLinkOpener.h"
#include "shell/ReferralStorePresenter.h"
#include "shell/ZelvoGameViewController.h"

namespace ZelvoTest {
namespace {

using ZelvoPlatform::DesktopWebView;
using ZelvoPlatform::WebView;
using ZelvoPlatform::WebViewDelegate;
using ZelvoPlatform::WebViewRect;
using ZelvoPlatform::WebViewRequest;

// Keeps one X display up for the whole run. gtest runs no tests when an environment's SetUp fails
// fatally, so a display that does not start is reported once and not by each test.
class XvfbEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(mDisplay.start(error)) << error;
  }
  void TearDown() override { mDisplay.stop(); }

private:
  ZelvoTools::XvfbDisplay mDisplay;
};

::testing::Environment* const kXvfb = ::testing::AddGlobalTestEnvironment(new XvfbEnvironment);

// The .invalid domain is reserved never to resolve, so a load of either address that is let
// through ends in a failure and reaches no site.
const char* const kStoreHost = "store.zelvo.invalid";
const char* const kSupportURL = "https://help.zelvo.invalid/";
// Both the offline page's document.title and the title of the view's window, by which
// storeWindows() finds it.
const char* const kTitle = "More games";
// The tracked tap of the offline page's "Not now" as the analytics client logs it (its link's
// address, which names the same creative, is logged too, as it is asked for).
const char* const kNotNowTap =
    "logAnalyticsEvent ad_action referralstore_version=1.1.0 player_id= creative=Offline_Not_Now ";

// The page as the build wrote it, filled in by the shell's own function with the test's two
// addresses, so the links tested are made the way the game makes them. A file that cannot be read
// leaves empty text to fill in.
std::string builtOfflinePage() {
  std::ifstream file(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/ReferralStore/offline.html",
                     std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return ZelvoPlatform::ZelvoGameViewController::fillReferralStorePage(text.str(), kStoreHost, kSupportURL);
}

// Between the store and the real view: records what reaches the store and what it is given.
class ObservedWebView : public WebView, public WebViewDelegate {
public:
  // Takes the delegate's place on the inner view, so callbacks run from the view to this object
  // and on to the store. The log is held by reference and must outlive the wrapper.
  ObservedWebView(std::shared_ptr<DesktopWebView> inner, ZelvoPlatform::CallLog& log)
      : mInner(std::move(inner)), mLog(log) {
    mInner->setDelegate(this);
  }
  // Kept here and not passed to the inner view: that would replace this object as its delegate and
  // nothing would be recorded any more.
  void setDelegate(WebViewDelegate* delegate) override { mDelegate = delegate; }
  void setWebViewFrame(const WebViewRect& frame) override { mInner->setWebViewFrame(frame); }
  WebViewRect webViewFrame() const override { return mInner->webViewFrame(); }
  void loadRequest(const WebViewRequest& request) override { mInner->loadRequest(request); }
  void loadHTMLString(const std::string& html, const std::string& baseURL) override {
    mInner->loadHTMLString(html, baseURL);
  }
  // The line is written once the script has returned, so whatever is logged while it runs stands
  // before it.
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script) override {
    const std::string result = mInner->stringByEvaluatingJavaScriptFromString(script);
    mLog.push_back("script " + script + " -> " + result);
    return result;
  }
  void removeWebView() override { mInner->removeWebView(); }
  void runPendingEvents() override { mInner->runPendingEvents(); }

  // The delegate is given this wrapper, the same WebView the store holds, and not the inner view.
  // Without a delegate the load is refused. The line is added after the decision, so what the
  // delegate logs while deciding, such as an opened link, stands before the "ask" line.
  bool webViewShouldStartLoadWithRequest(WebView&, const WebViewRequest& request, int type) override {
    const bool allowed =
        mDelegate != nullptr && mDelegate->webViewShouldStartLoadWithRequest(*this, request, type);
    mLog.push_back("ask " + request.url + " type " + std::to_string(type) +
                   (allowed ? " allowed" : " refused"));
    return allowed;
  }
  void webViewDidStartLoad(WebView&) override {
    mLog.push_back("start");
    if (mDelegate != nullptr) mDelegate->webViewDidStartLoad(*this);
  }
  // Logged before it is passed on, so a script the store runs in answer appears after "finish".
  void webViewDidFinishLoad(WebView&) override {
    mLog.push_back("finish");
    if (mDelegate != nullptr) mDelegate->webViewDidFinishLoad(*this);
  }
  void webViewDidFailLoadWithError(WebView&, const std::string& description) override {
    mLog.push_back("fail " + description);
    if (mDelegate != nullptr) mDelegate->webViewDidFailLoadWithError(*this, description);
  }

  DesktopWebView& inner() { return *mInner; }

private:
  std::shared_ptr<DesktopWebView> mInner;
  ZelvoPlatform::CallLog& mLog;
  WebViewDelegate* mDelegate = nullptr;
};

// A delegate that lets every load start, for the view's own rules.
class AllowingDelegate : public WebViewDelegate {
public:
  explicit AllowingDelegate(ZelvoPlatform::CallLog& log) : mLog(log) {}
  // The answer is yes for any address, so a load that still fails in a test using this delegate
  // was not stopped here.
  bool webViewShouldStartLoadWithRequest(WebView&, const WebViewRequest& request, int type) override {
    mLog.push_back("ask " + request.url + " type " + std::to_string(type) + " allowed");
    return true;
  }
  void webViewDidStartLoad(WebView&) override { mLog.push_back("start"); }
  void webViewDidFinishLoad(WebView&) override { mLog.push_back("finish"); }
  void webViewDidFailLoadWithError(WebView&, const std::string& description) override {
    mLog.push_back("fail " + description);
  }

private:
  ZelvoPlatform::CallLog& mLog;
};

// Plays the store's owner: counts the requests to finish and, within the same call, tells the
// store that it is going away.
class StoreClosing : public KVRReferralStoreViewControllerDelegate {
public:
  void referralStoreViewControllerDidFinish(KVRReferralStoreViewController& store) override {
    ++finished;
    store.viewWillDisappear(false);
  }
  int finished = 0;
};

// Finds text anywhere within a single line, never across two. The spaces in a search such as "
// type 0 " matter: they keep it from matching a longer number.
bool contains(const ZelvoPlatform::CallLog& log, const std::string& text) {
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The page windows on the display.
std::vector<GtkWidget*> storeWindows() {
  std::vector<GtkWidget*> windows;
  // GTK hands over the list but not the widgets in it: the list is freed below, and the pointers
  // returned are good only while their windows exist.
  GList* all = gtk_window_list_toplevels();
  for (GList* item = all; item != nullptr; item = item->next) {
    GtkWidget* window = GTK_WIDGET(item->data);
    const gchar* title = gtk_window_get_title(GTK_WINDOW(window));
    // Windows that are hidden or have no title do not count, so an empty result means that no page
    // window is on show.
    if (title != nullptr && std::string(title) == kTitle && gtk_widget_get_visible(window))
      windows.push_back(window);
  }
  g_list_free(all);
  return windows;
}

// A pointer press and release as the window system would send them.
void clickAt(GtkWidget* widget, int x, int y) {
  // The widget must be realized, as its GdkWindow is the event's target; x and y are relative to
  // that window.
  GdkWindow* window = gtk_widget_get_window(widget);
  GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    // gdk_event_free drops a reference on the event's window, so the event needs one of its own.
    event->button.window = GDK_WINDOW(g_object_ref(window));
    event->button.x = x;
    event->button.y = y;
    event->button.button = 1;
    event->button.time = GDK_CURRENT_TIME;
    // A made event carries no device; GTK expects a pointer event to have one.
    gdk_event_set_device(event, gdk_seat_get_pointer(seat));
    // Hands the event straight to GTK's dispatch, so the display's pointer does not have to move.
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

// WebKit's own processes that are still running, children of this one.
std::vector<std::string> webKitProcesses() {
  std::vector<std::string> found;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  const std::string self = std::to_string(getpid());
  while (dirent* entry = readdir(proc)) {
    // Only the entries of /proc whose names begin with a digit are processes.
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    // A process that ended since readdir listed it leaves the line empty; it then has no closing
    // bracket and is skipped.
    std::getline(stat, line);
    // pid (comm) state ppid ...
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    // The last bracket is the one searched for, as a command name may itself contain brackets or
    // spaces. With "77 (WebKitNetwork) S 12" the bracket is at 17, so the rest starts at 19 as "S
    // 12": state S, parent 12.
    std::istringstream rest(line.substr(close + 2));
    std::string state, parent;
    rest >> state >> parent;
    const std::string comm = line.substr(line.find('(') + 1, close - line.find('(') - 1);
    // A zombie has ended and merely waits to be reaped, so it is not counted as running.
    if (parent == self && state != "Z" && comm.compare(0, 6, "WebKit") == 0) found.push_back(comm);
  }
  closedir(proc);
  return found;
}

// Drives a store, or a bare view, on the test's own thread. What happens is gathered as lines in
// mLog; tests act, pump the loop until an expected line or state comes, and then check what else
// was or was not logged.
class DesktopWebViewTest : public ::testing::Test {
protected:
  DesktopWebViewTest() : mLinks(mLog), mAnalytics(mLog) {}

  void SetUp() override {
    // The severity is a static shared by the whole program, so it is saved here and put back in
    // TearDown.
    mSeverity = Orvane::Logger::mMinimalSeverityToLog;
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    // The test body pumps the loop and drains the main thread's queue itself, so its thread has to
    // be the main one before any view is made.
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
  }
  void TearDown() override {
    // The store goes first, while the view, the log and the recorders it was given still exist.
    mStore.reset();
    // Also covers tests that end with the window still open, so that the next test's
    // storeWindows() does not find it.
    if (mView) mView->removeWebView();
    mView.reset();
    // The wrapper shares ownership of the view, so a view made by makeStore can be destroyed only
    // once the wrapper is gone too.
    mObserved.reset();
    // Runs what is still queued while the fixture's members are alive, so that nothing is left
    // over for the next test.
    ZelvoPlatform::MainThread::drain();
    Orvane::Logger::mMinimalSeverityToLog = mSeverity;
  }

  // A view without a store or wrapper: nothing is logged unless the test sets a delegate that does
  // so.
  std::shared_ptr<DesktopWebView> makeView(int width = 320, int height = 480) {
    DesktopWebView::Options options;
    options.hasDisplay = true;
    return std::make_shared<DesktopWebView>(WebViewRect{0, 0, float(width), float(height)}, options);
  }

  // The store as the shell makes it, over a real view; the network as the test says.
  void makeStore(std::function<std::shared_ptr<WebView>(const WebViewRect&)> webViews = nullptr) {
    KVRReferralStoreViewController::Platform platform;
    // Runs when the store asks for its view, so mView stays null until then. The store is given
    // the recording wrapper, while the fixture keeps the view itself for scripts and clicks.
    platform.createWebView = [this](const WebViewRect& frame) {
      DesktopWebView::Options options;
      options.hasDisplay = true;
      mView = std::make_shared<DesktopWebView>(frame, options);
      mObserved = std::make_shared<ObservedWebView>(mView, mLog);
      return mObserved;
    };
    // A factory given by the test replaces the one above, so it must set mView itself if
    // evaluate() or clickElement() is to work.
    if (webViews) platform.createWebView = webViews;
    platform.linkOpener = &mLinks;
    platform.analytics = &mAnalytics;
    // Reads the flag at each call, so a test can go online after the store has appeared.
    platform.hasConnectivity = [this]() { return mOnline; };
    // The offline page is the one resource there is; a request for another is answered as not
    // found.
    platform.resourceText = [](const std::string& name, const std::string& type, std::string& text) {
      if (name != "offline" || type != "html") return false;
      text = builtOfflinePage();
      return true;
    };
    platform.device.preferredLanguages = {"en"};
    platform.device.countryCode = "GB";
    platform.device.hasScreen = true;
    platform.device.screenWidth = 320;
    platform.device.screenHeight = 480;
    platform.bundleIdentifier = "zelvo.bundle";
    platform.settings.contentHost = kStoreHost;
    mStore = std::make_unique<KVRReferralStoreViewController>(platform);
    mStore->delegate = &mClosing;
  }

  // The frame loop's turns until done, each after GTK had something to do; false, with what was
  // seen, when it never came.
  bool pumpUntil(const std::function<bool()>& done, const std::string& what) {
    // The iteration below may block until GTK has an event. This timer wakes it every 20 ms, so
    // that done() is asked again even when nothing happens.
    const guint wake = g_timeout_add(
        20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    // Asked before the first turn, so a condition that already holds costs no turn.
    bool reached = done();
    // With only the timer firing, 2000 turns of 20 ms give up after about 40 seconds; a busy page
    // uses up the turns faster.
    for (int turn = 0; turn < 2000 && !reached; ++turn) {
      g_main_context_iteration(nullptr, TRUE);
      // One turn is GTK's events, then the page's or presenter's turn, then the queued main thread
      // work, and only then the question. A test's mTurn replaces the view's own turn.
      if (mTurn)
        mTurn();
      else if (mView)
        mView->runPendingEvents();
      ZelvoPlatform::MainThread::drain();
      reached = done();
    }
    g_source_remove(wake);
    // The failure is not fatal here; a caller that cannot go on without the condition asserts the
    // result. The whole log goes into the message, as it shows how far the page came.
    if (!reached) {
      std::string seen;
      for (const std::string& line : mLog) seen += "  " + line + "\n";
      ADD_FAILURE() << "never saw " << what << "; saw:\n" << seen;
    }
    return reached;
  }
  // A line left from an earlier step satisfies this at once, which is why tests clear mLog before
  // they act.
  bool pumpUntilLogged(const std::string& text) {
    return pumpUntil([&]() { return contains(mLog, text); }, "\"" + text + "\"");
  }

  // Goes to the view directly and not through the wrapper, so the test's own scripts leave no
  // "script" lines in the log.
  std::string evaluate(const std::string& script) {
    return mView->stringByEvaluatingJavaScriptFromString(script);
  }

  void clickElement(const std::string& id) {
    // The page reports the middle of the element as text: left 20, width 100, top 40 and height 30
    // give "70,55". For an unknown id the script throws and the text is empty, so the sscanf check
    // below fails.
    const std::string centre = evaluate("(function(){var r=document.getElementById('" + id +
                                        "').getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                                        "Math.round(r.top+r.height/2);})()");
    int x = -1, y = -1;
    ASSERT_EQ(std::sscanf(centre.c_str(), "%d,%d", &x, &y), 2) << id << ": " << centre;
    const std::vector<GtkWidget*> windows = storeWindows();
    // With a second window of that title it would be unclear which page the click belongs to.
    ASSERT_EQ(windows.size(), 1u);
    // The rectangle is relative to the visible part of the page, and so are the coordinates of the
    // window's child that shows it; the element must therefore be in view.
    clickAt(gtk_bin_get_child(GTK_BIN(windows.front())), x, y);
  }

  // mOnline is false unless the test set it, which makes the store show its offline page. The
  // assertions leave only this function, not the calling test.
  void openOfflineStore() {
    makeStore();
    mStore->viewWillAppear(false);
    ASSERT_NE(mView, nullptr);
    ASSERT_TRUE(mView->isShowing()) << mView->unavailableReason();
    pumpUntilLogged("finish");
  }

  // One ordered record shared by the recorders, the wrapper and the delegates. It is declared
  // first because the members below are constructed with it, and so it is destroyed after them.
  ZelvoPlatform::CallLog mLog;
  ZelvoPlatform::RecordingLinkOpener mLinks;
  ZelvoPlatform::RecordingAnalytics mAnalytics;
  StoreClosing mClosing;
  // What the store is told about the network; tests may change it midway.
  bool mOnline = false;
  std::unique_ptr<KVRReferralStoreViewController> mStore;
  std::shared_ptr<DesktopWebView> mView;
  std::shared_ptr<ObservedWebView> mObserved;
  // The frame loop's turn, when not the view's own.
  std::function<void()> mTurn;
  int mSeverity = 0;
};

// The other store tests build on this one: it shows that the page comes up in exactly one window
// with the links they click.
TEST_F(DesktopWebViewTest, TheOfflinePageLoadsInItsWindowAndReportsFinished) {
  openOfflineStore();
  // A page given as a string is asked about as about:blank, and its type is not the 0 of a clicked
  // link.
  EXPECT_TRUE(contains(mLog, "ask about:blank type 5 allowed"));
  EXPECT_EQ(evaluate("document.title"), kTitle);
  // Every kind of link the store routes is on the page, with the build's addresses.
  EXPECT_EQ(evaluate("document.getElementById('store-link').href"),
            std::string("https://") + kStoreHost + "/mobilenetwork/referralstore/bootstrap/");
  EXPECT_EQ(evaluate("document.getElementById('outside-link').href"), kSupportURL);
  // Links that carry the hidden attribute are left out of the count.
  EXPECT_EQ(evaluate("document.querySelectorAll('a:not([hidden])').length"), "3");
  EXPECT_EQ(storeWindows().size(), 1u);
  // The page answers navigator.userAgent as a browser does; the store sends it with its request.
  EXPECT_NE(evaluate("navigator.userAgent").find("AppleWebKit"), std::string::npos);
}

TEST_F(DesktopWebViewTest, TheConfigurationRunsInThePageAndItsResultReachesTheStore) {
  // Offline when it appeared, online by the time the page finished: the page takes the
  // configuration when it arrives.
  makeStore();
  mStore->viewWillAppear(false);
  // Set before the loop is pumped, so the store finds the network there when the finished load is
  // reported.
  mOnline = true;
  ASSERT_TRUE(pumpUntilLogged("finish"));
  ASSERT_TRUE(mStore->webViewLoaded);
  const std::string config =
      "{\"games\":[{\"title\":\"Rillmoor\",\"url\":\"https://store.zelvo.invalid/rillmoor\"},"
      "{\"title\":\"Brellow\",\"url\":\"https://store.zelvo.invalid/brellow\"}]}";
  // Only an argument for the callback: the test delivers the bytes itself, as if a connection had
  // succeeded, and no server takes part.
  KVRReferralStoreConnectionManager manager(KVRReferralStoreSettings(), KVRReferralStoreDeviceInfo::Facts(),
                                            "");
  mStore->storeConnectionDidSucceedWithData(manager, std::vector<uint8_t>(config.begin(), config.end()));
  // The whole path in one line: the store wrapped the bytes in a call of getGCSData, the page ran
  // it, and the page's own count for the two entries came back through the view.
  EXPECT_TRUE(contains(mLog, "script getGCSData(" + config + ") -> 2 games shown"));
  EXPECT_FALSE(mStore->activityIndicator.animating);
  EXPECT_EQ(evaluate("document.querySelectorAll('#games li a').length"), "2");
  // The list keeps the configuration's order, so the first link is the first game.
  EXPECT_EQ(evaluate("document.querySelector('#games li a').textContent"), "Rillmoor");
}

// Each click reaches the store before WebKit follows anything; only the store's page loads.
TEST_F(DesktopWebViewTest, ClicksInThePageAreRoutedByTheStoreBeforeTheyAreFollowed) {
  // The followed link has to stay last: it starts a load away from the page that the other links
  // are on.
  struct Case {
    const char* link;
    const char* decided;  // what shows that the store routed it
    bool followed;
  };
  const Case cases[] = {
      {"analytics-link", kNotNowTap, false},
      {"outside-link", "openURL https://help.zelvo.invalid/", false},
      {"store-link", "start", true},
  };
  openOfflineStore();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    mLog.clear();
    clickElement(c.link);
    ASSERT_TRUE(pumpUntilLogged(c.decided));
    EXPECT_TRUE(contains(mLog, " type 0 "));  // asked as a clicked link
    // A refused click must leave no trace of a load, and the page must still be the one loaded
    // from the string.
    if (!c.followed) {
      EXPECT_FALSE(contains(mLog, "start"));
      EXPECT_EQ(evaluate("location.href"), "about:blank");
    }
  }
  // The store's host does not resolve here: the load fails and the indicator stops.
  pumpUntilLogged("fail ");
  EXPECT_FALSE(mStore->activityIndicator.animating);
}

// A link the page's own script clicks, a script's navigation and a refresh are no click of the
// player's: another host's page is neither loaded nor opened outside for them. (A script the
// store runs through the view counts as the player's: WebKit takes it for a gesture.)
TEST_F(DesktopWebViewTest, OnlyThePlayersClickOpensAPageOutside) {
  // Each case puts a page into the view that tries to leave for the other host by itself, without
  // a pointer event.
  openOfflineStore();
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"a link the page clicks",
       [&] {
         mView->loadHTMLString(
             "<a id='auto' href='https://help.zelvo.invalid/auto'>x</a>"
             "<script>document.getElementById('auto').click()</script>",
             std::string());
       }},
      {"a script's navigation",
       [&] {
         mView->loadHTMLString("<script>location.href = 'https://help.zelvo.invalid/script'</script>",
                               std::string());
       }},
      {"a refresh",
       [&] {
         mView->loadHTMLString("<meta http-equiv='refresh' content='0;url=https://help.zelvo.invalid/refresh'>",
                               std::string());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mLog.clear();
    c.act();
    // Waiting for the question first gives the checks below their meaning: before it is asked, the
    // absence of "openURL" would prove nothing.
    ASSERT_TRUE(pumpUntil(
        [&]() {
          // The compared text is 30 characters long and stops after the host, so /auto, /script
          // and /refresh all match, while the question about about:blank for the page itself does
          // not.
          for (const std::string& line : mLog)
            if (line.compare(0, 30, "ask https://help.zelvo.invalid") == 0) return true;
          return false;
        },
        "the store asked"));
    EXPECT_FALSE(contains(mLog, " type 0 "));
    EXPECT_FALSE(contains(mLog, "openURL"));
    EXPECT_EQ(evaluate("location.href"), "about:blank");
  }
  // The counterpart: a link to the same host, clicked with the pointer, is opened outside. That
  // shows the refusals above come from the missing click and not from the address.
  mLog.clear();
  mView->loadHTMLString(
      "<a id='outside-link' style='display:block;height:40px' href='https://help.zelvo.invalid/'>x</a>",
      std::string());
  ASSERT_TRUE(pumpUntilLogged("finish"));
  mLog.clear();
  clickElement("outside-link");
  ASSERT_TRUE(pumpUntilLogged("openURL https://help.zelvo.invalid/"));
  // Opening outside still means refusing the load in the view, so the page stays where it is.
  EXPECT_TRUE(contains(mLog, "ask https://help.zelvo.invalid/ type 0 refused"));
}

TEST_F(DesktopWebViewTest, FilesAreNeitherLoadedNorOpened) {
  openOfflineStore();
  mLog.clear();
  // A script's navigation and a clicked link; the tracked tap after them shows they were handled.
  evaluate("location.href = 'file:///etc/hostname'");
  // Put at the very top with a fixed height, so that the link is in view and its middle can be
  // clicked.
  evaluate(
      "document.body.insertAdjacentHTML('afterbegin', '<a id=\"file-link\" "
      "style=\"display:block;height:40px\" "
      "href=\"file:///etc/hostname\">file</a>')");
  clickElement("file-link");
  clickElement("analytics-link");
  ASSERT_TRUE(pumpUntilLogged(kNotNowTap));
  EXPECT_FALSE(contains(mLog, "openURL"));
  EXPECT_FALSE(contains(mLog, "start"));
  EXPECT_FALSE(contains(mLog, "file:///etc/hostname type 0 allowed"));
  EXPECT_EQ(evaluate("location.href"), "about:blank");
  // Nor does the page read one.
  EXPECT_EQ(evaluate("(function(){try{var x=new XMLHttpRequest();x.open('GET','file:///etc/hostname',false);"
                     "x.send();return 'read '+x.responseText;}catch(e){return 'refused';}})()"),
            "refused");
}

TEST_F(DesktopWebViewTest, TheViewRefusesWhatIsNoWebPageWhateverItsDelegateSays) {
  // A local file, an inline document and a custom scheme: three addresses that are neither http
  // nor https.
  const char* const urls[] = {"file:///etc/hostname", "data:text/html,<p>x</p>", "kvxanalytics://tap?x=1"};
  mView = makeView();
  AllowingDelegate delegate(mLog);
  mView->setDelegate(&delegate);
  for (const char* url : urls) {
    SCOPED_TRACE(url);
    mLog.clear();
    WebViewRequest request;
    request.url = url;
    mView->loadRequest(request);
    ASSERT_TRUE(pumpUntilLogged("fail "));
    // The refusal has to be the last thing logged, and its text must name the rule that was
    // applied.
    EXPECT_NE(mLog.back().find("only http and https"), std::string::npos) << mLog.back();
  }
  // The delegate is a local while the view lives until TearDown, so it is taken off first.
  mView->setDelegate(nullptr);
}

TEST_F(DesktopWebViewTest, APageThatNeverAnswersFailsAtItsTimeout) {
  // A server that takes the connection and never answers.
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  // The zeroed structure leaves the port at 0, which lets the system choose a free one;
  // getsockname then reads back which it was.
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // Listening is enough: the system completes the connection without an accept, so the request is
  // sent and simply waits for an answer.
  ASSERT_EQ(listen(server, 4), 0);
  ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
  mView = makeView();
  AllowingDelegate delegate(mLog);
  mView->setDelegate(&delegate);
  WebViewRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
  // One second is short against the roughly 40 seconds of an idle pumpUntil, so the view's timeout
  // comes first.
  request.timeoutInterval = 1.0;
  mView->loadRequest(request);
  EXPECT_TRUE(pumpUntilLogged("fail the request timed out"));
  EXPECT_FALSE(contains(mLog, "finish"));
  mView->setDelegate(nullptr);
  close(server);
}

TEST_F(DesktopWebViewTest, AScriptThatThrowsGivesNoTextAndThePageGoesOn) {
  openOfflineStore();
  // A script that throws and one that yields undefined both give empty text; a caller cannot tell
  // them apart by the result.
  EXPECT_EQ(evaluate("throw new Error('broken page')"), "");
  EXPECT_EQ(evaluate("undefined"), "");
  // The page's own function still answers after the throw, so the error did not end the page.
  EXPECT_EQ(evaluate("getGCSData(null)"), "0 games shown");
}

// A page stuck in its script gives no answer in time; its process is ended and its load fails.
TEST_F(DesktopWebViewTest, AScriptThatNeverEndsEndsItsPageAndThePageFails) {
  // Built here and not by makeView(), which has no way to set the script timeout.
  DesktopWebView::Options options;
  options.hasDisplay = true;
  options.scriptTimeout = 0.5;
  mView = std::make_shared<DesktopWebView>(WebViewRect{0, 0, 320, 480}, options);
  AllowingDelegate delegate(mLog);
  mView->setDelegate(&delegate);
  mView->loadHTMLString(builtOfflinePage(), std::string());
  ASSERT_TRUE(pumpUntilLogged("finish"));
  // Must return by itself after half a second; without the limit the endless loop would hold the
  // frame loop for good.
  EXPECT_EQ(mView->stringByEvaluatingJavaScriptFromString("for (;;) {}"), "");
  // The call itself gives only empty text; that the process is gone reaches the delegate as a
  // failed load when the loop is pumped.
  EXPECT_TRUE(pumpUntilLogged("fail the page's process ended"));
  // A new load starts a new process.
  mLog.clear();
  // The same view object is used again, so ending the page's process must not make the view
  // useless.
  mView->loadHTMLString(builtOfflinePage(), std::string());
  ASSERT_TRUE(pumpUntilLogged("finish"));
  EXPECT_EQ(evaluate("document.title"), kTitle);
  mView->setDelegate(nullptr);
}

TEST_F(DesktopWebViewTest, TheWindowClosesOnTheStoresCloseAndItsProcessesEnd) {
  openOfflineStore();
  ASSERT_EQ(storeWindows().size(), 1u);
  // Shows that the search finds WebKit's processes while the page is open; otherwise the empty
  // result awaited at the end would mean nothing.
  EXPECT_FALSE(webKitProcesses().empty());
  // The checks below follow without a pump: the finish, the logged tap and the closing of the
  // window must all happen within this call.
  mStore->closeWebView();
  EXPECT_EQ(mClosing.finished, 1);
  EXPECT_TRUE(contains(mLog, "creative=Close_Button"));
  EXPECT_TRUE(storeWindows().empty());
  EXPECT_FALSE(mView->isShowing());
  // Processes end in their own time after the window is gone, so this is waited for.
  pumpUntil([]() { return webKitProcesses().empty(); }, "WebKit's processes ending");
}

// Closing the window is the close button's tap.
TEST_F(DesktopWebViewTest, ClosingTheWindowAsksForTheClose) {
  mView = makeView();
  int asked = 0;
  mView->setCloseAction([&]() { ++asked; });
  const std::vector<GtkWidget*> windows = storeWindows();
  ASSERT_EQ(windows.size(), 1u);
  // This only asks for the close: GTK sends the window's delete event later from its main loop, so
  // the loop has to be pumped.
  gtk_window_close(GTK_WINDOW(windows.front()));
  pumpUntil([&]() { return asked == 1; }, "the close action");
  // The owner closes the page; the window stays until it does.
  EXPECT_EQ(storeWindows().size(), 1u);
  mView->removeWebView();
  EXPECT_TRUE(storeWindows().empty());
}

// As the shell shows the store: the presenter's turn runs the page, and the player's closing of
// the window closes the store.
TEST_F(DesktopWebViewTest, ThePlayerClosingTheWindowClosesTheStore) {
  // Stores the view in mView for evaluate() and hands it over without the recording wrapper, so
  // this test's log has no "ask", "start" or "finish" lines.
  ZelvoPlatform::ReferralStorePresenter presenter(nullptr, nullptr, [this](const WebViewRect& frame) {
    DesktopWebView::Options options;
    options.hasDisplay = true;
    mView = std::make_shared<DesktopWebView>(frame, options);
    return mView;
  });
  // From here pumpUntil() runs the presenter's turn in place of the view's, as the presenter is to
  // keep the page going.
  mTurn = [&presenter]() { presenter.runTurn(); };
  makeStore([&presenter](const WebViewRect& frame) { return presenter.createWebView(frame); });
  // The store makes its view while appearing, through presenter.createWebView, so the presenter
  // already has the view when it is told to present.
  mStore->viewWillAppear(false);
  presenter.present(*mStore);
  ASSERT_NE(mView, nullptr);
  // Waits for the title and not for "finish", which nothing logs without the wrapper.
  ASSERT_TRUE(pumpUntil([this]() { return evaluate("document.title") == kTitle; }, "the offline page"));
  const std::vector<GtkWidget*> windows = storeWindows();
  ASSERT_EQ(windows.size(), 1u);
  gtk_window_close(GTK_WINDOW(windows.front()));
  pumpUntil([this]() { return mClosing.finished == 1; }, "the store's close");
  // The player's closing of the window is tracked like a tap on the store's close button.
  EXPECT_TRUE(contains(mLog, "creative=Close_Button"));
  EXPECT_TRUE(storeWindows().empty());
  presenter.dismiss();
  // The function refers to the local presenter and must not be left in the fixture once that is
  // gone.
  mTurn = nullptr;
}

}  // namespace
}  // namespace ZelvoTest
