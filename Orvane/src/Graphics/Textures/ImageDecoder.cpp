#include "Graphics/Textures/ImageDecoder.h"

#include <cstring>

// Compiled here with its functions kept to this file: other libraries of the program (and the
// test programs) bring their own stb_image symbols, and a decoder built with our sanitizers and
// fuzzing coverage is the one the fuzz targets can search. Only the two formats the game's
// content and the photo album use are built in, and no picture wider or taller than any GPU of
// the game takes is decoded.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#include <stb/stb_image.h>

namespace Orvane {

unsigned char* decodeCommonImage(const unsigned char* bytes, int length, int& width, int& height,
                                 const char*& reason) {
  int channels = 0;
  width = height = 0;
  unsigned char* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
  if (pixels != nullptr && (width <= 0 || height <= 0)) {
    stbi_image_free(pixels);
    pixels = nullptr;
  }
  if (pixels != nullptr) {
    reason = nullptr;
    return pixels;
  }
  reason = stbi_failure_reason();
  // The decoder names an unknown chunk by its type, which is empty past the end of a cut file.
  if (reason == nullptr || *reason == '\0' || std::strstr(reason, "PNG chunk not known") != nullptr)
    reason = "the PNG is cut short or has a chunk of no known type";
  if (std::strcmp(reason, "unknown image type") == 0) reason = "neither a PNG nor a JPEG file";
  return nullptr;
}

void freeCommonImage(unsigned char* pixels) { stbi_image_free(pixels); }

}  // namespace Orvane
