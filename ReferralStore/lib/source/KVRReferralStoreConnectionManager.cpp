/*
 * Sends the configuration request and gathers its reply. fetchConfigDetailForUrl checks its input,
 * builds the request and starts a connection whose events reach a Transfer, which passes them to
 * the manager while it is attached. Body pieces collect in responseData and go to the delegate in
 * one go when loading ends. A new fetch or the destructor detaches the old Transfer, so its late
 * events no longer reach the manager.
 */
#include "KVRReferralStoreConnectionManager.h"

#include "KVRReferralStoreUtility.h"
#include "Utilities/Logger.h"

namespace {

const char* const kTag = "KVRReferralStore";

}  // namespace

const double KVRReferralStoreConnectionManager::kTimeout = 1.0;

// The connection's delegate: it outlives the manager when a report is still queued, so it holds
// the manager weakly (cleared when the manager goes).
class KVRReferralStoreConnectionManager::Transfer : public ZelvoPlatform::URLConnectionDelegate {
public:
  explicit Transfer(KVRReferralStoreConnectionManager* owner) : mOwner(owner) {}
  void detach() { mOwner = nullptr; }

  void didReceiveResponse(const ZelvoPlatform::URLResponse& /*response*/) override {
    if (mOwner != nullptr) mOwner->didReceiveResponse();
  }
  void didReceiveData(const uint8_t* bytes, size_t length) override {
    if (mOwner != nullptr) mOwner->didReceiveData(bytes, length);
  }
  void didFinishLoading() override {
    if (mOwner != nullptr) mOwner->didFinishLoading();
  }
  void didFailWithError(const ZelvoPlatform::URLError& error) override {
    if (mOwner != nullptr) mOwner->didFailWithError(error);
  }
  bool shouldContinue() override { return mOwner != nullptr; }

private:
  KVRReferralStoreConnectionManager* mOwner;
};

KVRReferralStoreConnectionManager::KVRReferralStoreConnectionManager(
    const KVRReferralStoreSettings& settings, const KVRReferralStoreDeviceInfo::Facts& device,
    const std::string& bundleIdentifier)
    : mSettings(settings), mDevice(device), mBundleIdentifier(bundleIdentifier) {}

KVRReferralStoreConnectionManager::~KVRReferralStoreConnectionManager() {
  // Detaching comes before cancelling, so an event raised during the cancel finds no owner instead
  // of a manager half destroyed.
  if (mTransfer) mTransfer->detach();
  if (mConnection) mConnection->cancel();
}

void KVRReferralStoreConnectionManager::fetchConfigDetailForUrl(
    const std::string& configUrl, const std::string& userId, const std::string& appId,
    KVRReferralStoreConnectionDelegate* delegate_) {
  if (delegate_ == nullptr) return;
  // From here on delegate and url are changed even when a check below returns early. Such a return
  // makes no report to the delegate and leaves a running fetch in place.
  delegate = delegate_;
  url = configUrl;
  if (url.empty()) return;
  const std::string requestUrl =
      KVRReferralStoreUtility::generateUrlForGcsUrl(url, userId, appId, mDevice, mBundleIdentifier);
  // Measured after escaping and with the query added, so a configUrl below the limit can still be
  // turned away.
  if (requestUrl.size() > KVRReferralStoreUtility::kMaxUrlLength) return;
  // Without the service's credential the API refuses the request; nothing is sent.
  if (!mSettings.credentialWellFormed()) {
    Orvane::Logger::printf(kTag, Orvane::Logger::ERROR, "the referral store's credential is not set\n");
    return;
  }
  ZelvoPlatform::URLRequest request;
  request.url = requestUrl;
  request.method = "GET";
  request.cachePolicy = 1;  // reload, ignoring local cache data
  request.timeoutInterval = kTimeout;
  request.setValueForHTTPHeaderField("application/json", "Accept");
  request.setValueForHTTPHeaderField(userAgent, "User-Agent");
  request.setValueForHTTPHeaderField("deflate, gzip", "Accept-Encoding");
  request.setValueForHTTPHeaderField("FD " + mSettings.credentialUser + ":" + mSettings.credentialPassword,
                                     "Authorization");
  // Kept before the start, so lastRequest() also shows a request for which no connection came
  // about.
  mLastRequest = request;
  // Only a request that passed the checks above displaces the running one; without the detach,
  // pieces of the old body could mix with the new.
  if (mTransfer) mTransfer->detach();
  if (mConnection) mConnection->cancel();
  mTransfer = std::make_shared<Transfer>(this);
  mConnection = ZelvoPlatform::URLConnection::start(request, mTransfer);
  // When no connection starts, the earlier body stays in responseData.
  if (mConnection) responseData.clear();
}

void KVRReferralStoreConnectionManager::didReceiveResponse() {
  // Each response begins the body afresh, so bytes gathered before it are not carried over.
  responseData.clear();
}

void KVRReferralStoreConnectionManager::didReceiveData(const uint8_t* bytes, size_t length) {
  responseData.insert(responseData.end(), bytes, bytes + length);
}

void KVRReferralStoreConnectionManager::didFinishLoading() {
  // The delegate gets a reference to the manager's own buffer, which the next fetch clears; it
  // must copy bytes it wants to keep.
  if (delegate != nullptr) delegate->storeConnectionDidSucceedWithData(*this, responseData);
}

void KVRReferralStoreConnectionManager::didFailWithError(const ZelvoPlatform::URLError& error) {
  // A partial body is dropped before the report, so the delegate finds responseData empty.
  responseData.clear();
  if (delegate != nullptr) delegate->storeConnectionDidFailWithError(*this, error);
}
