// What the maker's library takes from the platform, as the phone gave it process-wide: the user
// defaults, the network's reachability and the settings. The shell installs them once at launch
// (borrowed; they outlive the library's use), tests install their own.
#pragma once

#include "KVXSettings.h"
#include "KVXUserDefaults.h"

namespace ZelvoPlatform {
class ReachabilityClient;
}

class KVXServices {
public:
  static void install(KVXUserDefaults* defaults, const ZelvoPlatform::ReachabilityClient* reachability,
                      const KVXSettings& settings);
  static void uninstall();

  // Null until installed.
  static KVXUserDefaults* defaults();
  // 0, 1 or 2; 0 without a reachability.
  static int reachabilityStatus();
  static KVXSettings settings();
};
