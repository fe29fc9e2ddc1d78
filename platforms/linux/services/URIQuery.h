// Text operations for building and reading URL query strings: percent escapes after RFC 2396,
// query dictionaries and the five XML entities. Nothing in the game calls them yet.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ZelvoPlatform {

class URIQuery {
public:
  typedef std::vector<std::pair<std::string, std::string>> Dictionary;

  // Escapes every byte that is not legal in a URL (RFC 2396 unreserved and reserved characters
  // and "#" stay), as UTF-8.
  static std::string encodePercentEscapesPerRFC2396(const std::string& text);
  // Decodes first, so an escape is never escaped twice.
  static std::string encodePercentEscapesStrictlyPerRFC2396(const std::string& text);
  // keep: characters left as they are; alsoEscape: legal characters escaped all the same.
  static std::string encodePercentEscapesPerRFC2396ButNot(const std::string& text, const std::string& keep,
                                                          const std::string& alsoEscape);
  // key=value pairs in the dictionary's order joined by "&"; "+=;" escaped as well.
  static std::string stringWithQueryDictionary(const Dictionary& dictionary);
  // Every escape replaced; when the bytes are no UTF-8 text, logged and the bytes returned.
  static std::string decodeAllPercentEscapes(const std::string& text);
  // Parts split at "&" or ";"; a part of exactly two "="-pieces is an entry, both unescaped.
  static Dictionary queryDictionaryUsingEncoding(const std::string& text);
  static std::string stringByReplacingHTMLEntities(const std::string& text);

private:
  // False when an escape is broken ("%" without two hex digits); out holds the bytes.
  static bool decodeBytes(const std::string& text, std::string& out);
};

}  // namespace ZelvoPlatform
