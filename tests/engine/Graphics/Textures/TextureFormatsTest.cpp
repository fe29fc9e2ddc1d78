// Raw and PVR header readers, and the padding/conversion pass applied to decoded pictures.
#include "Graphics/Textures/TextureFormats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace Orvane;

namespace {

// The first tests run small uniform RGBA pictures through the padding and conversion pass and
// compare single bytes or 16-bit words of the result. That pass may work in place or return a new
// array, so each result carries a flag that decides who frees it, and the input vector must
// outlive the result. The later tests build ORVN and PVR files byte by byte and hand them to the
// two readers, which answer with a pointer into the given file just behind its header, or with
// null when header and length do not fit together.
std::vector<unsigned char> rgbaImage(int w, int h, unsigned char r, unsigned char g, unsigned char b,
                                     unsigned char a) {
  std::vector<unsigned char> bytes(size_t(w) * h * 4);
  for (size_t i = 0; i < bytes.size(); i += 4) {
    bytes[i] = r;
    bytes[i + 1] = g;
    bytes[i + 2] = b;
    bytes[i + 3] = a;
  }
  return bytes;
}

struct Processed {
  unsigned char* out;
  bool inPlace;
};

// The input is declared as R8G8B8A8 whatever the target is. Comparing the returned pointer with
// the vector's own data tells whether the pass worked in place.
Processed process(std::vector<unsigned char>& pixels, int w, int h, TextureInMemoryColorspace target,
                  ProcessImageAlpha alpha = PIA_LeaveAlpha, ProcessImageOptions options = PIO_None,
                  float alphaClip = 0, Color outline = Color(0, 0, 0, 255), float tolerance = 0,
                  int hasAlpha = 1, float scaleR = 1, float scaleG = 1, float scaleB = 1, float scaleA = 1,
                  float scaleAll = 1) {
  TextureBuffer buf = {pixels.data(), TICS_R8G8B8A8, hasAlpha, w, h};
  unsigned char* out = processImageBufferAndMakePOT(buf, target, 0, options, alpha, alphaClip, outline,
                                                    tolerance, scaleR, scaleG, scaleB, scaleA, scaleAll);
  return Processed{out, out == pixels.data()};
}

// An in-place result is the vector's own memory, so deleting it here would free it twice.
void freeOutput(const Processed& p) {
  if (!p.inPlace) delete[] p.out;
}

// The index counts 16-bit pixels, not bytes. Copying the two bytes avoids reading a uint16_t
// through a char pointer.
uint16_t word(const unsigned char* out, size_t index) {
  uint16_t w;
  std::memcpy(&w, out + index * 2, 2);
  return w;
}

}  // namespace

TEST(TextureFormats, NonPowerOfTwoPictureIsPaddedWithTransparentBlack) {
  std::vector<unsigned char> pixels = rgbaImage(100, 60, 10, 20, 30, 255);
  Processed p = process(pixels, 100, 60, TICS_R8G8B8A8);
  ASSERT_FALSE(p.inPlace);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 128; ++x) {
      // 100 x 60 grows to 128 x 64, so a row is 128 pixels long: pixel (0, 1) starts at byte 512,
      // not 400.
      const unsigned char* px = p.out + (size_t(y) * 128 + x) * 4;
      const bool inside = x < 100 && y < 60;
      ASSERT_EQ(px[0], inside ? 10 : 0) << x << "," << y;
      ASSERT_EQ(px[3], inside ? 255 : 0) << x << "," << y;
    }
  }
  freeOutput(p);
}

TEST(TextureFormats, PowerOfTwoPictureIsProcessedInPlace) {
  std::vector<unsigned char> pixels = rgbaImage(256, 256, 255, 128, 0, 128);
  const std::vector<unsigned char> original = pixels;
  // The same vector goes through the pass twice, which works because this first run must leave
  // every byte as it was.
  Processed untouched = process(pixels, 256, 256, TICS_R8G8B8A8);
  EXPECT_TRUE(untouched.inPlace);
  EXPECT_EQ(pixels, original);

  Processed premultiplied = process(pixels, 256, 256, TICS_R8G8B8A8, PIA_Premultiply);
  EXPECT_TRUE(premultiplied.inPlace);
  // Colours are scaled by alpha / 255: 255 * 128 / 255 = 128, and 128 * 128 / 255 = 64.25 is cut
  // to 64. Alpha itself stays.
  EXPECT_EQ(pixels[0], 128);
  EXPECT_EQ(pixels[1], 64);
  EXPECT_EQ(pixels[2], 0);
  EXPECT_EQ(pixels[3], 128);

  // Forcing a new buffer leaves the input alone even when it needs no padding.
  std::vector<unsigned char> again = original;
  // The helper passes 0 as the third argument; the 1 here is what forces a new buffer, so the pass
  // is called directly and the result is deleted by hand.
  TextureBuffer buf = {again.data(), TICS_R8G8B8A8, 1, 256, 256};
  unsigned char* out = processImageBufferAndMakePOT(buf, TICS_R8G8B8A8, 1, PIO_None, PIA_Premultiply, 0,
                                                    Color(0, 0, 0, 255), 0, 1, 1, 1, 1, 1);
  EXPECT_NE(out, again.data());
  EXPECT_EQ(again, original);
  EXPECT_EQ(out[0], 128);
  delete[] out;
}

