// Fuzz target: the text-table (TSV) loader over arbitrary bytes, with and without a filter.
#include <cstddef>
#include <cstdint>

#include "Text/TextManager.h"
#include "Utilities/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Orvane::TextManager;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  TextManager::mDictionary.clear();
  if (size > 0 && data[0] % 2) TextManager::mLanguagesToLoad = {Orvane::CHINESE_SIMPLIFIED};
  TextManager::_loadScriptFromBuffer(reinterpret_cast<const char*>(data), size);
  TextManager::getString("TEXT_ID");
  TextManager::getString("KEY_A", Orvane::UNKNOWN_LANGUAGE);
  return 0;
}
