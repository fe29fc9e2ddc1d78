// The strip drawn for real: the game's panel pictures under the strip's camera, and the GL objects
// of a running transition released with the strip.
#include <gtest/gtest.h>

#include <memory>

#include "Graphics/CameraController.h"
#include "Graphics/GLTestFixture.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "ScopedRestore.h"
#include "ScreenManagement/ComicStrip.h"
#include "ScreenManagement/Transition_Slide.h"
#include "Utilities/ScreenCoord.h"

using namespace Orvane;
using ZelvoTest::pixelIs;

namespace {

// Expected colours of the first two panel pictures. Each picture has a band along its top and
// another colour below it, so a picture drawn upside down puts the wrong colour under the samples.
const Color kPanel1Band(250, 220, 80, 255);
const Color kPanel1(200, 60, 40, 255);
const Color kPanel2Band(250, 250, 250, 255);
const Color kPanel2(40, 120, 200, 255);

class ComicStripDrawTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  ZelvoTest::ScopedRestore<std::multimap<unsigned, std::string>> mBasePaths{
      Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths};
  void SetUp() override {
    ZelvoTest::GraphicsGLTestBase::SetUp();
    mSavedView = ScreenCoord::sScreenSize;
    // Set before a test builds its strip, because the strip's default camera and panel framing
    // follow the screen size.
    ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
    PlatformManager::getInstancePtr()->mScreenScale = 1;
    FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_MOVIE_PATTERN_DIR, 1);
  }
  void TearDown() override {
    // Cached pictures must not outlive this context.
    TextureManager::getManager()->memoryWarning(true);
    ScreenCoord::sScreenSize = mSavedView;
    ZelvoTest::GraphicsGLTestBase::TearDown();
  }
  static SharedPtr<Texture> picture(const char* name) {
    return TextureManager::getManager()->getTexture(std::string("/Zelvo/Textures/") + name,
                                                    SharedPtr<Callback>(), FileManager::PP_TryPlatformTags,
                                                    false);
  }
  // Draws one frame of the strip onto opaque black and returns its pixels. The blend factors suit
  // premultiplied alpha, and the batch is flushed before the read-back because it may still hold
  // sprites.
  ZelvoTest::Image frame(ComicStrip& strip) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    mBatch.start(SpriteBatch::BM_OPTIMAL_LAYERED);
    strip.draw(mBatch);
    mBatch.flush();
    return readBack();
  }

  Vector2 mSavedView;
  SpriteBatch mBatch;
};

TEST_F(ComicStripDrawTest, PanelsStandUprightUnderTheCameraFraming) {
  {
    ComicStrip strip;
    PropertyList second;
    second.setValueForKey("StartRect", Property(Rect(32, 0, 64, 64)));
    strip.addPanel(picture("comic_panel_1.png"), PropertyList());
    strip.addPanel(picture("comic_panel_2.png"), second);
    strip.addPanel(picture("comic_panel_3.png"), PropertyList());
    // Stops when the picture did not load, since the pixel checks below would say nothing useful
    // then.
    ASSERT_NE(strip.mTextures[0]->mName, Texture::NO_TEXTURE);
    ASSERT_TRUE(strip.handleTouch());
    const ZelvoTest::Image first = frame(strip);
    EXPECT_TRUE(pixelIs(first, 32, 4, kPanel1Band, 3)) << "the band along the top";
    EXPECT_TRUE(pixelIs(first, 32, 40, kPanel1, 3));
    EXPECT_TRUE(pixelIs(first, 4, 60, kPanel1, 3));

    // Half a screen to the right: panel 1's right half beside panel 2's left half.
    strip.mCameraController->clearQueue();
    // The view is 64 wide around x = 64, so it spans 32 to 96. Pixel 16 then falls on x = 48 in
    // panel 1 and pixel 48 on x = 80 in panel 2, which is drawn although only panel 1 has been
    // started.
    strip.mCameraController->setMovement(Vector2(64, 0), Vector2(64, 64));
    const ZelvoTest::Image between = frame(strip);
    EXPECT_TRUE(pixelIs(between, 16, 40, kPanel1, 3));
    EXPECT_TRUE(pixelIs(between, 48, 40, kPanel2, 3));
    EXPECT_TRUE(pixelIs(between, 48, 4, kPanel2Band, 3));
  }
}

TEST_F(ComicStripDrawTest, TheStripReleasesTheTransitionItRuns) {
  // Declared outside the block, so the GL name can still be checked after the strip is destroyed.
  GLuint capture = 0;
  {
    ComicStrip strip;
    PropertyList sliding;
    // Transition 3 is the slide; the cast to Transition_Slide below depends on it.
    sliding.setValueForKey("Transition", Property(3));
    strip.addPanel(SharedPtr<Texture>(), sliding);
    strip.addPanel(SharedPtr<Texture>(), PropertyList());
    ASSERT_TRUE(strip.handleTouch());
    strip.update(1.0f / 16);
    ASSERT_TRUE(strip.handleTouch()) << "a tap during the camera work starts the slide";
    ASSERT_NE(strip.mTransition, nullptr);
    capture = static_cast<Transition_Slide*>(strip.mTransition)->mCaptureTexture;
    // Without this check the last expectation would also hold for a name that never became a
    // texture.
    ASSERT_EQ(glIsTexture(capture), GL_TRUE);
    // Drawn over the panels while it runs: a quarter in, the picture is half way out.
    strip.update(0.25f);
    const ZelvoTest::Image sliding1 = frame(strip);
    EXPECT_TRUE(pixelIs(sliding1, 32, 60, Color(0, 0, 0, 255))) << "the mask enters from below";
  }
  // The strip's destructor has run, but the fixture's TearDown has not, so the context is still
  // there to be asked.
  EXPECT_EQ(glIsTexture(capture), GL_FALSE);
}

}  // namespace
