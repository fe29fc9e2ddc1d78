// The desktop's reachability service, the one the maker's reachability, the content library's and
// the referral store's connectivity check all ask. The network's state comes from a
// ReachabilityClient (NetworkManager's); where the caller wants hosts looked up, names are also
// resolved, this machine's own addresses answered as direct links and any other address needs a
// default route in the kernel's routing table. Each status change of the network is told to every
// scheduled reference. Carrier-only networks carry the transient and WWAN bits. Safe to ask from
// any thread; the network itself is asked on the main thread when hosts are looked up.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "foundation/NetworkReachabilityService.h"
#include "foundation/ReachabilityClient.h"

namespace ZelvoPlatform {

class DesktopReachability : public NetworkReachabilityService {
public:
  enum Lookup {
    // A host is as reachable as the network: no name is resolved and no route read, and the
    // link-local network never reads as a direct link. For the shell's main-thread checks.
    NetworkOnly,
    // Names resolved (on a worker, within a timeout: a name still unresolved then has flags that
    // cannot be read), the machine's own names and addresses direct, other addresses routed.
    HostsAndRoutes,
  };

  // The network is borrowed and may be none, which counts as a network that is up. Its change
  // observer is this service's from the first callback set until the service goes.
  DesktopReachability(Lookup lookup, ReachabilityClient* network);
  ~DesktopReachability() override;
  DesktopReachability(const DesktopReachability&) = delete;
  DesktopReachability& operator=(const DesktopReachability&) = delete;

  Ref createWithName(const std::string& hostName) override;
  Ref createWithAddress(uint32_t address) override;
  void release(Ref ref) override;
  bool getFlags(Ref ref, uint32_t& flags) override;
  bool setCallback(Ref ref, Callback callback) override;
  bool scheduleWithRunLoop(Ref ref, RunLoopToken runLoop) override;
  bool unscheduleFromRunLoop(Ref ref, RunLoopToken runLoop) override;

  // The flags the network's state gives a host that needs the network.
  uint32_t networkFlags();
  static uint32_t flagsForStatus(int status);
  // The default route's flags from the text of /proc/net/route: it must be up and not the
  // loopback's; false when there is none.
  static bool defaultRouteFlags(const std::string& routeTable, uint32_t& flags);

private:
  struct Reference {
    std::string name;  // empty for an address
    uint32_t address = 0;
    Callback callback;
    int scheduled = 0;  // run loops it is on
  };
  Ref add(Reference reference);
  bool lookUp(const Reference& reference, uint32_t& flags);
  void statusChanged();

  const Lookup mLookup;
  ReachabilityClient* const mNetwork;
  std::mutex mMutex;
  std::map<Ref, Reference> mRefs;
  Ref mNext = 1;
  bool mFollowing = false;
};

}  // namespace ZelvoPlatform
