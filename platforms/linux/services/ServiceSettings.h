// The outside services' identifiers, keys and secrets as one record, so that tests give their own
// and nothing else reads the build's. Values are never logged.
#pragma once

#include <string>

namespace ZelvoPlatform {

struct ServiceSettings {
  std::string attributionAppId;
  std::string campaignAppKey;
  std::string analyticsAppKey;
  std::string analyticsAppSecret;
  std::string crashAppId;
  std::string pushDevelopmentKey;
  std::string pushDevelopmentSecret;
  std::string pushProductionKey;
  std::string pushProductionSecret;
  std::string audienceCustomerId;
  std::string audienceSecret;
  std::string displayName;
  std::string backendHost;
  std::string adAppId;
  std::string adZoneBottom;
  std::string adZoneTitle;
  std::string adZonePre;
  std::string reachabilityHost;
  // The social network's application and the host of the maker's social-object page.
  std::string socialAppId;
  std::string socialUrlSchemeSuffix;
  std::string socialAppSecret;
  std::string socialAppNamespace;
  std::string socialObjectPageHost;
  // The feed dialog's picture and link, and the maker's page that owns the level albums.
  std::string sharePictureUrl;
  std::string storePageUrl;
  std::string socialPageId;
  // The microblog application: a 10-digit key, a 32-hex-digit secret, its registered redirect.
  std::string microblogAppKey;
  std::string microblogAppSecret;
  std::string microblogRedirect;
  // The maker's analytics endpoint and backend services, the traffic-probe host, and the
  // identifier-scrambling table (40 hex digits) with its four skipped positions ("a,b,c,d").
  std::string analyticsBaseUrl;
  std::string analyticsEndpointUser;
  std::string analyticsEndpointPassword;
  std::string notificationBaseUrl;
  std::string logLevelBaseUrl;
  std::string trafficHost;
  std::string scrambleTable;
  std::string scrambleSkipped;

  static ServiceSettings fromBuild();
};

}  // namespace ZelvoPlatform
