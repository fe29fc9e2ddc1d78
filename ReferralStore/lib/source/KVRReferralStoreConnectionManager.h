// One fetch of the referral store's configuration document: a GET of the configuration URL with
// the device's and the player's fields, the credential and a 1 s timeout; the body, unparsed,
// goes to the delegate (borrowed: it must outlive the fetch or clear itself). Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "KVRReferralStoreConnectionDelegate.h"
#include "KVRReferralStoreDeviceInfo.h"
#include "KVRReferralStoreSettings.h"

namespace ZelvoPlatform {
class URLConnection;
}

class KVRReferralStoreConnectionManager {
public:
  static const double kTimeout;

  KVRReferralStoreConnectionManager(const KVRReferralStoreSettings& settings,
                                    const KVRReferralStoreDeviceInfo::Facts& device,
                                    const std::string& bundleIdentifier);
  ~KVRReferralStoreConnectionManager();
  KVRReferralStoreConnectionManager(const KVRReferralStoreConnectionManager&) = delete;
  KVRReferralStoreConnectionManager& operator=(const KVRReferralStoreConnectionManager&) = delete;

  void fetchConfigDetailForUrl(const std::string& configUrl, const std::string& userId,
                               const std::string& appId, KVRReferralStoreConnectionDelegate* delegate);
  // No more reports, and the transfer stops.
  void setDelegate(KVRReferralStoreConnectionDelegate* delegate_) { delegate = delegate_; }

  std::string url;
  std::string userAgent;
  KVRReferralStoreConnectionDelegate* delegate = nullptr;
  std::vector<uint8_t> responseData;
  // The request last sent, for tools and tests; its Authorization header holds the credential.
  const ZelvoPlatform::URLRequest& lastRequest() const { return mLastRequest; }

private:
  class Transfer;
  friend class Transfer;
  void didReceiveResponse();
  void didReceiveData(const uint8_t* bytes, size_t length);
  void didFinishLoading();
  void didFailWithError(const ZelvoPlatform::URLError& error);

  KVRReferralStoreSettings mSettings;
  KVRReferralStoreDeviceInfo::Facts mDevice;
  std::string mBundleIdentifier;
  ZelvoPlatform::URLRequest mLastRequest;
  std::shared_ptr<Transfer> mTransfer;
  std::shared_ptr<ZelvoPlatform::URLConnection> mConnection;
};
