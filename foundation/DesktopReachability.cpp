/*
 * Answers how reachable a host or address is, and passes network status changes on to the
 * references that want them. References sit in a map under one mutex; getFlags copies what it
 * needs out of it, then either reports the network's own state or resolves the name and checks
 * routes, depending on the look-up mode. Changes arrive through an observer that the first
 * setCallback installs and the destructor removes. A reference hears of them only while it has
 * both a callback and at least one schedule, which may be set in either order.
 */
#include "foundation/DesktopReachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "foundation/MainThread.h"

namespace ZelvoPlatform {

namespace {

// A name that has not resolved by then counts as flags that cannot be read.
const std::chrono::seconds kResolveTimeout(5);
const unsigned long kRouteUp = 0x1;
const uint32_t kDirect = RF_Reachable | RF_IsDirect;

bool isLoopback(uint32_t hostOrderAddress) {
  return (hostOrderAddress >> 24) == 127;
}

// Compares the upper 16 bits with 169.254, which is 0xA9FE.
bool isLinkLocal(uint32_t hostOrderAddress) {
  return (hostOrderAddress >> 16) == ((169u << 8) | 254u);
}

// The table is read afresh on each call, so route changes show at once. Only the presence of a
// route matters here; the flags are dropped. An unreadable file counts as no route.
bool hasDefaultRoute() {
  std::ifstream file("/proc/net/route");
  if (!file) return false;
  std::stringstream text;
  text << file.rdbuf();
  uint32_t flags = 0;
  return DesktopReachability::defaultRouteFlags(text.str(), flags);
}

bool hasLinkLocalInterface() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool found = false;
  for (const ifaddrs* item = interfaces; item && !found; item = item->ifa_next) {
    // getifaddrs gives a null address for an interface that has none assigned.
    if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET) continue;
    const sockaddr_in* address = reinterpret_cast<const sockaddr_in*>(item->ifa_addr);
    found = isLinkLocal(ntohl(address->sin_addr.s_addr));
  }
  freeifaddrs(interfaces);
  return found;
}

// The resolver's answer; shared with its thread, which may outlive a caller that gave up.
struct Resolution {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool resolved = false;
  bool onlyLoopback = true;
};

// False when the name did not resolve within the timeout.
bool resolveHostName(const std::string& hostName, bool& resolved, bool& onlyLoopback) {
  std::shared_ptr<Resolution> resolution = std::make_shared<Resolution>();
  // The thread holds its own share of the result and its own copy of the name, because getaddrinfo
  // cannot be cancelled and may return long after the caller has timed out. It is detached since
  // joining would bring that wait back.
  std::thread([resolution, hostName] {
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const bool ok = getaddrinfo(hostName.c_str(), nullptr, &hints, &found) == 0 && found;
    bool loopbackOnly = true;
    for (const addrinfo* item = ok ? found : nullptr; item; item = item->ai_next) {
      if (item->ai_family == AF_INET)
        loopbackOnly =
            loopbackOnly &&
            isLoopback(ntohl(reinterpret_cast<const sockaddr_in*>(item->ai_addr)->sin_addr.s_addr));
      else if (item->ai_family == AF_INET6)
        loopbackOnly = loopbackOnly &&
                       IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6*>(item->ai_addr)->sin6_addr);
    }
    if (found) freeaddrinfo(found);
    std::lock_guard<std::mutex> lock(resolution->mutex);
    resolution->finished = true;
    resolution->resolved = ok;
    resolution->onlyLoopback = ok && loopbackOnly;
    resolution->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(resolution->mutex);
  // The predicate covers an answer that came before the wait began, as well as spurious wake-ups.
  // A look-up that failed in time still returns true, with resolved false; only a timeout returns
  // false, leaving both outputs untouched.
  if (!resolution->done.wait_for(lock, kResolveTimeout, [&resolution] { return resolution->finished; }))
    return false;
  resolved = resolution->resolved;
  onlyLoopback = resolution->onlyLoopback;
  return true;
}

}  // namespace

DesktopReachability::DesktopReachability(Lookup lookup, ReachabilityClient* network)
    : mLookup(lookup), mNetwork(network) {}

DesktopReachability::~DesktopReachability() {
  // The observer captures this object, so it must go first, and the network must outlive this
  // service. mFollowing is set only when there is a network, so no null check is needed.
  if (mFollowing) mNetwork->setChangeObserver(nullptr);
}

uint32_t DesktopReachability::flagsForStatus(int status) {
  switch (status) {
    case ReachabilityClient::ReachableViaWiFi:
      return RF_Reachable;
    case ReachabilityClient::ReachableViaCarrier:
      return RF_Reachable | RF_TransientConnection | RF_IsWWAN;
    default:
      return 0;
  }
}

// Rows: interface, destination, gateway, flags (hex), ...; the first line names the columns.
bool DesktopReachability::defaultRouteFlags(const std::string& routeTable, uint32_t& flags) {
  std::istringstream lines(routeTable);
  std::string line;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::istringstream row(line);
    std::string interface, destination, gateway, routeFlags;
    if (!(row >> interface >> destination >> gateway >> routeFlags)) continue;
    // The destination is hex text, and all zeros is the default route. A row "eth0 00000000
    // 0101A8C0 0003" passes here, and its flags 3 & 1 mark it as up.
    if (destination != "00000000" || interface == "lo") continue;
    char* end = nullptr;
    const unsigned long value = std::strtoul(routeFlags.c_str(), &end, 16);
    // The whole column must parse as hex. A row that fails is skipped rather than ending the
    // search, so a later default route can still match.
    if (end == routeFlags.c_str() || *end != '\0' || (value & kRouteUp) == 0) continue;
    flags = RF_Reachable;
    return true;
  }
  return false;
}

