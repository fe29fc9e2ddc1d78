// The build's settings and the bundle's facts that the maker's library uses. Every value is a
// setting of the build or of the test that makes it, never a constant, and is never logged.
#pragma once

#include <string>

struct KVXSettings {
  std::string analyticsBaseURL;  // the endpoint is this followed by "/tressa/bi/v1"
  std::string endpointUser;
  std::string endpointPassword;
  std::string notificationBaseURL;
  std::string logLevelBaseURL;
  std::string trafficHost;
  std::string bundleVersion;
  std::string bundleIdentifier;
};
