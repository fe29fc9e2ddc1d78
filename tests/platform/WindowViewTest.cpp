#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GLTestSupport.h"

namespace {

// Each run gets its own authority file (without one, concurrent xvfb-runs share a temporary folder's
// clean-up and one can fail on exit) and its own first display number to try, so that the tests
// running side by side do not race for the same free display.
std::string xvfbRun(const std::string& dir, int firstDisplay, const std::string& screen = "") {
  return "env -u SDL_VIDEODRIVER xvfb-run -a -n " + std::to_string(firstDisplay) + " -f " + dir +
         "/Xauthority " + (screen.empty() ? std::string() : "-s '-screen 0 " + screen + "' ");
}

// The windowed view, under a virtual X server: the same frame as headless, through SDL2.
TEST(WindowView, OpensAnES11WindowUnderXvfbAndWritesTheFrame) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string shot = dir + "/window.png";
  const std::string command = xvfbRun(dir, 120) + std::string(ZELVO_EXECUTABLE) +
                              " --frames 3 --scale 1 --data-dir " + dir + "/data --screenshot " + shot +
                              " >" + dir + "/log.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << dir << "/log.txt";
  ZelvoTest::Image image;
  ASSERT_TRUE(ZelvoPlatform::readPNG(shot, image));
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 480);
}

// X would make the window however large and allocate it; the display's size is checked first,
// and a window that cannot fit does not fall back to a headless run of the same size.
TEST(WindowView, AWindowLargerThanTheDisplayIsOneErrorAndExit1) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string command = xvfbRun(dir, 140, "640x480x24") + std::string(ZELVO_EXECUTABLE) +
                              " --frames 3 --size 320x480 --scale 2 --data-dir " + dir +
                              "/data --screenshot " + dir + "/window.png 2>" + dir + "/errors.txt >/dev/null";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "see " << dir << "/errors.txt";
  std::ifstream errors(dir + "/errors.txt");
  std::string firstLine;
  std::getline(errors, firstLine);
  EXPECT_EQ(
      firstLine,
      "zelvo: --size 320x480 at scale 2: 640x960 pixels is more than the display can give (at most 640x480)");
  EXPECT_FALSE(std::filesystem::exists(dir + "/window.png"));
}

// Without --scale, scale 2 is only a preference: a display too small for it still gets a window.
TEST(WindowView, TheDefaultScaleFallsBackToOneOnASmallDisplay) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string shot = dir + "/small-display.png";
  std::filesystem::remove(shot);
  const std::string command = xvfbRun(dir, 160, "640x480x24") + std::string(ZELVO_EXECUTABLE) +
                              " --frames 3 --data-dir " + dir + "/data --screenshot " + shot + " >" + dir +
                              "/small-display.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << dir << "/small-display.txt";
  ZelvoTest::Image image;
  ASSERT_TRUE(ZelvoPlatform::readPNG(shot, image));
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 480);
}

}  // namespace
