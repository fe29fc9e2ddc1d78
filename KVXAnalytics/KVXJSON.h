// The analytics context as the endpoint reads it: a JSON-like text with the maker's own spacing
// and no escaping ("{ "level" : "3"  }").
#pragma once

#include <string>

#include "foundation/PlistValue.h"

class KVXJSON {
public:
  // A null value gives an empty text.
  static std::string JSONStringFromDictionary(const ZelvoPlatform::PlistValue& dictionary);
  static std::string JSONStringFromArray(const ZelvoPlatform::PlistValue& array);

private:
  static std::string valueText(const ZelvoPlatform::PlistValue& value);
};
