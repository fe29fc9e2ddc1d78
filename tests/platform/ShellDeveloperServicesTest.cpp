// The shell's developer and utility services: the frame capture read back in the headless
// context, the developer folder listing and the in-app pages.
#include <gtest/gtest.h>

#include <GLES/gl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "GLTestSupport.h"
#include "Graphics/GraphicsGL.h"
#include "MessageBridgeFixture.h"
#include "TemporaryFolder.h"
#include "Utilities/ScreenCoord.h"
#include "shell/DeviceHelpers.h"
#include "shell/EAGLView.h"
#include "shell/GLView.h"

namespace ZelvoTest {

namespace {

using ZelvoPlatform::CapturedImage;

// Reads frames back from a headless surface and lists files from a temporary bundle, checking both
// through the game's view controller. CaptureTest paints one colour per quadrant and recognises
// each image corner by it, so a wrong turn or mirror shows as a wrong index into this table.
// DeveloperFilesTest sends messages over the bridge and rebuilds the answer from the text in mLog.
// Screen size, device, texts and log level are static, so whatever changes them has to put them
// back for the tests that follow.
const unsigned char kQuadrants[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

// Works on a controller built with no services and without the bridge, since the capture needs
// just the view and the screen size.
class CaptureTest : public ::testing::Test {
protected:
  void SetUp() override {
    ZelvoPlatform::DeviceHelpers::setDevice("", 8, 6, 1);
    mSurface = ZelvoPlatform::makeHeadlessView();
    ZelvoPlatform::ViewConfig config;
    config.widthPoints = 8;
    config.heightPoints = 6;
    config.scale = 1;
    ASSERT_TRUE(mSurface->create(config));
    Orvane::GraphicsGL::resetState();
    mView = std::make_unique<ZelvoPlatform::EAGLView>(8, 6);
    mView->setContext(mSurface.get());
    mController = std::make_unique<ZelvoPlatform::ZelvoGameViewController>(
        ZelvoPlatform::ZelvoGameViewController::Services());
    mController->view = mView.get();
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(8, 6);
    drawQuadrants(8, 6);
  }
  // The controller points to the view and the view to the surface, so they go in that order. The
  // surface is left to the fixture's destructor.
  void TearDown() override {
    mController.reset();
    mView.reset();
    Orvane::ScreenCoord::sScreenSize = Orvane::Vector2();
    ZelvoPlatform::DeviceHelpers::setDevice("", 320, 480, 1);
  }

  // Screen quadrants, top-left first: red, green / blue, yellow (GL's y runs upwards).
  void drawQuadrants(int w, int h) {
    mView->setFramebuffer();
    glEnable(GL_SCISSOR_TEST);
    // With h = 6 the upper boxes start at y = 3 and cover rows 3 to 5, the lower ones rows 0 to 2.
    // The order matches kQuadrants.
    const int boxes[4][2] = {{0, h / 2}, {w / 2, h / 2}, {0, 0}, {w / 2, 0}};
    for (int q = 0; q < 4; ++q) {
      // glClear keeps to the scissor box, which is how one clear paints one quadrant. The height h
      // - h / 2 leaves no gap when h is odd.
      glScissor(boxes[q][0], boxes[q][1], w / 2, h - h / 2);
      glClearColor(kQuadrants[q][0] / 255.0f, kQuadrants[q][1] / 255.0f, kQuadrants[q][2] / 255.0f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // Left on, the test would confine later clears to the last box.
    glDisable(GL_SCISSOR_TEST);
  }

  static const unsigned char* pixel(const CapturedImage& image, int x, int y) {
    // Four bytes a pixel, row after row: in an image 8 wide, (7, 5) starts at (5 * 8 + 7) * 4 =
    // 188. The image must not be empty, and x and y must lie inside it.
    return image.pixels->data() + (static_cast<size_t>(y) * image.width + x) * 4;
  }

  // The quadrant each corner pixel shows, as an index into kQuadrants; -1 for none.
  static int quadrantAt(const CapturedImage& image, int x, int y) {
    const unsigned char* p = pixel(image, x, y);
    // Compares red, green and blue but not alpha. An exact match works because the painted
    // components are all 0 or 255, so nothing is rounded.
    for (int q = 0; q < 4; ++q)
      if (std::equal(p, p + 3, kQuadrants[q])) return q;
    return -1;
  }

  std::unique_ptr<ZelvoPlatform::GLView> mSurface;
  std::unique_ptr<ZelvoPlatform::EAGLView> mView;
  std::unique_ptr<ZelvoPlatform::ZelvoGameViewController> mController;
};

TEST_F(CaptureTest, CornersLandWhereEachFormPutsThem) {
  struct Case {
    const char* what;
    bool upright, mirror, flipY;
    // Indices into kQuadrants. An image as read starts with GL's bottom row, so its top left shows
    // 2, the screen's lower left; mirroring swaps left and right, which turns 0 1 2 3 into 1 0 3
    // 2.
    int topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {"upright", true, false, false, 0, 1, 2, 3},          {"flipped", false, false, true, 0, 1, 2, 3},
      {"as read", false, false, false, 2, 3, 0, 1},         {"mirrored", false, true, true, 1, 0, 3, 2},
      {"mirrored as read", false, true, false, 3, 2, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The upright row calls the overload without arguments, so its mirror and flipY values are not
    // used.
    const CapturedImage image = c.upright ? mController->getUIImageFromScreen()
                                          : mController->getUIImageFromScreen(c.mirror, c.flipY);
    ASSERT_FALSE(image.empty());
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 6);
    EXPECT_EQ(quadrantAt(image, 0, 0), c.topLeft);
    EXPECT_EQ(quadrantAt(image, 7, 0), c.topRight);
    EXPECT_EQ(quadrantAt(image, 0, 5), c.bottomLeft);
    EXPECT_EQ(quadrantAt(image, 7, 5), c.bottomRight);
    // Compares pointers: the controller and the returned image share one buffer.
    EXPECT_EQ(mController->screenShotBuffer, image.pixels);
  }
}

TEST_F(CaptureTest, FlippedWithoutMirrorEqualsTheUprightCapture) {
  const CapturedImage upright = mController->getUIImageFromScreen();
  const CapturedImage flipped = mController->getUIImageFromScreen(false, true);
  ASSERT_FALSE(upright.empty());
  ASSERT_FALSE(flipped.empty());
  // Compares every byte, alpha included, where the corner test looks at four pixels.
  EXPECT_EQ(*upright.pixels, *flipped.pixels);
}

TEST_F(CaptureTest, TheImageKeepsItsPixelsWhenTheControllerLetsGo) {
  const CapturedImage image = mController->getUIImageFromScreen();
  ASSERT_FALSE(image.empty());
  // A copy of the bytes to compare with. The next capture is mirrored, so reusing the shared
  // buffer for it would change the image's pixels.
  const std::vector<uint8_t> copy = *image.pixels;
  mController->screenShotBuffer.reset();
  mController->getUIImageFromScreen(true, false);  // a new capture takes the controller's hold
  EXPECT_EQ(*image.pixels, copy);
}

TEST_F(CaptureTest, OneRowNeedsNoTurnAndNoSizeGivesNoImage) {
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(8, 1);
  const CapturedImage row = mController->getUIImageFromScreen();
  ASSERT_FALSE(row.empty());
  EXPECT_EQ(row.height, 1);
  EXPECT_EQ(quadrantAt(row, 0, 0), 2);  // GL's bottom row: nothing turned
  // A width of 0 with a valid height is enough to give an empty image and an error in the log.
  Orvane::ScreenCoord::sScreenSize = Orvane::Vector2(0, 6);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(mController->getUIImageFromScreen().empty());
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("ERROR"), std::string::npos);
}

// The bundle folder beside the content folder, with a few levels.
class DeveloperFilesTest : public MessageBridgeTest {
protected:
  void SetUp() override {
    MessageBridgeTest::SetUp();
    ASSERT_TRUE(mTemporary.made());
    mBundle = mTemporary.path();
    std::filesystem::create_directories(mBundle / "Content" / "Levels");
    // Next to the plain matches stand near misses for "png": another case, a longer extension, and
    // a name with .png in the middle.
    for (const char* name : {"a.png", "d.png", "b.PNG", "c.pngx", "e.png.xml", "f.hs"})
      std::ofstream(mBundle / "Content" / "Levels" / name) << "x";
    // Lies beside the content folder, so a listing that climbs out of it would find a .png to
    // show.
    std::ofstream(mBundle / "secret.png") << "x";
    ZelvoPlatform::ZelvoGameViewController::StartupSettings startup;
    startup.contentFolder = (mBundle / "Content").string();
    mViewController->setStartupSettings(startup);
  }
  void TearDown() override { MessageBridgeTest::TearDown(); }

  // The names of the last 1004, in key order, and its count.
  std::vector<std::string> listed(int& count) {
    std::vector<std::string> names;
    // Stays -1 when no answer was logged, which tells silence apart from an answer with count 0.
    count = -1;
    for (const std::string& line : mLog) {
      if (line.rfind("screen 1004 ", 0) != 0) continue;
      // A later answer replaces an earlier one.
      names.clear();
      Orvane::PropertyList list;
      // Skips the twelve characters of "screen 1004 ".
      std::string rest = line.substr(12);
      size_t at = 0;
      while (at < rest.size()) {
        size_t end = rest.find(' ', at);
        // The last pair has no space after it; at then moves past the end and the loop stops.
        if (end == std::string::npos) end = rest.size();
        const std::string pair = rest.substr(at, end - at);
        const size_t equals = pair.find('=');
        list.setValueForKey(pair.substr(0, equals), Orvane::Property(pair.substr(equals + 1)));
        at = end + 1;
      }
      count = list.getValueForKey("count") != nullptr ? list.getValueForKey("count")->asInt() : -1;
      for (int i = 0; i < count; ++i) {
        const Orvane::Property* name = list.getValueForKey(std::to_string(i));
        names.push_back(name != nullptr ? name->asString() : "(missing)");
      }
    }
    return names;
  }

  ZelvoTest::TemporaryFolder mTemporary{"bundle"};
  std::filesystem::path mBundle;
};

TEST_F(DeveloperFilesTest, TheBundleAnswersAtOnceWithTheExactExtension) {
  struct Case {
    const char* dir;
    const char* extension;
    // A set, since the order of the bundle's files is not checked; the separate count still
    // catches a name listed twice.
    std::set<std::string> expected;
  };
  const Case cases[] = {
      {"/Content/Levels", "png", {"a.png", "d.png"}},
      {"Content/Levels/", "PNG", {"b.PNG"}},
      {"/Content/Levels", "hs", {"f.hs"}},
      {"/Content/Levels", "xml", {"e.png.xml"}},
      {"/Content/Levels", "", {}},
      {"/Content/Nothing", "png", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dir) + " " + c.extension);
    mLog.clear();
    send(Zelvo::MSG_DEV_LIST_FILES, props({{"dir", c.dir}, {"extension", c.extension}}));
    int count = 0;
    const std::vector<std::string> names = listed(count);
    EXPECT_EQ(count, static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), c.expected);
  }
}

// The game may be started with any content folder; the editors still ask for "/Content/...".
// Subfolders come by name so that the browsers can enter them; hidden entries stay out.
TEST_F(DeveloperFilesTest, TheListingFindsTheContentFolderByAnyNameAndNamesItsSubfolders) {
  // "/Content" in the request stands for this folder, though its name differs and even holds a
  // space.
  const std::filesystem::path content = mBundle / "game content";
  const std::filesystem::path levels = content / "Zelvo" / "Levels";
  // Of these, .git and odd.folder must stay out; zelvo and vroon come through although the request
  // asks for png.
  for (const char* folder : {"zelvo", "vroon", ".git", "odd.folder"})
    std::filesystem::create_directories(levels / folder);
  for (const char* name : {"test.png", ".draft.png", "test.xml"}) std::ofstream(levels / name) << "x";
  ZelvoPlatform::ZelvoGameViewController::StartupSettings startup;
  startup.contentFolder = content.string();
  mViewController->setStartupSettings(startup);
  mLog.clear();
  send(Zelvo::MSG_DEV_LIST_FILES, props({{"dir", "/Content/Zelvo/Levels"}, {"extension", "png"}}));
  int count = 0;
  std::vector<std::string> names = listed(count);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(count, 3);
  EXPECT_EQ(names, (std::vector<std::string>{"test.png", "vroon", "zelvo"}));
}

TEST_F(DeveloperFilesTest, AFolderOutsideTheBundleListsNothing) {
  // The first path leads to the folder that holds secret.png, the other two to the one above it.
  // Each is still answered, with count 0, and logs an error.
  for (const char* dir : {"/Content/../", "..", "/Content/Levels/../../.."}) {
    SCOPED_TRACE(dir);
    mLog.clear();
    ::testing::internal::CaptureStderr();
    send(Zelvo::MSG_DEV_LIST_FILES, props({{"dir", dir}, {"extension", "png"}}));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("ERROR - "), std::string::npos);
    int count = -1;
    EXPECT_TRUE(listed(count).empty());
    EXPECT_EQ(count, 0);
  }
}

TEST_F(DeveloperFilesTest, CloudNamesComeFirstSortedAndTheBundleSkipsTheirDuplicates) {
  mLog.clear();
  mViewController->DropboxResourcesGotFiles({"zeta.png", "Levels/d.png", "Alpha.png", "beta.png"},
                                            "/Content/Levels", "png");
  int count = 0;
  const std::vector<std::string> names = listed(count);
  // An assertion, because the lines below index five names and would read past the end of a
  // shorter list.
  ASSERT_EQ(count, 5);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
            (std::vector<std::string>{"Alpha.png", "beta.png", "Levels/d.png", "zeta.png"}));
  // Of the bundle's a.png and d.png only the first is added, since the cloud's Levels/d.png
  // already has the file name d.png.
  EXPECT_EQ(names[4], "a.png");
}

