// PNG and JPEG decoding into RGBA8, the one decoder every common image of the game goes through.
#pragma once

namespace Orvane {

// The pixels (width × height × 4 bytes) or null with why not in `reason`.
unsigned char* decodeCommonImage(const unsigned char* bytes, int length, int& width, int& height,
                                 const char*& reason);
void freeCommonImage(unsigned char* pixels);

}  // namespace Orvane
