// The tests' temporary folders: fresh and apart for each owner, gone with all they hold, and
// never taking along what a link inside points to.
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GLTestSupport.h"

namespace ZelvoTest {
namespace {

namespace fs = std::filesystem;

TEST(TemporaryFolderTest, EachIsFreshAndGoesWithWhatItHolds) {
  TemporaryFolder outside("outside");
  ASSERT_TRUE(outside.made());
  std::ofstream(outside / "kept.txt") << "kept";
  std::string path;
  {
    TemporaryFolder first("same");
    TemporaryFolder second("same");
    ASSERT_TRUE(first.made());
    ASSERT_TRUE(second.made());
    EXPECT_NE(first.path(), second.path());
    EXPECT_TRUE(fs::is_directory(first.path()));
    EXPECT_TRUE(fs::is_empty(first.path()));
    EXPECT_EQ(first / "a.txt", first.path() + "/a.txt");
    fs::create_directories(first / "deep/deeper");
    std::ofstream(first / "deep/deeper/file.txt") << "x";
    fs::create_directory_symlink(outside.path(), first / "link");
    path = first.path();
  }
  EXPECT_FALSE(fs::exists(path));
  std::ifstream kept(outside / "kept.txt");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "kept");
}

// A second process running the same case (a hand run beside ctest) gets a folder of its own and
// leaves this one's files alone; once it has ended its folder is cleared by the next run of the case.
TEST(TestOutputFolderTest, AnotherProcessOfTheSameCaseLeavesThisOnesFolderAlone) {
  const std::string mine = testOutputDir();
  EXPECT_NE(fs::path(mine).filename().string().find("TestOutputFolderTest.AnotherProcessOfTheSameCase"),
            std::string::npos);
  std::ofstream(mine + "/open.db") << "in use";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const std::string theirs = testOutputDir();
    _exit(theirs != mine && fs::is_directory(theirs) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's folder was its own";
  EXPECT_TRUE(fs::exists(mine + "/open.db"));
  const std::string theirs = mine.substr(0, mine.rfind('.') + 1) + std::to_string(child);
  EXPECT_TRUE(fs::is_directory(theirs));
  EXPECT_EQ(testOutputDir(), mine);
  EXPECT_FALSE(fs::exists(theirs)) << "an ended process's folder is cleared";
}

}  // namespace
}  // namespace ZelvoTest
