// The desktop's reachability service: every reference reads the one network status of a
// ReachabilityClient (a host is as reachable as the network; no name is looked up), and each
// status change is told to every scheduled reference. Carrier-only networks carry the transient
// and WWAN bits. The link-local network never reads as a direct link here.
#pragma once

#include <map>

#include "services/NetworkReachabilityService.h"
#include "services/ReachabilityClient.h"

namespace ZelvoPlatform {

class ReachabilityFlagService : public NetworkReachabilityService {
public:
  // The client is borrowed; its change observer is this service's from now until it goes.
  explicit ReachabilityFlagService(ReachabilityClient& client);
  ~ReachabilityFlagService() override;
  ReachabilityFlagService(const ReachabilityFlagService&) = delete;
  ReachabilityFlagService& operator=(const ReachabilityFlagService&) = delete;

  Ref createWithName(const std::string& hostName) override;
  Ref createWithAddress(uint32_t address) override;
  void release(Ref ref) override;
  bool getFlags(Ref ref, uint32_t& flags) override;
  bool setCallback(Ref ref, Callback callback) override;
  bool scheduleWithRunLoop(Ref ref, RunLoopToken runLoop) override;
  bool unscheduleFromRunLoop(Ref ref, RunLoopToken runLoop) override;

  static uint32_t flagsForStatus(int status);

private:
  struct Reference {
    Callback callback;
    int scheduled = 0;  // run loops it is on
  };
  void statusChanged();

  ReachabilityClient& mClient;
  std::map<Ref, Reference> mRefs;
  Ref mNext = 1;
};

}  // namespace ZelvoPlatform
