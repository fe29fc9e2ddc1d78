/*
 * Does the character scanning behind the store's URL handling. validateUrl cuts a URL into scheme,
 * host, path and query and leaves host and path to validHost and validPath. generateUrlForGcsUrl
 * turns the device's facts into fields, which appendQueryToURL escapes and joins. The functions
 * share no mutable state, and their letter and digit tests are plain ASCII ranges, independent of
 * the locale.
 */
#include "KVRReferralStoreUtility.h"

#include <cstdio>

namespace {

bool isLabelChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

bool isLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Labels joined by dots, at least two parts; the last may be empty but holds letters only.
bool validHost(const std::string& host) {
  size_t start = 0;
  size_t parts = 0;
  while (true) {
    const size_t dot = host.find('.', start);
    const std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    ++parts;
    if (dot == std::string::npos) {
      // A single name such as "localhost" has one part and is refused.
      if (parts < 2) return false;
      for (char c : part) {
        // A dotted numeric IPv4 address fails here, as its last part holds digits.
        if (!isLetter(c)) return false;
      }
      return true;
    }
    if (part.empty()) return false;
    for (char c : part) {
      if (!isLabelChar(c)) return false;
    }
    start = dot + 1;
  }
}

// "/segment" pieces, then nothing but slashes.
bool validPath(const std::string& path) {
  size_t i = 0;
  // A slash opens a segment only when a label character follows. "/a/b//" is read up to "/a/b" and
  // the slashes are left to the loop below; "/a//b" fails there at the "b", and "/index.html" at
  // the dot.
  while (i + 1 < path.size() && path[i] == '/' && isLabelChar(path[i + 1])) {
    ++i;
    while (i < path.size() && isLabelChar(path[i])) ++i;
  }
  for (; i < path.size(); ++i) {
    if (path[i] != '/') return false;
  }
  return true;
}

// Unreserved and reserved characters of a URL.
bool mayStandInUrl(unsigned char c) {
  if (isLabelChar(static_cast<char>(c))) return true;
  switch (c) {
    case '.':
    case '_':
    case '~':
    case ':':
    case '/':
    case '?':
    case '#':
    case '[':
    case ']':
    case '@':
    case '!':
    case '$':
    case '&':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '+':
    case ',':
    case ';':
    case '=':
      return true;
    default:
      return false;
  }
}

}  // namespace

bool KVRReferralStoreUtility::validateUrl(const std::string& url) {
  if (url.size() > kMaxUrlLength) return false;
  size_t at = 0;
  if (url.compare(0, 7, "http://") == 0) {
    at = 7;
  } else if (url.compare(0, 8, "https://") == 0) {
    at = 8;
  } else {
    return false;
  }
  size_t hostEnd = at;
  while (hostEnd < url.size() && (isLabelChar(url[hostEnd]) || url[hostEnd] == '.')) ++hostEnd;
  if (!validHost(url.substr(at, hostEnd - at))) return false;
  const size_t question = url.find('?', hostEnd);
  if (!validPath(url.substr(hostEnd, question == std::string::npos ? std::string::npos : question - hostEnd)))
    return false;
  // A query runs to the end, but as the pattern's "." it holds no line break.
  return question == std::string::npos || url.find_first_of("\r\n", question) == std::string::npos;
}

bool KVRReferralStoreUtility::isUTF8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    unsigned long code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      extra = 1;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      code = c & 0x07;
    } else {
      // 0x80 to 0xC1 are stray continuation bytes or leads of overlong forms; from 0xF5 up the
      // code would pass 0x10FFFF.
      return false;
    }
    // i + extra is the index of the sequence's last byte, so a sequence cut off by the end of the
    // text is refused before it is read.
    if (i + extra >= text.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, ED A0 80 to the
    // surrogate 0xD800 and F4 90 80 80 to 0x110000.
    if ((extra == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (extra == 3 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    i += extra + 1;
  }
  return true;
}

std::string KVRReferralStoreUtility::urlEscapeString(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15 below and not a negative
    // one.
    const unsigned char c = static_cast<unsigned char>(ch);
    if (mayStandInUrl(c)) {
      escaped += ch;
      continue;
    }
    // "%" is not among the characters that may stand, so text already escaped is escaped once
    // more: "%20" becomes "%2520".
    escaped += '%';
    escaped += kHex[c >> 4];
    escaped += kHex[c & 15];
  }
  return escaped;
}

std::string KVRReferralStoreUtility::appendQueryToURL(const std::string& base, const Fields& fields) {
  if (base.empty()) return std::string();
  std::string url = base;
  for (const auto& field : fields) {
    if (field.first.empty() || field.second.empty()) continue;
    url += "&" + urlEscapeString(field.first) + "=" + urlEscapeString(field.second);
  }
  return url;
}

std::string KVRReferralStoreUtility::generateUrlForGcsUrl(const std::string& gcsUrl,
                                                          const std::string& userId, const std::string& appId,
                                                          const KVRReferralStoreDeviceInfo::Facts& device,
                                                          const std::string& bundleIdentifier) {
  const KVRReferralStoreDeviceInfo info = KVRReferralStoreDeviceInfo::deviceInfo(device);
  char height[32];
  char width[32];
  // "%.0f" rounds to whole points, so 812.6 is sent as "813".
  snprintf(height, sizeof height, "%.0f", static_cast<double>(info.viewDimension().height));
  snprintf(width, sizeof width, "%.0f", static_cast<double>(info.viewDimension().width));
  Fields fields;
  fields["referralstore_version"] = "1.1.0";
  // With both identifiers empty the value is empty, and appendQueryToURL leaves the field out.
  fields["product_id"] = appId.empty() ? bundleIdentifier : appId;
  fields["locale"] = info.language();
  fields["device_pixel_ratio"] = std::to_string(info.pixelDensityRatio());
  fields["view_height"] = height;
  fields["view_width"] = width;
  if (!userId.empty()) fields["tressik_id"] = userId;
  // Each pair brings its own "&", the first one too, so the query begins "?&device_pixel_ratio=",
  // the first name in map order. The added "?" also means the base is never empty here;
  // fetchConfigDetailForUrl tests for an empty URL itself.
  return appendQueryToURL(gcsUrl + "?", fields);
}
