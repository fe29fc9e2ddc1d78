/*
 * Drives Transition_Slide through its whole course on a headless GL context and checks phases,
 * positions, caption colours, log output and drawn pixels. A loader puts a screen of four coloured
 * quadrants on the real screen stack, and the slide captures that screen as its moving picture.
 * The tests then call setup, step update by chosen times and, where pixels matter, draw into the
 * 64 x 64 view and read it back. The screen's draw counter shows when a capture happens. View size
 * and screen scale are global, so they are set before a slide is constructed and put back
 * afterwards.
 */
#include "ScreenManagement/Transition_Slide.h"

#include <gtest/gtest.h>

#include <string>

#include "Graphics/GLFunctions.h"
#include "Graphics/GLTestFixture.h"
#include "Graphics/QuadHelper.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "ScopedRestore.h"
#include "ScreenManagement/GameScreen.h"
#include "ScreenManagement/ScreenManager.h"
#include "ScreenManagement/TransitionLoader.h"
#include "TransitionTestSupport.h"
#include "Utilities/Logger.h"
#include "Utilities/ScreenCoord.h"

using namespace Orvane;
using ZelvoTest::pixelIs;

namespace {

const unsigned int kQuadrantScreen = 9031;
const Color kRed(255, 0, 0, 255);
const Color kBlue(0, 0, 255, 255);
const Color kGreen(0, 255, 0, 255);
const Color kWhite(255, 255, 255, 255);
const Color kBlack(0, 0, 0, 255);
const Color kGrey(128, 128, 128, 255);

// A screen of four coloured quadrants over the whole view; counts how often it is drawn.
class QuadrantScreen : public GameScreen {
public:
  QuadrantScreen() : GameScreen(kQuadrantScreen) {}
  void enter() override {}
  void exit() override {}
  void beingStacked() override {}
  void update(float, bool) override {}
  void touchDown(int, Vector2) override {}
  void touchMoved(int, Vector2, Vector2) override {}
  void touchUp(int, Vector2) override {}
  void draw(int) override {
    ++mDraws;
    // The projection puts the origin at the top left with y downwards, and quads are placed by
    // their centres. For the 64 x 64 view the quads are 32 x 32, centred on 16 and 48, which are
    // the points the pixel checks sample.
    const Vector2 view = ScreenCoord::sScreenSize;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrthof(0, view.x, view.y, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const Vector2 quarter = view * 0.25f;
    const Vector2 size = view * 0.5f;
    QuadHelper::drawQuadColored(quarter, 0, size, mColors[0]);
    QuadHelper::drawQuadColored(Vector2(3 * quarter.x, quarter.y), 0, size, mColors[1]);
    QuadHelper::drawQuadColored(Vector2(quarter.x, 3 * quarter.y), 0, size, mColors[2]);
    QuadHelper::drawQuadColored(quarter * 3, 0, size, mColors[3]);
  }

  // Top left, top right, bottom left, bottom right.
  Color mColors[4] = {kRed, kBlue, kWhite, kGreen};
  int mDraws = 0;
};

// The screen made last by the loader. Tests read its draw count and change its colours through
// this pointer, which is valid only while the screen is on the stack; TearDown clears it.
QuadrantScreen* gScreen = nullptr;

void quadrantLoader(void* data) {
  auto* parameters = static_cast<ScreenLoaderParameters*>(data);
  // Requests for other screen names are left untouched, so this loader can stay registered beside
  // others.
  if (parameters->screenName == kQuadrantScreen) parameters->screen = gScreen = new QuadrantScreen();
}

// A 64 x 64-point view at scale 1 over the headless context, with the quadrant screen on the stack.
class SlideTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  void SetUp() override {
    ZelvoTest::GraphicsGLTestBase::SetUp();
    mSavedView = ScreenCoord::sScreenSize;
    mSavedScale = PlatformManager::getInstancePtr()->mScreenScale;
    ScreenCoord::sScreenSize = Vector2(kWidth, kHeight);
    PlatformManager::getInstancePtr()->mScreenScale = 1;
    // SetUp runs before each test and nothing here takes the loader out again, so the static flag
    // registers it once per process.
    static bool loaderAdded = false;
    if (!loaderAdded) ScreenManager::addScreenLoader(SharedPtr<Callback>(new Callback(&quadrantLoader)), 40);
    loaderAdded = true;
    // The push has to be committed and then updated before the loader has made the screen; the
    // zero step lets no time pass.
    ScreenManager::pushScreen(kQuadrantScreen);
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
    ASSERT_NE(gScreen, nullptr);
  }
  void TearDown() override {
    // The stack is emptied while the GL context and the small view are still in place; only then
    // are the globals restored and the base fixture torn down.
    ScreenManager::popAllScreens();
    ScreenManager::commitScreenChanges();
    ScreenManager::update(0);
    gScreen = nullptr;
    ScreenCoord::sScreenSize = mSavedView;
    PlatformManager::getInstancePtr()->mScreenScale = mSavedScale;
    ZelvoTest::GraphicsGLTestBase::TearDown();
  }

