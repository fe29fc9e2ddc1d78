// Archives of a value as the maker's libraries keep them on disk: a binary property list
// {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": value}}.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/PlistValue.h"

namespace ZelvoPlatform {

// Empty (logged) when the value has no property-list form.
std::vector<uint8_t> archivedDataWithRootObject(const PlistValue& root);
bool unarchiveObjectWithData(const uint8_t* data, size_t size, PlistValue& out, std::string& error);

}  // namespace ZelvoPlatform
