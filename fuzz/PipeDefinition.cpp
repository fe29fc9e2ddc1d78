// Any bytes as a pipe's definition file (its path, corners and settings among the default
// properties): load the pipe, then lay it again, measure it, highlight it, trim it and run a
// burst for a few seconds.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzMemoryFiles.h"
#include "world/objects/Pipe.h"

namespace {

const char* const kPipePath = "/Fuzz/pipe.hs";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  files.mFiles[kPipePath].assign(reinterpret_cast<const char*>(data), size);
  Zelvo::Pipe pipe(Orvane::Vector2(1, 2), 0.3f, Orvane::Vector2(0.8f, 0.8f));
  pipe.init(kPipePath, Orvane::PropertyList(), Orvane::SharedPtr<Orvane::Callback>());
  const std::vector<Orvane::Vector2> bend = {Orvane::Vector2(0, 0), Orvane::Vector2(4, 0),
                                             Orvane::Vector2(4, 4), Orvane::Vector2(0, 4)};
  pipe.updateByPath(bend, 3);
  for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 2.0f}) pipe._interpPosition(t);
  pipe.updatePathColor(true);
  pipe.updatePathColor(false);
  pipe._trimVisuals(0.5f, false);
  pipe.explode(Orvane::Vector2(0, 0));
  for (int i = 0; i < 200 && !pipe.mFlaggedForRemoval; ++i) pipe.update(1.0f / 60.0f);
  return 0;
}
