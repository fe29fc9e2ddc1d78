// `zelvo --level`: a level played from the command line shows on the frame, and an image that
// gives no level stops the start, saying so last.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "GLTestSupport.h"
#include "shell/GameDatabaseOperations.h"

namespace {

struct GameRun {
  int status = -1;
  std::string firstErrorLine;
  std::string lastErrorLine;
  std::vector<std::string> errorLines;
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
    run.errorLines.push_back(run.lastErrorLine);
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

struct Rgb {
  int r, g, b;
};

// Every channel within tolerance of the colour.
bool near(const ZelvoTest::Image& image, int x, int y, const Rgb& c, int tolerance) {
  const uint8_t* p = image.at(x, y);
  return std::abs(p[0] - c.r) <= tolerance && std::abs(p[1] - c.g) <= tolerance &&
         std::abs(p[2] - c.b) <= tolerance;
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
  // A missing image is named as missing, before anything else is loaded.
  EXPECT_EQ(refused.lastErrorLine.rfind("zelvo: --level /Zelvo/Levels/none.png: no such file in the content folder ",
                                        0),
            0u)
      << refused.lastErrorLine;
}

// Plays and finishes of a level in the player's database; -1 when it cannot be read.
std::pair<int, int> levelCounters(const std::string& dataDir, const std::string& file) {
  using ZelvoPlatform::GameDatabaseOperations;
  sqlite3* db = nullptr;
  std::pair<int, int> counters(-1, -1);
  const std::string path = GameDatabaseOperations::userDatabasePath(dataDir);
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    const std::string key = GameDatabaseOperations::getSqliteKey();
    sqlite3_key(db, key.data(), static_cast<int>(key.size()));
    sqlite3_stmt* row = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT TimesPlayed, TimesFinished FROM LevelInfo WHERE Filename = ?", -1,
                           &row, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(row, 1, file.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(row) == SQLITE_ROW)
        counters = {sqlite3_column_int(row, 0), sqlite3_column_int(row, 1)};
    }
    sqlite3_finalize(row);
  }
  sqlite3_close(db);
  return counters;
}

// A shipped level played alone stays on screen past the title's hold (which once replaced it
// and ended the run at the title's hand-over), and its play is counted in the player's database
// as the in-game screen counts it, though no menu ever opened that database. The shipped copy
// counts no play.
TEST(LevelFromCommandLine, ALevelAloneIsPlayedWithNothingUnderItAndCounted) {
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string data = dir + "/alone-data";
  std::system(("rm -rf '" + data + "'").c_str());
  const GameRun run = runGame("--headless --frames 420 --size 160x240 --scale 1 --seed 3 --data-dir " + data +
                              " --level /Zelvo/Levels/zelvo/1-1.png --screenshot " + dir + "/alone.png");
  ASSERT_EQ(run.status, 0) << run.firstErrorLine;
  ZelvoTest::Image shot;
  ASSERT_TRUE(ZelvoPlatform::readPNG(dir + "/alone.png", shot));
  // The level's dirt fills most of the frame; the main menu has none of its brown.
  int dirt = 0;
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (near(shot, x, y, {150, 100, 55}, 30)) ++dirt;
  EXPECT_GT(dirt, shot.width * shot.height / 3);
  const std::pair<int, int> counters = levelCounters(data, "/Zelvo/Levels/zelvo/1-1");
  EXPECT_EQ(counters.first, 1);
  EXPECT_EQ(counters.second, 0);
}

// A level started from the command line never passes the main menu's first load, which brings the
// interface atlas: the dialogues over the level (here the power-up tip of the second level) still
// find their panel, picture frame and buttons instead of the error texture.
TEST(LevelFromCommandLine, TheDialoguesOverALevelFindTheirArt) {
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string data = dir + "/tip-data";
  std::system(("rm -rf '" + data + "'").c_str());
  const GameRun run = runGame("--headless --frames 240 --size 160x240 --scale 1 --seed 3 --data-dir " + data +
                              " --level /Zelvo/Levels/zelvo/1-2.png --screenshot " + dir + "/tip.png");
  ASSERT_EQ(run.status, 0) << run.firstErrorLine;
  for (const std::string& line : run.errorLines)
    EXPECT_EQ(line.find("the error texture stands in"), std::string::npos) << line;
  // The tip's cream panel covers the middle of the view.
  ZelvoTest::Image shot;
  ASSERT_TRUE(ZelvoPlatform::readPNG(dir + "/tip.png", shot));
  int cream = 0;
  for (int y = shot.height / 3; y < 2 * shot.height / 3; ++y)
    for (int x = shot.width / 4; x < 3 * shot.width / 4; ++x)
      if (near(shot, x, y, {235, 225, 195}, 30)) ++cream;
  EXPECT_GT(cream, shot.width * shot.height / 40) << "the tip dialogue is up";
}

// The head-up display over a short level: the end cap fills the view above the terrain, the bells
// stand on it, and the dirt lies below.
TEST(LevelFromCommandLine, HeadUpDisplayOverAShortLevel) {
  const std::string dir = ZelvoTest::testOutputDir();
  const GameRun run =
      runGame("--headless --frames 60 --size 320x480 --scale 1 --seed 7 --data-dir " + dir +
              "/hud-data --level /Zelvo/Levels/hud_test.png --screenshot " + dir + "/hud.png");
  ASSERT_EQ(run.status, 0) << run.firstErrorLine;
  ZelvoTest::Image shot;
  ASSERT_TRUE(ZelvoPlatform::readPNG(dir + "/hud.png", shot));
  ASSERT_EQ(shot.width, 320);
  const Rgb cap = {90, 70, 50};
  const Rgb dirt = {150, 100, 55};
  struct Region {
    const char* name;
    int x, y;
    Rgb color;
    bool same;
  };
  const Region regions[] = {
      // Clear of the spout's falling water, and the dirt clear of the portal's beam above it.
      {"cap left of the bells", 95, 60, cap, true}, {"cap under the bells", 240, 72, cap, true},
      {"first bell", 198, 24, cap, false},          {"second bell", 224, 24, cap, false},
      {"third bell", 250, 24, cap, false},          {"dirt", 120, 300, dirt, true},
  };
  for (const Region& r : regions) {
    SCOPED_TRACE(r.name);
    const uint8_t* p = shot.at(r.x, r.y);
    EXPECT_EQ(near(shot, r.x, r.y, r.color, 30), r.same) << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
  }
  // The title, the level's base name in white letters, lies across the middle of the screen; the
  // dirt behind it has no white.
  int white = 0, band = 0;
  for (int y = 170; y < 215; ++y)
    for (int x = 40; x < 280; ++x, ++band)
      if (near(shot, x, y, {255, 255, 255}, 30)) ++white;
  EXPECT_GT(white, band / 20) << "title letters";
}

}  // namespace
