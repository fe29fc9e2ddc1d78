/*
 * Turns the platform's reachability flags for a host name, an IPv4 address or one of two fixed
 * addresses into a yes/no answer or a status of 0, 1 or 2. A lookup finds or creates a query in
 * mReachabilityQueries, takes its reference, and that reference asks the installed platform
 * service for flags. mMutex guards the settings and the query map, while the service and the
 * shared instance have a mutex each. The status calls pick the reference under mMutex and read the
 * flags after releasing it.
 */
#include "EasyReachability.h"

#include <arpa/inet.h>

#include <cstring>

#include "Utilities/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/DesktopReachability.h"

using ZelvoPlatform::RF_ConnectionRequired;
using ZelvoPlatform::RF_IsDirect;
using ZelvoPlatform::RF_IsWWAN;
using ZelvoPlatform::RF_Reachable;
using ZelvoPlatform::RF_TransientConnection;

// These two texts serve both as the address to probe and as the key of its query in
// mReachabilityQueries.
const char* const kERDefaultRouteKey = "0.0.0.0";
const char* const kERLinkLocalAddressKey = "169.254.0.0";
const char* const kNetworkReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

namespace {

const char* const kTag = "EasyReachability";

// The address of a thread-local byte serves as the loop's identity: the same on every call from
// one thread, different between live threads. The byte's value is never used.
EasyReachabilityQuery::RunLoop currentRunLoop() {
  static thread_local char loop;
  return &loop;
}

std::mutex& serviceMutex() {
  static std::mutex mutex;
  return mutex;
}
EasyReachability::PlatformService& installedService() {
  static EasyReachability::PlatformService service;
  return service;
}

std::mutex& sharedMutex() {
  static std::mutex mutex;
  return mutex;
}
std::unique_ptr<EasyReachability>& sharedInstance() {
  static std::unique_ptr<EasyReachability> instance;
  return instance;
}

}  // namespace

std::shared_ptr<EasyReachabilityRef> EasyReachabilityRef::forHostName(const std::string& hostName) {
  std::shared_ptr<EasyReachabilityRef> ref(new EasyReachabilityRef());
  ref->mTarget = hostName;
  return ref;
}

// getFlags works from mAddress; the text form only fills mTarget. INET_ADDRSTRLEN has room for the
// longest dotted form and its terminator.
std::shared_ptr<EasyReachabilityRef> EasyReachabilityRef::forAddress(const sockaddr_in& address) {
  std::shared_ptr<EasyReachabilityRef> ref(new EasyReachabilityRef());
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  ref->mTarget = text;
  ref->mIsAddress = true;
  ref->mAddress = address;
  return ref;
}

// A platform reference lives for one read: the service in place then answers it.
bool EasyReachabilityRef::getFlags(uint32_t& flags) const {
  // Holding a copy of the shared pointer keeps this service alive and in use for create, read and
  // release, even if setPlatformService swaps it meanwhile.
  const EasyReachability::PlatformService service = EasyReachability::platformService();
  const ZelvoPlatform::NetworkReachabilityService::Ref ref =
      mIsAddress ? service->createWithAddress(ntohl(mAddress.sin_addr.s_addr))
                 : service->createWithName(mTarget);
  const bool read = ref != 0 && service->getFlags(ref, flags);
  // Runs after a failed create too, so a service must accept a reference of 0 here.
  service->release(ref);
  return read;
}

EasyReachabilityQuery::EasyReachabilityQuery(const std::string& hostNameOrAddress,
                                             std::shared_ptr<EasyReachabilityRef> ref)
    : mReachabilityRef(std::move(ref)), mHostNameOrAddress(hostNameOrAddress) {}

// Records a loop at most once, and only if the shared instance has notifications enabled at this
// moment. Callers in this class already hold mMutex, and the enabled check locks it again on the
// shared instance, which is why that mutex must be recursive.
void EasyReachabilityQuery::scheduleOnRunLoop(RunLoop runLoop) {
  if (!runLoop || !EasyReachability::sharedReachability()->networkStatusNotificationsEnabled() ||
      isScheduledOnRunLoop(runLoop))
    return;
  if (startListeningForReachabilityChanges(mReachabilityRef, runLoop)) mRunLoops.push_back(runLoop);
}

bool EasyReachabilityQuery::isScheduledOnRunLoop(RunLoop runLoop) const {
  for (RunLoop loop : mRunLoops)
    if (loop == runLoop) return true;
  return false;
}

EasyReachabilityQuery::RunLoop EasyReachabilityQuery::startListeningForReachabilityChanges(
    const std::shared_ptr<EasyReachabilityRef>& ref, RunLoop runLoop) {
  // The desktop has no per-host change reports: the shell's network observer stands in for them
  // through EasyReachabilityCallback, so listening is only recorded.
  if (!ref || !runLoop) return nullptr;
  return runLoop;
}

