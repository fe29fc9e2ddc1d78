// Without a display the desktop's web view shows no page: a load fails as a load would, with one
// logged line, and GTK is never loaded into the process.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Utilities/Logger.h"
#include "foundation/MainThread.h"
#include "services/DesktopWebView.h"

namespace ZelvoTest {
namespace {

using ZelvoPlatform::DesktopWebView;

// Turns each callback into a word in lines, so a test can compare both which callbacks came and
// their order. It allows each load; a test that wants a refusal overrides that one method.
class EventLog : public ZelvoPlatform::WebViewDelegate {
public:
  bool webViewShouldStartLoadWithRequest(ZelvoPlatform::WebView&,
                                         const ZelvoPlatform::WebViewRequest& request, int) override {
    lines.push_back("ask " + request.url);
    return true;
  }
  void webViewDidStartLoad(ZelvoPlatform::WebView&) override { lines.push_back("start"); }
  void webViewDidFinishLoad(ZelvoPlatform::WebView&) override { lines.push_back("finish"); }
  void webViewDidFailLoadWithError(ZelvoPlatform::WebView&, const std::string&) override {
    lines.push_back("fail");
  }
  std::vector<std::string> lines;
};

// Raises the log threshold to ERROR so that lesser messages do not upset the count of logged
// lines, and marks the test's thread as main so that it can drain the queued work itself.
class DesktopWebViewHeadlessTest : public ::testing::Test {
protected:
  void SetUp() override {
    mSeverity = Orvane::Logger::mMinimalSeverityToLog;
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
    ZelvoPlatform::MainThread::markCurrentThreadAsMain();
  }
  void TearDown() override {
    // Queued work runs before the threshold is restored, so nothing is left over for the next
    // test.
    ZelvoPlatform::MainThread::drain();
    Orvane::Logger::mMinimalSeverityToLog = mSeverity;
  }
  int mSeverity = 0;
};

TEST_F(DesktopWebViewHeadlessTest, LoadsFailOnTheNextTurnWithOneLineAndNoGtk) {
  struct Case {
    const char* name;
    bool hasDisplay;
    const char* modulePath;
  };
  // Two separate causes for having no page: no display, and a display with no module file at the
  // given path.
  const Case cases[] = {
      {"headless", false, ""},
      {"no module", true, "/nonexistent/libzelvo_webview.so"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesktopWebView::Options options;
    options.hasDisplay = c.hasDisplay;
    options.modulePath = c.modulePath;
    DesktopWebView view(ZelvoPlatform::WebViewRect{0, 0, 320, 480}, options);
    EventLog events;
    view.setDelegate(&events);
    EXPECT_FALSE(view.isShowing());
    EXPECT_FALSE(view.unavailableReason().empty());
    // Capture spans both the call and the drain, so a line logged at either point is counted.
    testing::internal::CaptureStderr();
    view.loadHTMLString("<html></html>", std::string());
    // Never from inside the call: the store sets its indicator first.
    EXPECT_EQ(events.lines, std::vector<std::string>{"ask about:blank"});
    // Runs the queued turn in which the load starts and fails.
    ZelvoPlatform::MainThread::drain();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_EQ(events.lines, (std::vector<std::string>{"ask about:blank", "start", "fail"}));
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    // Scripts get answers even with no page: the user agent must be non-empty, while a page's own
    // function gives an empty string.
    EXPECT_NE(view.stringByEvaluatingJavaScriptFromString("navigator.userAgent"), "");
    EXPECT_EQ(view.stringByEvaluatingJavaScriptFromString("getGCSData({})"), "");
    view.runPendingEvents();
  }
  // RTLD_NOLOAD returns a handle only for a library already in the process and loads nothing
  // itself, so null proves absence. This covers the whole process: any other test in the same
  // binary that loads GTK would make it fail.
  EXPECT_EQ(dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr);
  EXPECT_EQ(dlopen("libwebkit2gtk-4.1.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

// A load the delegate refuses does nothing at all, as on the phone.
TEST_F(DesktopWebViewHeadlessTest, ARefusedLoadNeitherStartsNorFails) {
  // Overrides just the question and does not record it, so lines stays empty unless a start,
  // finish or failure is reported.
  class Refusing : public EventLog {
  public:
    bool webViewShouldStartLoadWithRequest(ZelvoPlatform::WebView&, const ZelvoPlatform::WebViewRequest&,
                                           int) override {
      return false;
    }
  };
  DesktopWebView view(ZelvoPlatform::WebViewRect{0, 0, 320, 480}, DesktopWebView::Options());
  Refusing events;
  view.setDelegate(&events);
  ZelvoPlatform::WebViewRequest request;
  request.url = "https://store.example.com/";
  view.loadRequest(request);
  // Without this drain, a start or failure queued for the next turn would go unnoticed by the
  // check below.
  ZelvoPlatform::MainThread::drain();
  EXPECT_TRUE(events.lines.empty());
}

}  // namespace
}  // namespace ZelvoTest
