// One HTTP transfer of the backend library, with done and error actions, an optional delegate,
// progress in percent and basic credentials. The transfer runs on a thread of its own
// (KVXConnectionOperation); every event reaches the request on the main thread. A started
// request is kept alive by its operation and its events on their way to the main thread, until
// its transfer has ended; it carries one transfer at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Network/classes/KVXHTTPRequestDelegate.h"
#include "foundation/URLLoading.h"

class KVXHTTPRequest : public std::enable_shared_from_this<KVXHTTPRequest> {
public:
  typedef std::function<void(KVXHTTPRequest& request)> Action;

  static std::shared_ptr<KVXHTTPRequest> dataWithURL(const std::string& url);
  static std::shared_ptr<KVXHTTPRequest> dataWithRequest(const ZelvoPlatform::URLRequest& request);
  virtual ~KVXHTTPRequest() = default;

  // Made from a URL: built on first use (default cache policy, 60 s) and kept.
  virtual const ZelvoPlatform::URLRequest& request();

  // The actions hold what they capture until the transfer has ended.
  void setTarget(Action doneAction, Action errorAction);
  void startRequest();
  void startRequest(const std::string& username, const std::string& password);

  bool determinateLength() const { return mExpectedContentLength > 0; }
  const std::vector<uint8_t>& data() const { return mData; }
  const std::string& url() const { return mURL; }
  unsigned completeProgress() const { return mCompleteProgress; }
  long lastResponseCode() const { return mLastResponseCode; }
  KVXHTTPRequestDelegate* delegate() const { return mDelegate; }
  void setDelegate(KVXHTTPRequestDelegate* delegate) { mDelegate = delegate; }
  std::shared_ptr<void> object() const { return mObject; }
  void setObject(std::shared_ptr<void> object) { mObject = std::move(object); }
  const std::string& authUsername() const { return mAuthUsername; }
  void setAuthUsername(const std::string& name) { mAuthUsername = name; }
  const std::string& authPassword() const { return mAuthPassword; }
  void setAuthPassword(const std::string& password) { mAuthPassword = password; }

  // The connection's events, on the main thread.
  void connectionDidReceiveResponse(const ZelvoPlatform::URLResponse& response);
  void connectionDidReceiveData(const uint8_t* bytes, size_t length);
  void connectionDidFailWithError(const ZelvoPlatform::URLError& error);
  void connectionDidFinishLoading();

protected:
  KVXHTTPRequest(const std::string& url, const ZelvoPlatform::URLRequest* prepared);

  ZelvoPlatform::URLRequest mRequest;
  std::string mURL;
  bool mRequestBuilt = false;

private:
  void computeCompleteProgress();
  void ended();

  Action mDoneAction;
  Action mErrorAction;
  std::shared_ptr<void> mObject;
  std::vector<uint8_t> mData;
  bool mSentProgressOnce = false;
  int64_t mExpectedContentLength = -1;
  unsigned mCompleteProgress = 0;
  long mLastResponseCode = 0;
  KVXHTTPRequestDelegate* mDelegate = nullptr;
  std::string mAuthUsername;
  std::string mAuthPassword;
};
