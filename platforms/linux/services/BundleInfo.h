// The bundle's information dictionary: text values under the platform's keys. fromBuild gives
// the values the build wrote for the commit it was built from; tests fill their own.
#pragma once

#include <map>
#include <string>

namespace ZelvoPlatform {

class BundleInfo {
public:
  static const char* const kBundleVersion;  // "CFBundleVersion": the project version
  static const char* const kBuildNumber;    // "CFBuildNumber": the count of commits
  static const char* const kBuildDate;      // "CFBuildDate": the commit's date
  static const char* const kBuildInfo;      // "CFBuildInfo": the commit and the build's preset

  static BundleInfo fromBuild();

  // False, leaving value alone, when the dictionary has no such key.
  bool objectForInfoDictionaryKey(const std::string& key, std::string& value) const;
  void setObjectForKey(const std::string& value, const std::string& key) { mValues[key] = value; }

private:
  std::map<std::string, std::string> mValues;
};

}  // namespace ZelvoPlatform
