#include "KVXNetworkReachability.h"

#include <mutex>

#include "EasyReachability.h"

// ZELVO_SERVICE_CONTENT_WEB_HOST comes from the build.

namespace {
// The build's host unless a tool or test points the check elsewhere; asked from queue threads.
std::mutex& hostMutex() {
  static std::mutex mutex;
  return mutex;
}
std::string& hostSlot() {
  static std::string host = ZELVO_SERVICE_CONTENT_WEB_HOST;
  return host;
}
}  // namespace

void KVXNetworkReachability::setWebHost(const std::string& host) {
  std::lock_guard<std::mutex> lock(hostMutex());
  hostSlot() = host;
}

std::string KVXNetworkReachability::webHost() {
  std::lock_guard<std::mutex> lock(hostMutex());
  return hostSlot();
}

bool KVXNetworkReachability::isNetworkReachable(int32_t /*mode*/) {
  return EasyReachability::sharedReachability()->remoteHostStatusForHostName(webHost()) == 2;
}