TEST(TextureFormats, PremultiplyTouchesOnlyTranslucentPixelsWithAlpha) {
  struct Case {
    unsigned char in[4];
    int hasAlpha;
    unsigned char out[4];
  } cases[] = {
      {{255, 128, 0, 128}, 1, {128, 64, 0, 128}},
      {{200, 100, 50, 255}, 1, {200, 100, 50, 255}},
      {{255, 128, 0, 128}, 0, {255, 128, 0, 128}},  // no alpha worth premultiplying
      {{255, 255, 255, 0}, 1, {0, 0, 0, 0}},
  };
  // A 2 x 2 picture needs no padding and has one colour, so checking the first pixel's four
  // channels is enough.
  for (const Case& c : cases) {
    std::vector<unsigned char> pixels = rgbaImage(2, 2, c.in[0], c.in[1], c.in[2], c.in[3]);
    Processed p = process(pixels, 2, 2, TICS_R8G8B8A8, PIA_Premultiply, PIO_None, 0, Color(0, 0, 0, 255), 0,
                          c.hasAlpha);
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(p.out[ch], c.out[ch]) << "channel " << ch;
    freeOutput(p);
  }
}

// In 5-5-5-1 the alpha bit is set from 129 upwards and clear at 128. The mixed colour gives 0x8800
// | 0x0200 | 0x0008 | 1 = 0x8A09. In 4-4-4-4 each channel keeps its high nibble, so AB CD EF 9A
// becomes ACE9.
TEST(TextureFormats, SixteenBitPacking) {
  struct Case {
    TextureInMemoryColorspace target;
    unsigned char in[4];
    uint16_t expected;
  } cases[] = {
      {TICS_R5G5B5A1, {255, 255, 255, 128}, 0xFFFE},
      {TICS_R5G5B5A1, {255, 255, 255, 129}, 0xFFFF},
      {TICS_R5G5B5A1,
       {0x88, 0x44, 0x24, 255},
       uint16_t((0x88 << 8) | (0x40 << 3) | ((0x24 >> 2) & 0x3E) | 1)},
      {TICS_R4G4B4A4, {0xAB, 0xCD, 0xEF, 0x9A}, 0xACE9},
      {TICS_R5G6B5, {0xFF, 0x00, 0xFF, 255}, 0xF81F},
      {TICS_R5G6B5, {0x00, 0xFF, 0x00, 255}, 0x07E0},
  };
  for (const Case& c : cases) {
    // Three pixels in a row are padded to four, so word 3 is the padding and must be zero, alpha
    // bit included.
    std::vector<unsigned char> pixels = rgbaImage(3, 1, c.in[0], c.in[1], c.in[2], c.in[3]);
    Processed p = process(pixels, 3, 1, c.target);
    ASSERT_FALSE(p.inPlace);
    EXPECT_EQ(word(p.out, 0), c.expected) << "target " << c.target;
    EXPECT_EQ(word(p.out, 3), 0) << "padding";
    freeOutput(p);
  }
}

