// The cross-promotion referral store: a full-screen web page of the maker's other applications
// with a close button and an activity indicator. It loads the store page, fetches the page's
// configuration and hands it to the page once, reports opening, closing and tracked taps to the
// analytics client, keeps the store's own links inside and opens the others outside, and shows
// the offline page without a network. The platform's services are borrowed; the web view and
// the connection manager are its own. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "KVRReferralStoreConnectionDelegate.h"
#include "KVRReferralStoreConnectionManager.h"
#include "KVRReferralStoreDeviceInfo.h"
#include "KVRReferralStoreRequestParser.h"
#include "KVRReferralStoreSettings.h"
#include "KVRReferralStoreViewControllerDelegate.h"
#include "foundation/PlistValue.h"
#include "foundation/WebView.h"

namespace ZelvoPlatform {
class AnalyticsClient;
class LinkOpener;
}  // namespace ZelvoPlatform

class KVRReferralStoreViewController : public ZelvoPlatform::WebViewDelegate,
                                       public KVRReferralStoreConnectionDelegate {
public:
  struct Platform {
    std::function<std::shared_ptr<ZelvoPlatform::WebView>(const ZelvoPlatform::WebViewRect& frame)>
        createWebView;
    ZelvoPlatform::LinkOpener* linkOpener = nullptr;
    // The shared analytics client; none: nothing is sent.
    ZelvoPlatform::AnalyticsClient* analytics = nullptr;
    // Empty: NetworkAvailability::hasConnectivity.
    std::function<bool()> hasConnectivity;
    // A page of the application's resources by name and type; false when there is none.
    std::function<bool(const std::string& name, const std::string& type, std::string& text)> resourceText;
    KVRReferralStoreDeviceInfo::Facts device;
    std::string bundleIdentifier;
    KVRReferralStoreSettings settings;
    bool parentIsLandscape = false;
  };
  struct Control {
    ZelvoPlatform::WebViewRect frame;
    std::string image;
  };
  struct Indicator {
    float centerX = 0;
    float centerY = 0;
    bool animating = false;
  };

  static const char* const kVersion;

  // The page's call with the configuration answer, when the answer is a JSON object; the object
  // is passed as the parser writes it out again, never as the answer's own text.
  static bool configurationScript(const std::string& answer, std::string& script);

  // The defaults (init).
  explicit KVRReferralStoreViewController(const Platform& platform);
  ~KVRReferralStoreViewController() override;
  KVRReferralStoreViewController(const KVRReferralStoreViewController&) = delete;
  KVRReferralStoreViewController& operator=(const KVRReferralStoreViewController&) = delete;

  // "boot_url" and "gcs_url" when valid, "kvx_user_id" and "tressik_id" whenever present.
  void initWithValue(const ZelvoPlatform::PlistValue& values);

  // The platform's view lifecycle.
  void viewWillAppear(bool animated);
  void viewWillDisappear(bool animated);
  void viewDidLoad() {}
  void viewDidUnload();
  void didReceiveMemoryWarning();
  bool shouldAutorotateToInterfaceOrientation(int /*orientation*/) const { return true; }
  // The view has taken its new size.
  void willAnimateRotationToInterfaceOrientation(float viewWidth, float viewHeight, double duration);

  void initializeViews();
  void loadWebView();
  void closeWebView();
  void loadJsonData();
  void logKVXAnalyticsEventWithDict(const KVRReferralStoreRequestParser::Fields* link,
                                    const std::string& buttonName);

  bool webViewShouldStartLoadWithRequest(ZelvoPlatform::WebView& webView,
                                         const ZelvoPlatform::WebViewRequest& request,
                                         int navigationType) override;
  void webViewDidStartLoad(ZelvoPlatform::WebView& webView) override;
  void webViewDidFailLoadWithError(ZelvoPlatform::WebView& webView, const std::string& description) override;
  void webViewDidFinishLoad(ZelvoPlatform::WebView& webView) override;
  void storeConnectionDidSucceedWithData(KVRReferralStoreConnectionManager& manager,
                                         const std::vector<uint8_t>& data) override;
  void storeConnectionDidFailWithError(KVRReferralStoreConnectionManager& manager,
                                       const ZelvoPlatform::URLError& error) override;

  std::string defaultStoreUrl() const;

  std::string bootStrapUrl;
  std::string gcsUrl;
  std::string tressikId;
  std::string kvxId;
  std::string appId;
  bool hasConfigJson = false;
  std::string configJson;
  bool webViewLoaded = false;
  KVRReferralStoreViewControllerDelegate* delegate = nullptr;

  std::shared_ptr<ZelvoPlatform::WebView> webView;
  Control closeButton;
  Indicator activityIndicator;
  std::unique_ptr<KVRReferralStoreConnectionManager> connectionManager;
  float viewWidth = 0;
  float viewHeight = 0;
  bool navigationBarHidden = false;

private:
  bool online() const;
  void loadStorePage(const std::string& url);
  static void emptyURLCache();

  Platform mPlatform;
};
