// `zelvo --level`: a level played from the command line shows on the frame, and an image that
// gives no level stops the start, saying so last.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "GLTestSupport.h"

namespace {

struct GameRun {
  int status = -1;
  std::string firstErrorLine;
  std::string lastErrorLine;
};

GameRun runGame(const std::string& arguments) {
  const std::string command = std::string(ZELVO_EXECUTABLE) + " " + arguments + " 2>&1 >/dev/null";
  GameRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char line[512];
  while (std::fgets(line, sizeof(line), pipe) != nullptr) {
    run.lastErrorLine = line;
    if (!run.lastErrorLine.empty() && run.lastErrorLine.back() == '\n') run.lastErrorLine.pop_back();
    if (run.firstErrorLine.empty()) run.firstErrorLine = run.lastErrorLine;
  }
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Pixels brighter than near black.
double litShare(const ZelvoTest::Image& image) {
  size_t lit = 0;
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
    if (image.pixels[i] + image.pixels[i + 1] + image.pixels[i + 2] > 60) ++lit;
  return double(lit) / double(image.width * image.height);
}

TEST(LevelFromCommandLine, ShowsTheLevelOrRefusesTheImage) {
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string common = "--headless --frames 20 --size 160x240 --scale 1 --data-dir " + dir + "/data";
  const GameRun empty = runGame(common + " --screenshot " + dir + "/title.png");
  ASSERT_EQ(empty.status, 0) << empty.firstErrorLine;
  const GameRun level =
      runGame(common + " --level /Zelvo/Levels/test.png --screenshot " + dir + "/level.png");
  ASSERT_EQ(level.status, 0) << level.firstErrorLine;
  ZelvoTest::Image title;
  ZelvoTest::Image played;
  ASSERT_TRUE(ZelvoPlatform::readPNG(dir + "/title.png", title));
  ASSERT_TRUE(ZelvoPlatform::readPNG(dir + "/level.png", played));
  EXPECT_LT(litShare(title), 0.05);
  EXPECT_GT(litShare(played), 0.5);

  const GameRun refused = runGame(common + " --level /Zelvo/Levels/none.png");
  EXPECT_EQ(refused.status, 1);
  // The world's own complaints about the sound list may come first.
  EXPECT_EQ(refused.lastErrorLine,
            "zelvo: --level /Zelvo/Levels/none.png: not a level image the game can read");
}

}  // namespace
