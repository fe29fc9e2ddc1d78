// Fuzz target: the property-list reader (XML or binary), the keyed-archive reader and the JSON
// reader over arbitrary bytes. Whatever the property-list reader accepts and the binary writer
// can write must read back, and anything read as JSON must write and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/KeyedArchiver.h"
#include "foundation/PropertyListSerialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ZelvoPlatform;
  PlistValue value;
  std::string error;
  if (readPropertyList(data, size, value, error)) {
    std::vector<uint8_t> bytes;
    PlistValue back;
    if (writePropertyList(value, PF_Binary, bytes, error) &&
        !readPropertyList(bytes.data(), bytes.size(), back, error))
      std::abort();
  }
  PlistValue root;
  unarchiveObjectWithData(data, size, root, error);
  PlistValue json;
  if (readJSON(std::string(reinterpret_cast<const char*>(data), size), json, error)) {
    PlistValue again;
    if (!readJSON(writeJSON(json), again, error)) std::abort();
  }
  return 0;
}
