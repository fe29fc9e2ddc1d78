// Fuzz target: the tweakables file parser over arbitrary bytes, then every conversion and a
// bound variable of each kind.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "Utilities/ValueTweaker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Orvane::ValueTweaker;
  ValueTweaker::mTweakables.clear();
  ValueTweaker::_loadFromBuffer(reinterpret_cast<const char*>(data), size);
  float f = 0.0f;
  Orvane::Vector2 v;
  int owner = 0;
  for (auto& entry : ValueTweaker::mTweakables) {
    entry.second.asInt();
    entry.second.asRect();
    entry.second.asColor();
    ValueTweaker::mapTweakableValue(entry.first, &f, &owner);
    ValueTweaker::mapTweakableValue(entry.first, &v, &owner);
  }
  // A second pass sets the values again, rewriting the bound variables.
  ValueTweaker::_loadFromBuffer(reinterpret_cast<const char*>(data), size);
  ValueTweaker::removeMappingsForOwner(&owner);
  std::fflush(stdout);
  return 0;
}
