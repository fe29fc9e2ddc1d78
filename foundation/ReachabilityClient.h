// Network reachability as the message bridge reads it and start-up watches it.
// NetworkManagerReachability answers from the desktop's network service; FixedReachability stands
// in for it in tests and tools.
#pragma once

#include <functional>

namespace ZelvoPlatform {

class ReachabilityClient {
public:
  enum NetworkStatus { NotReachable = 0, ReachableViaCarrier = 1, ReachableViaWiFi = 2 };

  // The status before and after a change report; a report may repeat the status it had.
  typedef std::function<void(int previousStatus, int currentStatus)> ChangeObserver;

  virtual ~ReachabilityClient() = default;

  virtual int internetConnectionStatus() const = 0;
  // Reports from now on go to the observer; an empty one ends them.
  virtual void setChangeObserver(ChangeObserver observer) = 0;
};

}  // namespace ZelvoPlatform
