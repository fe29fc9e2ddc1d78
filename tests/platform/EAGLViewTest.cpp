// The view's own framebuffer in the headless context, and finger delivery to the stack.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "Containers/Callback.h"
#include "GLTestSupport.h"
#include "Graphics/GraphicsGL.h"
#include "ScreenManagement/ScreenManager.h"
#include "Utilities/ScreenCoord.h"
#include "gl/Image.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/GLView.h"
#include "shell/TouchIds.h"
#include "views/Button.h"
#include "views/TextView.h"
#include "views/ViewWindow.h"

namespace {

using ZelvoPlatform::EAGLView;
using ZelvoPlatform::TouchIds;
using ZelvoPlatform::TouchPoint;

// Walks the RGBA bytes four at a time. An empty image gives false, so a read that delivered
// nothing cannot pass as a match.
bool allPixels(const ZelvoTest::Image& image, unsigned char r, unsigned char g, unsigned char b,
               unsigned char a) {
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    if (image.pixels[i] != r || image.pixels[i + 1] != g || image.pixels[i + 2] != b ||
        image.pixels[i + 3] != a)
      return false;
  }
  return !image.pixels.empty();
}

// Pairs a headless surface with a view that draws into a framebuffer of its own. A test has to
// call open first and check its result, since mView stays null when the surface cannot be created.
class EAGLViewGLTest : public ::testing::Test {
protected:
  bool open(int scale) {
    // The view is built in points, so the scale reaches it through the device settings; the
    // surface gets the same scale through its config.
    ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, static_cast<float>(scale));
    mSurface = ZelvoPlatform::makeHeadlessView();
    ZelvoPlatform::ViewConfig config;
    config.scale = scale;
    if (!mSurface->create(config)) return false;
    Orvane::GraphicsGL::resetState();
    mView = std::make_unique<EAGLView>(320, 480);
    mView->setContext(mSurface.get());
    return true;
  }
  void TearDown() override {
    // The view holds a plain pointer to the surface, so it goes first. The device settings outlast
    // the fixture and are put back to scale 1 for later tests.
    mView.reset();
    ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
  }
  ZelvoTest::Image readView() {
    // Reading takes pixels from the bound framebuffer, so the view's own one is bound first.
    mView->setFramebuffer();
    return ZelvoPlatform::readFramebuffer(0, 0, mView->framebufferWidth, mView->framebufferHeight);
  }

  std::unique_ptr<ZelvoPlatform::GLView> mSurface;
  std::unique_ptr<EAGLView> mView;
};