// Looking hosts up is done off the main thread (it takes seconds), where the network's state is
// not kept: it is asked there.
uint32_t DesktopReachability::networkFlags() {
  if (mNetwork == nullptr) return RF_Reachable;
  if (mLookup == NetworkOnly) return flagsForStatus(mNetwork->internetConnectionStatus());
  int status = 0;
  // The lambda writes to a local by reference, so it has to have run before the next line reads
  // status.
  MainThread::perform([this, &status] { status = mNetwork->internetConnectionStatus(); }, true);
  return flagsForStatus(status);
}

// Numbers start at 1 and only go up, which leaves 0 free as createWithName's refusal and keeps a
// released number from naming a newer reference.
NetworkReachabilityService::Ref DesktopReachability::add(Reference reference) {
  std::lock_guard<std::mutex> lock(mMutex);
  mRefs[mNext] = std::move(reference);
  return mNext++;
}

NetworkReachabilityService::Ref DesktopReachability::createWithName(const std::string& hostName) {
  // An empty name is how lookUp recognises an address reference, so it cannot be accepted as a
  // host.
  if (hostName.empty()) return 0;
  Reference reference;
  reference.name = hostName;
  return add(std::move(reference));
}

// The address is expected in host byte order, as the range checks in lookUp shift it without
// converting.
NetworkReachabilityService::Ref DesktopReachability::createWithAddress(uint32_t address) {
  Reference reference;
  reference.address = address;
  return add(std::move(reference));
}

void DesktopReachability::release(Ref ref) {
  std::lock_guard<std::mutex> lock(mMutex);
  mRefs.erase(ref);
}

bool DesktopReachability::lookUp(const Reference& reference, uint32_t& flags) {
  if (reference.name.empty()) {
    // This machine's and link-local addresses are settled before the route check because they need
    // no default route. The rest need both a route and a network that is up.
    if (isLoopback(reference.address))
      flags = kDirect;
    else if (isLinkLocal(reference.address))
      flags = hasLinkLocalInterface() ? kDirect : 0;
    else
      flags = hasDefaultRoute() ? networkFlags() : 0;
    return true;
  }
  bool resolved = false;
  bool onlyLoopback = false;
  // A timeout means the flags are unknown and returns false. A name that does not resolve is a
  // definite answer: true, with flags 0.
  if (!resolveHostName(reference.name, resolved, onlyLoopback)) return false;
  // This machine's own names need no network.
  flags = !resolved ? 0 : onlyLoopback ? kDirect : networkFlags();
  return true;
}

bool DesktopReachability::getFlags(Ref ref, uint32_t& flags) {
  Reference reference;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mRefs.find(ref);
    if (found == mRefs.end()) return false;
    // Copied because another thread may release the reference once the lock is dropped; the
    // callback is not needed here.
    reference.name = found->second.name;
    reference.address = found->second.address;
  }
  // Read outside the lock: a look-up can take seconds.
  if (mLookup == HostsAndRoutes) return lookUp(reference, flags);
  flags = networkFlags();
  return true;
}

bool DesktopReachability::setCallback(Ref ref, Callback callback) {
  std::lock_guard<std::mutex> lock(mMutex);
  auto found = mRefs.find(ref);
  if (found == mRefs.end()) return false;
  // An empty callback silences the reference, as statusChanged skips it; the observer stays
  // installed.
  found->second.callback = std::move(callback);
  if (!mFollowing && mNetwork != nullptr) {
    mNetwork->setChangeObserver([this](int, int) { statusChanged(); });
    mFollowing = true;
  }
  return true;
}

bool DesktopReachability::scheduleWithRunLoop(Ref ref, RunLoopToken runLoop) {
  std::lock_guard<std::mutex> lock(mMutex);
  auto found = mRefs.find(ref);
  if (found == mRefs.end() || runLoop == nullptr) return false;
  // Schedules are counted, not remembered by run loop: the token is only checked for null, and two
  // schedules need two unschedules before reports stop.
  ++found->second.scheduled;
  return true;
}

bool DesktopReachability::unscheduleFromRunLoop(Ref ref, RunLoopToken runLoop) {
  std::lock_guard<std::mutex> lock(mMutex);
  auto found = mRefs.find(ref);
  if (found == mRefs.end() || runLoop == nullptr || found->second.scheduled == 0) return false;
  --found->second.scheduled;
  return true;
}

// The reports come on the main thread's run loop turn, which is the only run loop scheduled on.
void DesktopReachability::statusChanged() {
  const uint32_t flags = flagsForStatus(mNetwork->internetConnectionStatus());
  // Callbacks are copied out and called after the lock is released, since one that calls back into
  // this service would otherwise block on the mutex, or change the map during the loop. All of
  // them get the same flags, taken from the network's state without any per-host look-up.
  std::vector<std::pair<Ref, Callback>> due;
  {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& entry : mRefs)
      if (entry.second.scheduled > 0 && entry.second.callback)
        due.emplace_back(entry.first, entry.second.callback);
  }
  for (const auto& call : due) call.second(call.first, flags);
}

}  // namespace ZelvoPlatform
