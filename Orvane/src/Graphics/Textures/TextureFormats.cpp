/*
 * Recognises two texture file layouts and converts four-byte RGBA images to a requested colour
 * layout padded to power-of-two sides. The two loaders check the header first and then return a
 * pointer into the caller's own file buffer, so they allocate nothing and the buffer must outlive
 * the pixels. The conversion gathers its per-image constants in one PixelWork, sends each pixel
 * through processPixel and, for 16-bit targets, pack. Bad input gives null, and the loaders write
 * their output arguments only after the last check has passed.
 */
#include "Graphics/Textures/TextureFormats.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Orvane {

namespace {

const unsigned kORVNHeaderSize = 16;
const unsigned kPVRHeaderSize = 52;
const uint32_t kPVRTag = 0x21525650;  // "PVR!"
const unsigned kPVRTC2 = 24;
const unsigned kPVRTC4 = 25;

uint32_t readU32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

unsigned readU16(const unsigned char* p) {
  return unsigned(p[0]) | (unsigned(p[1]) << 8);
}

bool isPowerOfTwo(int n) {
  return n > 0 && (n & (n - 1)) == 0;
}

// Floor of v kept to its low 8 bits; values no int can hold give 0 rather than undefined behaviour.
int lowByte(float v) {
  const float f = std::floor(v);
  // The range test is negated so that NaN, which fails both comparisons, is caught here as well.
  if (!(f > -2147483648.0f && f < 2147483648.0f)) return 0;
  // Masking wraps instead of clamping: 300 becomes 44 and -1 becomes 255.
  return int(int64_t(f) & 0xFF);
}

// Expects channels in 0..255; a larger value would spill into the neighbouring bit field.
uint16_t pack(TextureInMemoryColorspace target, int r, int g, int b, int a) {
  switch (target) {
    case TICS_R5G6B5:
      return uint16_t(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xF8) >> 3));
    case TICS_R5G5B5A1:
      // Blue lands in bits 1 to 5 and leaves bit 0 to alpha, which is set from 129 up, so an alpha
      // of 128 packs as 0.
      return uint16_t(((r & 0xF8) << 8) | ((g & 0xF8) << 3) | ((b >> 2) & 0x3E) | (a > 128 ? 1 : 0));
    default:
      // Keeps the top four bits of each channel: 0x12, 0x34, 0x56, 0x78 pack to 0x1357.
      return uint16_t(((r & 0xF0) << 8) | ((g & 0xF0) << 4) | (b & 0xF0) | (a >> 4));
  }
}

struct PixelWork {
  ProcessImageOptions options;
  bool premultiply;
  float alphaClip;
  int outlineSquares;
  int clearThreshold;
  float scaleR, scaleG, scaleB, scaleA, scaleAll;
};

// One pixel through grey or channel scaling, then premultiplication with optional clearing.
void processPixel(const PixelWork& w, int& r, int& g, int& b, int& a) {
  if (w.options == PIO_ChannelScale) {
    r = lowByte(r * w.scaleR * w.scaleAll);
    g = lowByte(g * w.scaleG * w.scaleAll);
    b = lowByte(b * w.scaleB * w.scaleAll);
    a = lowByte(a * w.scaleA * w.scaleAll);
  } else if (w.options == PIO_Grey) {
    r = g = b = lowByte((0.3f * r + 0.59f * g + 0.11f * b) * w.scaleAll);
  }
  if (!w.premultiply || a == 255) return;
  const float f = a * (1.0f / 255.0f);
  // Compares sums of squares, after any scaling. With a black outline and a tolerance of 10 the
  // threshold is 300, so a pixel below alphaClip survives at (10, 10, 10) and is cleared at (11,
  // 10, 10).
  if (f < w.alphaClip && std::abs(r * r + g * g + b * b - w.outlineSquares) > w.clearThreshold) {
    r = g = b = a = 0;
    return;
  }
  r = int(std::floor(r * f));
  g = int(std::floor(g * f));
  b = int(std::floor(b * f));
}

}  // namespace

