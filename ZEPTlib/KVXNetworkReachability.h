// The asset downloads' network test: is the maker's web host (a setting of the build, given by
// the shell at start-up) reachable through the shared host reachability?
#pragma once

#include <cstdint>
#include <string>

class KVXNetworkReachability {
public:
  static void setWebHost(const std::string& host);
  static std::string webHost();
  // Sets the shared host reachability's host and answers whether it is reachable without a
  // transient connection (status 2). The mode is not used.
  static bool isNetworkReachable(int32_t mode);
};
