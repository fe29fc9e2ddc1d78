/*
 * Encodes and decodes URL text byte by byte. The encoders all end in
 * encodePercentEscapesPerRFC2396ButNot, and query parsing decodes each key and value through
 * decodeAllPercentEscapes, which relies on decodeBytes for the escapes and validUTF8 for the
 * result. Broken input is logged and passed on, never rejected. The functions keep no state
 * between calls.
 */
#include "services/URIQuery.h"

#include <cstring>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace {

const char* const kLegalMarks = "-_.!~*'();/?:@&=+$,#";

bool legal(unsigned char c) {
  // "%" is not among the marks, so a literal one becomes "%25". Zero is excluded by hand because
  // strchr would match the string's terminator.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != 0 && std::strchr(kLegalMarks, c) != nullptr);
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool validUTF8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0xA9 gives 0 and fails.
    const size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// The search resumes after the inserted text, so a replacement is not scanned again in the same
// pass. from must not be empty, or the loop would never end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string URIQuery::encodePercentEscapesPerRFC2396ButNot(const std::string& text, const std::string& keep,
                                                           const std::string& alsoEscape) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so that bytes from 0x80 up give a kHex index of 0 to 15: 0xC3 becomes "%C3".
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool kept = keep.find(ch) != std::string::npos;
    const bool escaped = alsoEscape.find(ch) != std::string::npos;
    // keep wins over alsoEscape when a character is in both.
    if (kept || (legal(c) && !escaped)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string URIQuery::encodePercentEscapesPerRFC2396(const std::string& text) {
  return encodePercentEscapesPerRFC2396ButNot(text, std::string(), std::string());
}

std::string URIQuery::encodePercentEscapesStrictlyPerRFC2396(const std::string& text) {
  // "a%20b" becomes "a b" and then "a%20b" again, where encoding alone would give "a%2520b".
  return encodePercentEscapesPerRFC2396(decodeAllPercentEscapes(text));
}

std::string URIQuery::stringWithQueryDictionary(const Dictionary& dictionary) {
  std::string out;
  for (const auto& entry : dictionary) {
    if (!out.empty()) out += '&';
    // Escaping "=" within keys and values leaves one bare "=" per pair, the only form
    // queryDictionaryUsingEncoding accepts.
    out += encodePercentEscapesPerRFC2396ButNot(entry.first, std::string(), "+=;") + "=" +
           encodePercentEscapesPerRFC2396ButNot(entry.second, std::string(), "+=;");
  }
  return out;
}

bool URIQuery::decodeBytes(const std::string& text, std::string& out) {
  out.clear();
  bool whole = true;
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text before they are read. "%41" gives 4 * 16 + 1 = 65, "A";
    // in "%4" or "%zz" the "%" is copied as it stands and the result turns false. "+" is not
    // turned into a space.
    const int high = text[i] == '%' && i + 2 < text.size() ? hexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? hexValue(text[i + 2]) : -1;
    if (text[i] == '%' && low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
      continue;
    }
    if (text[i] == '%') whole = false;
    out += text[i];
  }
  return whole;
}

std::string URIQuery::decodeAllPercentEscapes(const std::string& text) {
  std::string bytes;
  const bool whole = decodeBytes(text, bytes);
  if (!whole || !validUTF8(bytes))
    Orvane::Logger::printf("URI", Orvane::Logger::WARN,
                           "[URIQuery decodeAllPercentEscapes]: CF and Cocoa different for %s\n",
                           text.c_str());
  return bytes;
}

URIQuery::Dictionary URIQuery::queryDictionaryUsingEncoding(const std::string& text) {
  Dictionary dictionary;
  size_t start = 0;
  // Splitting comes before decoding, so an escaped "%26" stays inside its value. "a=1&b=2;c" gives
  // two entries, and "c" or "a=1=2" is dropped. At the last part end is the text's size, so start
  // passes it and the loop stops.
  while (start <= text.size()) {
    size_t end = text.find_first_of("&;", start);
    if (end == std::string::npos) end = text.size();
    const std::string part = text.substr(start, end - start);
    const size_t equals = part.find('=');
    if (equals != std::string::npos && part.find('=', equals + 1) == std::string::npos)
      dictionary.emplace_back(decodeAllPercentEscapes(part.substr(0, equals)),
                              decodeAllPercentEscapes(part.substr(equals + 1)));
    start = end + 1;
  }
  return dictionary;
}

std::string URIQuery::stringByReplacingHTMLEntities(const std::string& text) {
  std::string out = text;
  replaceAll(out, "&amp;", "&");
  replaceAll(out, "&apos;", "'");
  replaceAll(out, "&quot;", "\"");
  replaceAll(out, "&lt;", "<");
  replaceAll(out, "&gt;", ">");
  return out;
}

}  // namespace ZelvoPlatform
