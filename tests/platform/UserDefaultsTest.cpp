/*
 * Checks stored defaults and the app start that relies on them, using real files in the test
 * output folder. Values are set on one UserDefaults and read through another opened on the same
 * path, so what is read must have come from the file. The launch test does the same over three
 * starts of the app delegate.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GLTestSupport.h"
#include "shell/UserDefaults.h"
#include "shell/ZelvoGameAppDelegate.h"

namespace {

namespace fs = std::filesystem;
using ZelvoPlatform::UserDefaults;

TEST(UserDefaults, KeepsValuesAcrossAReopenAndWritesNoHalfFile) {
  const std::string path = ZelvoTest::testOutputDir() + "/defaults.txt";
  fs::remove(path);
  {
    UserDefaults defaults(path);
    EXPECT_FALSE(defaults.boolForKey("firstLaunch"));
    defaults.setBool("firstLaunch", true);
    EXPECT_TRUE(defaults.setString("name", "a b"));
    EXPECT_FALSE(defaults.setString("bad=key", "x"));
    EXPECT_FALSE(defaults.setString("key", "two\nlines"));
    ASSERT_TRUE(defaults.synchronize());
  }
  // The temporary file beside the target must be gone after a successful save.
  EXPECT_FALSE(fs::exists(path + ".tmp"));
  UserDefaults again(path);
  // The refused calls must leave nothing behind, so "bad" reads as empty here.
  EXPECT_TRUE(again.boolForKey("firstLaunch"));
  EXPECT_EQ(again.stringForKey("name"), "a b");
  EXPECT_EQ(again.stringForKey("bad"), "");
}

// Whatever lies at the path, the game starts with no defaults and does not block.
TEST(UserDefaults, BrokenFilesReadAsNoDefaults) {
  const std::string dir = ZelvoTest::testOutputDir();
  std::ofstream(dir + "/garbage") << "\x01\x02not a header\neverLanuched=1\n";
  // The header and the key are in order here; the file is over kMaxFileBytes by the length of
  // these lines, so its size alone rules it out.
  std::ofstream(dir + "/huge") << "zelvo-defaults 1\neverLanuched=1\n"
                               << std::string(UserDefaults::kMaxFileBytes, 'x');
  // mkfifo fails on an existing name, so one left by an earlier run goes first.
  fs::remove(dir + "/fifo");
  // Opening a pipe for reading normally waits for a writer, and there is none here.
  ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0600), 0);
  fs::remove(dir + "/loop");
  fs::create_symlink(dir + "/loop", dir + "/loop");
  fs::create_directories(dir + "/folder");
  for (const char* name : {"garbage", "huge", "fifo", "loop", "folder"}) {
    SCOPED_TRACE(name);
    UserDefaults defaults(dir + "/" + name);
    EXPECT_FALSE(defaults.boolForKey("everLanuched"));
  }
}

TEST(ZelvoGameAppDelegate, FirstLaunchOnlyOnTheFirstStartWithTheseDefaults) {
  const std::string path = ZelvoTest::testOutputDir() + "/launch-defaults.txt";
  fs::remove(path);
  // Each round opens the same file anew. The first finds none and sets both keys; the later ones
  // expect firstLaunch to be false again.
  for (const bool expectedFirst : {true, false, false}) {
    UserDefaults defaults(path);
    ZelvoPlatform::ZelvoGameViewController::Services services;
    ZelvoPlatform::ZelvoGameAppDelegate delegate(
        defaults, std::make_unique<ZelvoPlatform::ZelvoGameViewController>(services));
    EXPECT_EQ(delegate.rootViewController(), nullptr);
    EXPECT_TRUE(delegate.didFinishLaunching());
    EXPECT_EQ(defaults.boolForKey("firstLaunch"), expectedFirst);
    EXPECT_TRUE(defaults.boolForKey("everLanuched"));
    EXPECT_EQ(delegate.rootViewController(), delegate.viewController.get());
    EXPECT_TRUE(delegate.initialBootup);
  }
}

}  // namespace
