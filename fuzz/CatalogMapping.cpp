// The content catalog arrives as JSON from the content server and as saved records: any text
// must map to asset records, or to none, without reading outside its buffers; every record the
// catalog takes in is named by the record it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "KVXAsset.h"
#include "KVXAssetManager.h"
#include "Utilities/Logger.h"
#include "foundation/PlistValue.h"
#include "foundation/PropertyListSerialization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  // One catalog for the whole run, in a folder that does not exist: no file is read or written.
  static KVXAssetManager* catalog =
      new KVXAssetManager("/nonexistent/zelvo-fuzz-catalog", "fuzz", "en", "hd", "1.0", "iphone", "640x960");
  const std::string text(reinterpret_cast<const char*>(data), size);
  ZelvoPlatform::PlistValue root;
  std::string reason;
  if (!ZelvoPlatform::readJSON(text, root, reason)) return 0;
  const ZelvoPlatform::PlistValue* result = root.find("result");
  const ZelvoPlatform::PlistValue* entries = result != nullptr ? result->find("data") : nullptr;
  if (entries != nullptr && entries->type() == ZelvoPlatform::PlistValue::PV_Array)
    for (const ZelvoPlatform::PlistValue& entry : entries->asArray()) KVXAsset::initKVXAssetFromAssetDict(entry);
  if (root.type() != ZelvoPlatform::PlistValue::PV_Array) return 0;
  catalog->currentLocalAssetCatalog().clear();
  catalog->importAssetsFromArray(root.asArray());
  if (catalog->currentLocalAssetCatalog().size() > root.asArray().size()) std::abort();
  for (const auto& named : catalog->currentLocalAssetCatalog())
    if (!named.second || named.second->assetName != named.first) std::abort();
  return 0;
}
