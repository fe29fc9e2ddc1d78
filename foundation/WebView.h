// The platform's web view as the referral store uses it: loads a URL with a cache policy and a
// timeout, or HTML text; evaluates script text; asks its delegate before every load and tells
// it of the load's start, failure and finish. DesktopWebView is the desktop's (WebKitGTK in a
// window of its own); RecordingWebView stands in for it in tests.
#pragma once

#include <functional>
#include <string>

namespace ZelvoPlatform {

struct WebViewRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

struct WebViewRequest {
  enum CachePolicy { CP_UseProtocolCachePolicy = 0, CP_ReloadIgnoringLocalCacheData = 1 };
  std::string url;  // empty: a request without a URL
  int cachePolicy = CP_UseProtocolCachePolicy;
  double timeoutInterval = 60;
};

class WebView;

class WebViewDelegate {
public:
  enum NavigationType {
    NT_LinkClicked,
    NT_FormSubmitted,
    NT_BackForward,
    NT_Reload,
    NT_FormResubmitted,
    NT_Other
  };

  virtual ~WebViewDelegate() = default;
  // False stops the load before anything is fetched.
  virtual bool webViewShouldStartLoadWithRequest(WebView& /*webView*/, const WebViewRequest& /*request*/,
                                                 int /*navigationType*/) {
    return true;
  }
  virtual void webViewDidStartLoad(WebView& /*webView*/) {}
  virtual void webViewDidFailLoadWithError(WebView& /*webView*/, const std::string& /*description*/) {}
  virtual void webViewDidFinishLoad(WebView& /*webView*/) {}
};

class WebView {
public:
  virtual ~WebView() = default;

  // The delegate is borrowed; its owner clears it before it goes.
  virtual void setDelegate(WebViewDelegate* delegate) = 0;
  virtual void setWebViewFrame(const WebViewRect& frame) = 0;
  virtual WebViewRect webViewFrame() const = 0;
  virtual void loadRequest(const WebViewRequest& request) = 0;
  virtual void loadHTMLString(const std::string& html, const std::string& baseURL) = 0;
  virtual std::string stringByEvaluatingJavaScriptFromString(const std::string& script) = 0;
  // Out of the view tree; no more delegate calls.
  virtual void removeWebView() = 0;
  // A web view in a window of its own: its events wait for the frame loop's turn, and the player
  // may close the window.
  virtual void runPendingEvents() {}
  virtual void setCloseAction(std::function<void()> /*action*/) {}
};

}  // namespace ZelvoPlatform
