/*
 * Sends page loads and tapped links through ask, which lets the delegate refuse them before
 * anything is recorded. An allowed load enters requests, then the delegate hears of its start, and
 * only afterwards does it enter loads.
 */
#include "services/RecordingWebView.h"

namespace ZelvoPlatform {

bool RecordingWebView::ask(const WebViewRequest& request, int navigationType) {
  if (mDelegate != nullptr && !mDelegate->webViewShouldStartLoadWithRequest(*this, request, navigationType))
    return false;
  requests.push_back(request);
  // Tested again because the delegate may have been cleared during the question above, for
  // instance by removeWebView.
  if (mDelegate != nullptr) mDelegate->webViewDidStartLoad(*this);
  return true;
}

void RecordingWebView::loadRequest(const WebViewRequest& request) {
  if (ask(request, WebViewDelegate::NT_Other)) loads.push_back(request.url);
}

void RecordingWebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
  WebViewRequest request;
  request.url = baseURL.empty() ? "about:blank" : baseURL;
  if (ask(request, WebViewDelegate::NT_Other)) loads.push_back("html:" + html);
}

std::string RecordingWebView::stringByEvaluatingJavaScriptFromString(const std::string& script) {
  scripts.push_back(script);
  // Scripts are recorded, not run: all but this exact text give an empty string.
  return script == "navigator.userAgent" ? userAgent : std::string();
}

void RecordingWebView::removeWebView() {
  removed = true;
  // Later finishLoad and failLoad calls then reach nobody, and new loads are allowed without
  // asking.
  mDelegate = nullptr;
}

bool RecordingWebView::clickLink(const std::string& url) {
  WebViewRequest request;
  request.url = url;
  if (!ask(request, WebViewDelegate::NT_LinkClicked)) return false;
  loads.push_back(url);
  return true;
}

void RecordingWebView::finishLoad() {
  if (mDelegate != nullptr) mDelegate->webViewDidFinishLoad(*this);
}

void RecordingWebView::failLoad(const std::string& description) {
  if (mDelegate != nullptr) mDelegate->webViewDidFailLoadWithError(*this, description);
}

}  // namespace ZelvoPlatform
