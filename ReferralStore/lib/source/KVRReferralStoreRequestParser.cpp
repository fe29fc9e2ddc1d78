/*
 * Reads the fields out of a link's query. The whole query is percent-decoded first and split at
 * "&" and "=" afterwards, and each value is escaped again on its way into the result. An empty
 * result stands both for a refused link and for one without fields.
 */
#include "KVRReferralStoreRequestParser.h"

#include "KVRReferralStoreUtility.h"
#include "Utilities/StringHelper.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// False when an escape is broken or the bytes are not UTF-8.
bool percentDecode(const std::string& text, std::string& decoded) {
  decoded.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Two digits must follow: for "%4" at the end, i + 2 equals the size and the text is refused.
    if (i + 2 >= text.size()) return false;
    const int high = hexValue(text[i + 1]);
    const int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    // "%2F" gives 2 * 16 + 15 = 47, a slash.
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return KVRReferralStoreUtility::isUTF8(decoded);
}

// The part after the first "?", up to a fragment.
std::string queryOf(const std::string& url) {
  const size_t question = url.find('?');
  if (question == std::string::npos) return std::string();
  const size_t hash = url.find('#', question);
  // For "a?b=1#c" the marks are at 1 and 5, so 3 characters, "b=1", are taken.
  return url.substr(question + 1, hash == std::string::npos ? std::string::npos : hash - question - 1);
}

}  // namespace

KVRReferralStoreRequestParser::Fields KVRReferralStoreRequestParser::analyticsDataDict(
    const std::string& url) {
  Fields fields;
  std::string query;
  if (url.empty() || !percentDecode(queryOf(url), query)) return fields;
  if (KVRReferralStoreUtility::validateUrl(query)) return fields;
  for (const std::string& part : Orvane::StringHelper::split(query, '&')) {
    const size_t equals = part.find('=');
    // A part without a value says nothing; the rest of the link still counts.
    if (equals == std::string::npos) continue;
    const std::string name = Orvane::StringHelper::toLower(part.substr(0, equals));
    const std::string value = part.substr(equals + 1);
    // The value is checked before it is escaped, and a bad one discards the fields already
    // gathered too.
    if (name == "url" && !KVRReferralStoreUtility::validateUrl(value)) return Fields();
    // Names are lower case by now, so "ID" and "id" share one entry and the later value wins.
    fields[name] = KVRReferralStoreUtility::urlEscapeString(value);
  }
  return fields;
}
