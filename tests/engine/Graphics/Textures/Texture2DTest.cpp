// Loading textures from files for real: PNG, WebP, raw and PVR, the half-size "-HD" fallback,
// the error stand-in, kept pixels and their region updates.
#include "Graphics/Textures/Texture2D.h"

#include <zlib.h>

#include <cstring>

#include "TextureTestSupport.h"
#include "Utilities/Logger.h"

using namespace Orvane;
using namespace TextureTest;

namespace {

// Loads textures from bytes placed in an in-memory file handler and checks the reported result,
// the allocation, the UV limits and the texels GL holds afterwards. The helpers assemble raw, PNG
// and JPEG files byte by byte, so that rare and damaged ones can be made beside the test that
// needs them. A test stores bytes under a name, calls load and reads the outcome from mRecorder,
// counting on the callback having run before load returns. The decoding test uses no fixture and
// calls the decoder directly, without a GL texture.
class Texture2DTest : public TextureGLTest {
protected:
  // The result is appended to mRecorder.loads, so a second load in the same test is found at index
  // 1, and loops clear the list before each case.
  SharedPtr<Texture2D> load(const std::string& name, const TextureSettings& settings = TextureSettings(6)) {
    SharedPtr<Texture2D> texture = createTexture2D(name, settings);
    texture->loadFromFile(mRecorder.load(), FileManager::PP_TryPlatformTags);
    return texture;
  }
};

// Builds a 16-byte header followed by 16-bit texels, low byte first. The number of words is not
// checked against w x h, which lets a test declare 4 x 4 and supply only three texels.
std::string orvnFile(TextureInMemoryColorspace cs, int w, int h, const std::vector<uint16_t>& words) {
  std::string f(16, '\0');
  std::memcpy(&f[0], "ORVN", 4);
  f[4] = 1;
  f[5] = char(cs);
  // Sizes are split into low and high byte: a width of 300, or 0x012C, is stored as 0x2C, 0x01.
  // Bytes 10 to 15 stay zero.
  f[6] = char(w & 0xFF);
  f[7] = char(w >> 8);
  f[8] = char(h & 0xFF);
  f[9] = char(h >> 8);
  for (uint16_t word : words) {
    f.push_back(char(word & 0xFF));
    f.push_back(char(word >> 8));
  }
  return f;
}

void appendChunk(std::string& png, const char* type, const std::string& data) {
  // The length counts the data alone, high byte first: the 13 bytes of IHDR give 0, 0, 0, 13.
  const uint32_t length = uint32_t(data.size());
  const char size[4] = {char(length >> 24), char(length >> 16), char(length >> 8), char(length)};
  png.append(size, 4);
  const std::string body = std::string(type, 4) + data;
  png += body;
  // The checksum covers type and data but not the length, so even the empty IEND chunk has one,
  // taken over its four type letters.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
  const char sum[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
  png.append(sum, 4);
}

// A PNG of any colour type and depth from its filtered rows as they are to be compressed.
std::string pngFile(int colourType, int depth, uint32_t w, uint32_t h, const std::string& rows,
                    const std::string& palette = "", const std::string& transparency = "", int interlace = 0) {
  std::string png("\x89PNG\r\n\x1a\n", 8);
  std::string header;
  // Width and height take four bytes each, high byte first; with the five single bytes below the
  // header comes to 13 bytes.
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(char(v >> shift));
  header += {char(depth), char(colourType), 0, 0, char(interlace)};
  appendChunk(png, "IHDR", header);
  // PNG requires the palette before the transparency and both before the pixel data. Empty ones
  // are left out entirely, since not every colour type may have them.
  if (!palette.empty()) appendChunk(png, "PLTE", palette);
  if (!transparency.empty()) appendChunk(png, "tRNS", transparency);
  // compressBound gives the worst case for the buffer; compress then stores the real size in
  // packedSize, and the string is cut to it so that no stray zeros enter the chunk.
  uLongf packedSize = compressBound(uLong(rows.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
           uLong(rows.size()));
  packed.resize(packedSize);
  appendChunk(png, "IDAT", packed);
  appendChunk(png, "IEND", "");
  return png;
}

// An 8-bit RGBA picture in the seven passes of interlaced rows.
std::string interlacedPNG(const RGBA& img) {
  // First column and row of each pass, with the column and row steps below. For a 13 x 9 picture
  // the first pass takes columns 0 and 8 of rows 0 and 8: two rows of two pixels.
  const int start[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
  const int step[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
  std::string rows;
  for (int pass = 0; pass < 7; ++pass) {
    // A pass without columns has no rows in the file, not even their filter bytes. That happens to
    // the second pass of a picture up to 4 wide. A pass starting below the picture needs no such
    // check, as its row loop never runs.
    if (start[pass][0] >= img.width) continue;
    for (int y = start[pass][1]; y < img.height; y += step[pass][1]) {
      // Each row of each pass begins with its filter type; 0 means the bytes follow unfiltered.
      rows.push_back('\0');
      for (int x = start[pass][0]; x < img.width; x += step[pass][0])
        rows.append(reinterpret_cast<const char*>(&img.bytes[(size_t(y) * img.width + x) * 4]), 4);
    }
  }
  return pngFile(6, 8, uint32_t(img.width), uint32_t(img.height), rows, "", "", 1);
}

// JPEG stores no alpha, so the fourth byte of each pixel is dropped and the decoded picture is
// opaque. The coding is lossy even at quality 95, so decoded colours need a tolerance.
std::string encodeJPEG(const RGBA& img) {
  std::string out;
  stbi_write_jpg_to_func(appendBytes, &out, img.width, img.height, 4, img.bytes.data(), 95);
  return out;
}

// The JPEG with its one scan repeated: each scan is a pass over the whole picture.
std::string jpegOfScans(const RGBA& img, int scans) {
  const std::string one = encodeJPEG(img);
  // FF DA opens a scan and FF D9 ends the file. Inside compressed data an FF byte is followed by a
  // stuffed 0, so neither search can stop there.
  const size_t scan = one.find("\xff\xda");
  const size_t end = one.rfind("\xff\xd9");
  std::string out = one.substr(0, end);
  // The text copied above already holds the first scan, so counting starts at 1: 101 scans means
  // 100 further copies.
  for (int i = 1; i < scans; ++i) out += one.substr(scan, end - scan);
  return out + "\xff\xd9";
}

}  // namespace

TEST_F(Texture2DTest, PNGIsPaddedToPowerOfTwoWithContentUVs) {
  const std::string name = dir() + "picture.png";
  mFiles->mFiles[name] = encodePNG(gradient(100, 60));
  SharedPtr<Texture2D> texture = load(name);

  ASSERT_EQ(mRecorder.loads.size(), 1u);
  EXPECT_EQ(mRecorder.loads[0].result, 1);
  EXPECT_EQ(mRecorder.loads[0].textureName, name);
  EXPECT_NE(texture->mName, Texture::NO_TEXTURE);
  EXPECT_EQ(texture->mTextureSize[0], 128);
  EXPECT_EQ(texture->mTextureSize[1], 64);
  // 100 x 60 is padded to 128 x 64, and the limits end at the picture: 100 / 128 = 0.78125 and 60
  // / 64 = 0.9375.
  EXPECT_FLOAT_EQ(texture->mMaxUV.x, 0.78125f);
  EXPECT_FLOAT_EQ(texture->mMaxUV.y, 0.9375f);
  EXPECT_FLOAT_EQ(texture->mSize.x, 100);
  EXPECT_FLOAT_EQ(texture->mSize.y, 60);
  EXPECT_EQ(texture->mFileType, Texture2D::FT_IMAGE);
  EXPECT_FALSE(texture->mData) << "an ordinary load keeps no pixels";

  RGBA gpu = readTexture(texture->mName, 128, 64);
  // The gradient stores the column in red and the row in green, so the last picture texel (99, 59)
  // proves that rows are neither shifted nor flipped.
  EXPECT_EQ(gpu.at(99, 59)[0], 99);
  EXPECT_EQ(gpu.at(99, 59)[1], 59);
  EXPECT_EQ(gpu.at(99, 59)[2], 200);
  EXPECT_EQ(gpu.at(100, 0)[3], 0) << "padding is transparent";
  EXPECT_EQ(gpu.at(0, 60)[3], 0);
  EXPECT_EQ(textureParameter(texture->mName, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(textureParameter(texture->mName, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
}

TEST_F(Texture2DTest, PremultipliedSixteenBitUpload) {
  const std::string name = dir() + "faint.png";
  RGBA img(4, 4);
  for (size_t i = 0; i < img.bytes.size(); i += 4) {
    img.bytes[i] = 255;
    img.bytes[i + 1] = 128;
    img.bytes[i + 2] = 0;
    img.bytes[i + 3] = 128;
  }
  mFiles->mFiles[name] = encodePNG(img);
  TextureSettings settings(6 | 1);
  settings.colorspace = TICS_R4G4B4A4;
  SharedPtr<Texture2D> texture = load(name, settings);
  ASSERT_EQ(mRecorder.loads.size(), 1u);
  // (128, 64, 0, 128) in 4 bits per channel, read back as 8.
  RGBA gpu = readTexture(texture->mName, 4, 4);
  // Red 255 times alpha 128 / 255 is 128, which is 8 in four bits and reads back as 0x88; green
  // 128 becomes 64, then 4, then 0x44. Without premultiplying, red would read back as 0xFF.
  EXPECT_NEAR(gpu.at(1, 1)[0], 0x88, 1);
  EXPECT_NEAR(gpu.at(1, 1)[1], 0x44, 1);
  EXPECT_NEAR(gpu.at(1, 1)[3], 0x88, 1);
}

TEST_F(Texture2DTest, RawFileColourspaceOverridesSettings) {
  const std::string name = dir() + "raw.orvtex";
  // 2 x 1 picture in a 2 x 1 allocation: pure red and pure blue in RGB565.
  mFiles->mFiles[name] = orvnFile(TICS_R5G6B5, 2, 1, {0xF800, 0x001F});
  SharedPtr<Texture2D> texture = load(name);
  ASSERT_EQ(mRecorder.loads.size(), 1u);
  EXPECT_EQ(mRecorder.loads[0].result, 1);
  EXPECT_EQ(texture->mFileType, Texture2D::FT_ORVN);
  // The settings passed in did not ask for this colour space; it comes from the file's header.
  EXPECT_EQ(texture->mSettings.colorspace, TICS_R5G6B5);
  EXPECT_TRUE(texture->mSettings.reload);
  RGBA gpu = readTexture(texture->mName, 2, 1);
  // The largest 5-bit value, 31, widens to 255, so full red and full blue survive the 16-bit
  // format exactly.
  EXPECT_EQ(gpu.at(0, 0)[0], 255);
  EXPECT_EQ(gpu.at(0, 0)[2], 0);
  EXPECT_EQ(gpu.at(1, 0)[0], 0);
  EXPECT_EQ(gpu.at(1, 0)[2], 255);
}

TEST_F(Texture2DTest, WebPDecodesThroughTheSameProcessing) {
  const std::string name = dir() + "picture.webp";
  mFiles->mFiles[name] = encodeWebP(gradient(20, 10));
  SharedPtr<Texture2D> texture = load(name);
  ASSERT_EQ(mRecorder.loads.size(), 1u);
  EXPECT_EQ(mRecorder.loads[0].result, 1);
  EXPECT_EQ(texture->mFileType, Texture2D::FT_WEBP);
  // 20 x 10 rounds up to 32 x 16, which makes column 20 the first of the transparent padding.
  EXPECT_EQ(texture->mTextureSize[0], 32);
  EXPECT_EQ(texture->mTextureSize[1], 16);
  RGBA gpu = readTexture(texture->mName, 32, 16);
  EXPECT_EQ(gpu.at(19, 9)[0], 19);
  EXPECT_EQ(gpu.at(19, 9)[1], 9);
  EXPECT_EQ(gpu.at(20, 0)[3], 0);
}

TEST_F(Texture2DTest, StandardPhoneFallsBackToHalfSizeHDFile) {
  const std::string name = dir() + "frame.webp";
  // Only the tagged name exists, so the plain one cannot be the source. Its 64 x 32 pixels must
  // arrive as 32 x 16; without halving, the allocation would be 64 wide.
  mFiles->mFiles[dir() + "frame-HD.webp"] = encodeWebP(gradient(64, 32));
  SharedPtr<Texture2D> texture = load(name);
  ASSERT_EQ(mRecorder.loads.size(), 1u);
  EXPECT_EQ(mRecorder.loads[0].result, 1);
  EXPECT_FLOAT_EQ(texture->mSize.x, 32);
  EXPECT_FLOAT_EQ(texture->mSize.y, 16);
  EXPECT_EQ(texture->mTextureSize[0], 32);
  // Finding the fallback must not cost a second read of the same file.
  EXPECT_EQ(countOf(mFiles->mAsked, dir() + "frame-HD.webp"), 1u);
}

TEST_F(Texture2DTest, HighResolutionDeviceDoesNotHalveAndMissingFileStandsInForError) {
  setPlatform(0x1000, 0x2000);
  const std::string name = dir() + "frame.webp";
  // The same file as in the fallback test, but on this platform it has to keep its full 64 pixels
  // of width.
  mFiles->mFiles[dir() + "frame-HD.webp"] = encodeWebP(gradient(64, 32));
  SharedPtr<Texture2D> tagged = load(name);
  EXPECT_FLOAT_EQ(tagged->mSize.x, 64) << "the tagged file is this device's own";

  SharedPtr<Texture2D> missing = load(dir() + "absent.png");
  ASSERT_EQ(mRecorder.loads.size(), 2u);
  EXPECT_EQ(mRecorder.loads[1].result, 3);
  // The callback still reports the name that was asked for, while the texture itself now goes by
  // the name of the error texture and shares its GL name.
  EXPECT_EQ(mRecorder.loads[1].textureName, dir() + "absent.png");
  EXPECT_EQ(missing->getFileName(), "__ERR__");
  EXPECT_EQ(missing->mName, manager()->getErrorTexture()->mName);
  EXPECT_EQ(missing->mTextureSize[0], 8);
  EXPECT_FLOAT_EQ(missing->mMinUV.x, 0);
  EXPECT_FLOAT_EQ(missing->mMaxUV.x, 1);
  EXPECT_FLOAT_EQ(missing->mMaxUV.y, 1);
}

// One error line names a file the content asked for and does not ship, and nothing else is said.
TEST_F(Texture2DTest, AMissingFileIsOneErrorLineNamingIt) {
  // The threshold is shared by the whole process, so it is saved and put back. Raising it to ERROR
  // drops lesser messages, which lets the captured text be compared as a whole.
  const int severity = Logger::mMinimalSeverityToLog;
  Logger::mMinimalSeverityToLog = Logger::ERROR;
  testing::internal::CaptureStderr();
  SharedPtr<Texture2D> missing = load(dir() + "nowhere.webp");
  const std::string log = testing::internal::GetCapturedStderr();
  Logger::mMinimalSeverityToLog = severity;
  EXPECT_EQ(missing->getFileName(), "__ERR__");
  EXPECT_EQ(log, "[Orvane] ERROR:texture '" + dir() +
                     "nowhere.webp' cannot be read: the error texture stands in\n");
}

TEST_F(Texture2DTest, UndecodableFilesAnswerWithTheErrorTexture) {
  // Each file type gets bytes it has to refuse: plain text, a PNG cut after 60 bytes, a raw file
  // declaring 16 texels but holding 3, and a PVR of header length filled with one letter.
  struct Case {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"garbage.png", "this is not a picture"},     {"cut.png", encodePNG(gradient(16, 16)).substr(0, 60)},
      {"garbage.webp", "RIFF....WEBPVP8 nonsense"}, {"short.orvtex", orvnFile(TICS_R5G6B5, 4, 4, {1, 2, 3})},
      {"refused.pvr", std::string(52, 'x')},
  };
  for (const Case& c : cases) {
    // The recorder outlives a case, so it is emptied to make loads[0] belong to this file.
    mRecorder.loads.clear();
    const std::string name = dir() + c.file;
    mFiles->mFiles[name] = c.bytes;
    SharedPtr<Texture2D> texture = load(name);
    ASSERT_EQ(mRecorder.loads.size(), 1u) << c.file;
    EXPECT_EQ(mRecorder.loads[0].result, 3) << c.file;
    EXPECT_EQ(texture->mName, manager()->getErrorTexture()->mName) << c.file;
    EXPECT_EQ(texture->getFileName(), "__ERR__") << c.file;
  }
}

// The log says why the bytes were refused, naming the file, and the load ends at the error
// texture: JPEGs cut short
// right after a marker once kept the decoder looping for good.
TEST_F(Texture2DTest, ARefusedImageIsLoggedWithItsOwnReason) {
  const std::string whole = encodePNG(gradient(16, 16));
  // A 1 x 1 RGB picture needs 4 bytes of rows, a filter byte and three channels. The 4 MiB of
  // zeros pack into a small file, so the refusal has to come while inflating, not from the file's
  // size.
  std::string bomb = pngFile(2, 8, 1, 1, std::string(4 * 1024 * 1024, '\0'));  // 1 x 1, megabytes inflated
  // The reason is the exact text expected in the log. Dropping the last 12 bytes removes precisely
  // the IEND chunk: length, type and checksum of 4 bytes each. The 9000 pixel row is complete, so
  // only its width can be at fault. Strings containing zero bytes carry an explicit length, as
  // they would otherwise end at the first zero. 101 scans is the smallest refused number, since
  // the decoding test accepts 100.
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"cut-in-chunk.png", whole.substr(0, 60), "the PNG file is cut short inside a chunk"},
      {"cut-before-end.png", whole.substr(0, whole.size() - 12), "the PNG is cut short or has a chunk of no known type"},
      {"text.png", "this is not a picture", "neither a PNG nor a JPEG file"},
      {"huge.png", pngFile(6, 8, 9000, 1, std::string(9000 * 4 + 1, '\0')), "too large"},
      {"bomb.png", bomb, "the PNG's pixel data is corrupt or larger than the picture"},
      {"cut-after-app3.png", std::string("\xff\xd8\xff\xe3", 4), "bad APP len"},
      {"cut-after-comment.jpg", std::string("\xff\xd8\xff\xfe", 4), "bad COM len"},
      {"cut-after-app0.jpg",
       std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xe1", 22),
       "bad APP len"},
      {"scans.jpg", jpegOfScans(gradient(64, 64), 101), "the JPEG has more scans than any encoder writes"},
  };
  const int severity = Logger::mMinimalSeverityToLog;
  Logger::mMinimalSeverityToLog = Logger::ERROR;
  for (const Case& c : cases) {
    mRecorder.loads.clear();
    const std::string name = dir() + c.file;
    mFiles->mFiles[name] = c.bytes;
    // Captured separately for each file, so the comparison below also fails if a case logs a
    // second line.
    testing::internal::CaptureStderr();
    SharedPtr<Texture2D> texture = load(name);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, "[Orvane] ERROR:error loading image!  reason: " + std::string(c.reason) +
                       "\n  --> filename:" + name + "\n")
        << c.file;
    ASSERT_EQ(mRecorder.loads.size(), 1u) << c.file;
    EXPECT_EQ(mRecorder.loads[0].result, 3) << c.file;
  }
  Logger::mMinimalSeverityToLog = severity;
}

// What cameras, browsers and image editors write: palette pictures of 1 to 8 bits with a
// transparent entry, grey with and without alpha, 16 bits a channel, interlaced rows, JPEG.
TEST(Texture2DDecodeTest, EveryCommonKindOfPNGAndJPEGDecodes) {
  struct Case {
    const char* kind;
    std::string bytes;
    unsigned char first[4];  // the top left pixel, RGBA
  };
  // Two entries of three bytes: entry 0 is 10 20 30, entry 1 is F0 E0 D0. The transparency given
  // with it below holds one alpha per entry, so entry 1 has alpha 0x80.
  const std::string palette("\x10\x20\x30\xf0\xe0\xd0", 6);
  // One row each, starting with filter byte 0: 64 pixels of one bit take 8 bytes, 64 grey ones 64,
  // three grey and alpha pairs 6, and two pixels of three 16-bit channels 12.
  std::string bits1(1 + 8, '\0'), grey(1 + 64, '\0'), greyAlpha(1 + 2 * 3, '\0'), rgb16(1 + 6 * 2, '\0');
  bits1[1] = '\x80';  // 64 x 1: the first pixel takes palette entry 1
  for (int x = 0; x < 64; ++x) grey[1 + x] = char(x * 4);
  greyAlpha[1] = '\x7f';
  greyAlpha[2] = '\x40';
  // 16-bit samples have their high byte first, so offsets 1, 3 and 5 hold the part that remains
  // when the decoder reduces channels to 8 bits.
  rgb16[1] = '\xab', rgb16[3] = '\x12', rgb16[5] = '\xff';
  // A single flat colour keeps the JPEG loss small enough for the tolerance of 3 used below.
  RGBA solid(16, 16);
  for (int i = 0; i < 16 * 16; ++i) {
    solid.bytes[i * 4] = 250, solid.bytes[i * 4 + 1] = 128, solid.bytes[i * 4 + 2] = 5, solid.bytes[i * 4 + 3] = 255;
  }
  const std::string jpeg = encodeJPEG(solid);
  const Case cases[] = {
      {"1-bit palette", pngFile(3, 1, 64, 1, bits1, palette, std::string("\xff\x80", 2)), {0xf0, 0xe0, 0xd0, 0x80}},
      {"8-bit grey", pngFile(0, 8, 64, 1, grey), {0, 0, 0, 255}},
      {"grey and alpha", pngFile(4, 8, 3, 1, greyAlpha), {0x7f, 0x7f, 0x7f, 0x40}},
      {"16-bit RGB", pngFile(2, 16, 2, 1, rgb16), {0xab, 0x12, 0xff, 255}},
      {"interlaced RGBA", interlacedPNG(gradient(13, 9)), {0, 0, 200, 255}},
      {"JPEG", jpeg, {250, 128, 5, 255}},
      {"JPEG of a hundred scans", jpegOfScans(solid, 100), {250, 128, 5, 255}},
  };
  for (const Case& c : cases) {
    std::vector<unsigned char> file(c.bytes.begin(), c.bytes.end());
    Texture2D::DecodedImage image;
    // A failed decode stops the test before the pixels are touched. The reason may be null, hence
    // the guard before it is streamed.
    ASSERT_TRUE(Texture2D::decode(Texture2D::FT_IMAGE, file.data(), unsigned(file.size()), 0, image))
        << c.kind << ": " << (image.failure ? image.failure : "");
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(image.pixels[i], c.first[i], 3) << c.kind << " channel " << i;
    // Decoded pixels have to be handed back by the caller, with the same file type that was given
    // to decode.
    Texture2D::releaseDecoded(Texture2D::FT_IMAGE, image);
  }
}

TEST_F(Texture2DTest, PVRHeaderIsReadAndUploadErrorLogged) {
  // PVRTC cannot upload on this GL: the texture gets its name and size, and the error is logged.
  std::string pvr(52 + 32, '\0');
  // Thirteen 4-byte fields fill the 52-byte header exactly; the 32 zero bytes behind it are the
  // picture data.
  const uint32_t fields[] = {52, 8, 8, 0, 25, 32, 0, 0, 0, 0, 0, 0x21525650, 1};
  std::memcpy(&pvr[0], fields, sizeof(fields));
  const std::string name = dir() + "compressed.pvr";
  mFiles->mFiles[name] = pvr;
  testing::internal::CaptureStderr();
  SharedPtr<Texture2D> texture = load(name);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(texture->mFileType, Texture2D::FT_PVR);
  EXPECT_NE(texture->mName, Texture::NO_TEXTURE);
  EXPECT_EQ(texture->mTextureSize[0], 8);
  EXPECT_NE(log.find("Error creating gl texture from compressed data for file"), std::string::npos) << log;

  // Emptied first, so a list still empty afterwards means the callback was not called at all. A
  // vanished file is different: there it is called once, without pixels.
  mRecorder.data.clear();
  texture->getData(mRecorder.pixels());
  EXPECT_TRUE(mRecorder.data.empty()) << "no pixels of compressed data";
}

TEST_F(Texture2DTest, GetDataReadsTheFileAgainAndKeepsPixels) {
  const std::string name = dir() + "level.png";
  mFiles->mFiles[name] = encodePNG(gradient(5, 3));
  SharedPtr<Texture2D> texture = load(name);
  ASSERT_EQ(countOf(mFiles->mAsked, name), 1u);

  texture->getData(mRecorder.pixels());
  ASSERT_EQ(mRecorder.data.size(), 1u);
  // An ordinary load keeps no pixels, so the first request has to read the file a second time.
  EXPECT_EQ(countOf(mFiles->mAsked, name), 2u);
  ASSERT_TRUE(mRecorder.data[0]);
  ASSERT_EQ(mRecorder.data[0]->size(), 8u * 4u) << "allocation-sized";
  // Pixels are indexed by the allocation's width, not the picture's: 5 x 3 is padded to 8 x 4, so
  // the last picture pixel (4, 2) is at 2 * 8 + 4 = 20, and the one after it is already padding.
  EXPECT_EQ((*mRecorder.data[0])[2 * 8 + 4].r, 4);
  EXPECT_EQ((*mRecorder.data[0])[2 * 8 + 4].g, 2);
  EXPECT_EQ((*mRecorder.data[0])[2 * 8 + 5].a, 0);

  texture->getData(mRecorder.pixels());
  EXPECT_EQ(countOf(mFiles->mAsked, name), 2u) << "kept pixels are answered at once";
  EXPECT_EQ(mRecorder.data[1], mRecorder.data[0]);
}

TEST_F(Texture2DTest, GetDataOfAVanishedFileAnswersWithoutPixels) {
  const std::string name = dir() + "gone.png";
  mFiles->mFiles[name] = encodePNG(gradient(4, 4));
  SharedPtr<Texture2D> texture = load(name);
  const unsigned ownName = texture->mName;
  // Removed only after the load succeeded, so the texture is intact and just the second read for
  // its pixels fails. Unlike a failed load, this must not swap in the error texture.
  mFiles->mFiles.erase(name);
  texture->getData(mRecorder.pixels());
  ASSERT_EQ(mRecorder.data.size(), 1u);
  EXPECT_FALSE(mRecorder.data[0]);
  EXPECT_EQ(texture->mName, ownName) << "the texture keeps its own GL texture";
  EXPECT_EQ(texture->getFileName(), name);
}

TEST_F(Texture2DTest, SetDataRegionIsCheckedAndUploaded) {
  const std::string name = dir() + "canvas.png";
  mFiles->mFiles[name] = encodePNG(gradient(4, 4));
  SharedPtr<Texture2D> texture = load(name);
  // Fetching the pixels first makes the texture keep them in mData, which the refused updates are
  // compared against.
  texture->getData(mRecorder.pixels());
  ASSERT_EQ(mRecorder.data.size(), 1u);

  // Six pixels used with a row length of 3 are a source of 3 x 2.
  SharedPtr<std::vector<Color> > patch(new std::vector<Color>(6, Color(255, 0, 0, 255)));
  // Each case breaks one bound. Destination column 3 plus width 2 is 5, beyond the 4 wide texture;
  // source column 2 plus width 2 is 4, beyond the row of 3; two source rows starting at row 1
  // would need 9 pixels where there are 6.
  struct Bad {
    int srcX, srcY, dstX, dstY, w, h, rowLength;
  } refused[] = {
      {0, 0, 3, 0, 2, 2, 3},   // past the right edge of the texture
      {0, 0, 0, 3, 2, 2, 3},   // past its bottom
      {0, 0, -1, 0, 2, 2, 3},  // before its left edge
      {2, 0, 0, 0, 2, 2, 3},   // past the right of a source row
      {0, 1, 0, 0, 3, 2, 3},   // past the end of the source
      {0, 0, 0, 0, 2, 2, -1},  // nonsense row length
  };
  const std::vector<Color> before = *texture->mData;
  for (const Bad& b : refused) {
    texture->setData(patch, b.srcX, b.srcY, b.dstX, b.dstY, b.w, b.h, b.rowLength);
    EXPECT_EQ(before[0].r, (*texture->mData)[0].r);
  }
  // Comparing red is enough to notice a write: the picture's red runs from 0 to 3, the patch's is
  // 255.
  for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(before[i].r, (*texture->mData)[i].r) << i;

  // Takes columns 1 and 2 of both source rows and puts them at columns 2 and 3 of rows 1 and 2.
  // The region ends exactly at the texture's right edge, which must still be accepted.
  texture->setData(patch, 1, 0, 2, 1, 2, 2, 3);
  RGBA gpu = readTexture(texture->mName, 4, 4);
  EXPECT_EQ(gpu.at(2, 1)[0], 255);
  EXPECT_EQ(gpu.at(2, 1)[1], 0);
  EXPECT_EQ(gpu.at(3, 2)[0], 255);
  EXPECT_EQ(gpu.at(1, 1)[0], 1) << "outside the region the picture stays";
}

TEST_F(Texture2DTest, ReloadReadsAgainUnderANewName) {
  const std::string name = dir() + "again.png";
  mFiles->mFiles[name] = encodePNG(gradient(4, 4));
  SharedPtr<Texture2D> texture = load(name);
  // The new picture has another size, so a width of 8 afterwards can only come from reading the
  // file again.
  mFiles->mFiles[name] = encodePNG(gradient(8, 8));
  texture->reload(mRecorder.load(), FileManager::PP_TryPlatformTags);
  ASSERT_EQ(mRecorder.loads.size(), 2u);
  EXPECT_EQ(mRecorder.loads[1].result, 1);
  EXPECT_EQ(texture->mTextureSize[0], 8);
  EXPECT_NE(texture->mName, Texture::NO_TEXTURE);
}
