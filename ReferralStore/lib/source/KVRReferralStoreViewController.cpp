/*
 * Drives one showing of the store page, from viewWillAppear to viewWillDisappear. The page load
 * and the configuration fetch are started one after the other and may finish in either order;
 * webViewLoaded and hasConfigJson record what has arrived, and loadJsonData runs the script only
 * when both are set. Every navigation the web view asks about goes through
 * webViewShouldStartLoadWithRequest, whose result says whether the view itself may load it. The
 * web view keeps a plain pointer to this object as its delegate, so that pointer is cleared before
 * the view is replaced or let go.
 */
#include "KVRReferralStoreViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "KVRReferralStoreUtility.h"
#include "NetworkAvailability.h"
#include "Utilities/Logger.h"
#include "foundation/AnalyticsClient.h"
#include "foundation/LinkOpener.h"

namespace {

const char* const kKVRReferralStoreViewControllerTag = "KVRReferralStore";
const char* const kBootstrapPath = "/mobilenetwork/referralstore/bootstrap/";
const char* const kConfigPath = "/mobilenetwork/referralstore/v1/config";
const char* const kDefaultStorePath = "/mobilenetwork/referralstore/default_store/";
// Compared with the result of schemeOf, which is in lower case, so this has to stay in lower case
// too.
const char* const kAnalyticsScheme = "kvxanalytics";
const double kPageTimeout = 1.0;

const char* const kEmptyDocument = "about:blank";
// Far beyond any store's configuration; the page gets no deeper document than this either.
const size_t kMaxConfigBytes = 1024 * 1024;
const int kMaxConfigDepth = 64;

// The deepest nesting of arrays and objects, counted outside strings; stops past limit.
int nestingDepth(const std::string& text, int limit) {
  // For {"a":[1]} the depth runs 1, 2, 1, 0 and the result is 2. Brackets are only counted, not
  // matched by kind; whether the text is well formed is left to the parser that runs afterwards.
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size() && deepest <= limit; ++i) {
    const char c = text[i];
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and expose the brackets behind it to the count.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  // Past the limit the loop ends at once, so the result is then limit + 1 (65 for 64) rather than
  // the true depth; callers may only compare it with the limit.
  return deepest;
}

// Changes ASCII letters only and ignores the process locale, so schemes and hosts compare the same
// way on every device.
std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Text without a colon gives an empty scheme, which the navigation check then refuses as no web
// page.
std::string schemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  return colon == std::string::npos ? std::string() : lowerCase(url.substr(0, colon));
}

// The authority's host: after "//", before a port, path, query or fragment.
std::string hostOf(const std::string& url) {
  // Without "://" the result is empty. When nothing ends the authority, find_first_of gives npos
  // and the resulting huge count is cut by substr to the rest of the text.
  const size_t start = url.find("://");
  if (start == std::string::npos) return std::string();
  std::string authority = url.substr(start + 3, url.find_first_of("/?#", start + 3) - (start + 3));
  // What stands before the last "@" is user information, not the host: "name@host:8080" gives
  // "host". Without this step a page could put a store's name in front of "@" and pass the host
  // comparison.
  const size_t at = authority.rfind('@');
  if (at != std::string::npos) authority = authority.substr(at + 1);
  return lowerCase(authority.substr(0, authority.find(':')));
}

// Turns a centre point and a side length into a square frame: centred(298, 23, 44) starts at 276,
// 1.
ZelvoPlatform::WebViewRect centred(float x, float y, float size) {
  return ZelvoPlatform::WebViewRect{x - size / 2, y - size / 2, size, size};
}

}  // namespace

const char* const KVRReferralStoreViewController::kVersion = "1.1.0";

// The addresses built here are defaults that initWithValue may replace. The platform description
// is copied, but the link opener and the analytics client inside it are plain pointers, so both
// must outlive this object.
KVRReferralStoreViewController::KVRReferralStoreViewController(const Platform& platform)
    : bootStrapUrl("https://" + platform.settings.contentHost + kBootstrapPath),
      gcsUrl("https://" + platform.settings.apiHost + kConfigPath),
      kvxId("kvx_user_id"),
      appId(platform.bundleIdentifier),
      mPlatform(platform) {}

