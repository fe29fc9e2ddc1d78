/*
 * Opens a page module at run time and drives one page through its function table. The constructor
 * tries to open the page; a load is then put to the delegate, checked for its scheme and passed to
 * the module, whose events return through static callbacks that carry this object as owner. When
 * no page could be made, the stored reason reaches the delegate later as a started and then failed
 * load, queued on the main thread. Removing the view silences the delegate before the page is
 * destroyed.
 */
#include "services/DesktopWebView.h"

#include <dlfcn.h>
#include <unistd.h>

#include "Utilities/Logger.h"
#include "foundation/MainThread.h"

namespace ZelvoPlatform {

namespace {

const char* const kTag = "ZDL";
const char* const kEmptyDocument = "about:blank";

bool hasScheme(const std::string& url, const char* scheme) {
  const std::string prefix = std::string(scheme) + ":";
  if (url.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = url[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != prefix[i]) return false;
  }
  return true;
}

}  // namespace

const char* const DesktopWebView::kModuleName = "libzelvo_webview.so";
const char* const DesktopWebView::kUserAgent = "Zelvo/" ZELVO_VERSION " (Linux; no web page)";

std::string DesktopWebView::defaultModulePath() {
  // The executable's own folder: never the working directory or a search path someone else sets.
  char exe[4096];
  // readlink writes no terminating zero, so the path is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length <= 0) return std::string();
  const std::string path(exe, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  // Keeps the slash: "/opt/game/app" gives "/opt/game/" followed by the module name.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1) + kModuleName;
}

bool DesktopWebView::isLoadable(const std::string& url) {
  return url == kEmptyDocument || hasScheme(url, "http") || hasScheme(url, "https");
}

DesktopWebView::DesktopWebView(const WebViewRect& frame, const Options& options)
    : mFrame(frame),
      mScreenX(options.screenX),
      mScreenY(options.screenY),
      mScriptTimeout(options.scriptTimeout) {
  if (!options.hasDisplay) {
    mReason = "no display for web pages";
    return;
  }
  openPage(options);
}

DesktopWebView::~DesktopWebView() {
  // Must run before dlclose, since destroying the page calls into the module.
  removeWebView();
  // The module stays mapped (RTLD_NODELETE): GTK, once started, is never unloaded.
  if (mModule != nullptr) dlclose(mModule);
}

bool DesktopWebView::openPage(const Options& options) {
  const std::string path = options.modulePath.empty() ? defaultModulePath() : options.modulePath;
  // An empty path never reaches dlopen. RTLD_NOW makes an unresolved function fail here instead of
  // at its first call, and RTLD_LOCAL keeps the module's symbols out of later lookups.
  mModule = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (mModule == nullptr) {
    const char* error = dlerror();
    mReason = std::string("no web page module: ") + (error != nullptr ? error : path);
    return false;
  }
  const auto entry = reinterpret_cast<ZelvoWebPageEntry>(dlsym(mModule, ZELVO_WEB_PAGE_ENTRY));
  const ZelvoWebPageApi* api = entry != nullptr ? entry() : nullptr;
  // The version is compared before any function of the table is called, as another version may lay
  // the table out differently.
  if (api == nullptr || api->version != ZELVO_WEB_PAGE_API_VERSION) {
    mReason = path + " is not a web page module of version " + std::to_string(ZELVO_WEB_PAGE_API_VERSION);
    return false;
  }
  // Stays set even when start or create fails below, so mPage, not mApi, tells whether a page
  // runs.
  mApi = api;
  const char* reason = "";
  if (mApi->start(&reason) == 0) {
    mReason = reason;
    return false;
  }
  // The page hands this pointer back with each event, so the object must stay at its address while
  // the page lives.
  const ZelvoWebPageEvents events = {this,          shouldStartLoad, didStartLoad,
                                     didFinishLoad, didFailLoad,     closeRequested};
  // The frame is relative to the game window: a window at 100 and a frame x of 20.7 put the page
  // at 120, the fraction being cut off.
  mPage = mApi->create(&events, mScreenX + static_cast<int>(mFrame.x), mScreenY + static_cast<int>(mFrame.y),
                       static_cast<int>(mFrame.width), static_cast<int>(mFrame.height));
  if (mPage == nullptr) mReason = "the page's window could not be made";
  return mPage != nullptr;
}

void DesktopWebView::setWebViewFrame(const WebViewRect& frame) {
  mFrame = frame;
  if (mPage != nullptr)
    mApi->setFrame(mPage, mScreenX + static_cast<int>(frame.x), mScreenY + static_cast<int>(frame.y),
                   static_cast<int>(frame.width), static_cast<int>(frame.height));
}

bool DesktopWebView::ask(const std::string& url, int navigationType) {
  WebViewRequest request;
  request.url = url;
  // Without a delegate a navigation asked for by the page is refused, whereas loadRequest and
  // loadHTMLString go ahead without one.
  if (mDelegate == nullptr || !mDelegate->webViewShouldStartLoadWithRequest(*this, request, navigationType))
    return false;
  if (isLoadable(url)) return true;
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR,
                         "web view: %s refused: only http and https pages load\n", url.c_str());
  return false;
}

void DesktopWebView::loadRequest(const WebViewRequest& request) {
  // A delegate's refusal ends the load silently: no start or failure is reported, and a failure
  // already queued stays queued.
  if (mDelegate != nullptr &&
      !mDelegate->webViewShouldStartLoadWithRequest(*this, request, WebViewDelegate::NT_Other))
    return;
  if (!isLoadable(request.url)) {
    failSoon(request.url + " refused: only http and https pages load");
    return;
  }
  if (mPage == nullptr) {
    failSoon(mReason);
    return;
  }
  // A failure still queued belongs to an earlier load; left in place, it would be reported in the
  // middle of this one.
  cancelFailure();
  mApi->loadURL(mPage, request.url.c_str(), request.timeoutInterval);
}

// Text with a base would take the base's origin; the store shows its text page without one.
void DesktopWebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  WebViewRequest request;
  // The delegate judges text without a base as a request for about:blank, and sees a base before
  // it is refused below.
  request.url = baseURL.empty() ? kEmptyDocument : baseURL;
  if (mDelegate != nullptr &&
      !mDelegate->webViewShouldStartLoadWithRequest(*this, request, WebViewDelegate::NT_Other))
    return;
  if (!baseURL.empty()) {
    failSoon("HTML text with the base " + baseURL + " refused: text pages load without a base");
    return;
  }
  if (mPage == nullptr) {
    failSoon(mReason);
    return;
  }
  cancelFailure();
  mApi->loadHTML(mPage, html.c_str());
}

