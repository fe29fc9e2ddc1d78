// The "bplist00" binary property-list form behind PropertyListSerialization: objects, an offset
// table and a 32-byte trailer. Every offset, count and reference is checked against the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/PlistValue.h"

namespace ZelvoPlatform {

bool isBinaryPropertyList(const uint8_t* data, size_t size);
bool readBinaryPropertyList(const uint8_t* data, size_t size, int maxDepth, PlistValue& out,
                            std::string& error);
bool writeBinaryPropertyList(const PlistValue& value, int maxDepth, std::vector<uint8_t>& out,
                             std::string& error);

}  // namespace ZelvoPlatform
