// URL loading over libcurl: requests and responses, a synchronous load on the calling thread, an
// asynchronous connection whose delegate hears everything on the main thread, the shared URL
// cache slot and the network activity indicator. Only http and https are loaded, redirects
// included (5 at most); a request without a host fails at once. An answer whose status is not
// 2xx (nor a 304 to a conditional request) is a failure: its body is never handed over.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/PlistValue.h"

namespace ZelvoPlatform {

struct URLRequest {
  std::string url;
  std::string method = "GET";
  double timeoutInterval = 60;  // seconds without progress
  int cachePolicy = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<uint8_t> body;
  std::string user, password;

  // Replaces a field of the same name, whatever its case; an empty value removes it.
  void setValueForHTTPHeaderField(const std::string& value, const std::string& field);
  std::string valueForHTTPHeaderField(const std::string& field) const;
};

struct URLResponse {
  std::string url;
  long statusCode = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  long long expectedContentLength = -1;
  std::string mimeType, textEncodingName, suggestedFilename;

  std::string headerField(const std::string& field) const;
};

struct URLError {
  static constexpr int kUnknown = -1;
  static constexpr int kCancelled = -999;
  static constexpr int kTimedOut = -1001;
  static constexpr int kUnsupportedURL = -1002;
  static constexpr int kCannotFindHost = -1003;
  static constexpr int kCannotConnectToHost = -1004;
  static constexpr int kNetworkConnectionLost = -1005;
  static constexpr int kTooManyRedirects = -1007;
  static constexpr int kNotConnectedToInternet = -1009;
  static constexpr int kSecureConnectionFailed = -1200;
  static constexpr int kDataLengthExceedsMaximum = -1103;
  static constexpr int kBadServerResponse = -1011;
  static constexpr int kCannotDecodeContentData = -1016;

  std::string domain;
  int code = 0;
  std::string description;
};

extern const char* const kURLErrorDomain;  // "NSURLErrorDomain"

class URLConnectionDelegate {
public:
  virtual ~URLConnectionDelegate() = default;
  virtual void didReceiveResponse(const URLResponse&) {}
  virtual void didReceiveData(const uint8_t*, size_t) {}
  virtual void didFinishLoading() {}
  virtual void didFailWithError(const URLError&) {}
  // Polled while loading: false cancels.
  virtual bool shouldContinue() { return true; }
};

// Loads on the calling thread, telling the delegate there; a body past maxBytes fails the load.
// A status outside 2xx fails it too (kBadServerResponse, "HTTP status N" in the description): the
// delegate hears the response, then the failure, never the body. A 304 is an answer only when the
// request asked conditionally (If-None-Match or If-Modified-Since). On failure the error is also
// given to the delegate.
bool sendSynchronousRequest(const URLRequest& request, URLConnectionDelegate& delegate, URLError& error,
                            size_t maxBytes = 64u * 1024 * 1024);

class URLConnection : public std::enable_shared_from_this<URLConnection> {
public:
  // Loads on a thread of its own and keeps itself alive until the load ends; every delegate call
  // comes on the main thread. A load still running when the process ends is cancelled and waited for.
  static std::shared_ptr<URLConnection> start(const URLRequest& request,
                                              std::shared_ptr<URLConnectionDelegate> delegate,
                                              size_t maxBytes = 64u * 1024 * 1024);
  // Once it returns on the main thread the delegate hears nothing more.
  void cancel();
  bool isCancelled() const { return mCancelled; }

private:
  class Forwarder;
  URLConnection() = default;
  std::atomic<bool> mCancelled{false};
};

struct CachedURLResponse {
  enum StoragePolicy { SP_Allowed = 0, SP_AllowedInMemoryOnly = 1, SP_NotAllowed = 2 };
  URLResponse response;
  std::vector<uint8_t> data;
  PlistValue userInfo;
  StoragePolicy storagePolicy = SP_Allowed;
};

// The base keeps nothing; a library installs its own cache in the shared slot.
class URLCache {
public:
  virtual ~URLCache() = default;
  virtual std::shared_ptr<CachedURLResponse> cachedResponseForRequest(const URLRequest& request);
  virtual void storeCachedResponse(std::shared_ptr<CachedURLResponse> response, const URLRequest& request);
  virtual void removeCachedResponseForRequest(const URLRequest& request);
  virtual void removeAllCachedResponses();

  static std::shared_ptr<URLCache> sharedURLCache();
  static void setSharedURLCache(std::shared_ptr<URLCache> cache);
};

class NetworkActivityIndicator {
public:
  static void setVisible(bool visible);
  static bool isVisible();
};

}  // namespace ZelvoPlatform