// Rounds up: 5 gives 8, 8 stays 8 and 0 gives 1. The loop stops at the top bit because another
// shift would make p zero and never end; anything above 0x80000000 returns 0.
unsigned nextPowerOfTwo(unsigned n) {
  unsigned p = 1;
  while (p < n && p != 0x80000000u) p <<= 1;
  return p < n ? 0 : p;
}

void textureGLFormat(TextureInMemoryColorspace colorspace, unsigned& glFormat, unsigned& glType) {
  switch (colorspace) {
    case TICS_R5G6B5:
      glFormat = GL_RGB;
      glType = GL_UNSIGNED_SHORT_5_6_5;
      break;
    case TICS_R5G5B5A1:
      glFormat = GL_RGBA;
      glType = GL_UNSIGNED_SHORT_5_5_5_1;
      break;
    case TICS_R4G4B4A4:
      glFormat = GL_RGBA;
      glType = GL_UNSIGNED_SHORT_4_4_4_4;
      break;
    default:
      glFormat = GL_RGBA;
      glType = GL_UNSIGNED_BYTE;
      break;
  }
}

unsigned textureBytesPerPixel(TextureInMemoryColorspace colorspace) {
  return colorspace == TICS_R8G8B8A8 ? 4 : 2;
}

// The returned pointer lies inside file, so it must not be freed on its own.
unsigned char* loadORVN(unsigned char* file, unsigned size, int& width, int& height,
                        TextureInMemoryColorspace& colorspace) {
  if (file == nullptr || size < kORVNHeaderSize) return nullptr;
  if (std::memcmp(file, "ORVN", 4) != 0 || file[4] != 1) return nullptr;
  // Must come before the cast below, which would otherwise produce a value outside the known
  // layouts.
  if (file[5] > TICS_R4G4B4A4) return nullptr;
  const TextureInMemoryColorspace cs = TextureInMemoryColorspace(file[5]);
  const unsigned w = readU16(file + 6);
  const unsigned h = readU16(file + 8);
  if (w == 0 || h == 0) return nullptr;
  // The payload is measured at padded size although width and height report the unpadded one:
  // 100x60 at four bytes needs 128 * 64 * 4 = 32768 bytes. The 64-bit product cannot wrap.
  const uint64_t pixels = uint64_t(nextPowerOfTwo(w)) * nextPowerOfTwo(h) * textureBytesPerPixel(cs);
  if (pixels > size - kORVNHeaderSize) return nullptr;
  width = int(w);
  height = int(h);
  colorspace = cs;
  return file + kORVNHeaderSize;
}

unsigned char* loadPVR(unsigned char* file, unsigned size, int& width, int& height, unsigned& glFormat,
                       unsigned& dataLength) {
  if (file == nullptr || size < kPVRHeaderSize) return nullptr;
  if (readU32(file + 44) != kPVRTag) return nullptr;
  const unsigned format = file[16];
  if (format != kPVRTC2 && format != kPVRTC4) return nullptr;
  const uint32_t h = readU32(file + 4);
  const uint32_t w = readU32(file + 8);
  // The upper limits let both sides fit in an int and keep the block arithmetic below within 64
  // bits.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return nullptr;
  const bool twoBits = format == kPVRTC2;
  const uint64_t available = size - kPVRHeaderSize;
  uint64_t length = readU32(file + 20);
  if (length > available) return nullptr;
  if (length != 0) {
    // A nonzero stored length is replaced by one worked out from the size, with at least two
    // blocks each way: 64x64 gives 16 * 16 * 8 = 2048 bytes at four bits and 8 * 16 * 8 = 1024 at
    // two.
    const uint64_t blocksX = std::max<uint64_t>(w >> (twoBits ? 3 : 2), 2);
    const uint64_t blocksY = std::max<uint64_t>(h >> 2, 2);
    length = blocksX * blocksY * 8;
    if (length > available) return nullptr;
  }
  width = int(w);
  height = int(h);
  glFormat = 0x8C00u | (twoBits ? 1u : 0u) | (readU32(file + 40) != 0 ? 2u : 0u);
  dataLength = unsigned(length);
  return file + kPVRHeaderSize;
}

