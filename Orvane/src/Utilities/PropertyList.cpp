/*
 * Looks up Property values by text key, with one accessor for keys that may be missing and one for
 * keys that must exist.
 */
#include "Utilities/PropertyList.h"

#include "Utilities/Assert.h"

namespace Orvane {

// Replaces both the type and the text of an existing entry, or creates the entry.
void PropertyList::setValueForKey(const std::string& key, const Property& property) {
  Property& entry = mPropertyMap[key];
  entry.mType = property.mType;
  entry.mValue = property.mValue;
}

// The pointer leads to the entry inside the list, so the list keeps ownership; null means there is
// no such key.
Property* PropertyList::getValueForKey(const std::string& key) {
  Map::iterator found = mPropertyMap.find(key);
  return found == mPropertyMap.end() ? nullptr : &found->second;
}

const Property* PropertyList::getValueForKey(const std::string& key) const {
  Map::const_iterator found = mPropertyMap.find(key);
  return found == mPropertyMap.end() ? nullptr : &found->second;
}

// A const list cannot add an entry as a map's own operator[] would, so the key must be present.
const Property& PropertyList::operator[](const std::string& key) const {
  Map::const_iterator found = mPropertyMap.find(key);
  ORVANE_ASSERT(found != mPropertyMap.end(), "mPropertyMap.find(key) != mPropertyMap.end()");
  return found->second;
}

}  // namespace Orvane
