// The developer programs' command-line reading: numbers refused unless all of the text is one in
// range, and the runners' leading options with their faults in the order they are met.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "ScopedFoundationFolders.h"
#include "TemporaryFolder.h"
#include "ToolOptions.h"
#include "foundation/FileSystem.h"

namespace {

using ZelvoPlatform::FoundationFolders;

TEST(ToolOptions, WholeNumbersAreTheWholeTextWithinRange) {
  struct Case {
    const char* text;
    long minimum;
    long maximum;
    bool ok;
    long value;
  };
  // Both ends belong to the range: with 1 to 100, the texts 1 and 100 are read while 0 and 101 are
  // refused. A minus sign is accepted when the range allows it, so -3 passes for -5 to 5 and fails
  // for 0 to 5. A plus sign, a space on either side and a hex prefix are refused, but leading
  // zeros are not. The twenty-digit text is past a 64-bit long and must be refused, not wrapped
  // into range.
  const Case cases[] = {
      {"12", 1, 100, true, 12}, {"1", 1, 100, true, 1},     {"100", 1, 100, true, 100},
      {"0", 1, 100, false, 0},  {"101", 1, 100, false, 0},  {"-3", -5, 5, true, -3},
      {"-3", 0, 5, false, 0},   {"+3", 0, 5, false, 0},     {" 3", 0, 5, false, 0},
      {"3 ", 0, 5, false, 0},   {"3x", 0, 5, false, 0},     {"", 0, 5, false, 0},
      {"-", -5, 5, false, 0},   {"0x10", 0, 100, false, 0}, {"99999999999999999999", 0, 5, false, 0},
      {"007", 0, 10, true, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A value no row expects, so the second check also shows that a refused text leaves the
    // caller's variable as it was.
    long value = -99;
    EXPECT_EQ(ZelvoTools::readWhole(c.text, c.minimum, c.maximum, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : -99);
  }
  // The same reading into an int: 3000000000 would fit a 64-bit long but is past the maximum given
  // here, and 2147483647, the largest 32-bit int, must still be read.
  int small = -99;
  EXPECT_FALSE(ZelvoTools::readWhole("3000000000", 0, 2147483647, small));
  EXPECT_TRUE(ZelvoTools::readWhole("2147483647", 0, 2147483647, small));
  EXPECT_EQ(small, 2147483647);
}

TEST(ToolOptions, SecondsArePositiveAndFinite) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  // Zero is refused along with the negatives. 1e400 looks like a plain number but lies past the
  // largest double, about 1.8e308, so it is refused just as inf is.
  const Case cases[] = {{"2.5", true, 2.5}, {"10", true, 10},  {"0", false, 0},
                        {"-1", false, 0},   {"", false, 0},    {"3s", false, 0},
                        {"nan", false, 0},  {"inf", false, 0}, {"1e400", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = -1;
    EXPECT_EQ(ZelvoTools::readPositive(c.text, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : -1);
  }
}

TEST(ToolOptions, NumbersAreFiniteAndTheWholeText) {
  const std::pair<const char*, bool> cases[] = {{"-2.5", true},  {"0", true},    {"1e3", true},  {"", false},
                                                {"2.5s", false}, {"nan", false}, {"-inf", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    double value = 99;
    EXPECT_EQ(ZelvoTools::readNumber(c.first, value), c.second);
    // strtod supplies the expected number, so 1e3 has to come out as 1000; a refused text must
    // leave the 99.
    EXPECT_EQ(value, c.second ? std::strtod(c.first, nullptr) : 99);
  }
}

// Sizes and whole points share their reading but for the separator; a point of reals takes signs.
TEST(ToolOptions, PairsAreTwoNumbersAroundTheirSeparator) {
  struct Case {
    const char* text;
    // Which of the three readers take the text; a and b are the numbers expected from those that
    // do.
    bool size, wholePoint, point;
    int a, b;
  };
  // The whole readers are called with 1 to 4096, hence 4096x1 passes and 4097x10 does not. 0x10 is
  // a width of zero, below the minimum, and not a hex number. -3,-4 is out of range as a whole
  // point yet fine as a point of reals, which has no range; 16,24 passes as both.
  const Case cases[] = {
      {"320x480", true, false, false, 320, 480}, {"16,24", false, true, true, 16, 24},
      {"4096x1", true, false, false, 4096, 1},   {"4097x10", false, false, false, 0, 0},
      {"0x10", false, false, false, 0, 0},       {"10x", false, false, false, 0, 0},
      {"x10", false, false, false, 0, 0},        {"10x10x", false, false, false, 0, 0},
      {"10x10 ", false, false, false, 0, 0},     {"-3,-4", false, false, true, -3, -4},
      {"1,2,3", false, false, false, 0, 0},      {"", false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int w = -1, h = -1, x = -1, y = -1;
    float fx = -1, fy = -1;
    // Each row goes through all three readers, so a text meant for one is also shown to be refused
    // by the others.
    EXPECT_EQ(ZelvoTools::readSize(c.text, 1, 4096, w, h), c.size);
    EXPECT_EQ(ZelvoTools::readWholePoint(c.text, 1, 4096, x, y), c.wholePoint);
    EXPECT_EQ(ZelvoTools::readPoint(c.text, fx, fy), c.point);
    if (c.size) {
      EXPECT_EQ(w, c.a);
      EXPECT_EQ(h, c.b);
    } else {
      EXPECT_EQ(w, -1);
      EXPECT_EQ(h, -1);
    }
    if (c.wholePoint) {
      EXPECT_EQ(x, c.a);
      EXPECT_EQ(y, c.b);
    }
    if (c.point) {
      EXPECT_EQ(fx, float(c.a));
      EXPECT_EQ(fy, float(c.b));
    } else {
      EXPECT_EQ(fx, -1);
    }
  }
  // Both fractions are exact in binary, so they can be compared for equality.
  float x = 0, y = 0;
  ASSERT_TRUE(ZelvoTools::readPoint("12.5,-0.25", x, y));
  EXPECT_EQ(x, 12.5f);
  EXPECT_EQ(y, -0.25f);
}

// Puts a program name in front, as main would get it, so the first of the words has index 1. The
// pointers lead into this function's own copy of the words, which lives until the call returns. No
// null pointer closes the array, so the count alone marks its end.
bool readOptions(std::vector<std::string> words, ZelvoTools::RunnerOptions& options) {
  words.insert(words.begin(), "zelvo_tool");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(&word[0]);
  return ZelvoTools::readRunnerOptions(static_cast<int>(argv.size()), argv.data(), options);
}

TEST(ToolOptions, RunnerOptionsStopAtTheCommandHelpOrTheFirstFault) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    bool help;
    int command;
    double timeout;
    const char* error;
  };
  // The command is an index into argv: after --timeout 5, fetch stands at 3. In the first row
  // fetch comes first, so the --timeout behind it is left to the command and the default of 30
  // stays. Help ends the reading before --bogus is met, but --bogus before help is a fault. With
  // no words the index is 1, one past the program name.
  const Case cases[] = {
      {{"fetch", "--timeout", "5"}, true, false, 1, 30, ""},
      {{"--timeout", "5", "fetch"}, true, false, 3, 5, ""},
      {{"--help", "--bogus"}, true, true, 1, 30, ""},
      {{"--timeout", "2", "--help"}, true, true, 3, 2, ""},
      {{"--timeout", "0", "fetch"}, false, false, 1, 30, "--timeout takes a positive number"},
      {{"--timeout"}, false, false, 1, 30, "an option lacks its value"},
      {{"--bogus", "x", "fetch"}, false, false, 1, 30, "unknown option"},
      {{"--bogus", "--help"}, false, false, 1, 30, "unknown option"},
      {{}, true, false, 1, 30, ""},
  };
  for (const Case& c : cases) {
    // The first word is asked for only when there is one, since the last row has none.
    SCOPED_TRACE(c.words.empty() ? std::string("(none)") : c.words[0] + " ...");
    ZelvoTools::RunnerOptions options;
    EXPECT_EQ(readOptions(c.words, options), c.ok);
    EXPECT_EQ(options.error, c.error);
    EXPECT_EQ(options.help, c.help);
    if (c.ok) {
      EXPECT_EQ(options.command, c.command);
    }
    EXPECT_EQ(options.timeoutSeconds, c.timeout);
  }
}

TEST(ToolOptions, TheDataFolderHoldsTheFoundationFolders) {
  const ZelvoTest::ScopedFoundationFolders saved;
  ZelvoTest::TemporaryFolder folder("tool-options");
  ASSERT_TRUE(folder.made());
  ZelvoTools::RunnerOptions options;
  // Reading the option moves the folders at once: nothing else is called before they are checked
  // below.
  ASSERT_TRUE(readOptions({"--data-dir", folder.path(), "copy"}, options)) << options.error;
  EXPECT_EQ(options.command, 3);
  EXPECT_EQ(FoundationFolders::library(), folder / "Library");
  EXPECT_EQ(FoundationFolders::caches(), folder / "Library/Caches");
  EXPECT_EQ(FoundationFolders::temporary(), folder / "tmp");
  // The test makes neither folder itself, so finding this one shows that reading the option
  // created it.
  struct stat info;
  EXPECT_EQ(stat((folder / "Library/Caches").c_str(), &info), 0) << "made";
}

}  // namespace
