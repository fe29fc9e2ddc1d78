// PVR version 2 headers: the top-level data the reader reports must lie inside the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Graphics/Textures/TextureFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> file(data, data + size);
  int width = 0, height = 0;
  unsigned glFormat = 0, dataLength = 0;
  unsigned char* top =
      Orvane::loadPVR(file.data(), unsigned(file.size()), width, height, glFormat, dataLength);
  if (top == nullptr) return 0;
  volatile unsigned sum = 0;
  for (unsigned i = 0; i < dataLength; ++i) sum = sum + top[i];
  return 0;
}
