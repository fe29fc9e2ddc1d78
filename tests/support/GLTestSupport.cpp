#include "GLTestSupport.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Graphics/Textures/TextureManager.h"
#include "TestPaths.h"

namespace ZelvoTest {

void HeadlessGLTest::SetUp() {
  ASSERT_TRUE(mContext.create(kWidth, kHeight)) << mContext.error();
  glViewport(0, 0, kWidth, kHeight);
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  if (!textures->mErrorTexture) textures->_createErrorTexture();
}

// The texture manager lives as long as the process, the textures it holds no longer than this
// context: they go with it, so that the next test loads its own.
void HeadlessGLTest::TearDown() {
  Orvane::TextureManager* textures = Orvane::TextureManager::getManager();
  textures->mTextures.clear();
  textures->mPendingSubtextures.clear();
  textures->mLoadedAtlases.clear();
  textures->mTextureToAtlas.clear();
  textures->mAtlasCallbacks.clear();
  textures->mErrorTexture = Orvane::SharedPtr<Orvane::Texture>();
  mContext.release();
}

Image HeadlessGLTest::readBack() const {
  return ZelvoPlatform::readFramebuffer(0, 0, kWidth, kHeight);
}

Image drawnFrame(int width, int height, const std::function<void()>& draw) {
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw();
  return ZelvoPlatform::readFramebuffer(0, 0, width, height);
}

Image solidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  Image image(width, height);
  for (size_t i = 0; i < image.pixels.size(); i += 4) {
    image.pixels[i] = r;
    image.pixels[i + 1] = g;
    image.pixels[i + 2] = b;
    image.pixels[i + 3] = a;
  }
  return image;
}

namespace {
std::string currentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  if (info == nullptr) return "no-test";
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}
}  // namespace

std::string testOutputDir() {
  const std::string dir = std::string(ZELVO_TEST_OUTPUT_DIR) + "/" + currentTestName();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  return dir;
}

::testing::AssertionResult imagesMatch(const Image& actual, const Image& expected,
                                       const ImageCompareOptions& options, const std::string& name) {
  if (actual.width != expected.width || actual.height != expected.height)
    return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << ", expected "
                                         << expected.width << "x" << expected.height;
  Image diff(actual.width, actual.height);
  size_t different = 0;
  int worst = 0;
  for (size_t i = 0; i < actual.pixels.size(); i += 4) {
    int pixelWorst = 0;
    for (int c = 0; c < 4; ++c)
      pixelWorst = std::max(pixelWorst, std::abs(int(actual.pixels[i + c]) - int(expected.pixels[i + c])));
    worst = std::max(worst, pixelWorst);
    const bool off = pixelWorst > options.channelTolerance;
    different += off ? 1 : 0;
    diff.pixels[i] = off ? 255 : actual.pixels[i] / 4;
    diff.pixels[i + 1] = off ? 0 : actual.pixels[i + 1] / 4;
    diff.pixels[i + 2] = off ? 0 : actual.pixels[i + 2] / 4;
    diff.pixels[i + 3] = 255;
  }
  const size_t total = actual.pixels.size() / 4;
  const double share = total ? double(different) / total : 0.0;
  if (share <= options.allowedDifferentShare) return ::testing::AssertionSuccess();
  const std::string base =
      std::string(ZELVO_TEST_OUTPUT_DIR) + "/" + currentTestName() + (name.empty() ? "" : "-" + name);
  ZelvoPlatform::writePNG(base + "-actual.png", actual);
  ZelvoPlatform::writePNG(base + "-expected.png", expected);
  ZelvoPlatform::writePNG(base + "-diff.png", diff);
  return ::testing::AssertionFailure() << different << " of " << total << " pixels differ (largest channel "
                                       << "difference " << worst << "); images at " << base << "-*.png";
}

}  // namespace ZelvoTest