// The web view is shared and may live on after this object, so its delegate pointer must not be
// left behind. The connection manager is destroyed with the other members, after this body, and by
// then can no longer call back.
KVRReferralStoreViewController::~KVRReferralStoreViewController() {
  if (webView) webView->setDelegate(nullptr);
  if (connectionManager) connectionManager->setDelegate(nullptr);
}

// Call this before viewWillAppear, which reads these values to start the load and the fetch. A
// rejected or absent address leaves the current one in place.
void KVRReferralStoreViewController::initWithValue(const ZelvoPlatform::PlistValue& values) {
  const ZelvoPlatform::PlistValue* boot = values.find("boot_url");
  // The scheme is checked as well because the host of this address becomes a store host, and store
  // pages load over https only; a plain http address would be refused by the navigation check.
  if (boot != nullptr && KVRReferralStoreUtility::validateUrl(boot->asString()) &&
      schemeOf(boot->asString()) == "https")
    bootStrapUrl = boot->asString();
  const ZelvoPlatform::PlistValue* gcs = values.find("gcs_url");
  if (gcs != nullptr && KVRReferralStoreUtility::validateUrl(gcs->asString())) gcsUrl = gcs->asString();
  if (const ZelvoPlatform::PlistValue* user = values.find("kvx_user_id")) kvxId = user->asString();
  if (const ZelvoPlatform::PlistValue* player = values.find("tressik_id")) tressikId = player->asString();
}

// The host of this address counts as a store host next to that of bootStrapUrl, so the fallback
// page still loads when boot_url names a different host.
std::string KVRReferralStoreViewController::defaultStoreUrl() const {
  return "https://" + mPlatform.settings.contentHost + kDefaultStorePath;
}

// The platform's own test wins when one is given. It is asked anew at each step, so the answer can
// change between starting a load and finishing it.
bool KVRReferralStoreViewController::online() const {
  return mPlatform.hasConnectivity ? mPlatform.hasConnectivity() : NetworkAvailability::hasConnectivity();
}

// Empties the cache shared by the whole process, not just the store's entries, so other users of
// the shared cache lose their responses too.
void KVRReferralStoreViewController::emptyURLCache() {
  std::shared_ptr<ZelvoPlatform::URLCache> cache = ZelvoPlatform::URLCache::sharedURLCache();
  if (cache) cache->removeAllCachedResponses();
}

void KVRReferralStoreViewController::viewWillAppear(bool /*animated*/) {
  navigationBarHidden = true;
  // The views come first because the user agent is read from the new web view and loadWebView
  // needs a view to load into.
  initializeViews();
  if (online()) {
    // Assigning a new manager destroys the one from an earlier appearance.
    connectionManager = std::make_unique<KVRReferralStoreConnectionManager>(
        mPlatform.settings, mPlatform.device, mPlatform.bundleIdentifier);
    // The tressik_id value is preferred; kvxId, which starts out as a fixed text, stands in only
    // when the other is empty.
    const std::string userId = !tressikId.empty() ? tressikId : kvxId;
    if (webView)
      connectionManager->userAgent = webView->stringByEvaluatingJavaScriptFromString("navigator.userAgent");
    // The user agent has to be set before the fetch starts. An answer that comes before the page
    // has loaded is kept in configJson until webViewDidFinishLoad.
    connectionManager->fetchConfigDetailForUrl(gcsUrl, userId, appId, this);
  }
  loadWebView();
}

