// The developer programs' command-line reading: numbers refused unless all of the text is one in
// range, and the runners' leading options with their faults in the order they are met.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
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
    long value = -99;
    EXPECT_EQ(ZelvoTools::readWhole(c.text, c.minimum, c.maximum, value), c.ok);
    EXPECT_EQ(value, c.ok ? c.value : -99);
  }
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
  ASSERT_TRUE(readOptions({"--data-dir", folder.path(), "copy"}, options)) << options.error;
  EXPECT_EQ(options.command, 3);
  EXPECT_EQ(FoundationFolders::library(), folder / "Library");
  EXPECT_EQ(FoundationFolders::caches(), folder / "Library/Caches");
  EXPECT_EQ(FoundationFolders::temporary(), folder / "tmp");
  struct stat info;
  EXPECT_EQ(stat((folder / "Library/Caches").c_str(), &info), 0) << "made";
}

}  // namespace