TEST(TextureFormats, GreyAndChannelScaling) {
  std::vector<unsigned char> pixels = rgbaImage(1, 1, 100, 200, 50, 255);
  Processed grey = process(pixels, 1, 1, TICS_R8G8B8A8, PIA_LeaveAlpha, PIO_Grey);
  // 0.3*100 + 0.59*200 + 0.11*50 = 153.5
  EXPECT_EQ(grey.out[0], 153);
  // The weighted sum of 153.5 is cut, not rounded, and all three colour channels get the same
  // value.
  EXPECT_EQ(grey.out[1], 153);
  EXPECT_EQ(grey.out[2], 153);
  EXPECT_EQ(grey.out[3], 255);
  freeOutput(grey);

  // Results keep their low eight bits: 200 * 1.5 = 300 -> 44.
  pixels = rgbaImage(1, 1, 100, 200, 50, 255);
  // The last five arguments scale red, green, blue, alpha and everything: 100 * 0.5 = 50 and 50 *
  // 2 = 100, with alpha unchanged.
  Processed scaled = process(pixels, 1, 1, TICS_R8G8B8A8, PIA_LeaveAlpha, PIO_ChannelScale, 0,
                             Color(0, 0, 0, 255), 0, 1, 0.5f, 1.5f, 2.0f, 1.0f, 1.0f);
  EXPECT_EQ(scaled.out[0], 50);
  EXPECT_EQ(scaled.out[1], 44);
  EXPECT_EQ(scaled.out[2], 100);
  EXPECT_EQ(scaled.out[3], 255);
  freeOutput(scaled);
}

TEST(TextureFormats, AlphaClipClearsFaintPixelsUnlikeTheOutline) {
  // Pixel 0 is far from the white outline and faint: cleared. Pixel 1 matches the outline: kept.
  std::vector<unsigned char> pixels = {10, 10, 10, 20, 255, 255, 255, 20};
  for (TextureInMemoryColorspace target : {TICS_R8G8B8A8, TICS_R4G4B4A4}) {
    // A 2 x 1 picture can be converted in place, so each target starts from a fresh copy.
    std::vector<unsigned char> input = pixels;
    // An alpha of 20 is about 0.08, well below the clip of 0.5, so both pixels would be cleared if
    // the second did not match the outline colour within the tolerance of 4.
    Processed p = process(input, 2, 1, target, PIA_Premultiply, PIO_None, 0.5f, Color(255, 255, 255, 255), 4);
    if (target == TICS_R8G8B8A8) {
      EXPECT_EQ(p.out[3], 0);
      EXPECT_EQ(p.out[4], 20);  // 255 * 20/255
      EXPECT_EQ(p.out[7], 20);
    } else {
      EXPECT_EQ(word(p.out, 0), 0);
      // Premultiplied white with alpha 20 is 0x14 in every channel; the high nibble of each is 1,
      // which packs to 0x1111.
      EXPECT_EQ(word(p.out, 1), uint16_t((0x10 << 8) | (0x10 << 4) | 0x10 | 1));
    }
    freeOutput(p);
  }
}

namespace {

// The header takes 16 bytes: the magic, version, colourspace, then width and height as 16-bit
// little-endian values. The rest is filler. The caller picks the pixel byte count separately, so a
// test can make it disagree with the size.
std::vector<unsigned char> orvnFile(unsigned char version, unsigned char colorspace, unsigned w, unsigned h,
                                    size_t pixelBytes) {
  std::vector<unsigned char> file(16 + pixelBytes, 0x5A);
  std::memcpy(file.data(), "ORVN", 4);
  file[4] = version;
  file[5] = colorspace;
  file[6] = w & 0xFF;
  file[7] = (w >> 8) & 0xFF;
  file[8] = h & 0xFF;
  file[9] = (h >> 8) & 0xFF;
  return file;
}

// Writes the low byte first whatever the host's byte order is.
void putU32(std::vector<unsigned char>& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = (v >> (8 * i)) & 0xFF;
}

// Height comes before width in the 52-byte header. The declared data length and the real payload
// are separate arguments, so a header can claim more than the file holds.
std::vector<unsigned char> pvrFile(uint32_t w, uint32_t h, unsigned char format, uint32_t dataLength,
                                   uint32_t alphaMask, size_t payload) {
  std::vector<unsigned char> f(52 + payload, 0);
  putU32(f, 4, h);
  putU32(f, 8, w);
  f[16] = format;
  putU32(f, 20, dataLength);
  putU32(f, 40, alphaMask);
  putU32(f, 44, 0x21525650);
  return f;
}

}  // namespace

TEST(TextureFormats, RawReaderAcceptsCompleteVersionOneFiles) {
  // Storage is counted at the padded size, 128 * 64 * 2 = 16384 bytes, while the reader reports
  // the picture's own 100 x 60.
  std::vector<unsigned char> file = orvnFile(1, 1, 100, 60, 128 * 64 * 2);
  int w = 0, h = 0;
  // Starts at a value other than the expected one, so the check below proves that the reader set
  // it.
  TextureInMemoryColorspace cs = TICS_R8G8B8A8;
  EXPECT_EQ(loadORVN(file.data(), unsigned(file.size()), w, h, cs), file.data() + 16);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 60);
  EXPECT_EQ(cs, TICS_R5G6B5);
}

