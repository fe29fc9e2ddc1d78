// A level image's pixels into the world's grid builder: the first bytes give the image's width,
// height and row stride, the rest the pixels (short buffers included).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Graphics/Textures/Texture.h"
#include "Utilities/Logger.h"
#include "world/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 6) return 0;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  // One world for the run: every image rebuilds its grid from nothing.
  static Zelvo::World* world = new Zelvo::World(0.8f, 86);
  const int width = data[0] | (data[1] << 8);
  const int height = data[2] | (data[3] << 8);
  const int stride = data[4] | (data[5] << 8);
  Orvane::Texture texture("fuzz", Orvane::TT_PROGRAMMATIC);
  texture.mSize = Orvane::Vector2(float(width), float(height));
  texture.mTextureSize[0] = stride;
  Orvane::SharedPtr<std::vector<Orvane::Color> > pixels(new std::vector<Orvane::Color>((size - 6) / 4));
  if (!pixels->empty()) std::memcpy(pixels->data(), data + 6, pixels->size() * 4);
  Orvane::TextureDataCallbackParameters image = {&texture, pixels};
  world->createGridFromFileDataCallback(&image);
  // The cell operations on whatever was built.
  world->_clearCell(Zelvo::GridCell(1, 1));
  world->createAreaOfMaterialAtPosition(Orvane::Vector2(0, 0), ZC::MT_DIRT, 3.0f);
  world->_burnMaterialInCapsule(Orvane::Vector2(-5, -5), Orvane::Vector2(5, 5), 4.0f,
                                {ZC::MT_WOOD, ZC::MT_ALGAE}, false, false);
  return 0;
}
