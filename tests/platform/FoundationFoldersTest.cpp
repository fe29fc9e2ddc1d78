/*
 * Checks the folder and backup-mark helpers against the real file system. The first two tests work
 * in this process: one sets the folders by hand, the other marks a file and reads the mark back
 * through the extended attribute. The last runs each case in a child process that reports through
 * its exit code which default library folder it got.
 */
#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GLTestSupport.h"
#include "foundation/FileSystem.h"

namespace {

using namespace ZelvoPlatform;
namespace fs = std::filesystem;

TEST(FoundationFolders, SetFoldersAreMadeAndReported) {
  const std::string base = ZelvoTest::testOutputDir() + "/foundation-folders";
  // Folders left by an earlier run would hide a set that makes nothing.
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

TEST(FoundationFolders, BackupMarksLiveWithTheFile) {
  const std::string path = ZelvoTest::testOutputDir() + "/marked";
  fs::remove(path);
  EXPECT_FALSE(setExcludedFromBackup(path, true)) << "no file, no mark";
  { std::ofstream(path) << "downloaded"; }
  EXPECT_FALSE(isExcludedFromBackup(path));
  EXPECT_TRUE(setExcludedFromBackup(path, true));
  EXPECT_TRUE(isExcludedFromBackup(path));
  // Another process (a backup tool) reads the same mark from the file.
  char value[8] = {};
  // getxattr returns the length without a terminator, 5 for "false"; the zeroed 8-byte buffer
  // supplies the end that the string comparison needs. The stored word answers whether to back up,
  // so "false" means excluded.
  EXPECT_EQ(getxattr(path.c_str(), "user.xdg.robots.backup", value, sizeof value), 5);
  EXPECT_STREQ(value, "false");
  EXPECT_TRUE(setExcludedFromBackup(path, false));
  EXPECT_FALSE(isExcludedFromBackup(path));
  EXPECT_TRUE(setExcludedFromBackup(path, false)) << "clearing an absent mark";
}

// The defaults are chosen once per process, so each case runs in a fresh one. The fallback's
// temporary folder is made under the case's own output folder (the child's), so that no run
// leaves one behind in the system's.
TEST(FoundationFoldersDefaults, TheCacheFolderIsUsedOnlyWhenPrivate) {
  // In this style the child starts the test program anew and runs this test from its beginning, so
  // no default chosen earlier in the parent carries over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string root = ZelvoTest::testOutputDir() + "/foundation-defaults";
  const std::string temporary = root + "/tmp";
  fs::remove_all(root);
  fs::create_directories(root + "/clean");
  fs::create_directories(root + "/planted/elsewhere");
  fs::create_directories(temporary);
  // Puts a link exactly where the cache case would make its folder; the library must then land in
  // the temporary folder instead.
  fs::create_symlink(root + "/planted/elsewhere", root + "/planted/zelvo-foundation");
  enum { kUnderCache = 0, kInTemporary = 1, kElsewhere = 2, kNoFolder = 3 };
  struct Case {
    const char* cache;
    int where;
  } cases[] = {{"/clean", kUnderCache}, {"/planted", kInTemporary}};
  for (const Case& c : cases) {
    const std::string cache = root + c.cache;
    // The variables are set inside the child, before its first call for a folder, and leave the
    // parent's environment alone. A path that is not a directory is reported first, whatever its
    // name.
    EXPECT_EXIT(
        {
          setenv("XDG_CACHE_HOME", cache.c_str(), 1);
          setenv("TMPDIR", temporary.c_str(), 1);
          const std::string library = FoundationFolders::library();
          const bool underCache = library == cache + "/zelvo-foundation/Library";
          const bool inTemporary = library.rfind(temporary + "/zelvo-foundation-", 0) == 0;
          std::exit(!fs::is_directory(library) ? kNoFolder
                    : underCache              ? kUnderCache
                    : inTemporary             ? kInTemporary
                                              : kElsewhere);
        },
        testing::ExitedWithCode(c.where), "")
        << c.cache;
  }
  EXPECT_TRUE(fs::is_empty(root + "/planted/elsewhere")) << "nothing written through the link";
}

}  // namespace
