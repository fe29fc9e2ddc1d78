// The cloud key-value file is written by every device on the account and read at start and on
// every change: any bytes must decode to a whole store within its caps or to nothing, and what
// decodes must be written out and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cloud/FileKeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ZelvoPlatform::FileKeyValueStore::Values values;
  if (!ZelvoPlatform::FileKeyValueStore::decode(bytes, values)) {
    if (!values.empty()) std::abort();
    return 0;
  }
  ZelvoPlatform::FileKeyValueStore::Values again;
  if (!ZelvoPlatform::FileKeyValueStore::decode(ZelvoPlatform::FileKeyValueStore::encode(values), again) ||
      again != values)
    std::abort();
  return 0;
}
