// The web view of tests: asks its delegate before each load as a web view does, keeps what was
// loaded and every script text it evaluated, and tells the delegate of a load's end only when the
// test says so (finishLoad, failLoad). clickLink is a link tapped inside the page.
#pragma once

#include <string>
#include <vector>

#include "foundation/WebView.h"

namespace ZelvoPlatform {

class RecordingWebView : public WebView {
public:
  explicit RecordingWebView(const WebViewRect& frame) : mFrame(frame) {}

  void setDelegate(WebViewDelegate* delegate) override { mDelegate = delegate; }
  void setWebViewFrame(const WebViewRect& frame) override { mFrame = frame; }
  WebViewRect webViewFrame() const override { return mFrame; }
  void loadRequest(const WebViewRequest& request) override;
  void loadHTMLString(const std::string& html, const std::string& baseURL) override;
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script) override;
  void removeWebView() override;

  // True when the delegate let the page load.
  bool clickLink(const std::string& url);
  void finishLoad();
  void failLoad(const std::string& description);

  WebViewDelegate* delegate() const { return mDelegate; }
  // Loads the delegate allowed, in order: a URL, or "html:" and the text.
  std::vector<std::string> loads;
  std::vector<WebViewRequest> requests;
  std::vector<std::string> scripts;
  std::string userAgent = "RecordingWebView/1.0";
  bool removed = false;

private:
  bool ask(const WebViewRequest& request, int navigationType);

  WebViewRect mFrame;
  WebViewDelegate* mDelegate = nullptr;
};

}  // namespace ZelvoPlatform
