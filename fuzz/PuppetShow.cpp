// Any bytes as a puppet-show file: load it (its sprite, skeleton and curve files are not found
// unless they name the input itself), start it and run its timeline past every cue.
#include <cstdint>

#include "FuzzMemoryFiles.h"
#include "media/ParallaxPuppetShow.h"

namespace {
const char* const kPath = "/Fuzz/show.ps";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  files.mFiles[kPath].assign(reinterpret_cast<const char*>(data), size);
  Zelvo::ParallaxPuppetShow show;
  show.init(kPath);
  show.start();
  for (int i = 0; i < 12; ++i) show.update(0.75f);
  show.start();
  show.update(0.5f);
  return 0;
}
