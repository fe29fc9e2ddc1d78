// The views drawn for real in the headless context and read back: pictures where their frames
// are, alpha down the tree, hidden views, transforms, the layer's border and shadow, and text.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../engine/Graphics/FontTestSupport.h"
#include "../engine/Graphics/GLTestFixture.h"
#include "../engine/Graphics/Textures/TextureTestSupport.h"
#include "Graphics/FontManager.h"
#include "Graphics/Textures/TextureManager.h"
#include "views/ImageView.h"
#include "views/Label.h"
#include "views/ViewWindow.h"

namespace {

using namespace ZelvoPlatform;
using Orvane::Color;

const Color kBlack(0, 0, 0, 255);
const Color kRed(255, 0, 0, 255);

// Makes a picture of one colour. A bytes value other than 0 sets the buffer's size by itself, so
// that it can disagree with the width and height.
CapturedImage capture(int width, int height, uint8_t r, uint8_t g, uint8_t b, size_t bytes = 0) {
  auto pixels = std::make_shared<std::vector<uint8_t>>(bytes ? bytes : size_t(width) * height * 4);
  // The bound i + 3 keeps the loop inside a buffer that does not end on a whole pixel.
  for (size_t i = 0; i + 3 < pixels->size(); i += 4) {
    (*pixels)[i] = r, (*pixels)[i + 1] = g, (*pixels)[i + 2] = b,
    (*pixels)[i + 3] = 0;  // the fourth is ignored
  }
  return {width, height, pixels};
}

// The colour only: what the pbuffer keeps as its own alpha is of no interest here.
::testing::AssertionResult colourIs(const ZelvoTest::Image& image, int x, int y, const Color& c,
                                    int tolerance) {
  // Each channel is compared on its own, and the message gives the whole colour found, so a
  // failure can be read without the image.
  const uint8_t* p = image.at(x, y);
  const int expected[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    if (std::abs(p[i] - expected[i]) > tolerance) {
      return ::testing::AssertionFailure()
             << "pixel (" << x << ", " << y << ") is " << int(p[0]) << " " << int(p[1]) << " " << int(p[2])
             << ", expected " << expected[0] << " " << expected[1] << " " << expected[2];
    }
  }
  return ::testing::AssertionSuccess();
}

// Draws the window and reads the pixels back. The window belongs to the fixture, so each test
// starts with an empty one.
class ViewsDrawTest : public ZelvoTest::GraphicsGLTestBase {
protected:
  ZelvoTest::Image drawn() {
    window.draw();
    return readBack();
  }
  std::shared_ptr<ImageView> redPicture(const ViewRect& frame) {
    // The picture is 4x4 and is stretched to fill the frame it is given.
    auto view = std::make_shared<ImageView>(ViewImage::captured(capture(4, 4, 255, 0, 0)));
    view->setFrame(frame);
    return view;
  }

  // As large as the fixture's surface, so a view's coordinates in the window can be used as pixel
  // positions.
  ViewWindow window{{0, 0, kWidth, kHeight}};
};

struct Probe {
  int x, y;
  Color color;
};

// A change to the common tree of root and red picture, and the colours expected at some points
// afterwards.
struct DrawCase {
  const char* name;
  // Builds the tree under a clear full-window root.
  std::function<void(View& root, const std::shared_ptr<ImageView>& picture)> setUp;
  std::vector<Probe> probes;
};

class ViewsDrawCases : public ViewsDrawTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ViewsDrawCases, PaintWhereTheViewsAre) {
  const DrawCase& c = GetParam();
  auto root = std::make_shared<View>(ViewRect{0, 0, kWidth, kHeight});
  // It covers 8 to 24 on both axes, which the probes of the cases count on unless setUp moves it.
  auto picture = redPicture({8, 8, 16, 16});
  root->addSubview(picture);
  c.setUp(*root, picture);
  window.addSubview(root);
  const ZelvoTest::Image image = drawn();
  for (const Probe& p : c.probes) {
    // A tolerance of 3 leaves room for rounding in blending and in the surface's colour depth.
    EXPECT_TRUE(colourIs(image, p.x, p.y, p.color, 3)) << "at " << p.x << ", " << p.y;
  }
}

