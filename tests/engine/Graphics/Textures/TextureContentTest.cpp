// The game's generated textures as the build's texture pack serves them through the zip handler:
// an atlas with its regions, WebP and PNG pictures, and a frame shipped only as "-HD".
#include "Graphics/Textures/Texture2D.h"
#include "IO/FH_ZipFileSystem.h"
#include "TextureTestSupport.h"

using namespace Orvane;
using namespace TextureTest;

namespace {

const char kAtlas[] = "/Zelvo/Textures/ui_atlas.imagelist";
const char* const kPictures[] = {"/Zelvo/Textures/water_color.webp", "/Zelvo/Textures/water_color.png",
                                 "/Zelvo/Textures/white.webp", "/Zelvo/Textures/fluid_32x32_blur.webp",
                                 "/Zelvo/Textures/panel_frame.webp"};
const char* const kFlames[] = {"/Zelvo/Textures/fire_ani_02.png", "/Zelvo/Textures/fire_ani_04.png",
                               "/Zelvo/Textures/fire_ani_06.png", "/Zelvo/Textures/fire_ani_08.png",
                               "/Zelvo/Textures/fire_ani_10.png", "/Zelvo/Textures/fire_ani_12.png",
                               "/Zelvo/Textures/fire_ani_14.png"};

class TextureContentTest : public TextureGLTest {
protected:
  void SetUp() override {
    TextureGLTest::SetUp();
    if (HasFatalFailure()) return;
    FileManager* files = FileManager::getInstancePtr();
    files->removeFileHandler(files->mDefaultHandler);  // only the pack may answer
    mPack.reset(new FileManager::FH_ZipFileSystem(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/orvtex.bin",
                                                  "/Zelvo/Textures/"));
    files->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY + 1, mPack.get());
  }
  void TearDown() override {
    // Their GL names die with this test's context.
    manager()->unloadTextureAtlas(kAtlas);
    for (const char* name : kPictures) manager()->clearTexture(name);
    for (const char* name : kFlames) manager()->clearTexture(name);
    FileManager* files = FileManager::getInstancePtr();
    files->removeFileHandler(mPack.get());
    files->addFileHandler(FileManager::DEFAULT_HANDLER_PRIORITY, files->mDefaultHandler);
    TextureGLTest::TearDown();
  }
  std::unique_ptr<FileManager::FH_ZipFileSystem> mPack;
};

}  // namespace

TEST_F(TextureContentTest, AtlasRegionsComeFromThePack) {
  manager()->loadTextureAtlas(kAtlas, mRecorder.atlas());
  ASSERT_EQ(mRecorder.atlases.size(), 1u);
  ASSERT_EQ(mRecorder.atlases[0].result, 1);
  SharedPtr<Texture> star = manager()->getTexture("/Zelvo/Textures/UI/star_full.png", mRecorder.load(),
                                                  FileManager::PP_TryPlatformTags, false);
  ASSERT_EQ(star->mType, TT_SUBTEXTURE);
  ASSERT_NE(star->mName, Texture::NO_TEXTURE);
  EXPECT_EQ(star->mTextureSize[0], 48);
  EXPECT_FLOAT_EQ(star->mMinUV.y, 0.25f);  // 64 rows down a sheet 256 high
  // The region on the sheet is a star, not a filled square: its middle is the star's yellow, its
  // top point is drawn, and the corners beside that point are empty.
  RGBA sheet = readTexture(star->mName, 128, 128);
  EXPECT_EQ(sheet.at(24, 64 + 24)[0], 250);
  EXPECT_EQ(sheet.at(24, 64 + 24)[1], 210);
  EXPECT_GT(sheet.at(24, 64 + 5)[3], 128);
  for (int x : {0, 4, 43, 47}) EXPECT_EQ(sheet.at(x, 64 + 4)[3], 0) << x;
  // The tutorial's hand beside the stars: a raised finger in the middle of its top, nothing in
  // the corners beside it, an opaque palm.
  SharedPtr<Texture> hand = manager()->getTexture("/Zelvo/Textures/UI/hand.png", mRecorder.load(),
                                                  FileManager::PP_TryPlatformTags, false);
  ASSERT_EQ(hand->mType, TT_SUBTEXTURE);
  EXPECT_EQ(hand->mTextureSize[0], 32);
  EXPECT_EQ(hand->mTextureSize[1], 48);
  EXPECT_GT(sheet.at(96 + 16, 64 + 6)[3], 128);
  EXPECT_EQ(sheet.at(96 + 2, 64 + 2)[3], 0);
  EXPECT_EQ(sheet.at(96 + 29, 64 + 2)[3], 0);
  EXPECT_EQ(sheet.at(96 + 17, 64 + 30)[3], 255);
}

TEST_F(TextureContentTest, PicturesLoadAndTheHDFrameIsHalvedOnAStandardPhone) {
  struct Case {
    const char* name;
    float width, height;
  } cases[] = {
      {"/Zelvo/Textures/water_color.webp", 64, 4},  {"/Zelvo/Textures/water_color.png", 64, 4},
      {"/Zelvo/Textures/white.webp", 16, 16},       {"/Zelvo/Textures/fluid_32x32_blur.webp", 32, 32},
      {"/Zelvo/Textures/panel_frame.webp", 64, 32},
  };
  for (const Case& c : cases) {
    mRecorder.loads.clear();
    SharedPtr<Texture> texture =
        manager()->getTexture(c.name, mRecorder.load(), FileManager::PP_TryPlatformTags, false);
    ASSERT_EQ(mRecorder.loads.size(), 1u) << c.name;
    EXPECT_EQ(mRecorder.loads[0].result, 1) << c.name;
    EXPECT_FLOAT_EQ(texture->mSize.x, c.width) << c.name;
    EXPECT_FLOAT_EQ(texture->mSize.y, c.height) << c.name;
  }
}

// The fire walls, the burning wood and the burning algae draw their flames turned a quarter or
// more, so the picture's left is what stands up: every frame's tongue narrows to its tip on the
// left and is wide at its base on the right (painted upright, the walls' flames lay on their side).
TEST_F(TextureContentTest, FlamesPointToThePicturesLeft) {
  for (const char* name : kFlames) {
    SCOPED_TRACE(name);
    SharedPtr<Texture> flame =
        manager()->getTexture(name, mRecorder.load(), FileManager::PP_TryPlatformTags, false);
    ASSERT_NE(flame->mName, Texture::NO_TEXTURE);
    const int w = flame->mTextureSize[0], h = flame->mTextureSize[1];
    ASSERT_EQ(w, 32);
    ASSERT_EQ(h, 32);
    RGBA picture = readTexture(flame->mName, w, h);
    auto opaqueIn = [&](bool column, int at) {
      int count = 0;
      for (int i = 0; i < 32; ++i) count += picture.at(column ? at : i, column ? i : at)[3] > 200 ? 1 : 0;
      return count;
    };
    EXPECT_GE(opaqueIn(true, 26), 12);
    EXPECT_LT(opaqueIn(true, 6) * 2, opaqueIn(true, 26));
    EXPECT_LT(opaqueIn(false, 26) * 2, opaqueIn(true, 26));
  }
}
