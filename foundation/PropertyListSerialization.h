// Reading and writing property lists (XML and the "bplist00" binary form) and JSON as PlistValue.
// Input is outside data: every offset, count and length is checked, nesting is limited, and a
// failure is a false return with the reason in `error`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/PlistValue.h"

namespace ZelvoPlatform {

enum PlistFormat { PF_Xml, PF_Binary };

// XML or binary, told apart by the binary form's magic.
bool readPropertyList(const uint8_t* data, size_t size, PlistValue& out, std::string& error);
// Nulls and objects have no property-list form and fail the write.
bool writePropertyList(const PlistValue& value, PlistFormat format, std::vector<uint8_t>& out,
                       std::string& error);
bool readPropertyListFile(const std::string& path, PlistValue& out, std::string& error);
// Written beside the file and renamed over it: a reader never sees half a file.
bool writePropertyListFile(const std::string& path, const PlistValue& value, PlistFormat format,
                           std::string& error);

// Integers stay integers; JSON null is PV_Null.
bool readJSON(const std::string& text, PlistValue& out, std::string& error);
// Data becomes base64 text, dates seconds since 1970, objects null.
std::string writeJSON(const PlistValue& value);

}  // namespace ZelvoPlatform
