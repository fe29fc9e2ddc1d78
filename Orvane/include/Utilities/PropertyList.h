// An ordered map from key to Property: the engine's bag of named arguments (screen parameters, transition
// settings, request options, message payloads, properties read from XML). Keys compare byte-wise.
#pragma once

#include <map>
#include <string>

#include "Utilities/Property.h"

namespace Orvane {

class PropertyList {
public:
  typedef std::map<std::string, Property> Map;
  typedef Map::iterator iterator;
  typedef Map::const_iterator const_iterator;

  bool keyExists(const std::string& key) const { return mPropertyMap.find(key) != mPropertyMap.end(); }
  // Creates the entry when missing; replaces both the type and the text.
  void setValueForKey(const std::string& key, const Property& property);
  // Null when the key is absent.
  Property* getValueForKey(const std::string& key);
  const Property* getValueForKey(const std::string& key) const;
  void removeValueForKey(const std::string& key) { mPropertyMap.erase(key); }

  // Creates an empty text entry when missing.
  Property& operator[](const std::string& key) { return mPropertyMap[key]; }
  // An absent key is a fatal error: use getValueForKey where the key may be missing.
  const Property& operator[](const std::string& key) const;

  bool empty() const { return mPropertyMap.empty(); }
  size_t size() const { return mPropertyMap.size(); }
  void clear() { mPropertyMap.clear(); }

  iterator begin() { return mPropertyMap.begin(); }
  iterator end() { return mPropertyMap.end(); }
  const_iterator begin() const { return mPropertyMap.begin(); }
  const_iterator end() const { return mPropertyMap.end(); }

  Map mPropertyMap;
};

}  // namespace Orvane
