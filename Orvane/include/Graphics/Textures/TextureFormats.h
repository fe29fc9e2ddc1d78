// Texture file formats and the one pass of image processing before upload: the engine's raw
// "ORVN" format, PVR version 2 headers, and padding/conversion of decoded RGBA pictures.
// Stateless free functions; the returned pointers of the readers point into the caller's bytes.
#pragma once

#include "Graphics/Color.h"

namespace Orvane {

// Pixel format on the GPU; also the colourspace byte of a raw texture file.
enum TextureInMemoryColorspace {
  TICS_R8G8B8A8 = 0,
  TICS_R5G6B5 = 1,
  TICS_R5G5B5A1 = 2,
  TICS_R4G4B4A4 = 3,
};

// A picture handed to the processing: the caller owns the data.
struct TextureBuffer {
  unsigned char* data;
  TextureInMemoryColorspace colorspace;
  int hasAlpha;
  int width;
  int height;
};

// 0: the input memory may become the output; anything else forces a new buffer.
typedef int ProcessImageBufferOptions;
enum ProcessImageOptions { PIO_None = 0, PIO_Grey = 1, PIO_ChannelScale = 2 };
enum ProcessImageAlpha { PIA_Premultiply = 0, PIA_LeaveAlpha = 1 };

// Smallest power of two >= n (1 for 0).
unsigned nextPowerOfTwo(unsigned n);
// GL format and type, and bytes per pixel, of a colourspace (RGBA8 for unknown values).
void textureGLFormat(TextureInMemoryColorspace colorspace, unsigned& glFormat, unsigned& glType);
unsigned textureBytesPerPixel(TextureInMemoryColorspace colorspace);

// Pixels of a raw file (padded to power-of-two size), or null when the file is not a complete
// version 1 raw texture.
unsigned char* loadORVN(unsigned char* file, unsigned size, int& width, int& height,
                        TextureInMemoryColorspace& colorspace);

// Top-level PVRTC data of a PVR version 2 file, or null when the header is refused or the file
// is shorter than the header promises.
unsigned char* loadPVR(unsigned char* file, unsigned size, int& width, int& height, unsigned& glFormat,
                       unsigned& dataLength);

// Pads buf (RGBA8) to power-of-two size and converts it for target. Returns buf.data itself
// (processed in place) or a new[] buffer that the caller frees with delete[].
unsigned char* processImageBufferAndMakePOT(TextureBuffer& buf, TextureInMemoryColorspace target,
                                            ProcessImageBufferOptions bufferOptions,
                                            ProcessImageOptions imageOptions, ProcessImageAlpha alpha,
                                            float alphaClip, Color outline, float tolerance, float scaleR,
                                            float scaleG, float scaleB, float scaleA, float scaleAll);

}  // namespace Orvane
