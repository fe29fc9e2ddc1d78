/*
 * Reads reachability flags from the installed service and reduces them to none, carrier or Wi-Fi.
 * Each target's service reference is cached in a query under its text, so repeated questions reuse
 * it. When notifications are enabled, queries are also scheduled on the calling thread's run loop.
 * A report from the service leads back to the shared object, which reads the default route again
 * and posts the old and new status.
 */
#include "KVXReachability.h"

#include <arpa/inet.h>

#include <cstring>

#include "Utilities/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PlistValue.h"

using ZelvoPlatform::NetworkReachabilityService;

const char* const KVXReachabilityChangedNotification = "KVXReachabilityChangedNotification";
const char* const KVXReachabilityPreviousStatusKey = "previousStatus";
const char* const KVXReachabilityCurrentStatusKey = "currentStatus";

// Programming errors (no target, a bad address, a refused reference) are logged and read as not
// reachable rather than stopping the game.
namespace {

const char* const kDefaultRoute = "0.0.0.0";
const char* const kLinkLocal = "169.254.0.0";

NetworkReachabilityService* gService = nullptr;
std::unique_ptr<KVXReachability> gShared;

}  // namespace

// The service's reports reach the shared object, whichever target changed.
static void KVXReachabilityCallback(NetworkReachabilityService::Ref, uint32_t) {
  // The reference and flags passed in are ignored, and a report that arrives when no shared object
  // exists does nothing.
  if (gShared) gShared->reachabilityChanged();
}

bool KVXReachabilityQuery::isScheduledOnRunLoop(RunLoop runLoop) const {
  for (RunLoop scheduled : _runLoops)
    if (scheduled == runLoop) return true;
  return false;
}

void KVXReachabilityQuery::scheduleOnRunLoop(RunLoop runLoop) {
  KVXReachability* shared = KVXReachability::sharedReachability();
  // While notifications are off nothing is scheduled. targetAvailable calls this on each question,
  // so its targets are picked up at the first question after enabling.
  if (!shared->networkStatusNotificationsEnabled() || runLoop == nullptr) return;
  if (isScheduledOnRunLoop(runLoop)) return;
  // A run loop is recorded only once the service has accepted it, so a refused one is tried again
  // at the next call.
  if (startListeningForReachabilityChanges(_reachabilityRef, runLoop, this) != nullptr) _runLoops.push_back(runLoop);
}

KVXReachabilityQuery::RunLoop KVXReachabilityQuery::startListeningForReachabilityChanges(Ref ref, RunLoop runLoop,
                                                                                          KVXReachabilityQuery*) {
  NetworkReachabilityService* service = KVXReachability::platformService();
  if (ref == 0 || runLoop == nullptr || service == nullptr) return nullptr;
  // The callback is set before scheduling, so no report can arrive without a receiver.
  service->setCallback(ref, &KVXReachabilityCallback);
  return service->scheduleWithRunLoop(ref, runLoop) ? runLoop : nullptr;
}

void KVXReachability::setPlatformService(NetworkReachabilityService* service) { gService = service; }

NetworkReachabilityService* KVXReachability::platformService() { return gService; }

KVXReachability* KVXReachability::sharedReachability() {
  if (!gShared) {
    gShared.reset(new KVXReachability());
    // The object must already be in gShared here: reading the status reaches scheduleOnRunLoop,
    // which calls sharedReachability again and would otherwise build a second object. The status
    // read becomes the baseline for the first change report.
    gShared->mPreviousNetworkStatus = gShared->internetConnectionStatus();
  }
  return gShared.get();
}

void KVXReachability::resetSharedReachability() { gShared.reset(); }

KVXReachabilityQuery::RunLoop KVXReachability::currentRunLoop() {
  // The variable's address is the token: it is unique to each living thread and never null, and
  // its content is never used.
  static thread_local char runLoop;
  return &runLoop;
}

KVXReachability::KVXReachability() = default;

KVXReachability::~KVXReachability() {
  // Run loops are unscheduled while the references are still valid; only then are the references
  // released.
  stopListeningForReachabilityChanges();
  if (gService == nullptr) return;
  for (const auto& query : _reachabilityQueries) gService->release(query.second->_reachabilityRef);
}

