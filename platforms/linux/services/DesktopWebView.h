// The desktop's web view: a WebKitGTK page in a window of its own above the game's, from the
// module libzelvo_webview.so, opened beside the executable at the first page so that GTK is
// neither loaded nor started in a process that shows none. Only http, https and the empty
// document of HTML text load; every navigation is put to the delegate first. Without a display
// (headless) or without the module, every load fails on the next turn with one logged line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/WebView.h"
#include "webview/WebPageApi.h"

namespace ZelvoPlatform {

class DesktopWebView : public WebView {
public:
  static const char* const kModuleName;
  // What navigator.userAgent reads where no page runs.
  static const char* const kUserAgent;
  // A script that has not answered by then has failed and its page's process is ended, so that a
  // page that loops cannot stop the game.
  static constexpr double kScriptTimeout = 10.0;

  struct Options {
    bool hasDisplay = false;
    // The game window's position on the screen: the page's window covers it.
    int screenX = 0;
    int screenY = 0;
    // Empty: the module beside the executable.
    std::string modulePath;
    double scriptTimeout = kScriptTimeout;
  };

  DesktopWebView(const WebViewRect& frame, const Options& options);
  ~DesktopWebView() override;
  DesktopWebView(const DesktopWebView&) = delete;
  DesktopWebView& operator=(const DesktopWebView&) = delete;

  void setDelegate(WebViewDelegate* delegate) override { mDelegate = delegate; }
  void setWebViewFrame(const WebViewRect& frame) override;
  WebViewRect webViewFrame() const override { return mFrame; }
  void loadRequest(const WebViewRequest& request) override;
  void loadHTMLString(const std::string& html, const std::string& baseURL) override;
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script) override;
  void removeWebView() override;
  void runPendingEvents() override;
  void setCloseAction(std::function<void()> action) override { mCloseAction = std::move(action); }

  // The window is up.
  bool isShowing() const { return mPage != nullptr; }
  // Why no page runs; empty while one does.
  const std::string& unavailableReason() const { return mReason; }
  // http, https and the empty document; nothing from the file system or of another scheme.
  static bool isLoadable(const std::string& url);
  static std::string defaultModulePath();

private:
  static int shouldStartLoad(void* owner, const char* url, int navigationType);
  static void didStartLoad(void* owner);
  static void didFinishLoad(void* owner);
  static void didFailLoad(void* owner, const char* description);
  static void closeRequested(void* owner);

  bool openPage(const Options& options);
  bool ask(const std::string& url, int navigationType);
  void failSoon(const std::string& description);
  void cancelFailure();

  WebViewRect mFrame;
  int mScreenX = 0;
  int mScreenY = 0;
  double mScriptTimeout = kScriptTimeout;
  WebViewDelegate* mDelegate = nullptr;
  std::function<void()> mCloseAction;
  void* mModule = nullptr;
  const ZelvoWebPageApi* mApi = nullptr;
  ZelvoWebPage* mPage = nullptr;
  std::string mReason;
  uint64_t mPendingFailure = 0;
};

}  // namespace ZelvoPlatform