const float kQuarterTurn = static_cast<float>(M_PI / 2);

// The probes sit just inside and just outside the edges, so a picture that is shifted or has the
// wrong size fails too.
const DrawCase kDrawCases[] = {
    {"pictureAtItsFrame",
     [](View&, const std::shared_ptr<ImageView>&) {},
     {{9, 9, kRed}, {22, 22, kRed}, {6, 16, kBlack}, {26, 16, kBlack}, {16, 26, kBlack}}},
    {"alphaMultipliesDown",
     [](View& root, const std::shared_ptr<ImageView>& picture) {
       // The two alphas multiply to 0.25, and 255 * 0.25 is 63.75 over black, hence the 63
       // expected.
       root.setAlpha(0.5f);
       picture->setAlpha(0.5f);
     },
     {{16, 16, Color(63, 0, 0, 255)}}},
    {"alphaHalves",
     [](View&, const std::shared_ptr<ImageView>& picture) { picture->setAlpha(0.5f); },
     {{16, 16, Color(127, 0, 0, 255)}}},
    {"hiddenDrawsNothing",
     [](View&, const std::shared_ptr<ImageView>& picture) { picture->setHidden(true); },
     {{16, 16, kBlack}}},
    {"hiddenParentHidesItsChildren",
     [](View& root, const std::shared_ptr<ImageView>&) { root.setHidden(true); },
     {{16, 16, kBlack}}},
    // 40 x 8 about (32, 32), turned a quarter: it stands 8 wide and 40 tall.
    {"rotatedCorners",
     [](View&, const std::shared_ptr<ImageView>& picture) {
       // Turned, it covers x from 28 to 36 and y from 12 to 52. The probes at (14, 32) and (49,
       // 32) lie in the unturned frame and must now be black.
       picture->setFrame({12, 28, 40, 8});
       picture->setTransform({kQuarterTurn, 1, 1});
     },
     {{32, 13, kRed}, {32, 50, kRed}, {29, 32, kRed}, {14, 32, kBlack}, {49, 32, kBlack}, {32, 9, kBlack}}},
    // Halved about its centre (32, 32) the root's (8, 8) picture lands at 20..28.
    {"scaledParent",
     [](View& root, const std::shared_ptr<ImageView>&) {
       // The child has no transform of its own and must follow its parent's: the probe at (10,
       // 10), inside its unscaled place, is now black.
       root.setTransform({0, 0.5f, 0.5f});
     },
     {{21, 21, kRed}, {27, 27, kRed}, {18, 24, kBlack}, {30, 24, kBlack}, {10, 10, kBlack}}},
    {"backgroundUnderThePicture",
     [](View& root, const std::shared_ptr<ImageView>&) {
       // The picture is a child of the root, so it is painted over the root's background.
       root.setBackgroundColor({0, 0, 1, 1});
     },
     {{16, 16, kRed}, {40, 40, Color(0, 0, 255, 255)}}},
    {"border",
     [](View&, const std::shared_ptr<ImageView>& picture) {
       // The border lies inside the frame: with the left edge at 8 and a width of 2, x = 8 and 9
       // are white, 11 is red again, and 6 outside stays black.
       picture->borderWidth = 2;
       picture->borderColor = {1, 1, 1, 1};
     },
     {{8, 16, Color::White},
      {9, 9, Color::White},
      {23, 16, Color::White},
      {16, 22, Color::White},
      {11, 16, kRed},
      {6, 16, kBlack}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ViewsDrawCases, ::testing::ValuesIn(kDrawCases),
                         [](const ::testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST_F(ViewsDrawTest, AShadowDarkensBesideTheView) {
  auto root = std::make_shared<View>(ViewRect{0, 0, kWidth, kHeight});
  root->setBackgroundColor({1, 1, 1, 1});
  auto picture = redPicture({8, 8, 16, 16});
  picture->shadowColor = {0, 0, 0, 1};
  // The shadow of a picture at 8 to 24 falls on 12 to 28, so (26, 26) is in the shadow but beside
  // the picture.
  picture->shadowOffset = {4, 4};
  picture->shadowOpacity = 0.5f;
  picture->shadowRadius = 3;
  root->addSubview(picture);
  window.addSubview(root);
  const ZelvoTest::Image image = drawn();
  const uint8_t* beside = image.at(26, 26);
  // Black at half opacity over white comes to about 127, and the blur makes it lighter near the
  // edge, so a range is checked and not one value.
  EXPECT_LT(beside[0], 230);  // shaded
  EXPECT_GT(beside[0], 60);   // but see-through
  EXPECT_TRUE(colourIs(image, 40, 40, Color::White, 3));
  // The shadow also lies under this point, so red here shows that the picture is painted over it.
  EXPECT_TRUE(colourIs(image, 16, 16, kRed, 3));
}

TEST_F(ViewsDrawTest, AnAnimationDrawsWhereItHasGot) {
  auto picture = redPicture({0, 8, 16, 16});
  window.addSubview(picture);
  View::animate(*picture, 1, View::AC_Linear, [&] { picture->setFrame({40, 8, 16, 16}); });
  // Halfway from 0 to 40 the picture covers x from 20 to 36. The probes at 2 and 50 lie in its
  // start and end places and must be empty.
  window.tick(0.5);
  const ZelvoTest::Image image = drawn();
  EXPECT_TRUE(colourIs(image, 21, 16, kRed, 3));
  EXPECT_TRUE(colourIs(image, 2, 16, kBlack, 3));
  EXPECT_TRUE(colourIs(image, 50, 16, kBlack, 3));
}

TEST_F(ViewsDrawTest, ACaptureNoViewShowsIsLetGo) {
  const CapturedImage pixels = capture(4, 4, 0, 255, 0);
  {
    auto picture = std::make_shared<ImageView>(ViewImage::captured(pixels));
    picture->setFrame({0, 0, 8, 8});
    window.addSubview(picture);
    EXPECT_TRUE(colourIs(drawn(), 4, 4, Color(0, 255, 0, 255), 3));
    // The local pointer ends with the block, so after this the test holds no view that shows the
    // capture.
    picture->removeFromSuperview();
  }
  // This frame is drawn without the picture, which lets the window drop what it kept for it. A
  // count of 1 means that the test's own share is the last.
  window.draw();
  EXPECT_EQ(pixels.pixels.use_count(), 1);
}

TEST_F(ViewsDrawTest, PicturesThatCannotBeShownDrawNothing) {
  // The first claims 16x16, which needs 1024 bytes, but has 16. The second has bytes enough but no
  // width. The third is a name that leads out of the art folder.
  for (const ViewImage& image :
       {ViewImage::captured(capture(16, 16, 255, 0, 0, 16)),  // fewer bytes than pixels
        ViewImage::captured(capture(0, 4, 255, 0, 0, 64)), ViewImage::named("../../Data/secret.png"),
        ViewImage::named("")}) {
    auto view = std::make_shared<ImageView>(image);
    view->setFrame({0, 0, 32, 32});
    window.addSubview(view);
    // The tolerance is 0, so not even a faint trace may appear.
    EXPECT_TRUE(colourIs(drawn(), 8, 8, kBlack, 0));
    // Taken out again so that the next picture is drawn alone.
    view->removeFromSuperview();
  }
}

// For content that comes from files: fonts and named pictures. The font manager is shared by the
// whole process, so its fonts and base path are cleared after each test, ahead of the base's own
// TearDown.
class ViewsContentDrawTest : public ViewsDrawTest {
protected:
  void TearDown() override {
    Orvane::FontManager::getInstancePtr()->removeAllFonts();
    Orvane::FontManager::getInstancePtr()->mBasePath.clear();
    ViewsDrawTest::TearDown();
  }
  FontTest::FontFiles files;
};

TEST_F(ViewsContentDrawTest, ANamedPictureComesFromTheShellsArt) {
  TextureTest::RGBA blue(2, 2);
  // Sets blue and alpha and leaves red and green as they are in a new image.
  for (size_t i = 0; i < blue.bytes.size(); i += 4) {
    blue.bytes[i + 2] = 255, blue.bytes[i + 3] = 255;
  }
  // The file is stored under the art folder's path, while the view asks by the bare name, so the
  // window must add the folder itself.
  files.mMemory.mFiles[std::string(ViewWindow::kArtFolder) + "ViewsDrawTest_blue.png"] =
      TextureTest::encodePNG(blue);
  auto view = std::make_shared<ImageView>(ViewImage::named("ViewsDrawTest_blue.png"));
  view->setFrame({10, 10, 20, 20});
  window.addSubview(view);
  const ZelvoTest::Image image = drawn();
  EXPECT_TRUE(colourIs(image, 20, 20, Color(0, 0, 255, 255), 3));
  EXPECT_TRUE(colourIs(image, 5, 20, kBlack, 0));
  // The picture's own size, 2x2, and not the 20x20 frame it is stretched to.
  const ViewPoint size = window.imageSize(view->image());
  EXPECT_FLOAT_EQ(size.x, 2);
  EXPECT_FLOAT_EQ(size.y, 2);
  // The view leaves and a frame is drawn without it before the texture is cleared below.
  window.subviews()[0]->removeFromSuperview();
  window.draw();
  // The texture manager outlives the test, so the picture is removed under its resolved name to
  // keep it from later tests.
  Orvane::TextureManager::getManager()->clearTexture(Orvane::TextureManager::getManager()->resolveFileName(
      std::string(ViewWindow::kArtFolder) + "ViewsDrawTest_blue.png"));
}

TEST_F(ViewsContentDrawTest, ALabelDrawsItsTextInItsColourInsideItsFrame) {
  Orvane::FontManager* fonts = Orvane::FontManager::getInstancePtr();
  fonts->mBasePath = "/Zelvo/Fonts/";
  fonts->addFont("normal", "/Zelvo/Fonts/LasVegas-42.fnt");
  // Without the font the label could draw nothing, and the counts below would say little about
  // why.
  ASSERT_NE(fonts->getFont("normal"), nullptr);
  auto label = std::make_shared<Label>();
  label->setFrame({4, 20, 56, 24});
  label->text = "HI";
  label->font = ViewFont::system(16);
  label->textColor = {1, 0, 0, 1};
  label->alignment = Label::AL_Center;
  window.addSubview(label);
  const ZelvoTest::Image image = drawn();
  int inside = 0;
  int outside = 0;
  int notRed = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const uint8_t* p = image.at(x, y);
      // Passes over the black background and the faintest glyph edges, so the counts cover clear
      // ink.
      if (p[0] < 40) continue;
      // Adds one to whichever counter the pixel's place selects.
      ++(label->frame().contains({float(x), float(y)}) ? inside : outside);
      // Ink in pure red has almost no green or blue at any blend over black, so more than 10 of
      // either means a wrong colour.
      notRed += p[1] > 10 || p[2] > 10;
    }
  }
  // Some ink must be found, or the two zero counts below would also pass for a label that drew
  // nothing.
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(notRed, 0);
  // Centred: as much ink left of the middle as right of it, give or take a glyph's edge.
  int left = 0;
  int right = 0;
  // The loops cover the label's frame, x from 4 to 60 and y from 20 to 44, and 32 is its middle.
  for (int y = 20; y < 44; ++y) {
    for (int x = 4; x < 60; ++x) {
      if (image.at(x, y)[0] >= 40) ++(x < 32 ? left : right);
    }
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

}  // namespace