bool KVXReachability::isReachableWithoutRequiringConnection(uint32_t flags) {
  const bool reachable = (flags & ZelvoPlatform::RF_Reachable) != 0;
  const bool needsConnection = (flags & ZelvoPlatform::RF_ConnectionRequired) != 0;
  // A target that still needs a connection counts as reachable only over WWAN. Reachable with
  // ConnectionRequired gives false, and adding IsWWAN gives true.
  return reachable && (!needsConnection || (flags & ZelvoPlatform::RF_IsWWAN) != 0);
}

KVXNetworkStatus KVXReachability::statusOfFlags(uint32_t flags) {
  if (!isReachableWithoutRequiringConnection(flags)) return KVXNetworkStatusNone;
  // The transient-connection flag is what separates carrier from Wi-Fi; a reachable target without
  // it reads as Wi-Fi.
  return (flags & ZelvoPlatform::RF_TransientConnection) != 0 ? KVXNetworkStatusCarrier : KVXNetworkStatusWiFi;
}

KVXReachabilityQuery* KVXReachability::storeQuery(const std::string& target, Ref ref) {
  // Indexing creates an empty slot for a new target. A known target keeps its query object and run
  // loops and gets only the new reference.
  std::unique_ptr<KVXReachabilityQuery>& slot = _reachabilityQueries[target];
  if (!slot) slot.reset(new KVXReachabilityQuery());
  slot->_reachabilityRef = ref;
  slot->_hostNameOrAddress = target;
  return slot.get();
}

bool KVXReachability::targetAvailable(const std::string& target, uint32_t* flags) {
  if (gService == nullptr) return false;
  auto found = _reachabilityQueries.find(target);
  KVXReachabilityQuery* query = found != _reachabilityQueries.end() ? found->second.get() : nullptr;
  // A query whose reference is 0 is treated like a missing one and gets a fresh reference.
  if (query == nullptr || query->_reachabilityRef == 0) {
    sockaddr_in address;
    addressFromString(target, &address);
    // The service is given the address in host byte order, so the link-local constant becomes
    // 0xA9FE0000.
    const Ref ref = gService->createWithAddress(ntohl(address.sin_addr.s_addr));
    if (ref == 0) return false;
    query = storeQuery(target, ref);
  }
  query->scheduleOnRunLoop(currentRunLoop());
  uint32_t read = 0;
  if (!gService->getFlags(query->_reachabilityRef, read)) return false;
  // The flags are handed out whenever the read succeeded, even if the result is false; after a
  // failed read the caller's value is untouched.
  if (flags != nullptr) *flags = read;
  return isReachableWithoutRequiringConnection(read);
}

bool KVXReachability::isNetworkAvailableFlags(uint32_t* flags) { return targetAvailable(kDefaultRoute, flags); }

bool KVXReachability::isAdHocWiFiNetworkAvailableFlags(uint32_t* flags) { return targetAvailable(kLinkLocal, flags); }

KVXNetworkStatus KVXReachability::internetConnectionStatus() {
  uint32_t flags = 0;
  if (!isNetworkAvailableFlags(&flags)) return KVXNetworkStatusNone;
  // A default route marked as direct means the device itself or its local network, so it does not
  // count as internet access.
  if ((flags & ZelvoPlatform::RF_IsDirect) != 0) return KVXNetworkStatusNone;
  return statusOfFlags(flags);
}

KVXNetworkStatus KVXReachability::localWiFiConnectionStatus() {
  uint32_t flags = 0;
  if (!isAdHocWiFiNetworkAvailableFlags(&flags)) return KVXNetworkStatusNone;
  // The direct flag is read the other way round here: the link-local network counts as Wi-Fi only
  // when it is reached directly.
  return (flags & ZelvoPlatform::RF_IsDirect) != 0 ? KVXNetworkStatusWiFi : KVXNetworkStatusNone;
}

KVXNetworkStatus KVXReachability::remoteHostStatus() {
  Ref ref = 0;
  // A host name takes precedence, and the address is used only when the name is empty.
  if (!_hostName.empty())
    ref = reachabilityRefForHostName(_hostName);
  else if (!_address.empty())
    ref = reachabilityRefForAddress(_address);
  else {
    Orvane::Logger::printf("KVX", Orvane::Logger::ERROR, "No hostName or address specified. Cannot determine reachability.\n");
    return KVXNetworkStatusNone;
  }
  uint32_t flags = 0;
  if (ref == 0 || gService == nullptr || !gService->getFlags(ref, flags)) return KVXNetworkStatusNone;
  return statusOfFlags(flags);
}

