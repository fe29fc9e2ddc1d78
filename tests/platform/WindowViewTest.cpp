#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "GLTestSupport.h"

namespace {

// The windowed view, under a virtual X server: the same frame as headless, through SDL2.
TEST(WindowView, OpensAnES11WindowUnderXvfbAndWritesTheFrame) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string shot = dir + "/window.png";
  const std::string command = "env -u SDL_VIDEODRIVER xvfb-run -a " + std::string(ZELVO_EXECUTABLE) +
                              " --frames 3 --scale 1 --data-dir " + dir + "/data --screenshot " + shot + " >" + dir +
                              "/log.txt 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << dir << "/log.txt";
  ZelvoTest::Image image;
  ASSERT_TRUE(ZelvoPlatform::readPNG(shot, image));
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 480);
}

}  // namespace
