// The referral store's URL rules: which URLs it accepts, how text is escaped into a URL, and the
// configuration request's URL with its query.
#pragma once

#include <map>
#include <string>

#include "KVRReferralStoreDeviceInfo.h"

class KVRReferralStoreUtility {
public:
  // Text keys and values; the query follows the map's order.
  typedef std::map<std::string, std::string> Fields;

  static const size_t kMaxUrlLength = 4096;

  // http or https, host labels of letters, digits and hyphens with at least one dot and only
  // letters after the last, path segments of the same characters, trailing slashes, a query.
  static bool validateUrl(const std::string& url);
  // Characters that may not stand in a URL at all become their UTF-8 bytes in percent form;
  // reserved ones ("&", "=", "/", "?", ":", "+" ...) stay.
  static std::string urlEscapeString(const std::string& text);
  // Well-formed UTF-8: no overlong form, surrogate or stray byte.
  static bool isUTF8(const std::string& text);
  // Empty (none) for an empty base; else the base with "&key=value" per non-empty pair.
  static std::string appendQueryToURL(const std::string& base, const Fields& fields);
  // The configuration URL of the store with the device's and the player's fields.
  static std::string generateUrlForGcsUrl(const std::string& gcsUrl, const std::string& userId,
                                          const std::string& appId,
                                          const KVRReferralStoreDeviceInfo::Facts& device,
                                          const std::string& bundleIdentifier);
};
