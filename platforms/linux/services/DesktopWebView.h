// The desktop's web view: a plain panel over the game that fetches exactly the pages it is asked
// to load (over the foundation's URL connection), keeps the loaded URL or HTML text and the script
// texts it was given, and shows the page's address or title; it renders no HTML and runs no
// script. Its delegate is asked before every load.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/WebView.h"
#include "views/View.h"

namespace ZelvoPlatform {

class URLConnection;

class DesktopWebView : public View, public WebView {
public:
  static const char* const kUserAgent;

  explicit DesktopWebView(const WebViewRect& frame);
  ~DesktopWebView() override;

  void setDelegate(WebViewDelegate* delegate) override { mDelegate = delegate; }
  void setWebViewFrame(const WebViewRect& frame) override;
  WebViewRect webViewFrame() const override;
  void loadRequest(const WebViewRequest& request) override;
  void loadHTMLString(const std::string& html, const std::string& baseURL) override;
  std::string stringByEvaluatingJavaScriptFromString(const std::string& script) override;
  void removeWebView() override;

  void drawContent(ViewWindow& window, float alpha) const override;

  const std::string& loadedURL() const { return mURL; }
  const std::string& loadedHTML() const { return mHTML; }
  const std::vector<std::string>& evaluatedScripts() const { return mScripts; }
  // What the panel shows: the page's title, else its address.
  std::string caption() const;

private:
  class Page;
  friend class Page;
  bool ask(const std::string& url);
  void pageArrived(const std::string& body);
  void pageFailed(const std::string& description);
  void stopFetch();

  WebViewDelegate* mDelegate = nullptr;
  std::string mURL;
  std::string mHTML;
  std::vector<std::string> mScripts;
  std::shared_ptr<Page> mPage;
  std::shared_ptr<URLConnection> mConnection;
  uint64_t mPendingFinish = 0;
};

}  // namespace ZelvoPlatform