void KVRReferralStoreViewController::initializeViews() {
  float width = mPlatform.device.hasScreen ? mPlatform.device.screenWidth : 0;
  float height = mPlatform.device.hasScreen ? mPlatform.device.screenHeight : 0;
  // The screen facts are given for portrait here, so a landscape parent swaps them: 320 x 568
  // becomes 568 x 320.
  if (mPlatform.parentIsLandscape) std::swap(width, height);
  viewWidth = width;
  viewHeight = height;
  // A replaced view may still be held elsewhere, and its late callbacks would otherwise be taken
  // for those of the new view.
  if (webView) webView->setDelegate(nullptr);
  webView = mPlatform.createWebView ? mPlatform.createWebView(ZelvoPlatform::WebViewRect{0, 0, width, height})
                                    : nullptr;
  if (webView) webView->setDelegate(this);
  // Either side over its limit picks the large button. At 320 x 568 neither is, and the 44 point
  // frame starts at x 276, y 1; at 768 x 1024 the 94 point frame starts at x 698, y -24, so part
  // of it lies above the top edge.
  const bool large = viewWidth > 480 || viewHeight > 568;
  closeButton.frame = large ? centred(viewWidth - 23, 23, 94) : centred(viewWidth - 22, 23, 44);
  closeButton.image = "close_button";
  activityIndicator.centerX = viewWidth / 2;
  activityIndicator.centerY = viewHeight / 2;
  activityIndicator.animating = false;
}

// Used for both the store page and the fallback page. The local cache is bypassed so that a page
// kept from an earlier showing is not served again.
void KVRReferralStoreViewController::loadStorePage(const std::string& url) {
  ZelvoPlatform::WebViewRequest request;
  request.url = url;
  request.cachePolicy = ZelvoPlatform::WebViewRequest::CP_ReloadIgnoringLocalCacheData;
  request.timeoutInterval = kPageTimeout;
  if (webView) webView->loadRequest(request);
}

void KVRReferralStoreViewController::loadWebView() {
  // Logged before the network is asked about, so an opening without a network is reported as well.
  logKVXAnalyticsEventWithDict(nullptr, "Main_Button");
  if (online()) {
    loadStorePage(bootStrapUrl);
    return;
  }
  std::string html;
  if (!mPlatform.resourceText || !mPlatform.resourceText("offline", "html", html))
    Orvane::Logger::printf(kKVRReferralStoreViewControllerTag, Orvane::Logger::ERROR,
                           "no offline page in the resources\n");
  // The empty base means the text has no address of its own; the view asks about it as
  // about:blank, which the navigation check lets through.
  if (webView) webView->loadHTMLString(html, std::string());
}

void KVRReferralStoreViewController::webViewDidStartLoad(ZelvoPlatform::WebView& /*webView*/) {
  activityIndicator.animating = true;
}

void KVRReferralStoreViewController::webViewDidFailLoadWithError(ZelvoPlatform::WebView& /*webView*/,
                                                                 const std::string& /*description*/) {
  activityIndicator.animating = false;
}

void KVRReferralStoreViewController::webViewDidFinishLoad(ZelvoPlatform::WebView& /*webView*/) {
  // A page that finishes without a network is not counted as the store page, so webViewLoaded
  // stays as it was and no configuration is run in the offline page.
  if (!online()) return;
  webViewLoaded = true;
  loadJsonData();
}

// The answer reaches the page only as data: a JSON object, written out again by the parser (every
// character outside ASCII escaped), never the answer's own text.
bool KVRReferralStoreViewController::configurationScript(const std::string& answer, std::string& script) {
  script.clear();
  const char* refusal = nullptr;
  // In the answer's own order of members.
  nlohmann::ordered_json document;
  if (answer.size() > kMaxConfigBytes)
    refusal = "larger than any configuration";
  else if (!KVRReferralStoreUtility::isUTF8(answer))
    refusal = "not UTF-8 text";
  else if (nestingDepth(answer, kMaxConfigDepth) > kMaxConfigDepth)
    refusal = "nested too deeply";
  else if ((document = nlohmann::ordered_json::parse(answer, nullptr, false)).is_discarded())
    refusal = "not JSON";
  else if (!document.is_object())
    refusal = "not a JSON object";
  if (refusal != nullptr) {
    Orvane::Logger::printf(kKVRReferralStoreViewControllerTag, Orvane::Logger::ERROR,
                           "configuration refused: %s\n", refusal);
    return false;
  }
  script = "getGCSData(" + document.dump(-1, ' ', true, nlohmann::ordered_json::error_handler_t::replace) + ")";
  return true;
}