void EasyReachabilityQuery::unscheduleFromAll() {
  mRunLoops.clear();
}

// All arguments are ignored and no object is posted, so observers learn only that something
// changed and must ask for the status again.
void EasyReachabilityCallback(const EasyReachabilityRef*, uint32_t, void*) {
  ZelvoPlatform::NotificationCenter::defaultCenter().postNotification(kNetworkReachabilityChangedNotification,
                                                                      nullptr);
}

EasyReachability* EasyReachability::sharedReachability() {
  std::lock_guard<std::mutex> lock(sharedMutex());
  if (!sharedInstance()) sharedInstance().reset(new EasyReachability());
  return sharedInstance().get();
}

// Destroys the previous instance, so pointers obtained earlier from sharedReachability must not be
// used afterwards.
void EasyReachability::resetSharedForTests() {
  std::lock_guard<std::mutex> lock(sharedMutex());
  sharedInstance().reset(new EasyReachability());
}

void EasyReachability::setPlatformService(PlatformService service) {
  std::lock_guard<std::mutex> lock(serviceMutex());
  installedService() = std::move(service);
}

// Creates the desktop service on first need, or after a null service was set. Doing so under the
// lock gives simultaneous first callers the same one.
EasyReachability::PlatformService EasyReachability::platformService() {
  std::lock_guard<std::mutex> lock(serviceMutex());
  if (!installedService())
    installedService() = std::make_shared<ZelvoPlatform::DesktopReachability>(
        ZelvoPlatform::DesktopReachability::HostsAndRoutes, nullptr);
  return installedService();
}

std::string EasyReachability::hostName() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return mHostName;
}

void EasyReachability::setHostName(const std::string& hostName) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  mHostName = hostName;
}

std::string EasyReachability::address() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return mAddress;
}

void EasyReachability::setAddress(const std::string& address) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  mAddress = address;
}

bool EasyReachability::networkStatusNotificationsEnabled() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return mNetworkStatusNotificationsEnabled;
}

// Affects later scheduling only: loops already recorded stay when this is turned off.
void EasyReachability::setNetworkStatusNotificationsEnabled(bool enabled) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  mNetworkStatusNotificationsEnabled = enabled;
}

// The map is a copy, but its query objects are shared with this instance.
std::map<std::string, std::shared_ptr<EasyReachabilityQuery>> EasyReachability::reachabilityQueries() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return mReachabilityQueries;
}

void EasyReachability::setReachabilityQueries(
    const std::map<std::string, std::shared_ptr<EasyReachabilityQuery>>& queries) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  mReachabilityQueries = queries;
}

// A connection that must first be set up rules a target out, except over WWAN: Reachable with
// ConnectionRequired gives false, and adding IsWWAN makes it true.
bool EasyReachability::isReachableWithoutRequiringConnection(uint32_t flags) {
  return (flags & RF_Reachable) && ((flags & RF_IsWWAN) || !(flags & RF_ConnectionRequired));
}

// Reachable alone gives 2, Reachable with TransientConnection gives 1, and TransientConnection
// without Reachable gives 0.
int EasyReachability::statusForFlags(uint32_t flags) {
  if (!isReachableWithoutRequiringConnection(flags)) return 0;
  return (flags & RF_TransientConnection) ? 1 : 2;
}

// The host name wins when both are set. The caller must hold mMutex.
std::shared_ptr<EasyReachabilityRef> EasyReachability::targetRefLocked() {
  if (!mHostName.empty()) return refLocked(mHostName, false);
  if (!mAddress.empty()) return refLocked(mAddress, true);
  Orvane::Logger::printf(kTag, Orvane::Logger::ERROR,
                         "No hostName or address specified. Cannot determine reachability.\n");
  return nullptr;
}

// A null reference and a failed read both give 0, the same as an unreachable target.
int EasyReachability::statusOfRef(const std::shared_ptr<EasyReachabilityRef>& ref) {
  uint32_t flags = 0;
  return ref && ref->getFlags(flags) ? statusForFlags(flags) : 0;
}

int EasyReachability::remoteHostStatus() {
  std::shared_ptr<EasyReachabilityRef> ref;
  {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    ref = targetRefLocked();
  }
  // Read outside the lock: resolving can take seconds and may ask the main thread.
  return statusOfRef(ref);
}

// The name is kept, so later remoteHostStatus calls use it too. An empty name clears the stored
// one and falls back to mAddress.
int EasyReachability::remoteHostStatusForHostName(const std::string& hostName) {
  std::shared_ptr<EasyReachabilityRef> ref;
  {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    mHostName = hostName;
    ref = targetRefLocked();
  }
  return statusOfRef(ref);
}

