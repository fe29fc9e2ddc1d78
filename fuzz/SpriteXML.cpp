// Any bytes as a sprite file: load it over a fixed in-memory atlas, then play and step every
// animation it made and place its frames.
#include <cstdint>
#include <string>

#include "FuzzMemoryFiles.h"

#include "Graphics/Sprite.h"

namespace {

const char* const kSpritePath = "/Fuzz/sprite.xml";
const char* const kAtlas =
    "<ImageList imgSize=\"32 16\" file=\"/Fuzz/atlas.png\" textureBasePath=\"/Fuzz/\">"
    "<Image name=\"a.png\" rect=\"0 0 16 16\" offset=\"1 1\"/><Image name=\"b.png\" rect=\"16 0 16 16\"/>"
    "</ImageList>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzSupport::MemoryFiles& files = FuzzSupport::MemoryFiles::install();
  FuzzSupport::InputScope scope;
  files.mFiles["/Fuzz/atlas.imagelist"] = kAtlas;
  files.mFiles[kSpritePath].assign(reinterpret_cast<const char*>(data), size);
  Orvane::Sprite sprite("fuzz", Orvane::Vector2(0, 0), 0, Orvane::Vector2(1, 1), 0);
  sprite.loadFromXML(kSpritePath, Orvane::SharedPtr<Orvane::Callback>());
  for (const auto& entry : sprite.getAnimations()) {
    sprite.playAnimation(entry.first, 0.5f);
    for (int i = 0; i < 8; ++i) sprite.update(0.3f);
    Orvane::Vector2 position, frameSize;
    float angle = 0;
    Orvane::Rect uvs;
    entry.second->projectCurrentFrame(Orvane::Vector2(1, 1), 0.5f, Orvane::Vector2(2, 2), position, angle,
                                      frameSize, uvs, true);
    sprite.getCurrentSize();
  }
  return 0;
}