void KVRReferralStoreViewController::storeConnectionDidSucceedWithData(
    KVRReferralStoreConnectionManager& /*manager*/, const std::vector<uint8_t>& data) {
  hasConfigJson = configurationScript(std::string(data.begin(), data.end()), configJson);
  if (!hasConfigJson) configJson.clear();
  // Without a network the script is kept, not dropped; a later webViewDidFinishLoad can still hand
  // it over.
  if (online()) loadJsonData();
}

void KVRReferralStoreViewController::storeConnectionDidFailWithError(
    KVRReferralStoreConnectionManager& /*manager*/, const ZelvoPlatform::URLError& error) {
  Orvane::Logger::printf(kKVRReferralStoreViewControllerTag, Orvane::Logger::INFO,
                         "configuration failed (%d): the default store\n", error.code);
  // The fallback page replaces the store page in the same web view, and its requests pass through
  // the same navigation check.
  loadStorePage(defaultStoreUrl());
}

void KVRReferralStoreViewController::loadJsonData() {
  // Called from both the page's and the fetch's completion; whichever comes first returns here,
  // and the second one does the work.
  if (!hasConfigJson || configJson.empty() || !webViewLoaded) return;
  activityIndicator.animating = false;
  emptyURLCache();
  if (webView) webView->stringByEvaluatingJavaScriptFromString(configJson);
  // Clearing the script makes the hand-over happen once per answer; further pages that finish
  // loading find nothing to run.
  hasConfigJson = false;
  configJson.clear();
}

// Offline too, only the store's pages load inside, and only over https: the offline page is routed
// as the store is. Addresses that are no web page (files, other schemes) are neither loaded nor
// opened outside; another host's page opens outside only for a link the player clicked, never for
// a script's navigation, a refresh, a redirect or a form.
bool KVRReferralStoreViewController::webViewShouldStartLoadWithRequest(
    ZelvoPlatform::WebView& /*webView*/, const ZelvoPlatform::WebViewRequest& request, int navigationType) {
  const std::string& url = request.url;
  // The offline page's own document (HTML text has no base) and a frame's empty start.
  if (url == kEmptyDocument) return true;
  if (url.empty()) return false;
  bool allow = false;
  const std::string scheme = schemeOf(url);
  // Whole hosts are compared, never a prefix of the address, so a host that merely begins with the
  // store's name does not match.
  const bool storeHost = hostOf(url) == hostOf(bootStrapUrl) || hostOf(url) == hostOf(defaultStoreUrl());
  // The order of the branches matters: tracked taps are taken out before the scheme test that
  // would refuse them. Such an address is a message and not a page, so allow stays false even when
  // it carries no fields.
  if (scheme == kAnalyticsScheme) {
    const KVRReferralStoreRequestParser::Fields fields =
        KVRReferralStoreRequestParser::analyticsDataDict(url);
    if (!fields.empty()) logKVXAnalyticsEventWithDict(&fields, std::string());
  } else if (scheme != "http" && scheme != "https") {
    Orvane::Logger::printf(kKVRReferralStoreViewControllerTag, Orvane::Logger::ERROR,
                           "refused %s: not a web page\n", url.c_str());
  } else if (storeHost && scheme == "https") {
    allow = true;
  } else if (storeHost) {
    // Refused rather than opened outside, whatever the navigation type.
    Orvane::Logger::printf(kKVRReferralStoreViewControllerTag, Orvane::Logger::ERROR,
                           "refused %s: the store loads over https only\n", url.c_str());
  } else if (navigationType != ZelvoPlatform::WebViewDelegate::NT_LinkClicked) {
    Orvane::Logger::printf(kKVRReferralStoreViewControllerTag, Orvane::Logger::ERROR,
                           "refused %s: not a clicked link\n", url.c_str());
  } else if (mPlatform.linkOpener == nullptr || !mPlatform.linkOpener->openURL(url)) {
    Orvane::Logger::printf(kKVRReferralStoreViewControllerTag, Orvane::Logger::ERROR,
                           "could not open %s outside\n", url.c_str());
  }
  emptyURLCache();
  return allow;
}

