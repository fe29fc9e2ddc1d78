/*
 * Reduces the platform's facts to what the configuration request needs, with fallbacks for
 * language, pixel ratio and view size.
 */
#include "KVRReferralStoreDeviceInfo.h"

KVRReferralStoreDeviceInfo KVRReferralStoreDeviceInfo::deviceInfo(const Facts& facts) {
  KVRReferralStoreDeviceInfo info;
  info.mDeviceType = facts.model;
  info.mSystemVersion = facts.systemVersion;
  info.mSystemName = facts.systemName;
  // A missing country would leave half a locale behind the dash.
  const bool composed =
      !facts.preferredLanguages.empty() && !facts.preferredLanguages[0].empty() && !facts.countryCode.empty();
  // "de" with country "AT" gives "de-AT".
  info.mLanguage = composed ? facts.preferredLanguages[0] + "-" + facts.countryCode : "en_US";
  info.mPixelDensityRatio = facts.hasScreenScale && facts.screenScale == 2.0 ? 2 : 1;
  // Without a screen the size stays 0 by 0.
  if (facts.hasScreen) info.mViewDimension = Size{facts.screenWidth, facts.screenHeight};
  return info;
}