// The sizes sit just past the limits: 5 x 3 pads to 8 x 4 and needs 128 bytes but gets 127, and 4
// x 4 at 16 bits needs 32 but gets 31. A side of 65535 pads to 65536, whose square times 4 is
// 2^34; in 32-bit arithmetic that wraps to 0 and the file would pass.
TEST(TextureFormats, RawReaderRefusesBrokenFiles) {
  struct Case {
    const char* what;
    std::vector<unsigned char> file;
  } cases[] = {
      {"version 2", orvnFile(2, 0, 4, 4, 64)},
      {"colourspace 4", orvnFile(1, 4, 4, 4, 64)},
      {"zero width", orvnFile(1, 0, 0, 4, 64)},
      {"pixels short by one byte", orvnFile(1, 0, 5, 3, 8 * 4 * 4 - 1)},
      {"16-bit pixels short", orvnFile(1, 2, 4, 4, 31)},
      {"largest size, no pixels", orvnFile(1, 0, 65535, 65535, 16)},
      {"header only", orvnFile(1, 0, 1, 1, 0)},
      {"truncated header", std::vector<unsigned char>{'O', 'R', 'V', 'N', 1}},
  };
  // Size and pixel bytes are right for 1 x 1, so the wrong first letter is the one reason to
  // refuse it.
  std::vector<unsigned char> badMagic = orvnFile(1, 0, 1, 1, 4);
  badMagic[0] = 'X';
  int w = 0, h = 0;
  TextureInMemoryColorspace cs = TICS_R8G8B8A8;
  for (Case& c : cases)
    EXPECT_EQ(loadORVN(c.file.data(), unsigned(c.file.size()), w, h, cs), nullptr) << c.what;
  EXPECT_EQ(loadORVN(badMagic.data(), unsigned(badMagic.size()), w, h, cs), nullptr) << "magic";
}

// At 4 bits per pixel a block covers 4 x 4 pixels in 8 bytes, so 256 x 256 takes 64 * 64 * 8 =
// 32768. At 2 bits a block is 8 x 4, giving 16384. The header declares 40000 bytes, but the length
// reported is that of the top level. A non-zero alpha mask selects the RGBA format.
TEST(TextureFormats, PVRHeaderGivesTopLevelSizeAndFormat) {
  struct Case {
    unsigned char format;
    uint32_t alphaMask;
    unsigned expectedLength;
    unsigned expectedFormat;
  } cases[] = {
      {25, 0, 64 * 64 * 8, 0x8C00},  // GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG
      {24, 0, 32 * 64 * 8, 0x8C01},  // GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG
      {25, 0xFF, 64 * 64 * 8, 0x8C02},
      {24, 0xFF, 32 * 64 * 8, 0x8C03},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> file = pvrFile(256, 256, c.format, 40000, c.alphaMask, 40000);
    int w = 0, h = 0;
    unsigned format = 0, length = 0;
    EXPECT_EQ(loadPVR(file.data(), unsigned(file.size()), w, h, format, length), file.data() + 52);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    EXPECT_EQ(length, c.expectedLength);
    EXPECT_EQ(format, c.expectedFormat);
  }
}

TEST(TextureFormats, PVRReaderRefusesBrokenHeaders) {
  // 8 x 8 at 4 bits needs 2 * 2 * 8 = 32 bytes, which are present, so the damaged tag alone causes
  // the refusal.
  std::vector<unsigned char> badTag = pvrFile(8, 8, 25, 32, 0, 32);
  badTag[44] = 'X';
  struct Case {
    const char* what;
    std::vector<unsigned char> file;
  } cases[] = {
      {"format 26", pvrFile(256, 256, 26, 32768, 0, 32768)},
      {"tag", badTag},
      {"length beyond the file", pvrFile(8, 8, 25, 1000, 0, 999)},
      {"top level beyond the file", pvrFile(4096, 4096, 25, 64, 0, 64)},
      {"short header", pvrFile(8, 8, 25, 0, 0, 0)},
  };
  // Index 4 is the "short header" case, cut from 52 to 51 bytes; keep it in step when cases are
  // added or moved.
  cases[4].file.pop_back();
  for (Case& c : cases) {
    int w = 0, h = 0;
    unsigned format = 0, length = 0;
    EXPECT_EQ(loadPVR(c.file.data(), unsigned(c.file.size()), w, h, format, length), nullptr) << c.what;
  }
}
