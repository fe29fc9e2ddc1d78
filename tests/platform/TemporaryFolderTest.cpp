// The tests' temporary folders: fresh and apart for each owner, gone with all they hold, and
// never taking along what a link inside points to.
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
}  // namespace ZelvoTest
