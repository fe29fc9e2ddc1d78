/*
 * Copies the build's service values from the macros of ServiceSettingValues.h into one record. The
 * macros are expanded when this file is compiled, so a changed value takes effect only after a
 * rebuild. Nothing is checked or parsed here: lists and hex text are passed on as plain strings.
 */
#include "services/ServiceSettings.h"

#include "ServiceSettingValues.h"

namespace ZelvoPlatform {

// Returns a fresh record, so a caller may change its copy without affecting others. A new field
// needs its line here: a forgotten one compiles and stays empty, while an undefined macro stops
// the build. Macros must expand to quoted text, since a bare 65 would compile and be stored as
// "A".
ServiceSettings ServiceSettings::fromBuild() {
  ServiceSettings s;
  s.attributionAppId = ZELVO_SERVICE_ATTRIBUTION_APP_ID;
  s.campaignAppKey = ZELVO_SERVICE_CAMPAIGN_APP_KEY;
  s.analyticsAppKey = ZELVO_SERVICE_ANALYTICS_APP_KEY;
  s.analyticsAppSecret = ZELVO_SERVICE_ANALYTICS_APP_SECRET;
  s.crashAppId = ZELVO_SERVICE_CRASH_APP_ID;
  s.pushDevelopmentKey = ZELVO_SERVICE_PUSH_DEV_KEY;
  s.pushDevelopmentSecret = ZELVO_SERVICE_PUSH_DEV_SECRET;
  s.pushProductionKey = ZELVO_SERVICE_PUSH_PROD_KEY;
  s.pushProductionSecret = ZELVO_SERVICE_PUSH_PROD_SECRET;
  s.audienceCustomerId = ZELVO_SERVICE_AUDIENCE_CUSTOMER_ID;
  s.audienceSecret = ZELVO_SERVICE_AUDIENCE_SECRET;
  s.displayName = ZELVO_SERVICE_DISPLAY_NAME;
  s.backendHost = ZELVO_SERVICE_BACKEND_HOST;
  s.adAppId = ZELVO_SERVICE_AD_APP_ID;
  s.adZoneBottom = ZELVO_SERVICE_AD_ZONE_BOTTOM;
  s.adZoneTitle = ZELVO_SERVICE_AD_ZONE_TITLE;
  s.adZonePre = ZELVO_SERVICE_AD_ZONE_PRE;
  s.reachabilityHost = ZELVO_SERVICE_REACHABILITY_HOST;
  s.socialAppId = ZELVO_SERVICE_SOCIAL_APP_ID;
  s.socialUrlSchemeSuffix = ZELVO_SERVICE_SOCIAL_URL_SCHEME_SUFFIX;
  s.socialAppSecret = ZELVO_SERVICE_SOCIAL_APP_SECRET;
  s.socialAppNamespace = ZELVO_SERVICE_SOCIAL_APP_NAMESPACE;
  s.socialObjectPageHost = ZELVO_SERVICE_SOCIAL_OBJECT_PAGE_HOST;
  s.sharePictureUrl = ZELVO_SERVICE_URL_SHARE_PICTURE;
  s.storePageUrl = ZELVO_SERVICE_URL_STORE_PAGE;
  s.socialPageId = ZELVO_SERVICE_SOCIAL_PAGE_ID;
  s.microblogAppKey = ZELVO_SERVICE_MICROBLOG_APP_KEY;
  s.microblogAppSecret = ZELVO_SERVICE_MICROBLOG_APP_SECRET;
  s.microblogRedirect = ZELVO_SERVICE_MICROBLOG_REDIRECT;
  // The analytics fields draw on two macro families: the key and secret above use ANALYTICS names,
  // the base URL and endpoint pair KVX names.
  s.analyticsBaseUrl = ZELVO_SERVICE_KVX_ANALYTICS_BASE_URL;
  s.analyticsEndpointUser = ZELVO_SERVICE_KVX_ENDPOINT_USER;
  s.analyticsEndpointPassword = ZELVO_SERVICE_KVX_ENDPOINT_PASSWORD;
  s.notificationBaseUrl = ZELVO_SERVICE_KVX_NOTIFICATION_BASE_URL;
  s.logLevelBaseUrl = ZELVO_SERVICE_KVX_LOG_LEVEL_BASE_URL;
  s.trafficHost = ZELVO_SERVICE_KVX_TRAFFIC_HOST;
  s.scrambleTable = ZELVO_SERVICE_KVX_SCRAMBLE_TABLE;
  s.scrambleSkipped = ZELVO_SERVICE_KVX_SCRAMBLE_SKIPPED;
  return s;
}

}  // namespace ZelvoPlatform
