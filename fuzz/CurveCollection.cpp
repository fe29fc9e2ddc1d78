// Any bytes as a binary curve collection, read by both loaders; every curve it registered is then
// evaluated and the cache emptied again for the next input.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Animation/CurveManager.h"
#include "Utilities/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  Orvane::CurveManager* manager = Orvane::CurveManager::getManager();
  std::vector<char> bytes(data, data + size);
  const unsigned length = static_cast<unsigned>(bytes.size());
  manager->_loadV1Collection("fuzz-v1", bytes.data(), length);
  manager->_loadV2Collection("fuzz-v2", bytes.data(), length);
  for (auto& entry : manager->mCurves) {
    if (!entry.second.curve) continue;
    for (float x : {-2.0f, 0.0f, 0.5f, 3.0f, 1e20f, NAN}) entry.second.curve->evaluate(x);
  }
  manager->unloadCurveCollection("fuzz-v1");
  manager->unloadCurveCollection("fuzz-v2");
  manager->mCurves.clear();
  manager->mCollections.clear();
  return 0;
}
