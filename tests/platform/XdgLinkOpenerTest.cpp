// The desktop link opener against recording xdg-open and xdg-mime programs first on PATH.
#include "services/XdgLinkOpener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "TemporaryFolder.h"
#include "services/LinkAddress.h"

namespace {

namespace fs = std::filesystem;

// Writes a shell script that logs its arguments, one per line between brackets, and exits with
// the given status; xdg-mime also prints a handler when it has one.
void writeProgram(const fs::path& path, const std::string& body) {
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // can be run; Linux refuses to execute a file that is still open for writing. Opening it also
  // truncates, so a second call for the same path replaces the earlier program.
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all);
}

// PATH and DISPLAY belong to the whole process, so SetUp saves them and TearDown puts them back
// for the tests that follow. A program that a test does not write is still looked up in the rest
// of PATH.
class XdgLinkOpenerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(mTemporary.made());
    mDir = mTemporary.path();
    fs::create_directories(mDir / "bin");
    mLogPath = mDir / "calls.log";
    const char* path = std::getenv("PATH");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    mOldPath = path ? path : "";
    const char* display = std::getenv("DISPLAY");
    mOldDisplay = display ? display : "";
    // An unset DISPLAY and an empty one both leave mOldDisplay empty; this flag tells them apart,
    // so TearDown can unset the variable instead of setting it to nothing.
    mHadDisplay = display != nullptr;
    setenv("PATH", ((mDir / "bin").string() + ":" + mOldPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", mOldPath.c_str(), 1);
    if (mHadDisplay)
      setenv("DISPLAY", mOldDisplay.c_str(), 1);
    else
      unsetenv("DISPLAY");
  }

  void writeOpener(int status) {
    // The first logged line is the script's path and its argument count, then comes one bracketed
    // line per argument. A single address gives "<dir>/bin/xdg-open 1" and "[address]"; an address
    // split at a space would give a count of 2 or more.
    writeProgram(mDir / "bin" / "xdg-open",
                 "echo \"$0 $#\" >> '" + mLogPath.string() + "'\nfor a in \"$@\"; do echo \"[$a]\" >> '" +
                     mLogPath.string() + "'; done\nexit " + std::to_string(status) + "\n");
  }
  void writeMime(const std::string& handler) {
    // An empty handler still prints a newline and exits with 0, so only the output tells "no
    // handler" from "handler found".
    writeProgram(mDir / "bin" / "xdg-mime",
                 "echo \"$@\" >> '" + mLogPath.string() + "'\necho '" + handler + "'\n");
  }
  // Returns an empty string when no program has run, because the log does not exist until a script
  // first appends to it.
  std::string calls() const {
    std::ifstream in(mLogPath);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // With WNOHANG, waitpid gives 0 while a child still runs and a process id for one that has ended
  // but was not reaped. Only -1 with ECHILD means that the opener left nothing behind.
  static bool noChildLeft() { return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD; }

  ZelvoTest::TemporaryFolder mTemporary{"xdg"};
  fs::path mDir;
  fs::path mLogPath;
  std::string mOldPath;
  std::string mOldDisplay;
  bool mHadDisplay = false;
};

TEST_F(XdgLinkOpenerTest, AnAddressArrivesAsOneArgumentAndNothingElseRuns) {
  writeOpener(0);
  const fs::path marker = mDir / "ran";
  // If a shell ever read this address, the semicolon, the $( ) or the backquotes would each create
  // the marker file.
  const std::string address = "https://example.org/a b?q='x' \"y\"; touch " + marker.string() + " $(touch " +
                              marker.string() + ") `touch " + marker.string() + "`";
  ZelvoPlatform::XdgLinkOpener opener;
  EXPECT_TRUE(opener.openURL(address));
  EXPECT_EQ(calls(), (mDir / "bin" / "xdg-open").string() + " 1\n[" + address + "]\n");
  EXPECT_FALSE(fs::exists(marker));
  EXPECT_TRUE(noChildLeft());
}

TEST_F(XdgLinkOpenerTest, AFailedOpenerAndAddressesWithoutASchemeAreFailures) {
  writeOpener(3);
  ZelvoPlatform::XdgLinkOpener opener;
  EXPECT_FALSE(opener.openURL("https://nohandler.example.org/"));
  // These must be refused before a program is started: the log checked below holds only the
  // earlier call. "-x" and "--help" would otherwise reach xdg-open as options.
  for (const char* address : {"", "example.org", "-x", "--help", "/etc/passwd", "1http://x", ":x"})
    EXPECT_FALSE(opener.openURL(address)) << address;
  EXPECT_EQ(calls(), (mDir / "bin" / "xdg-open").string() + " 1\n[https://nohandler.example.org/]\n");
  EXPECT_TRUE(noChildLeft());
}

// Only web pages and mail addresses are handed on: any other scheme would reach whatever program
// claims it.
TEST_F(XdgLinkOpenerTest, OnlyWebPagesAndMailAddressesAreOpened) {
  writeOpener(0);
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"http://example.org/", true},      {"HTTPS://example.org/", true},
      {"mailto:player@example.org", true}, {"file:///etc/passwd", false},
      {"smb://host/share", false},        {"gelrider3://areyouthere", false},
      {"javascript:alert(1)", false},     {"ftp://example.org/x", false},
      {"x-scheme-handler://x", false},
  };
  std::string expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    ZelvoPlatform::XdgLinkOpener opener;
    EXPECT_EQ(opener.openURL(c.address), c.opened);
    if (c.opened) expected += (mDir / "bin" / "xdg-open").string() + " 1\n[" + c.address + "]\n";
  }
  EXPECT_EQ(calls(), expected);
  EXPECT_TRUE(noChildLeft());
}

TEST_F(XdgLinkOpenerTest, CanOpenNeedsADisplayAndAHandlerForTheScheme) {
  ZelvoPlatform::XdgLinkOpener opener;
  writeMime("browser.desktop");
  setenv("DISPLAY", ":99", 1);
  EXPECT_TRUE(opener.canOpenURL("gelrider3://areyouthere"));
  EXPECT_EQ(calls(), "query default x-scheme-handler/gelrider3\n");
  EXPECT_FALSE(opener.canOpenURL("no scheme"));
  writeMime("");
  EXPECT_FALSE(opener.canOpenURL("gelrider3://areyouthere"));
  // The handler is back before the display variables go, so the missing display is the only reason
  // left for a refusal.
  writeMime("browser.desktop");
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_FALSE(opener.canOpenURL("https://example.org"));
  EXPECT_TRUE(noChildLeft());
}

TEST(LinkAddress, SchemeIsALetterThenLettersDigitsPlusMinusDot) {
  EXPECT_EQ(ZelvoPlatform::LinkAddress::schemeOf("https://x"), "https");
  EXPECT_EQ(ZelvoPlatform::LinkAddress::schemeOf("x-app+v1.2:rest"), "x-app+v1.2");
  for (const char* address : {"", ":x", "1a:x", "a b:x", "noscheme", "-a:x"})
    EXPECT_EQ(ZelvoPlatform::LinkAddress::schemeOf(address), "") << address;
}

}  // namespace