// Returns false both when the read fails and when the target is unreachable; flags, which may be
// null, is written only after a successful read. The key must be a valid address, because the
// conversion result is not checked.
bool EasyReachability::fixedAddressAvailable(const char* key, uint32_t* flags) {
  std::shared_ptr<EasyReachabilityRef> ref;
  {
    std::lock_guard<std::recursive_mutex> lock(mMutex);
    // A reference into the map, so assigning to query below stores the new query under this key.
    std::shared_ptr<EasyReachabilityQuery>& query = mReachabilityQueries[key];
    if (!query || !query->reachabilityRef()) {
      sockaddr_in address;
      addressFromString(key, address);
      query = std::make_shared<EasyReachabilityQuery>(key, EasyReachabilityRef::forAddress(address));
    }
    // Done on every call, not just on creation, so a second thread's loop is added to an existing
    // query.
    query->scheduleOnRunLoop(currentRunLoop());
    ref = query->reachabilityRef();
  }
  uint32_t read = 0;
  if (!ref->getFlags(read)) return false;
  if (flags) *flags = read;
  return isReachableWithoutRequiringConnection(read);
}

bool EasyReachability::isNetworkAvailableFlags(uint32_t* flags) {
  return fixedAddressAvailable(kERDefaultRouteKey, flags);
}

bool EasyReachability::isAdHocWiFiNetworkAvailableFlags(uint32_t* flags) {
  return fixedAddressAvailable(kERLinkLocalAddressKey, flags);
}

// A direct route on the default address does not count as internet: Reachable with IsDirect gives
// 0 here, while localWiFiConnectionStatus needs that same flag to report 2.
int EasyReachability::internetConnectionStatus() {
  uint32_t flags = 0;
  if (!isNetworkAvailableFlags(&flags) || (flags & RF_IsDirect)) return 0;
  return (flags & RF_TransientConnection) ? 1 : 2;
}

// Gives only 0 or 2; a transient connection is not told apart.
int EasyReachability::localWiFiConnectionStatus() {
  uint32_t flags = 0;
  return isAdHocWiFiNetworkAvailableFlags(&flags) && (flags & RF_IsDirect) ? 2 : 0;
}

// Uses a temporary reference, so neither the stored host name nor the query map changes.
bool EasyReachability::isHostReachable(const std::string& hostName) {
  if (hostName.empty()) return false;
  uint32_t flags = 0;
  return EasyReachabilityRef::forHostName(hostName)->getFlags(flags) &&
         isReachableWithoutRequiringConnection(flags);
}

std::shared_ptr<EasyReachabilityRef> EasyReachability::reachabilityRefForHostName(
    const std::string& hostName) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return refLocked(hostName, false);
}

std::shared_ptr<EasyReachabilityRef> EasyReachability::reachabilityRefForAddress(const std::string& address) {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  return refLocked(address, true);
}

// Repeated lookups of a key share one reference. The caller must hold mMutex, since the map is
// searched and changed here.
std::shared_ptr<EasyReachabilityRef> EasyReachability::refLocked(const std::string& key, bool isAddress) {
  if (key.empty()) return nullptr;
  const auto found = mReachabilityQueries.find(key);
  if (found != mReachabilityQueries.end() && found->second && found->second->reachabilityRef())
    return found->second->reachabilityRef();
  std::shared_ptr<EasyReachabilityRef> ref;
  if (isAddress) {
    sockaddr_in address;
    if (!addressFromString(key, address)) {
      Orvane::Logger::printf(kTag, Orvane::Logger::ERROR,
                             "Failed to convert an IP address string to a sockaddr_in: %s\n", key.c_str());
      // Returning before the map is touched means a bad address is not remembered: each lookup
      // parses it and logs again.
      return nullptr;
    }
    ref = EasyReachabilityRef::forAddress(address);
  } else {
    ref = EasyReachabilityRef::forHostName(key);
  }
  std::shared_ptr<EasyReachabilityQuery> query = std::make_shared<EasyReachabilityQuery>(key, ref);
  query->scheduleOnRunLoop(currentRunLoop());
  mReachabilityQueries[key] = query;
  return ref;
}

bool EasyReachability::addressFromString(const std::string& text, sockaddr_in& address) {
  if (text.empty()) return false;
  memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  // inet_aton takes the short forms too ("10.1" is 10.0.0.1).
  return inet_aton(text.c_str(), &address.sin_addr) != 0;
}

// Clears only the recorded loops. Queries and their references stay, so status calls keep working,
// and a later fixed-address check can record its loop again.
void EasyReachability::stopListeningForReachabilityChanges() {
  std::lock_guard<std::recursive_mutex> lock(mMutex);
  for (auto& query : mReachabilityQueries)
    if (query.second) query.second->unscheduleFromAll();
}
