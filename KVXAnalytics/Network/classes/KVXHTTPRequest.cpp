/*
 * Carries one transfer from its request through the connection queue to its callbacks.
 * startRequest queues a copy of the request with the credentials added, and the connection events
 * then gather the body and report progress. Either closing event runs its action first, then the
 * delegate, and finally drops both actions.
 */
#include "Network/classes/KVXHTTPRequest.h"

#include "Network/classes/KVXBackendConnection.h"
#include "Network/classes/utility/KVXConnectionQueueManager.h"
#include "foundation/NotificationCenter.h"

namespace {

const double kURLRequestTimeout = 60.0;

void postFailure() {
  ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(
      kKVXBackendConnectionFailureNotification, nullptr);
}

}  // namespace

KVXHTTPRequest::KVXHTTPRequest(const std::string& url, const ZelvoPlatform::URLRequest* prepared)
    : mURL(url) {
  // A prepared request is copied and marked as built, so the base request() hands it out
  // unchanged, with its own timeout.
  if (prepared != nullptr) {
    mRequest = *prepared;
    mURL = prepared->url;
    mRequestBuilt = true;
  }
}

std::shared_ptr<KVXHTTPRequest> KVXHTTPRequest::dataWithURL(const std::string& url) {
  return std::shared_ptr<KVXHTTPRequest>(new KVXHTTPRequest(url, nullptr));
}

std::shared_ptr<KVXHTTPRequest> KVXHTTPRequest::dataWithRequest(const ZelvoPlatform::URLRequest& request) {
  return std::shared_ptr<KVXHTTPRequest>(new KVXHTTPRequest(request.url, &request));
}

const ZelvoPlatform::URLRequest& KVXHTTPRequest::request() {
  if (!mRequestBuilt) {
    mRequest = ZelvoPlatform::URLRequest();
    mRequest.url = mURL;
    mRequest.timeoutInterval = kURLRequestTimeout;
    mRequestBuilt = true;
  }
  return mRequest;
}

void KVXHTTPRequest::setTarget(Action doneAction, Action errorAction) {
  mDoneAction = std::move(doneAction);
  mErrorAction = std::move(errorAction);
}

void KVXHTTPRequest::startRequest() {
  startRequest(std::string(), std::string());
}

// libcurl answers the server's basic challenge with the credentials the request carries.
void KVXHTTPRequest::startRequest(const std::string& username, const std::string& password) {
  // An empty argument keeps the credentials set earlier, which is how the overload without
  // arguments uses them.
  if (!username.empty()) mAuthUsername = username;
  if (!password.empty()) mAuthPassword = password;
  // The credentials go into a copy, so mRequest itself never receives them here.
  ZelvoPlatform::URLRequest transfer = request();
  transfer.user = mAuthUsername;
  transfer.password = mAuthPassword;
  mData.clear();
  mLastResponseCode = 0;
  // shared_from_this needs an object already owned by a shared_ptr, which the factory methods
  // provide.
  KVXConnectionQueueManager::sharedConnectionQueueManager().addRequestToQueue(transfer, shared_from_this());
}

// With 512 of 2048 bytes received the result is 25. Without a known length the percentage stays as
// it was, which also avoids dividing by zero or a negative length. The first call reports even an
// unchanged 0; later calls report only a new value.
void KVXHTTPRequest::computeCompleteProgress() {
  const unsigned previous = mCompleteProgress;
  if (determinateLength())
    mCompleteProgress = static_cast<unsigned>(static_cast<uint64_t>(mData.size()) * 100u /
                                              static_cast<uint64_t>(mExpectedContentLength));
  if (mSentProgressOnce && mCompleteProgress == previous) return;
  mSentProgressOnce = true;
  if (mDelegate != nullptr) mDelegate->httpRequestChangedCompleteProgress(*this, mCompleteProgress);
}

void KVXHTTPRequest::connectionDidReceiveResponse(const ZelvoPlatform::URLResponse& response) {
  // An error status fails the transfer itself, which announces the failure once.
  mLastResponseCode = response.statusCode;
  // Bytes gathered before this response are dropped, so the body holds only what follows the
  // latest one.
  mData.clear();
  mExpectedContentLength = response.expectedContentLength;
  computeCompleteProgress();
}

void KVXHTTPRequest::connectionDidReceiveData(const uint8_t* bytes, size_t length) {
  mData.insert(mData.end(), bytes, bytes + length);
  computeCompleteProgress();
}

void KVXHTTPRequest::connectionDidFailWithError(const ZelvoPlatform::URLError& error) {
  postFailure();
  if (mErrorAction) mErrorAction(*this);
  if (mDelegate != nullptr) mDelegate->httpRequestDidFailWithError(*this, error);
  ended();
}

void KVXHTTPRequest::connectionDidFinishLoading() {
  if (mDoneAction) mDoneAction(*this);
  if (mDelegate != nullptr) mDelegate->httpRequestDidFinishLoading(*this);
  ended();
}

// What the actions hold goes here, on the main thread: the operation's own reference may be
// the last, and it is dropped on its worker.
void KVXHTTPRequest::ended() {
  // Releasing the actions also breaks a cycle in which an action holds this request. Sending the
  // request again with actions needs a new setTarget.
  mDoneAction = nullptr;
  mErrorAction = nullptr;
}