KVXNetworkStatus KVXReachability::internetConnectionStatusForURL(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return KVXNetworkStatusNone;
  const size_t start = scheme + 3;
  size_t end = url.find_first_of(":/?#", start);
  if (end == std::string::npos) end = url.size();
  const std::string host = url.substr(start, end - start);
  if (host.empty()) return KVXNetworkStatusNone;
  // The host stays stored after the call, so a later remoteHostStatus asks about it again.
  // Clearing the address leaves one target set.
  _hostName = host;
  _address.clear();
  return remoteHostStatus();
}

bool KVXReachability::isHostReachable(const std::string& host) {
  if (host.empty() || gService == nullptr) return false;
  // This reference serves a single question: it is neither cached nor scheduled, and it is
  // released on the failed read as well.
  const Ref ref = gService->createWithName(host);
  if (ref == 0) return false;
  uint32_t flags = 0;
  const bool read = gService->getFlags(ref, flags);
  gService->release(ref);
  return read && isReachableWithoutRequiringConnection(flags);
}

KVXReachability::Ref KVXReachability::reachabilityRefForHostName(const std::string& hostName) {
  if (hostName.empty() || gService == nullptr) return 0;
  auto found = _reachabilityQueries.find(hostName);
  if (found != _reachabilityQueries.end()) return found->second->_reachabilityRef;
  const Ref ref = gService->createWithName(hostName);
  if (ref == 0) {
    Orvane::Logger::printf("KVX", Orvane::Logger::ERROR, "Failed to create SCNetworkReachabilityRef for host: %s\n",
                           hostName.c_str());
    return 0;
  }
  // The reference is stored first because scheduling works on the query, which then owns it until
  // the shared object is destroyed.
  storeQuery(hostName, ref)->scheduleOnRunLoop(currentRunLoop());
  return ref;
}

KVXReachability::Ref KVXReachability::reachabilityRefForAddress(const std::string& address) {
  if (address.empty() || gService == nullptr) return 0;
  sockaddr_in socketAddress;
  // The text is checked before the lookup, so a malformed address is logged and never becomes a
  // key through this method.
  if (!addressFromString(address, &socketAddress)) {
    Orvane::Logger::printf("KVX", Orvane::Logger::ERROR, "Failed to convert an IP address string to a sockaddr_in: %s\n",
                           address.c_str());
    return 0;
  }
  auto found = _reachabilityQueries.find(address);
  if (found != _reachabilityQueries.end()) return found->second->_reachabilityRef;
  const Ref ref = gService->createWithAddress(ntohl(socketAddress.sin_addr.s_addr));
  if (ref == 0) {
    Orvane::Logger::printf("KVX", Orvane::Logger::ERROR,
                           "Failed to create SCNetworkReachabilityRef for address: %s\n", address.c_str());
    return 0;
  }
  storeQuery(address, ref)->scheduleOnRunLoop(currentRunLoop());
  return ref;
}

bool KVXReachability::addressFromString(const std::string& text, sockaddr_in* address) {
  if (address == nullptr) return false;
  std::memset(address, 0, sizeof(*address));
  address->sin_family = AF_INET;
  // inet_pton returns 1 only for a valid dotted address; 0 for malformed text and -1 for an error
  // both count as failure.
  return inet_pton(AF_INET, text.c_str(), &address->sin_addr) == 1;
}

void KVXReachability::stopListeningForReachabilityChanges() {
  for (const auto& entry : _reachabilityQueries) {
    KVXReachabilityQuery& query = *entry.second;
    if (gService != nullptr)
      for (KVXReachabilityQuery::RunLoop runLoop : query._runLoops)
        gService->unscheduleFromRunLoop(query._reachabilityRef, runLoop);
    // The queries and their references stay cached, and with the list empty they can be scheduled
    // again.
    query._runLoops.clear();
  }
}

// A report goes out even when the status stayed the same.
void KVXReachability::reachabilityChanged() {
  const KVXNetworkStatus current = internetConnectionStatus();
  ZelvoPlatform::PlistValue info;
  info[KVXReachabilityPreviousStatusKey] = ZelvoPlatform::PlistValue(mPreviousNetworkStatus);
  info[KVXReachabilityCurrentStatusKey] = ZelvoPlatform::PlistValue(current);
  // The baseline moves on before the post, so an observer that asks previousNetworkStatus already
  // gets the new value; the old one is in info. A change from Wi-Fi to carrier posts 2 as previous
  // and 1 as current.
  mPreviousNetworkStatus = current;
  ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(KVXReachabilityChangedNotification, this, info);
}