// Returns buf.data itself when the work is done in place, otherwise a new[] array that the caller
// has to release with delete[]. Callers must compare the pointers to know which they got; buf is
// not updated with the padded size.
unsigned char* processImageBufferAndMakePOT(TextureBuffer& buf, TextureInMemoryColorspace target,
                                            ProcessImageBufferOptions bufferOptions,
                                            ProcessImageOptions imageOptions, ProcessImageAlpha alpha,
                                            float alphaClip, Color outline, float tolerance, float scaleR,
                                            float scaleG, float scaleB, float scaleA, float scaleAll) {
  if (buf.data == nullptr || buf.width <= 0 || buf.height <= 0) return nullptr;
  const unsigned potW = nextPowerOfTwo(unsigned(buf.width));
  const unsigned potH = nextPowerOfTwo(unsigned(buf.height));
  const size_t potPixels = size_t(potW) * potH;
  const bool wide = target == TICS_R8G8B8A8;
  const bool inPlace = wide && isPowerOfTwo(buf.width) && isPowerOfTwo(buf.height) && bufferOptions == 0;
  unsigned char* out = buf.data;
  if (!inPlace) {
    const size_t bytes = potPixels * (wide ? 4 : 2);
    out = new unsigned char[bytes];
    // Zeroes the padding to the right of and below the image, which the copy loops never write.
    std::memset(out, 0, bytes);
  }

  PixelWork work;
  work.options = imageOptions;
  // A 16-bit target premultiplies whatever hasAlpha says; a 32-bit one does so only when hasAlpha
  // is set.
  work.premultiply = alpha == PIA_Premultiply && (!wide || buf.hasAlpha != 0);
  work.alphaClip = alphaClip;
  work.outlineSquares = outline.r * outline.r + outline.g * outline.g + outline.b * outline.b;
  work.clearThreshold = int(std::floor(3.0f * tolerance * tolerance));
  work.scaleR = scaleR;
  work.scaleG = scaleG;
  work.scaleB = scaleB;
  work.scaleA = scaleA;
  work.scaleAll = scaleAll;

  const size_t rowBytes = size_t(buf.width) * 4;
  const bool perPixel =
      !wide || imageOptions == PIO_Grey || imageOptions == PIO_ChannelScale || work.premultiply;
  if (!perPixel) {
    // Rows are copied one at a time because the strides differ: a width of 100 reads 400 bytes but
    // advances 512 in the output.
    if (!inPlace)
      for (int y = 0; y < buf.height; ++y)
        std::memcpy(out + size_t(y) * potW * 4, buf.data + y * rowBytes, rowBytes);
    return out;
  }

  for (int y = 0; y < buf.height; ++y) {
    const unsigned char* src = buf.data + y * rowBytes;
    for (int x = 0; x < buf.width; ++x, src += 4) {
      int r = src[0], g = src[1], b = src[2], a = src[3];
      processPixel(work, r, g, b, a);
      // In place, potW equals the width, so this index is the pixel just read and no unread source
      // is overwritten.
      const size_t index = size_t(y) * potW + x;
      if (wide) {
        unsigned char* dst = out + index * 4;
        dst[0] = (unsigned char)r;
        dst[1] = (unsigned char)g;
        dst[2] = (unsigned char)b;
        dst[3] = (unsigned char)a;
      } else {
        const uint16_t word = pack(target, r, g, b, a);
        // Copies the word in native byte order, as GL reads packed 16-bit pixels, without assuming
        // that out is aligned for uint16_t.
        std::memcpy(out + index * 2, &word, 2);
      }
    }
  }
  return out;
}

}  // namespace Orvane
