// Any bytes as an archive: index it, then read every entry it claims to hold. The archive is read
// in place from memory, as minizip's many small seeks and reads would otherwise go to a file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "IO/ZipArchiveReader.h"
#include "Utilities/Logger.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  Orvane::ZipArchiveReader reader(data, size);
  for (const std::string& name : reader.getFilenames()) {
    if (!reader.openFile(name)) continue;
    std::vector<char> buffer(static_cast<size_t>(reader.getCurrentFileSize()) + 1);
    reader.readCurrentFile(buffer.data());
  }
  return 0;
}