TEST_F(EAGLViewGLTest, ScaleTwoGivesTwiceThePointsClearedToOpaqueBlack) {
  ASSERT_TRUE(open(2));
  // Leave garbage on the surface: the new framebuffer must not show it.
  glClearColor(1, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  mView->setFramebuffer();
  // 320 by 480 points at scale 2 make 640 by 960 pixels.
  EXPECT_EQ(mView->framebufferWidth, 640);
  EXPECT_EQ(mView->framebufferHeight, 960);
  EXPECT_NE(mView->defaultFramebuffer, 0u);
  EXPECT_TRUE(allPixels(readView(), 0, 0, 0, 255));
}

TEST_F(EAGLViewGLTest, AFrameStaysReadableAfterPresentingAndTheClearRebuilds) {
  ASSERT_TRUE(open(1));
  mView->setFramebuffer();
  glClearColor(0, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Presenting has to copy the frame to the surface: the green must be found in the view's
  // framebuffer and, with 0 bound, on the surface too.
  ASSERT_TRUE(mView->presentFramebuffer());
  // The surface got the frame, and the view still holds it.
  EXPECT_TRUE(allPixels(readView(), 0, 255, 0, 255));
  Orvane::GraphicsGL::bindFramebuffer(0);
  EXPECT_TRUE(allPixels(ZelvoPlatform::readFramebuffer(0, 0, 320, 480), 0, 255, 0, 255));

  // Clearing resets the framebuffer name to 0, and the next setFramebuffer builds a new one. The
  // old green must not show through it.
  mView->clearFramebuffer();
  EXPECT_EQ(mView->defaultFramebuffer, 0u);
  mView->setFramebuffer();
  EXPECT_NE(mView->defaultFramebuffer, 0u);
  EXPECT_EQ(mView->framebufferWidth, 320);
  EXPECT_TRUE(allPixels(readView(), 0, 0, 0, 255)) << "the rebuilt framebuffer starts black";
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(EAGLViewGLTest, AKeptImageTakesEachReadsSizeWithItsTopRowFirst) {
  ASSERT_TRUE(open(1));
  mView->setFramebuffer();
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // GL counts rows from the bottom: these are the image's top three rows.
  glEnable(GL_SCISSOR_TEST);
  // The scissor box covers GL rows 477 to 479 of 480, which become rows 0 to 2 of an image whose
  // top row comes first.
  glScissor(0, 477, 320, 3);
  glClearColor(1, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);

  // Whole frames and small odd ones in turn, so the kept buffer both grows and shrinks.
  struct Read {
    int y, width, height;
  };
  // The read at y 474 with height 5 covers GL rows 474 to 478, so its image rows 0 and 1 are red
  // and the other three blue. The one at 476 is blue throughout and the one at 479 red throughout.
  const Read reads[] = {{0, 320, 480}, {474, 5, 5}, {475, 3, 4}, {0, 320, 480}, {476, 2, 1}, {479, 7, 1}};
  ZelvoPlatform::Image kept;
  for (const Read& read : reads) {
    SCOPED_TRACE("read at y " + std::to_string(read.y) + ", " + std::to_string(read.width) + "x" +
                 std::to_string(read.height));
    ZelvoPlatform::readFramebuffer(0, read.y, read.width, read.height, kept);
    ASSERT_EQ(kept.width, read.width);
    ASSERT_EQ(kept.height, read.height);
    // The buffer must have exactly the size of this read, with no bytes left over from a larger
    // one before it.
    ASSERT_EQ(kept.pixels.size(), static_cast<size_t>(read.width * read.height * 4));
    for (int row = 0; row < read.height; ++row) {
      // Converts an image row to its GL row. For y 475 and height 4, row 0 is GL row 478 (red) and
      // row 2 is GL row 476 (blue).
      const bool red = read.y + read.height - 1 - row >= 477;
      // The left end is checked by its red channel and the right end by its blue one, so a shifted
      // or shortened row shows up.
      EXPECT_EQ(kept.at(0, row)[0], red ? 255 : 0) << "row " << row;
      EXPECT_EQ(kept.at(read.width - 1, row)[2], red ? 0 : 255) << "row " << row;
    }
  }
}

// Without a context no framebuffer is made, and presenting reports failure.
TEST(EAGLView, EveryOperationIsANoOpWithoutAContext) {
  EAGLView view(320, 480);
  view.setFramebuffer();
  EXPECT_EQ(view.defaultFramebuffer, 0u);
  EXPECT_FALSE(view.presentFramebuffer());
}

// Takes every touch before the screens and writes it down.
class TouchRecorder : public Orvane::Callback {
public:
  explicit TouchRecorder(std::vector<std::string>& log) : mLog(log) {}
  void invoke(void* data) override {
    auto* touch = static_cast<Orvane::TouchResponderParameters*>(data);
    // Indexed by eventType, so the event values must run down, moved, up from 0.
    static const char* const kinds[] = {"down", "moved", "up"};
    mLog.push_back(std::string(kinds[touch->eventType]) + " " + std::to_string(touch->touchId) + " " +
                   std::to_string(touch->position.x) + "," + std::to_string(touch->position.y));
    // Marks the touch as taken, which keeps it from the screens behind.
    touch->handled = true;
  }

private:
  // Refers to the fixture's log, so the callback must be released before that log is destroyed.
  std::vector<std::string>& mLog;
};

// Touch delivery needs no GL context, so the view is built here without one.
class EAGLViewTouchTest : public ::testing::Test {
protected:
  EAGLViewTouchTest() : mView(320, 480) {}
  void SetUp() override {
    // The stack scales fractions by the screen size; a unit screen shows them as the view gave them.
    mSavedScreenSize = Orvane::ScreenCoord::sScreenSize;
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(1, 1);
    Orvane::ScreenManager::mTouchFirstResponderCallback =
        Orvane::SharedPtr<Orvane::Callback>(new TouchRecorder(mLog));
  }
  // The callback and the screen size are static and would carry over into other tests; the
  // callback also refers to mLog, which is about to go.
  void TearDown() override {
    Orvane::ScreenManager::mTouchFirstResponderCallback = Orvane::SharedPtr<Orvane::Callback>();
    Orvane::ScreenCoord::sScreenSize = mSavedScreenSize;
  }
  Orvane::Vector2 mSavedScreenSize;
  EAGLView mView;
  std::vector<std::string> mLog;
};

TEST_F(EAGLViewTouchTest, CornersAreFractionsOfTheBounds) {
  // Each point starts with device, finger, x and y. 320/320 and 480/480 give 1,1, and the origin
  // gives 0,0.
  const TouchPoint touches[] = {{7, 1, 320, 480, 0, 0}, {7, 2, 0, 0, 0, 0}};
  mView.touchesBegan(touches, 2);
  // A count of 0 delivers nothing, though the array holds points.
  mView.touchesBegan(touches, 0);
  EXPECT_EQ(mLog, (std::vector<std::string>{"down 1 1.000000,1.000000", "down 2 0.000000,0.000000"}));
}

TEST_F(EAGLViewTouchTest, FingersKeepSmallIdsPerDeviceAndFreeThemOnLift) {
  // The mouse has id 0 and fingers count from 1. Finger 9 of device 5 gets 1, and finger 9 of
  // device 6 gets 2, because the device is part of the identity. Lifting the first one frees id 1,
  // which finger 10 then takes.
  const TouchPoint mouse{TouchIds::kMouseDevice, 0, 160, 240, 0, 0};
  const TouchPoint a{5, 9, 32, 48, 0, 0};
  const TouchPoint sameNumberOtherDevice{6, 9, 64, 96, 0, 0};
  mView.touchesBegan(&mouse, 1);
  mView.touchesBegan(&a, 1);
  mView.touchesBegan(&sameNumberOtherDevice, 1);
  mView.touchesEnded(&a, 1);
  const TouchPoint next{5, 10, 32, 48, 0, 0};
  mView.touchesBegan(&next, 1);
  const TouchPoint unknown{8, 1, 0, 0, 0, 0};
  // Lifting a finger that was not put down leaves no line in the log.
  mView.touchesEnded(&unknown, 1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"down 0 0.500000,0.500000", "down 1 0.100000,0.100000",
                                            "down 2 0.200000,0.200000", "up 1 0.100000,0.100000",
                                            "down 1 0.100000,0.100000"}));
}

TEST_F(EAGLViewTouchTest, ACancelLiftsEveryFingerWhereItLastWas) {
  const TouchPoint a{5, 1, 32, 48, 0, 0};
  const TouchPoint b{5, 2, 0, 0, 0, 0};
  mView.touchesBegan(&a, 1);
  mView.touchesBegan(&b, 1);
  const TouchPoint moved{5, 2, 160, 240, 0, 0};
  mView.touchesMoved(&moved, 1);
  // The cancel brings no points, so the view lifts the fingers it knows: the first at 0.1,0.1 and
  // the second at 0.5,0.5, where it had moved. The later touchesEnded finds its finger already
  // gone.
  mView.touchesCancelled(nullptr, 0);
  mView.touchesEnded(&a, 1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"down 1 0.100000,0.100000", "down 2 0.000000,0.000000",
                                            "moved 2 0.500000,0.500000", "up 1 0.100000,0.100000",
                                            "up 2 0.500000,0.500000"}));
}

