#include "services/DesktopWebView.h"

#include "foundation/MainThread.h"
#include "foundation/URLLoading.h"
#include "views/ViewFont.h"
#include "views/ViewWindow.h"

namespace ZelvoPlatform {

namespace {

const size_t kMaxPageBytes = 4u << 20;

std::string titleOf(const std::string& html) {
  const size_t open = html.find("<title>");
  if (open == std::string::npos) return std::string();
  const size_t close = html.find("</title>", open);
  return close == std::string::npos ? std::string() : html.substr(open + 7, close - open - 7);
}

}  // namespace

const char* const DesktopWebView::kUserAgent = "Zelvo/" ZELVO_VERSION " (Linux; desktop web panel)";

// The connection's delegate; the view may go first, so it holds the view weakly.
class DesktopWebView::Page : public URLConnectionDelegate {
public:
  explicit Page(DesktopWebView* view) : mView(view) {}
  void detach() { mView = nullptr; }

  void didReceiveData(const uint8_t* bytes, size_t length) override {
    if (mBody.size() + length <= kMaxPageBytes) mBody.append(reinterpret_cast<const char*>(bytes), length);
  }
  void didFinishLoading() override {
    if (mView != nullptr) mView->pageArrived(mBody);
  }
  void didFailWithError(const URLError& error) override {
    if (mView != nullptr) mView->pageFailed(error.description);
  }
  bool shouldContinue() override { return mView != nullptr; }

private:
  DesktopWebView* mView;
  std::string mBody;
};

DesktopWebView::DesktopWebView(const WebViewRect& frame)
    : View(ViewRect{frame.x, frame.y, frame.width, frame.height}) {
  setBackgroundColor(ViewColor{0.95f, 0.95f, 0.95f, 1});
}

DesktopWebView::~DesktopWebView() {
  stopFetch();
}

void DesktopWebView::stopFetch() {
  if (mPage) mPage->detach();
  if (mConnection) mConnection->cancel();
  mPage.reset();
  mConnection.reset();
  if (mPendingFinish != 0) MainThread::cancelPerform(mPendingFinish);
  mPendingFinish = 0;
}

void DesktopWebView::setWebViewFrame(const WebViewRect& frame) {
  setFrame(ViewRect{frame.x, frame.y, frame.width, frame.height});
}

WebViewRect DesktopWebView::webViewFrame() const {
  return WebViewRect{frame().x, frame().y, frame().width, frame().height};
}

bool DesktopWebView::ask(const std::string& url) {
  WebViewRequest request;
  request.url = url;
  if (mDelegate != nullptr &&
      !mDelegate->webViewShouldStartLoadWithRequest(*this, request, WebViewDelegate::NT_Other))
    return false;
  stopFetch();
  if (mDelegate != nullptr) mDelegate->webViewDidStartLoad(*this);
  return true;
}

void DesktopWebView::loadRequest(const WebViewRequest& request) {
  if (!ask(request.url)) return;
  mURL = request.url;
  mHTML.clear();
  URLRequest fetch;
  fetch.url = request.url;
  fetch.timeoutInterval = request.timeoutInterval;
  fetch.cachePolicy = request.cachePolicy;
  fetch.setValueForHTTPHeaderField(kUserAgent, "User-Agent");
  mPage = std::make_shared<Page>(this);
  mConnection = URLConnection::start(fetch, mPage);
}

// The text is the page: it finishes on the next turn, as a load would.
void DesktopWebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  if (!ask(baseURL.empty() ? "about:blank" : baseURL)) return;
  mURL = baseURL;
  mHTML = html;
  mPendingFinish = MainThread::performAfterDelay(0, [this]() {
    mPendingFinish = 0;
    if (mDelegate != nullptr) mDelegate->webViewDidFinishLoad(*this);
  });
}

void DesktopWebView::pageArrived(const std::string& body) {
  mHTML = body;
  if (mDelegate != nullptr) mDelegate->webViewDidFinishLoad(*this);
}

void DesktopWebView::pageFailed(const std::string& description) {
  if (mDelegate != nullptr) mDelegate->webViewDidFailLoadWithError(*this, description);
}

std::string DesktopWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  mScripts.push_back(script);
  return script == "navigator.userAgent" ? std::string(kUserAgent) : std::string();
}

void DesktopWebView::removeWebView() {
  mDelegate = nullptr;
  stopFetch();
  removeFromSuperview();
}

std::string DesktopWebView::caption() const {
  const std::string title = titleOf(mHTML);
  return title.empty() ? mURL : title;
}

void DesktopWebView::drawContent(ViewWindow& window, float alpha) const {
  const ViewRect text{20, 60, frame().width - 40, frame().height - 80};
  window.drawText(caption(), ViewFont::system(17), ViewColor{0.2f, 0.2f, 0.2f, 1}, text, 1, true, alpha);
}

}  // namespace ZelvoPlatform
