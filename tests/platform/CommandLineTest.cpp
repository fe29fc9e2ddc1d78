/*
 * Checks the command line at two levels. The parser tests call parseCommandLine directly through a
 * small helper and look at the filled Options or the exact error text. The executable tests start
 * the built game in a shell and judge it by its exit status and by the screenshot it writes.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "GLTestSupport.h"

namespace {

using ZelvoPlatform::Options;

// Puts a program name in front, as a real argument list has one, so the cases list only the
// options. The vector is taken by value, so the insertion leaves the caller's list alone.
bool parse(std::vector<const char*> args, Options& options, std::string& error) {
  args.insert(args.begin(), "zelvo");
  return ZelvoPlatform::parseCommandLine(static_cast<int>(args.size()), args.data(), options, error);
}

TEST(CommandLine, ReadsEveryOption) {
  Options options;
  std::string error;
  ASSERT_TRUE(parse({"--headless", "--frames", "3", "--screenshot", "a.png", "--size", "200x150", "--scale",
                     "1", "--content", "/c", "--data-dir", "/d"},
                    options, error))
      << error;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 3);
  EXPECT_EQ(options.screenshot, "a.png");
  EXPECT_EQ(options.widthPoints, 200);
  EXPECT_EQ(options.heightPoints, 150);
  EXPECT_EQ(options.scale, 1);
  EXPECT_EQ(options.contentDir, "/c");
  EXPECT_EQ(options.dataDir, "/d");
}

TEST(CommandLine, DefaultsAre320x480AtScale2) {
  Options options;
  std::string error;
  ASSERT_TRUE(parse({}, options, error));
  EXPECT_EQ(options.widthPoints, 320);
  EXPECT_EQ(options.heightPoints, 480);
  EXPECT_EQ(options.scale, 2);
  EXPECT_FALSE(options.headless);
}

TEST(CommandLine, VerboseOnlyWhenAsked) {
  // The last case places the flag between other options, one of which takes a value, to show that
  // its position does not matter.
  const struct {
    std::vector<const char*> args;
    bool verbose;
  } cases[] = {{{}, false}, {{"--verbose"}, true}, {{"--headless", "--verbose", "--frames", "2"}, true}};
  for (const auto& c : cases) {
    Options options;
    std::string error;
    ASSERT_TRUE(parse(c.args, options, error)) << error;
    EXPECT_EQ(options.verbose, c.verbose) << c.args.size();
  }
}

TEST(CommandLine, RejectsBadInput) {
  // Covers unknown options, missing values, values out of range and options that do not go
  // together. For sizes the limit is 120 a side, so 119x480 and 320x119 each fail on one side
  // alone. The last two are well formed singly but not allowed as given: --meta without --level,
  // and --editor with --level.
  const std::vector<std::vector<const char*>> cases = {
      {"--bogus"},
      {"--frames"},
      {"--frames", "x"},
      {"--frames", "-1"},
      {"--frames", "0"},
      {"--size", "320"},
      {"--size", "0x10"},
      {"--size", "10x"},
      {"--scale", "0"},
      {"--scale", "9"},
      {"--screenshot"},
      {"--size", "10x10"},
      {"--size", "119x480"},
      {"--size", "320x119"},
      {"--meta", "/Zelvo/Levels/zelvo/1-1.xml"},
      {"--editor", "--level", "/Zelvo/Levels/zelvo/1-1.png"}};
  for (const auto& args : cases) {
    // Fresh objects for each case, so an error text left by the previous one cannot satisfy the
    // check below.
    Options options;
    std::string error;
    EXPECT_FALSE(parse(args, options, error)) << args[0];
    EXPECT_FALSE(error.empty()) << args[0];
  }
}

// An empty or padded value is a slip, never "not given"; a number is digits only.
TEST(CommandLine, EmptyPaddedAndSignedValuesAreMalformed) {
  // The exact texts also show which rule wins. " 5" is reported for its surrounding space before
  // its number is judged, while "+5" gets as far as the count rule. The space in "320x 480" is
  // inside the value, so the size rule answers.
  const struct {
    std::vector<const char*> args;
    const char* error;
  } cases[] = {
      {{"--content", ""}, "--content \"\": an empty value"},
      {{"--data-dir", ""}, "--data-dir \"\": an empty value"},
      {{"--screenshot", ""}, "--screenshot \"\": an empty value"},
      {{"--level", ""}, "--level \"\": an empty value"},
      {{"--device", ""}, "--device \"\": an empty value"},
      {{"--level", "/Zelvo/Levels/zelvo/1-1.png", "--meta", ""}, "--meta \"\": an empty value"},
      {{"--content", " /tmp/content"}, "--content \" /tmp/content\": a value with spaces around it"},
      {{"--level", "/Zelvo/Levels/zelvo/1-1.png\n"},
       "--level \"/Zelvo/Levels/zelvo/1-1.png\n\": a value with spaces around it"},
      {{"--frames", " 5"}, "--frames \" 5\": a value with spaces around it"},
      {{"--frames", "+5"}, "--frames needs a count of at least 1"},
      {{"--scale", "+2"}, "--scale needs 1 to 4"},
      {{"--size", "320x 480"}, "--size needs WIDTHxHEIGHT, each side at least 120"},
      {{"--size", "+320x480"}, "--size needs WIDTHxHEIGHT, each side at least 120"},
      {{"--seed", "+7"}, "--seed needs a number from 0 to 4294967295"},
      {{"--seed", " 7"}, "--seed \" 7\": a value with spaces around it"},
  };
  for (const auto& c : cases) {
    Options options;
    std::string error;
    EXPECT_FALSE(parse(c.args, options, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

// Gives the exit status of the run, or -1 if it did not end by exiting, a value no test expects.
// The game's output is discarded.
int runGame(const std::string& arguments) {
  const std::string command = std::string(ZELVO_EXECUTABLE) + " " + arguments + " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(GameExecutable, HeadlessRunWritesAScreenshotOfTheRequestedSize) {
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string shot = dir + "/out.png";
  // The size is in points: 160x240 at scale 2 must give an image of 320x480 pixels.
  ASSERT_EQ(runGame("--headless --frames 3 --size 160x240 --scale 2 --data-dir " + dir +
                    "/data --screenshot " + shot),
            0);
  ZelvoTest::Image image;
  // Stops here if the file is missing or unreadable, as the checks below would have no image to
  // judge.
  ASSERT_TRUE(ZelvoPlatform::readPNG(shot, image));
  EXPECT_EQ(image.width, 320);
  EXPECT_EQ(image.height, 480);
  // The title is on the stack from the first frame: the frame is more than the clear colour.
  EXPECT_FALSE(ZelvoTest::imagesMatch(image, ZelvoTest::solidImage(320, 480, 0, 0, 0, 255),
                                      ZelvoTest::ImageCompareOptions{0, 0}, "title-frame"));
}

TEST(GameExecutable, UnknownOptionExitsWithStatus2AndHelpWith0) {
  // The particular status 2 matters, since a crash or another kind of failure would also be
  // non-zero.
  EXPECT_EQ(runGame("--no-such-option"), 2);
  EXPECT_EQ(runGame("--help"), 0);
  EXPECT_EQ(runGame("--version"), 0);
}

}  // namespace