// A load that cannot start fails as a load would, on the next turn.
void DesktopWebView::failSoon(const std::string& description) {
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "web view: the page fails: %s\n", description.c_str());
  // At most one failure waits at a time; a newer one replaces it.
  cancelFailure();
  // Capturing this is sound because removeWebView, which the destructor also runs, cancels the
  // call.
  mPendingFailure = MainThread::performAfterDelay(0, [this, description]() {
    // Cleared before the delegate is called, so that a load begun from a callback does not cancel
    // the call now running, and a new failure's id is not overwritten afterwards.
    mPendingFailure = 0;
    if (mDelegate != nullptr) mDelegate->webViewDidStartLoad(*this);
    // Tested again because the delegate may have been taken away during the start callback.
    if (mDelegate != nullptr) mDelegate->webViewDidFailLoadWithError(*this, description);
  });
}

void DesktopWebView::cancelFailure() {
  if (mPendingFailure != 0) MainThread::cancelPerform(mPendingFailure);
  mPendingFailure = 0;
}

std::string DesktopWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  // With no page, only this exact script gets an answer; any other gives an empty string.
  if (mPage == nullptr) return script == "navigator.userAgent" ? std::string(kUserAgent) : std::string();
  const char* result = "";
  // One pointer serves both outcomes: the script's value on nonzero, the error text on zero.
  // Callers cannot tell a failed script from one that gives an empty string.
  if (mApi->evaluate(mPage, script.c_str(), mScriptTimeout, &result) != 0) return result;
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "web view: script failed: %s\n", result);
  return std::string();
}

void DesktopWebView::removeWebView() {
  // Goes first, so that events raised while the page is destroyed find no delegate and navigations
  // are refused. With the page pointer cleared at the end, a second call, as from the destructor,
  // does nothing more.
  mDelegate = nullptr;
  cancelFailure();
  if (mPage != nullptr) mApi->destroy(mPage);
  mPage = nullptr;
}

void DesktopWebView::runPendingEvents() {
  // Depends on the module and not on the page, so events left over after removeWebView can still
  // be run.
  if (mApi != nullptr) mApi->runPending();
}

int DesktopWebView::shouldStartLoad(void* owner, const char* url, int navigationType) {
  return static_cast<DesktopWebView*>(owner)->ask(url, navigationType) ? 1 : 0;
}

void DesktopWebView::didStartLoad(void* owner) {
  DesktopWebView& view = *static_cast<DesktopWebView*>(owner);
  if (view.mDelegate != nullptr) view.mDelegate->webViewDidStartLoad(view);
}

void DesktopWebView::didFinishLoad(void* owner) {
  DesktopWebView& view = *static_cast<DesktopWebView*>(owner);
  if (view.mDelegate != nullptr) view.mDelegate->webViewDidFinishLoad(view);
}

void DesktopWebView::didFailLoad(void* owner, const char* description) {
  DesktopWebView& view = *static_cast<DesktopWebView*>(owner);
  Orvane::Logger::printf(kTag, Orvane::Logger::WARN, "web view: load failed: %s\n", description);
  if (view.mDelegate != nullptr) view.mDelegate->webViewDidFailLoadWithError(view, description);
}

void DesktopWebView::closeRequested(void* owner) {
  DesktopWebView& view = *static_cast<DesktopWebView*>(owner);
  // The action may take this view's action away while it runs.
  const std::function<void()> action = view.mCloseAction;
  if (action) action();
}

}  // namespace ZelvoPlatform