TEST_F(DeveloperFilesTest, InAppPagesComeFromTheTextsAndKeepTheFramesRunning) {
  Orvane::TextManager::mDictionary[Orvane::ENGLISH_NTSC]["URL_MERCH"] = "https://shop.example/";
  struct Case {
    const char* number;
    const char* logged;  // null: nothing
  };
  // Only "0" leads to the text set above. A number without a text and one that is no number must
  // both open nothing.
  const Case cases[] = {{"0", "https://shop.example/"}, {"1", nullptr}, {"2", nullptr}, {"x", nullptr}};
  // The line looked for below is not logged at the ERROR level, which is set again at the end.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::INFO;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // Set by hand in each row, so the check after the message shows whether opening a page stopped
    // the frames.
    mViewController->animating = true;  // as if the frame loop ran
    ::testing::internal::CaptureStderr();
    send(Zelvo::MSG_OPEN_IN_APP_URL, props({{"URLName", c.number}}));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("no in-app page view") != std::string::npos, c.logged != nullptr) << log;
    if (c.logged != nullptr) {
      EXPECT_NE(log.find(c.logged), std::string::npos);
    }
    EXPECT_TRUE(mViewController->isAnimating());
    mViewController->animating = false;
  }
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  Orvane::TextManager::mDictionary.clear();
}

}  // namespace

}  // namespace ZelvoTest
