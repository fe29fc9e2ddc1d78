// The response cache reads its disk entries back (files anyone with the caches folder can change)
// and the "Date" header of whatever server answered: any bytes must decode to an entry or to
// nothing, and any text to a date or to nothing, without reading outside their buffers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DateFormatterUtil.h"
#include "EasyCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> archive(data, data + size);
  if (EasyCache::Entry entry = EasyCache::decodeResponse(archive)) EasyCache::encodeResponse(*entry);
  double seconds = 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  DateFormatterUtil::sharedFormatter()->dateFromString(text, "EEE, dd MMM yyyy HH:mm:ss zzz", seconds);
  return 0;
}
