// Network reachability as the message bridge reads it. FixedReachability stands in for it in
// tests and tools.
#pragma once

namespace ZelvoPlatform {

class ReachabilityClient {
public:
  enum NetworkStatus { NotReachable = 0, ReachableViaCarrier = 1, ReachableViaWiFi = 2 };

  virtual ~ReachabilityClient() = default;

  virtual int internetConnectionStatus() const = 0;
};

}  // namespace ZelvoPlatform
