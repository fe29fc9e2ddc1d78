#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GLTestSupport.h"
#include "foundation/FileSystem.h"

namespace {

using namespace ZelvoPlatform;
namespace fs = std::filesystem;

TEST(FoundationFolders, SetFoldersAreMadeAndReported) {
  const std::string base = ZelvoTest::testOutputDir() + "/foundation-folders";
  fs::remove_all(base);
  FoundationFolders::set(base + "/Library", base + "/Library/Caches", base + "/tmp");
  EXPECT_EQ(FoundationFolders::library(), base + "/Library");
  EXPECT_EQ(FoundationFolders::caches(), base + "/Library/Caches");
  EXPECT_EQ(FoundationFolders::temporary(), base + "/tmp");
  for (const std::string& folder :
       {FoundationFolders::library(), FoundationFolders::caches(), FoundationFolders::temporary()})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
  EXPECT_GT(freeSpaceAt(base), 0u);
  EXPECT_EQ(freeSpaceAt(base + "/missing/deeper"), 0u);
}

TEST(FoundationFolders, BackupMarksAreRecorded) {
  const std::string path = ZelvoTest::testOutputDir() + "/marked";
  EXPECT_FALSE(isExcludedFromBackup(path));
  EXPECT_TRUE(setExcludedFromBackup(path, true));
  EXPECT_TRUE(isExcludedFromBackup(path));
  EXPECT_TRUE(setExcludedFromBackup(path, false));
  EXPECT_FALSE(isExcludedFromBackup(path));
}

}  // namespace