TEST_F(EAGLViewTouchTest, TheKeyWindowsViewsTakeTheirFingersAndTypingBeforeTheGame) {
  ZelvoPlatform::ViewWindow window({0, 0, 320, 480});
  auto button = std::make_shared<ZelvoPlatform::Button>();
  button->setFrame({0, 0, 100, 100});
  int pressed = 0;
  button->addTarget(ZelvoPlatform::Button::E_TouchUpInside,
                    [&pressed](ZelvoPlatform::Button&) { ++pressed; });
  auto text = std::make_shared<ZelvoPlatform::TextView>();
  text->setFrame({0, 200, 320, 100});
  window.addSubview(button);
  window.addSubview(text);
  mView.keyWindow = &window;

  // This finger lands in the button's 100 by 100 frame, so it neither reaches the log nor uses up
  // an id: the other finger still gets id 1. Its y of 400/480 gives 0.833333.
  const TouchPoint onButton{5, 1, 50, 50, 0, 0};
  const TouchPoint onGame{5, 2, 160, 400, 0, 0};
  mView.touchesBegan(&onButton, 1);
  mView.touchesBegan(&onGame, 1);
  mView.touchesEnded(&onButton, 1);
  mView.touchesEnded(&onGame, 1);
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(mLog, (std::vector<std::string>{"down 1 0.500000,0.833333", "up 1 0.500000,0.833333"}));

  mView.textInput("typed");  // nobody has the keyboard yet
  text->becomeFirstResponder();
  mView.textInput("ab");
  mView.backspace();
  // "ab" less one character leaves "a"; the text typed before the view became first responder was
  // dropped.
  EXPECT_EQ(text->text(), "a");
  // The window is local and ends before mView does, so the pointer is cleared.
  mView.keyWindow = nullptr;
}

}  // namespace
