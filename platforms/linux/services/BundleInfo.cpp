/*
 * Fills a dictionary with four texts fixed at compile time and looks them up by key.
 */
#include "services/BundleInfo.h"

#include "BundleInfoValues.h"

namespace ZelvoPlatform {

const char* const BundleInfo::kBundleVersion = "CFBundleVersion";
const char* const BundleInfo::kBuildNumber = "CFBuildNumber";
const char* const BundleInfo::kBuildDate = "CFBuildDate";
const char* const BundleInfo::kBuildInfo = "CFBuildInfo";

BundleInfo BundleInfo::fromBuild() {
  BundleInfo info;
  // Value first, key second: both are strings, so swapped arguments would compile and file the
  // entry under its value.
  info.setObjectForKey(ZELVO_BUNDLE_VERSION, kBundleVersion);
  info.setObjectForKey(ZELVO_BUILD_NUMBER, kBuildNumber);
  info.setObjectForKey(ZELVO_BUILD_DATE, kBuildDate);
  info.setObjectForKey(ZELVO_BUILD_INFO, kBuildInfo);
  return info;
}

bool BundleInfo::objectForInfoDictionaryKey(const std::string& key, std::string& value) const {
  const auto found = mValues.find(key);
  if (found == mValues.end()) return false;
  // Written only on a hit, so a caller's default survives a miss.
  value = found->second;
  return true;
}

}  // namespace ZelvoPlatform
