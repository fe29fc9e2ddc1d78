// The platform's reachability service as the maker's reachability asks it: a reference per host
// name or IPv4 address, its flag word, and a change callback for references scheduled on a run
// loop. DesktopReachability answers it from the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/ReachabilityFlags.h"

namespace ZelvoPlatform {

class NetworkReachabilityService {
public:
  // 0 is no reference. A run loop is an opaque token of the caller's.
  typedef uint64_t Ref;
  typedef const void* RunLoopToken;
  // Told on the scheduled run loop's thread, with the reference that changed and its flags.
  typedef std::function<void(Ref ref, uint32_t flags)> Callback;

  virtual ~NetworkReachabilityService() = default;

  virtual Ref createWithName(const std::string& hostName) = 0;
  // The address in host byte order.
  virtual Ref createWithAddress(uint32_t address) = 0;
  virtual void release(Ref ref) = 0;
  virtual bool getFlags(Ref ref, uint32_t& flags) = 0;
  virtual bool setCallback(Ref ref, Callback callback) = 0;
  virtual bool scheduleWithRunLoop(Ref ref, RunLoopToken runLoop) = 0;
  virtual bool unscheduleFromRunLoop(Ref ref, RunLoopToken runLoop) = 0;
};

}  // namespace ZelvoPlatform
