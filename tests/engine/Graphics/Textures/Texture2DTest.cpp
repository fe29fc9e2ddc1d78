// Loading textures from files for real: PNG, WebP, raw and PVR, the half-size "-HD" fallback,
// the error stand-in, kept pixels and their region updates.
#include "Graphics/Textures/Texture2D.h"

#include <cstring>

#include "TextureTestSupport.h"
#include "Utilities/Logger.h"

using namespace Orvane;
using namespace TextureTest;

namespace {

class Texture2DTest : public TextureGLTest {
protected:
  SharedPtr<Texture2D> load(const std::string& name, const TextureSettings& settings = TextureSettings(6)) {
    SharedPtr<Texture2D> texture = createTexture2D(name, settings);
    texture->loadFromFile(mRecorder.load(), FileManager::PP_TryPlatformTags);
    return texture;
  }
};

std::string orvnFile(TextureInMemoryColorspace cs, int w, int h, const std::vector<uint16_t>& words) {
  std::string f(16, '\0');
  std::memcpy(&f[0], "ORVN", 4);
  f[4] = 1;
  f[5] = char(cs);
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
  EXPECT_FLOAT_EQ(texture->mMaxUV.x, 0.78125f);
  EXPECT_FLOAT_EQ(texture->mMaxUV.y, 0.9375f);
  EXPECT_FLOAT_EQ(texture->mSize.x, 100);
  EXPECT_FLOAT_EQ(texture->mSize.y, 60);
  EXPECT_EQ(texture->mFileType, Texture2D::FT_IMAGE);
  EXPECT_FALSE(texture->mData) << "an ordinary load keeps no pixels";

  RGBA gpu = readTexture(texture->mName, 128, 64);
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
  EXPECT_EQ(texture->mSettings.colorspace, TICS_R5G6B5);
  EXPECT_TRUE(texture->mSettings.reload);
  RGBA gpu = readTexture(texture->mName, 2, 1);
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
  EXPECT_EQ(texture->mTextureSize[0], 32);
  EXPECT_EQ(texture->mTextureSize[1], 16);
  RGBA gpu = readTexture(texture->mName, 32, 16);
  EXPECT_EQ(gpu.at(19, 9)[0], 19);
  EXPECT_EQ(gpu.at(19, 9)[1], 9);
  EXPECT_EQ(gpu.at(20, 0)[3], 0);
}

TEST_F(Texture2DTest, StandardPhoneFallsBackToHalfSizeHDFile) {
  const std::string name = dir() + "frame.webp";
  mFiles->mFiles[dir() + "frame-HD.webp"] = encodeWebP(gradient(64, 32));
  SharedPtr<Texture2D> texture = load(name);
  ASSERT_EQ(mRecorder.loads.size(), 1u);
  EXPECT_EQ(mRecorder.loads[0].result, 1);
  EXPECT_FLOAT_EQ(texture->mSize.x, 32);
  EXPECT_FLOAT_EQ(texture->mSize.y, 16);
  EXPECT_EQ(texture->mTextureSize[0], 32);
  EXPECT_EQ(countOf(mFiles->mAsked, dir() + "frame-HD.webp"), 1u);
}

TEST_F(Texture2DTest, HighResolutionDeviceDoesNotHalveAndMissingFileStandsInForError) {
  setPlatform(0x1000, 0x2000);
  const std::string name = dir() + "frame.webp";
  mFiles->mFiles[dir() + "frame-HD.webp"] = encodeWebP(gradient(64, 32));
  SharedPtr<Texture2D> tagged = load(name);
  EXPECT_FLOAT_EQ(tagged->mSize.x, 64) << "the tagged file is this device's own";

  SharedPtr<Texture2D> missing = load(dir() + "absent.png");
  ASSERT_EQ(mRecorder.loads.size(), 2u);
  EXPECT_EQ(mRecorder.loads[1].result, 3);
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
  struct Case {
    const char* file;
    std::string bytes;
  } cases[] = {
      {"garbage.png", "this is not a picture"},     {"cut.png", encodePNG(gradient(16, 16)).substr(0, 60)},
      {"garbage.webp", "RIFF....WEBPVP8 nonsense"}, {"short.orvtex", orvnFile(TICS_R5G6B5, 4, 4, {1, 2, 3})},
      {"refused.pvr", std::string(52, 'x')},
  };
  for (const Case& c : cases) {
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

// The log says why the bytes were refused; SOIL never saw them, so its last result is no reason.
TEST_F(Texture2DTest, ARefusedImageIsLoggedWithItsOwnReason) {
  const std::string whole = encodePNG(gradient(16, 16));
  struct Case {
    const char* file;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"cut-in-chunk.png", whole.substr(0, 60), "cut short inside a chunk"},
      {"cut-before-end.png", whole.substr(0, whole.size() - 12), "cut short before its end"},
      {"text.png", "this is not a picture", "neither a PNG nor a JPEG"},
  };
  const int severity = Logger::mMinimalSeverityToLog;
  Logger::mMinimalSeverityToLog = Logger::ERROR;
  for (const Case& c : cases) {
    const std::string name = dir() + c.file;
    mFiles->mFiles[name] = c.bytes;
    testing::internal::CaptureStderr();
    SharedPtr<Texture2D> texture = load(name);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.reason), std::string::npos) << c.file << ": " << log;
    EXPECT_EQ(log.find("SOIL initialized"), std::string::npos) << c.file << ": " << log;
  }
  Logger::mMinimalSeverityToLog = severity;
}

TEST_F(Texture2DTest, PVRHeaderIsReadAndUploadErrorLogged) {
  // PVRTC cannot upload on this GL: the texture gets its name and size, and the error is logged.
  std::string pvr(52 + 32, '\0');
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
  EXPECT_EQ(countOf(mFiles->mAsked, name), 2u);
  ASSERT_TRUE(mRecorder.data[0]);
  ASSERT_EQ(mRecorder.data[0]->size(), 8u * 4u) << "allocation-sized";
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
  texture->getData(mRecorder.pixels());
  ASSERT_EQ(mRecorder.data.size(), 1u);

  SharedPtr<std::vector<Color> > patch(new std::vector<Color>(6, Color(255, 0, 0, 255)));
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
  for (size_t i = 0; i < before.size(); ++i) ASSERT_EQ(before[i].r, (*texture->mData)[i].r) << i;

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
  mFiles->mFiles[name] = encodePNG(gradient(8, 8));
  texture->reload(mRecorder.load(), FileManager::PP_TryPlatformTags);
  ASSERT_EQ(mRecorder.loads.size(), 2u);
  EXPECT_EQ(mRecorder.loads[1].result, 1);
  EXPECT_EQ(texture->mTextureSize[0], 8);
  EXPECT_NE(texture->mName, Texture::NO_TEXTURE);
}
