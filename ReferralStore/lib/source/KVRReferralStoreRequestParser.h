// The referral store page's analytics links ("kvxanalytics:...?name=value&..."): their fields,
// names in lower case and values escaped again, or none when the link is not acceptable.
#pragma once

#include <map>
#include <string>

class KVRReferralStoreRequestParser {
public:
  typedef std::map<std::string, std::string> Fields;

  static Fields analyticsDataDict(const std::string& url);
};
