// Common images and WebP, decoded as the texture loader does (WebP also at half size) and run
// through the power-of-two processing into 32- and 16-bit formats.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Graphics/Textures/Texture2D.h"

namespace {

void processDecoded(Orvane::Texture2D::DecodedImage& image) {
  const Orvane::TextureInMemoryColorspace targets[] = {Orvane::TICS_R8G8B8A8, Orvane::TICS_R4G4B4A4};
  for (Orvane::TextureInMemoryColorspace target : targets) {
    Orvane::TextureBuffer buffer = {image.pixels, Orvane::TICS_R8G8B8A8, 1, image.width, image.height};
    unsigned char* out =
        Orvane::processImageBufferAndMakePOT(buffer, target, 1, Orvane::PIO_None, Orvane::PIA_Premultiply,
                                             0.5f, Orvane::Color(0, 0, 0, 255), 2, 1, 1, 1, 1, 1);
    delete[] out;
  }
}

void decodeAs(int fileType, std::vector<unsigned char>& file, float scale) {
  Orvane::Texture2D::DecodedImage image;
  if (!Orvane::Texture2D::decode(fileType, file.data(), unsigned(file.size()), scale, image)) return;
  processDecoded(image);
  Orvane::Texture2D::releaseDecoded(fileType, image);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> file(data, data + size);
  decodeAs(Orvane::Texture2D::FT_IMAGE, file, 0);
  decodeAs(Orvane::Texture2D::FT_WEBP, file, 0);
  decodeAs(Orvane::Texture2D::FT_WEBP, file, 0.5f);
  return 0;
}