  // The view cleared to grey and the slide drawn over it.
  ZelvoTest::Image frame(Transition_Slide& slide) {
    GraphicsGL::setViewport(0, 0, kWidth, kHeight);
    // Grey is neither a quadrant colour nor a mask colour used here, so a grey pixel means the
    // slide drew nothing there.
    glClearColor(0.5f, 0.5f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    slide.draw();
    return readBack();
  }

  Vector2 mSavedView;
  float mSavedScale = 1;
};

TEST_F(SlideTest, PhasesCoverAtHalfTimeRecaptureOnceAndEndAtTheDurationDespiteAPause) {
  PropertyList list;
  list.setValueForKey("pauseLength", Property(1.0f));
  Transition_Slide slide;
  slide.setup(1.0f, list);
  EXPECT_EQ(gScreen->mDraws, 2) << "captured in the plain setup and again with the final keys";
  // Eighths of a second add up exactly in binary. Frame 3 reaches 0.5 s and reports phase 2, frame
  // 4 reports phase 3 and draws the screen a third time, and frame 7 reaches 1.0 s and reports
  // phase 4. The one-second pauseLength would show as a later end if it were added.
  const struct {
    unsigned phase;
    int captures;
  } frames[] = {{1, 2}, {1, 2}, {1, 2}, {2, 2}, {3, 3}, {3, 3}, {3, 3}, {4, 3}};
  for (size_t i = 0; i < sizeof(frames) / sizeof(frames[0]); ++i) {
    EXPECT_EQ(slide.update(0.125f), frames[i].phase) << "frame " << i;
    EXPECT_EQ(gScreen->mDraws, frames[i].captures) << "frame " << i;
  }
}

TEST_F(SlideTest, FactoryMakesTheSlideForIdThree) {
  Transition* made = TransitionLoader::createTransition(3);
  ASSERT_NE(made, nullptr);
  made->setup(1.0f);
  // One step of 0.6 s passes the half of the one-second duration, yet the cover is still reported
  // rather than skipped.
  EXPECT_EQ(made->update(0.6f), unsigned(Transition::TP_Covered));
  // The factory hands over a plain pointer, so the test deletes it.
  delete made;
}

TEST_F(SlideTest, DirectionsPlaceThePictureAndTheMaskOnEitherSide) {
  // The offset is half the view plus half the mask along the slide axis, so the mask starts just
  // touching the view's edge: (64 + 100) / 2 = 82 across, (64 + 50) / 2 = 57 down. With y
  // downwards, directions 0 to 3 bring the mask in from the right, left, bottom and top.
  const struct {
    int direction;
    Vector2 maskSize;
    Vector2 offset;  // mask start - view centre in the first half
  } cases[] = {
      {0, Vector2(64, 64), Vector2(64, 0)},  {1, Vector2(64, 64), Vector2(-64, 0)},
      {2, Vector2(64, 64), Vector2(0, 64)},  {3, Vector2(64, 64), Vector2(0, -64)},
      {0, Vector2(100, 50), Vector2(82, 0)}, {3, Vector2(100, 50), Vector2(0, -57)},
  };
  const Vector2 centre(32, 32);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction " << c.direction << " mask " << c.maskSize.x);
    PropertyList list;
    list.setValueForKey("slideDirection", Property(c.direction));
    list.setValueForKey("slideMaskSize", Property(c.maskSize));
    Transition_Slide slide;
    slide.setup(1.0f, list);
    EXPECT_EQ(slide.mPictureStart, centre);
    EXPECT_EQ(slide.mMaskStart, centre + c.offset);
    EXPECT_EQ(slide.mMaskEnd, centre);
    EXPECT_EQ(slide.mPictureEnd, centre - c.offset);
    // The first call reaches the half and reports the cover. The second needs no elapsed time to
    // start the outro, where the roles swap: the mask leaves from the centre while the picture
    // follows from the side the mask came from.
    slide.update(0.5f);
    slide.update(0.0f);  // the outro
    EXPECT_EQ(slide.mMaskStart, centre);
    EXPECT_EQ(slide.mPictureStart, centre + c.offset);
    EXPECT_EQ(slide.mPictureEnd, centre);
    EXPECT_EQ(slide.mMaskEnd, centre - c.offset);
  }
}

TEST_F(SlideTest, CaptionFadesInOverTheSecondQuarterAndOutOverTheThird) {
  Transition_Slide slide;
  slide.setup(1.0f, PropertyList());
  // Set on the member after setup, because the empty list carries no colour.
  slide.mFontColor = Color(200, 100, 50, 255);
  // At 0.375 s the fade-in is half done, so 200, 100, 50 give 100, 50, 25 and alpha 127.5 is cut
  // to 127. The covered frame at 0.5 s and the zero-length one after it keep that colour instead
  // of reaching the full one. At 0.625 s the fade-out is half done with alpha 128, and at 0.75 s
  // the caption is gone.
  const struct {
    float dt;
    unsigned phase;
    Color caption;
  } frames[] = {
      {0.125f, 1, Color(0, 0, 0, 0)},       {0.125f, 1, Color(0, 0, 0, 0)},
      {0.125f, 1, Color(100, 50, 25, 127)}, {0.125f, 2, Color(100, 50, 25, 127)},
      {0.0f, 3, Color(100, 50, 25, 127)},   {0.125f, 3, Color(100, 50, 25, 128)},
      {0.125f, 3, Color(0, 0, 0, 0)},       {0.25f, 4, Color(0, 0, 0, 0)},
  };
  for (size_t i = 0; i < sizeof(frames) / sizeof(frames[0]); ++i) {
    EXPECT_EQ(slide.update(frames[i].dt), frames[i].phase) << "frame " << i;
    EXPECT_EQ(slide.mFontDrawColor, frames[i].caption) << "frame " << i;
  }
}

TEST_F(SlideTest, FrameTimesReachOnlyTheDebugLog) {
  const int savedSeverity = Logger::mMinimalSeverityToLog;
  Transition_Slide slide;
  slide.setup(1.0f, PropertyList());
  Logger::mMinimalSeverityToLog = Logger::ERROR;
  // GoogleTest allows one capture per stream at a time, so each pair is started just before the
  // update and collected before the next pair begins.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  slide.update(0.125f);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  Logger::mMinimalSeverityToLog = Logger::DEBUG;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  slide.update(0.125f);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  // The severity is global, so it is put back as soon as the update has been captured.
  Logger::mMinimalSeverityToLog = savedSeverity;
  EXPECT_EQ(out, "");
  // The total is 0.25 because the first, unlogged update advanced the clock as well.
  EXPECT_NE(err.find("elapsed: 0.125000  current_time: 0.250000"), std::string::npos) << err;
}

TEST_F(SlideTest, PictureLeavesLeftWhileTheBlackMaskEntersAndCoversAtHalfTime) {
  PropertyList list;
  list.setValueForKey("slideDirection", Property(0));
  Transition_Slide slide;
  slide.setup(1.0f, list);

  // Drawn before the first update, the picture still fills the view unmoved.
  const ZelvoTest::Image start = frame(slide);
  EXPECT_TRUE(pixelIs(start, 16, 16, kRed));
  EXPECT_TRUE(pixelIs(start, 48, 16, kBlue));
  EXPECT_TRUE(pixelIs(start, 16, 48, kWhite));
  EXPECT_TRUE(pixelIs(start, 48, 48, kGreen));

  // A quarter in: the picture's right half on the left of the view, the mask on the right.
  slide.update(0.25f);
  // Half of the 0.5 s intro moves both by 32 of their 64 points. The picture then spans x -32 to
  // 32 and the mask 32 to 96, so view pixel 16 shows the picture's column 48, the blue and green
  // side.
  const ZelvoTest::Image quarter = frame(slide);
  EXPECT_TRUE(pixelIs(quarter, 16, 16, kBlue));
  EXPECT_TRUE(pixelIs(quarter, 16, 48, kGreen));
  EXPECT_TRUE(pixelIs(quarter, 48, 16, kBlack));
  EXPECT_TRUE(pixelIs(quarter, 48, 48, kBlack));
  ZelvoTest::Image expected = ZelvoTest::solidImage(kWidth, kHeight, 0, 0, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth / 2; ++x) {
      const Color c = y < kHeight / 2 ? kBlue : kGreen;
      uint8_t* p = expected.at(x, y);
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  ZelvoTest::ImageCompareOptions options;
  // The share allows 163 of the 4096 pixels. The edge between picture and mask is 64 pixels long
  // and the one between blue and green 32, so a seam one pixel wide costs at most 96.
  options.allowedDifferentShare = 0.04;  // the seams
  EXPECT_TRUE(ZelvoTest::imagesMatch(quarter, expected, options, "slide-quarter"));

  slide.update(0.25f);
  EXPECT_TRUE(ZelvoTest::imagesMatch(frame(slide), ZelvoTest::solidImage(kWidth, kHeight, 0, 0, 0), options,
                                     "slide-covered"));

  // Under the cover the screen changes; the outro shows the new picture following the mask in.
  gScreen->mColors[0] = kGreen;
  gScreen->mColors[2] = kBlue;
  // This update captures the screen again, so the new colours have to be set before it. A quarter
  // second later the picture's left half fills the right of the view, which is why entries 0 and 2
  // are the ones changed.
  slide.update(0.0f);
  slide.update(0.25f);
  const ZelvoTest::Image uncovering = frame(slide);
  EXPECT_TRUE(pixelIs(uncovering, 16, 16, kBlack));
  EXPECT_TRUE(pixelIs(uncovering, 16, 48, kBlack));
  EXPECT_TRUE(pixelIs(uncovering, 48, 16, kGreen));
  EXPECT_TRUE(pixelIs(uncovering, 48, 48, kBlue));
}

TEST_F(SlideTest, AColouredMaskOfItsOwnSize) {
  PropertyList list;
  list.setValueForKey("slideDirection", Property(2));
  list.setValueForKey("slideMaskSize", Property(Vector2(32, 64)));
  list.setValueForKey("color", Property(kRed));
  Transition_Slide slide;
  slide.setup(1.0f, list);
  slide.update(0.5f);  // covered: the picture is gone upwards, the mask stands in the middle
  // The 32-point mask centred in the 64-point view covers x 16 to 48. Columns 8 and 56 lie outside
  // it and show the grey clear colour, which also proves that the picture has left.
  const ZelvoTest::Image covered = frame(slide);
  EXPECT_TRUE(pixelIs(covered, 32, 32, kRed));
  EXPECT_TRUE(pixelIs(covered, 8, 32, kGrey));
  EXPECT_TRUE(pixelIs(covered, 56, 32, kGrey));
}

TEST_F(SlideTest, AMaskPictureIsDrawnUpright) {
  // addBasePath changes the shared file handler, so its paths are saved here and restored when the
  // test ends.
  ZelvoTest::ScopedRestore<std::multimap<unsigned, std::string>> basePaths(
      Orvane::FileManager::getInstancePtr()->mDefaultHandler->mBasePaths);
  FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_MOVIE_PATTERN_DIR, 1);
  {
    // The inner block destroys the slide, and with it mMaskTexture, before the texture cache is
    // told to let go.
    PropertyList list;
    list.setValueForKey("slideMaskTexture", Property("/Zelvo/Textures/comic_panel_1.png"));
    Transition_Slide slide;
    slide.setup(1.0f, list);
    ASSERT_TRUE(slide.mMaskTexture);
    slide.update(0.5f);
    // Two rows of one column with different colours tell which way up the picture stands.
    const ZelvoTest::Image covered = frame(slide);
    EXPECT_TRUE(pixelIs(covered, 32, 4, Color(250, 220, 80, 255), 3)) << "the picture's top band on top";
    EXPECT_TRUE(pixelIs(covered, 32, 40, Color(200, 60, 40, 255), 3));
  }
  // Cached pictures must not outlive this context.
  TextureManager::getManager()->memoryWarning(true);
}

// The capture is as many pixels as the view shows, in power-of-two texture sizes.
class SlideCaptureSizeTest : public ZelvoTest::GraphicsGLTestBase {};

// No screen is pushed and setup is not called: the constructor alone picks the sizes and makes the
// framebuffer.
TEST_F(SlideCaptureSizeTest, RetinaViewCapturesIntoAPowerOfTwoTexture) {
  const Vector2 savedView = ScreenCoord::sScreenSize;
  PlatformManager* platform = PlatformManager::getInstancePtr();
  const float savedScale = platform->mScreenScale;
  // Width and height are view times scale with the fraction cut off, so 320.7 gives 320. The
  // texture side is the next power of two, and uv is the used part of it: 640 / 1024 = 0.625, 960
  // / 1024 = 0.9375, 96 / 128 = 0.75.
  const struct {
    Vector2 view;
    float scale;
    int width, height;
    Vector2 uv;
  } cases[] = {
      {Vector2(320, 480), 2, 640, 960, Vector2(0.625f, 0.9375f)},
      {Vector2(320.7f, 480.9f), 1, 320, 480, Vector2(0.625f, 0.9375f)},
      {Vector2(64, 64), 1.5f, 96, 96, Vector2(0.75f, 0.75f)},
  };
  for (const auto& c : cases) {
    ScreenCoord::sScreenSize = c.view;
    platform->mScreenScale = c.scale;
    Transition_Slide slide;
    EXPECT_EQ(slide.mCaptureSize[0], c.width);
    EXPECT_EQ(slide.mCaptureSize[1], c.height);
    EXPECT_FLOAT_EQ(slide.mCaptureUV.x, c.uv.x);
    EXPECT_FLOAT_EQ(slide.mCaptureUV.y, c.uv.y);
    EXPECT_NE(slide.mFramebuffer, 0u);
    // The status query looks at the bound framebuffer, so the slide's own is bound for it and
    // released before the slide is destroyed at the end of the pass.
    GraphicsGL::bindFramebuffer(int(slide.mFramebuffer));
    EXPECT_EQ(GLFunctions::checkFramebufferStatus(GL_FRAMEBUFFER_OES), GLenum(GL_FRAMEBUFFER_COMPLETE_OES));
    GraphicsGL::bindFramebuffer(0);
  }
  ScreenCoord::sScreenSize = savedView;
  platform->mScreenScale = savedScale;
}

}  // namespace
