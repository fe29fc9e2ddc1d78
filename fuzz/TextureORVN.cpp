// Raw "ORVN" texture files: whatever the reader accepts must hold every pixel it promises.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Graphics/Textures/TextureFormats.h"

// Reads back the pixel bytes that an accepted header stands for, so that a short buffer shows as a
// read out of bounds.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> file(data, data + size);
  int width = 0, height = 0;
  Orvane::TextureInMemoryColorspace colorspace = Orvane::TICS_R8G8B8A8;
  unsigned char* pixels = Orvane::loadORVN(file.data(), unsigned(file.size()), width, height, colorspace);
  if (pixels == nullptr) return 0;
  // Sides count as rounded up: 5 by 3 at four bytes a pixel means 8 * 4 * 4 = 128 bytes.
  const size_t bytes = size_t(Orvane::nextPowerOfTwo(width)) * Orvane::nextPowerOfTwo(height) *
                       Orvane::textureBytesPerPixel(colorspace);
  volatile unsigned sum = 0;
  for (size_t i = 0; i < bytes; ++i) sum = sum + pixels[i];
  return 0;
}
