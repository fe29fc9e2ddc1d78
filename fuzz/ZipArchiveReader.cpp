// Any bytes as an archive: index it, then read every entry it claims to hold.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "IO/ZipArchiveReader.h"
#include "Utilities/Logger.h"

namespace {

// minizip reads from a path: one scratch file per process, rewritten for each input.
struct Scratch {
  Scratch() {
    char name[] = "/tmp/orvane-zip-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    path = name;
  }
  ~Scratch() { unlink(path.c_str()); }
  std::string path;
};

const std::string& scratchPath() {
  static Scratch scratch;
  return scratch.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  FILE* file = std::fopen(scratchPath().c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  Orvane::ZipArchiveReader reader(scratchPath());
  for (const std::string& name : reader.getFilenames()) {
    if (!reader.openFile(name)) continue;
    std::vector<char> buffer(static_cast<size_t>(reader.getCurrentFileSize()) + 1);
    reader.readCurrentFile(buffer.data());
  }
  return 0;
}
