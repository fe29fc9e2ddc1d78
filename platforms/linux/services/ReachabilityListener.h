// What the content managers are told of the network: the level-of-the-week and demo content
// managers take each handled reachability report.
#pragma once

namespace ZelvoPlatform {

class ReachabilityListener {
public:
  virtual ~ReachabilityListener() = default;

  // 0 not reachable, 1 carrier network, 2 Wi-Fi.
  virtual void setReachabilityStatus(int status) = 0;
};

}  // namespace ZelvoPlatform