// Every event starts from the defaults below; a link's fields may then replace some of them.
// Opening and closing pass no link and give a button name, while tracked taps pass the link and an
// empty name.
void KVRReferralStoreViewController::logKVXAnalyticsEventWithDict(
    const KVRReferralStoreRequestParser::Fields* link, const std::string& buttonName) {
  ZelvoPlatform::AnalyticsClient::Context fields = {
      {"referralstore_version", kVersion},
      {"player_id", tressikId},
      {"creative", buttonName.empty() ? std::string("Main_Button") : buttonName},
      {"placement", "More_Tressik"},
      {"offer", ""},
      {"type", "Tap"},
      {"gross_revenue", ""},
      {"currency", ""},
      {"locale", KVRReferralStoreDeviceInfo::deviceInfo(mPlatform.device).language()},
      {"message", ""},
      {"orientation", viewHeight > viewWidth ? "Portrait" : "Landscape"},
      {"url", bootStrapUrl},
  };
  if (link != nullptr && !link->empty()) {
    // Only these fields can come from the page. Version, player, locale and orientation are left
    // out, so a link cannot set them.
    static const char* const kFromLink[] = {"creative",      "placement", "offer",   "type",
                                            "gross_revenue", "currency",  "message", "url"};
    for (auto& field : fields) {
      // An id equal to its own key name is a placeholder and not a player, so a tap is sent with
      // an empty id instead.
      if (field.first == "player_id" && tressikId == "tressik_id") field.second.clear();
      for (const char* name : kFromLink) {
        if (field.first != name) continue;
        const auto value = link->find(name);
        // The text "null" counts as no value: a link with creative "A" and offer "null" changes
        // creative to "A" and leaves offer empty.
        if (value != link->end() && value->second != "null") field.second = value->second;
      }
    }
  }
  if (mPlatform.analytics != nullptr) mPlatform.analytics->logAnalyticsEvent("ad_action", fields);
}

void KVRReferralStoreViewController::closeWebView() {
  navigationBarHidden = false;
  logKVXAnalyticsEventWithDict(nullptr, "Close_Button");
  // The call comes last and no member is touched after it, so the delegate is free to take the
  // store down from here.
  if (delegate != nullptr) delegate->referralStoreViewControllerDidFinish(*this);
}

void KVRReferralStoreViewController::viewWillDisappear(bool /*animated*/) {
  navigationBarHidden = false;
  // Dropping the manager first means no answer arrives while the view is being taken down. A later
  // viewWillAppear makes both afresh.
  connectionManager.reset();
  if (webView) {
    webView->setDelegate(nullptr);
    webView->removeWebView();
    webView.reset();
  }
  emptyURLCache();
}

void KVRReferralStoreViewController::willAnimateRotationToInterfaceOrientation(float width, float height,
                                                                               double /*duration*/) {
  viewWidth = width;
  viewHeight = height;
  if (webView) webView->setWebViewFrame(ZelvoPlatform::WebViewRect{0, 0, width, height});
  // Keeps the size chosen by initializeViews and moves only the centre, so a rotation does not
  // switch between the small and the large button.
  closeButton.frame = centred(width - 22, 23, closeButton.frame.width);
  activityIndicator.centerX = width / 2;
  activityIndicator.centerY = height / 2;
}

void KVRReferralStoreViewController::viewDidUnload() {
  emptyURLCache();
}

void KVRReferralStoreViewController::didReceiveMemoryWarning() {
  emptyURLCache();
}
