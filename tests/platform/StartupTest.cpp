// The game program's start-up, run as a player would: exit codes and the first error line.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "GLTestSupport.h"
#include "TestPaths.h"
#include "shell/DataFolderLock.h"
#include "shell/StartupFiles.h"

namespace {

namespace fs = std::filesystem;

// Runs the built game and the database tool as child processes and compares exit status and stderr
// with the text a player should get. Content folders are made of tiny files or of links to the
// build's content with one piece changed, and runGame turns each run into a RunResult. For the
// tests of the data folder's lock the order counts: a holder takes the lock, folderState records
// the folder, the contender runs, and the folder must be the same afterwards. BackgroundGame
// supplies such a holder as a separate process, DataFolderLock one within the test itself.
struct RunResult {
  // Stays -1 when the command could not be started or did not exit normally.
  int status = -1;
  std::string firstErrorLine;
};

RunResult runGame(const std::string& arguments) {
  // The order of the redirections matters: stderr first takes over the pipe, then stdout goes to
  // /dev/null. Swapped, both would end in /dev/null.
  const std::string command = std::string(ZELVO_EXECUTABLE) + " " + arguments + " 2>&1 >/dev/null";
  RunResult result;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char line[512];
  if (std::fgets(line, sizeof(line), pipe) != nullptr) {
    result.firstErrorLine = line;
    if (!result.firstErrorLine.empty() && result.firstErrorLine.back() == '\n')
      result.firstErrorLine.pop_back();
  }
  // Reads on to the end: closing the pipe early could kill a game still writing to stderr and so
  // change its status.
  while (std::fgets(line, sizeof(line), pipe) != nullptr) {
  }
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A content folder with every start-up file (empty) except missing; unreadable is a folder.
void makeContent(const std::string& root, const std::string& missing, const std::string& unreadable) {
  for (const char* file : ZelvoPlatform::kRequiredStartupFiles) {
    const std::string path = root + file;
    fs::create_directories(fs::path(path).parent_path());
    if (file == unreadable) fs::create_directories(path);
    // One line break rather than no bytes at all, since the game calls a text table broken that
    // does not end with one.
    if (file != missing && file != unreadable) std::ofstream(path).put('\n');
  }
}

// The build's content, each folder of Zelvo/ linked in, except own: an empty folder of this
// content's own.
void linkContentExcept(const std::string& root, const std::string& own) {
  const fs::path shipped = fs::path(ZELVO_BUILD_CONTENT_DIR) / "Zelvo";
  fs::create_directories(fs::path(root) / "Zelvo" / own);
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
    const fs::path name = entry.path().filename();
    // create_symlink throws if the name is taken, so callers clear the root of an earlier run
    // first.
    if (name != own) fs::create_symlink(entry.path(), fs::path(root) / "Zelvo" / name);
  }
}

// The build's content with one file missing (bytes null) or holding other bytes: its folder is
// one of this content's own, the rest of that folder linked in.
void linkContentReplacing(const std::string& root, const std::string& file, const char* bytes) {
  // Removes links without following them, so the build's content stays whole.
  fs::remove_all(root);
  const fs::path relative = fs::path(file).relative_path();
  // The second part of the path: for /Zelvo/Levels/hang.png the leading slash is dropped and this
  // gives Levels.
  const std::string folder = (*std::next(relative.begin())).string();
  linkContentExcept(root, folder);
  const fs::path shipped = fs::path(ZELVO_BUILD_CONTENT_DIR) / "Zelvo" / folder;
  for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
    if (entry.path().filename() != relative.filename())
      fs::create_symlink(entry.path(), fs::path(root) / "Zelvo" / folder / entry.path().filename());
  // The name was left out of the links, so this makes a new file and does not write through a link
  // into the build's content. bytes ends at its first zero byte.
  if (bytes != nullptr) std::ofstream(root + file, std::ios::binary) << bytes;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a folder name containing the pattern is not
  // replaced again. from must not be empty, or the loop would not end.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

TEST(GameStartup, ExitCodesAndFirstErrorLines) {
  const std::string dir = ZelvoTest::testOutputDir();
  makeContent(dir + "/no-tweakables", ZelvoPlatform::kTweakablesFile, "");
  makeContent(dir + "/unreadable-text-table", "", ZelvoPlatform::kTextTableFile);
  makeContent(dir + "/no-database", ZelvoPlatform::kShippedDatabaseFile, "");
  // Every start-up file is there; the database is one line of text.
  makeContent(dir + "/undecodable-database", "", "");
  std::ofstream(dir + "/a-file").put('x');
  fs::remove_all(dir + "/cut-text-table");
  linkContentExcept(dir + "/cut-text-table", "Script");
  {
    std::ifstream whole(std::string(ZELVO_BUILD_CONTENT_DIR) + ZelvoPlatform::kTextTableFile,
                        std::ios::binary);
    std::string head(100, '\0');
    whole.read(&head[0], 100);
    std::ofstream(dir + "/cut-text-table" + ZelvoPlatform::kTextTableFile, std::ios::binary) << head;
  }
  fs::remove_all(dir + "/no-fonts");
  linkContentExcept(dir + "/no-fonts", "Fonts");
  // The name says .png, but the bytes are read as a JPEG that stops where a length is due, hence
  // the "bad APP len" in the error.
  linkContentReplacing(dir + "/cut-jpeg-level", "/Zelvo/Levels/hang.png", "\xff\xd8\xff\xe3");
  const std::string menu = "/Zelvo/Data/SN_MainMenu_christmas.xml";
  linkContentReplacing(dir + "/no-menu-layout", menu, nullptr);
  linkContentReplacing(dir + "/garbage-menu-layout", menu, "\x89PNG garbage where the menu was");
  linkContentReplacing(dir + "/cut-menu-layout", menu, "<?xml version=\"1.0\"?>\n<Widgets>\n  <Widget type=");
  linkContentReplacing(dir + "/cut-font", ZelvoPlatform::kDefaultFontFiles[0],
                       "<?xml version=\"1.0\"?>\n<font>\n  <info face=\"x\"/>\n  <common lineHeight=\"4");
  // Well-formed, so it passes the parser and fails only at the check for glyphs.
  linkContentReplacing(dir + "/glyphless-font", ZelvoPlatform::kDefaultFontFiles[1],
                       "<font><common lineHeight=\"49\" scaleW=\"512\" scaleH=\"512\"/>"
                       "<pages><page id=\"0\" file=\"LasVegas-42_0.png\"/></pages></font>");
  struct Case {
    const char* arguments;  // {dir}: the test's folder; a data folder of its own is added unless given
    int status;
    const char* firstErrorLine;  // the start of it
    const char* screenshot;      // the file asked for, if any: written exactly when the run succeeds
  };
  // Status 2 stands for a command line that is refused, 1 for a run that fails later, 0 for
  // success. The first row counts the default scale: 99999 times 2 is 199998. Texts that end in a
  // colon and a blank leave the detailed reason after them open.
  const Case cases[] = {
      {"--headless --frames 2 --size 99999x99999 --screenshot {dir}/huge.png", 1,
       "zelvo: --size 99999x99999 at scale 2: 199998x199998 pixels is more than the headless context can "
       "give",
       "huge.png"},
      {"--headless --frames 1 --size 120x120 --scale 1 --screenshot {dir}/tiny.png", 0, "", "tiny.png"},
      {"--headless --frames 1 --size 120x120 --screenshot /nonexistent/shot.png", 1,
       "zelvo: cannot write the screenshot /nonexistent/shot.png", nullptr},
      {"--headless --content /nonexistent", 1,
       "zelvo: no content under /nonexistent: it has no Zelvo/ folder", nullptr},
      {"--headless --content {dir}/no-tweakables", 1,
       "zelvo: the start-up file {dir}/no-tweakables/Zelvo/Data/tweakables.csv is missing", nullptr},
      {"--headless --content {dir}/unreadable-text-table", 1,
       "zelvo: the start-up file {dir}/unreadable-text-table/Zelvo/Script/QS.txt cannot be read", nullptr},
      {"--headless --frames 1 --content {dir}/no-database", 1,
       "zelvo: the start-up file {dir}/no-database/Zelvo/Data/zelvo.db is missing", nullptr},
      {"--headless --frames 1 --content {dir}/undecodable-database", 1,
       "zelvo: the shipped database {dir}/undecodable-database/Zelvo/Data/zelvo.db cannot be decoded: ",
       nullptr},
      {"--headless --data-dir /proc/forbidden --screenshot {dir}/forbidden.png", 1,
       "zelvo: cannot create the data folder /proc/forbidden: ", "forbidden.png"},
      {"--headless --data-dir {dir}/a-file/data", 1,
       "zelvo: cannot create the data folder {dir}/a-file/data: ", nullptr},
      {"--headless --data-dir /proc", 1, "zelvo: cannot write to the data folder /proc: ", nullptr},
      {"--headless --frames 1 --content {dir}/cut-text-table", 1,
       "zelvo: the text table {dir}/cut-text-table/Zelvo/Script/QS.txt is broken: it does not end with a "
       "line "
       "break",
       nullptr},
      {"--headless --frames 1 --content {dir}/no-fonts", 1,
       "zelvo: the font file {dir}/no-fonts/Zelvo/Fonts/LasVegas-42.fnt is missing", nullptr},
      {"--headless --frames 1 --content {dir}/no-menu-layout", 1,
       "zelvo: the layout {dir}/no-menu-layout/Zelvo/Data/SN_MainMenu_christmas.xml is missing", nullptr},
      {"--headless --frames 1 --content {dir}/garbage-menu-layout", 1,
       "zelvo: the layout {dir}/garbage-menu-layout/Zelvo/Data/SN_MainMenu_christmas.xml is broken: line 1: "
       "Start tag expected, '<' not found",
       nullptr},
      {"--headless --frames 1 --content {dir}/cut-menu-layout", 1,
       "zelvo: the layout {dir}/cut-menu-layout/Zelvo/Data/SN_MainMenu_christmas.xml is broken: line 3: ",
       nullptr},
      {"--headless --frames 1 --content {dir}/cut-font", 1,
       "zelvo: the font file {dir}/cut-font/Zelvo/Fonts/LasVegas-42.fnt is broken: line 4: ", nullptr},
      {"--headless --frames 1 --content {dir}/glyphless-font", 1,
       "zelvo: the font file {dir}/glyphless-font/Zelvo/Fonts/LasVegas-42-outline.fnt is broken: it has no glyphs",
       nullptr},
      {"--headless --frames 1 --level /Zelvo/Levels/no-such-level.png", 1,
       "zelvo: --level /Zelvo/Levels/no-such-level.png: no such file in the content folder", nullptr},
      {"--headless --frames 1 --level /../../etc/passwd", 1, "zelvo: --level /../../etc/passwd: ", nullptr},
      {"--headless --frames 1 --content {dir}/cut-jpeg-level --level /Zelvo/Levels/hang.png", 1,
       "zelvo: --level /Zelvo/Levels/hang.png: not a level image the game can read (bad APP len)", nullptr},
      {"--headless --frames 1 --level /Zelvo/Levels/zelvo/1-1.png --meta /Zelvo/Levels/zelvo/none.xml", 1,
       "zelvo: --meta /Zelvo/Levels/zelvo/none.xml: no such file in the content folder ", nullptr},
      {"--meta /Zelvo/Levels/zelvo/1-1.xml", 2, "zelvo: --meta needs --level IMAGE", nullptr},
      {"--headless --frames 1 --content ''", 2, "zelvo: --content \"\": an empty value", nullptr},
      {"--headless --frames ' 5'", 2, "zelvo: --frames \" 5\": a value with spaces around it", nullptr},
      {"--size 10x10", 2, "zelvo: --size needs WIDTHxHEIGHT, each side at least 120", nullptr},
      {"--bogus", 2, "zelvo: unknown option --bogus", nullptr},
      {"--size 10x", 2, "zelvo: --size needs WIDTHxHEIGHT", nullptr},
  };
  for (const Case& c : cases) {
    std::string arguments = replaceAll(c.arguments, "{dir}", dir);
    // The rows share one data folder; runGame waits for each game to end, so its lock is free
    // again for the next.
    if (arguments.find("--data-dir") == std::string::npos) arguments += " --data-dir " + dir + "/data";
    SCOPED_TRACE(arguments);
    const RunResult result = runGame(arguments);
    EXPECT_EQ(result.status, c.status);
    const std::string expected = replaceAll(c.firstErrorLine, "{dir}", dir);
    // Compared as a prefix, which for an empty expected text fits whatever came; a successful run
    // is therefore also checked for silence.
    EXPECT_EQ(result.firstErrorLine.substr(0, expected.size()), expected) << result.firstErrorLine;
    if (c.status == 0) {
      EXPECT_TRUE(result.firstErrorLine.empty()) << result.firstErrorLine;
    }
    if (c.screenshot != nullptr) {
      EXPECT_EQ(fs::exists(dir + "/" + c.screenshot), c.status == 0);
    }
  }
  ZelvoTest::Image tiny;
  ASSERT_TRUE(ZelvoPlatform::readPNG(dir + "/tiny.png", tiny));
  EXPECT_EQ(tiny.width, 120);
  EXPECT_EQ(tiny.height, 120);
}

// Every file under a folder with its size and modification time.
std::map<std::string, std::string> folderState(const std::string& folder) {
  std::map<std::string, std::string> state;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    struct stat info {};
    stat(entry.path().c_str(), &info);
    // The nanoseconds catch a file rewritten within the same second at the same size; added or
    // removed files show as keys.
    state[entry.path().string()] = std::to_string(info.st_size) + "@" + std::to_string(info.st_mtim.tv_sec) +
                                   "." + std::to_string(info.st_mtim.tv_nsec);
  }
  return state;
}

// A game started in the background. With no display it says so on its first stderr line, which
// it writes only after it holds the data folder's lock: reading that line is the handshake.
class BackgroundGame {
public:
  bool start(const std::string& dataDir) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    mPid = fork();
    if (mPid == 0) {
      dup2(fds[1], STDERR_FILENO);
      close(fds[0]);
      close(fds[1]);
      // Without both variables the game finds no display and prints the line that the test waits
      // for.
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      // So many frames keep the game alive until it is stopped. The cast matters: execl takes
      // variable arguments, and the end must be a real null pointer.
      execl(ZELVO_EXECUTABLE, ZELVO_EXECUTABLE, "--frames", "100000", "--size", "120x120", "--scale", "1",
            "--data-dir", dataDir.c_str(), static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the exit handlers and buffered output copied from
      // the test process.
      _exit(127);
    }
    // The child must hold the only write end; otherwise firstErrorLine would wait forever for a
    // child that died without a word.
    close(fds[1]);
    mErrors = fdopen(fds[0], "r");
    return mPid > 0 && mErrors != nullptr;
  }
  // Waits until the game has written a line or closed stderr, and keeps the line break, unlike
  // runGame.
  std::string firstErrorLine() {
    char line[512] = "";
    if (std::fgets(line, sizeof(line), mErrors) == nullptr) return "";
    return line;
  }
  // Stops it where it is, lock held, so that nothing depends on how long its frames take.
  bool pause() {
    int status = 0;
    // WUNTRACED makes waitpid return for a stop as well as an end, so true means that the game
    // stands still.
    return kill(mPid, SIGSTOP) == 0 && waitpid(mPid, &status, WUNTRACED) == mPid && WIFSTOPPED(status);
  }
  bool killAndReap() {
    int status = 0;
    // SIGKILL ends a stopped process too and leaves it no chance to release its lock; the check of
    // the signal shows that it had not exited before.
    kill(mPid, SIGKILL);
    const bool reaped =
        waitpid(mPid, &status, 0) == mPid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    mPid = -1;
    return reaped;
  }
  ~BackgroundGame() {
    // Guarded because kill with -1 would signal all processes the test may reach; killAndReap sets
    // mPid back to -1.
    if (mPid > 0) killAndReap();
    if (mErrors != nullptr) std::fclose(mErrors);
  }

private:
  pid_t mPid = -1;
  // Stays open until the destructor, so that later output of the game does not meet a closed pipe.
  std::FILE* mErrors = nullptr;
};

TEST(GameStartup, OneGamePerDataFolderAndAKilledHolderDoesNotBlock) {
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string dataDir = dir + "/data";
  BackgroundGame first;
  ASSERT_TRUE(first.start(dataDir));
  ASSERT_EQ(first.firstErrorLine(), "zelvo: no display; running headless\n");
  ASSERT_TRUE(first.pause());

  const auto before = folderState(dataDir);
  // The screenshot is aimed into the data folder, so writing it would show in the comparison as
  // well.
  const RunResult second =
      runGame("--headless --frames 1 --data-dir " + dataDir + " --screenshot " + dataDir + "/second.png");
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.firstErrorLine, "zelvo: the game is already running with the data folder " + dataDir);
  EXPECT_EQ(folderState(dataDir), before) << "the second game touched the data folder";

  ASSERT_TRUE(first.killAndReap());
  // The lock file may still lie there, but the lock itself must have gone with its process.
  const RunResult third = runGame("--headless --frames 1 --size 120x120 --scale 1 --data-dir " + dataDir);
  EXPECT_EQ(third.status, 0) << third.firstErrorLine;
}

// The database tool writes the player's database only where no game holds the folder.
TEST(GameDbTool, WritesNothingBesideARunningGame) {
  const std::string dir = ZelvoTest::testOutputDir();
  const std::string dataDir = dir + "/data";
  const std::string tool = std::string(ZELVO_GAMEDB) + " --data-dir " + dataDir + " ";
  fs::create_directories(dataDir);
  // With no holder the tool succeeds and makes the database that the refused commands below must
  // leave alone.
  ASSERT_EQ(std::system((tool + "upgrade >/dev/null 2>&1").c_str()), 0);
  ASSERT_TRUE(fs::exists(dataDir + "/zelvo.db"));
  std::string error;
  ZelvoPlatform::DataFolderLock game;
  ASSERT_TRUE(game.acquire(dataDir, error)) << error;
  // Recorded after acquire, as taking the lock may itself touch the folder.
  const auto before = folderState(dataDir);
  for (const char* command : {"reset", "upgrade"}) {
    SCOPED_TRACE(command);
    std::FILE* pipe = popen((tool + command + " 2>&1 >/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string errors;
    char line[512];
    while (std::fgets(line, sizeof(line), pipe) != nullptr) errors += line;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(errors, "zelvo_gamedb: the game is already running with the data folder " + dataDir + "\n");
    EXPECT_EQ(folderState(dataDir), before) << "the tool touched the data folder";
  }
}

// A lock file that is a folder and a data folder that is a dangling link say what they are.
TEST(GameStartup, AFolderInPlaceOfTheLockAndADanglingDataLinkAreNamed) {
  const std::string dir = ZelvoTest::testOutputDir();
  fs::create_directories(dir + "/locked/" + ZelvoPlatform::DataFolderLock::kFileName);
  // remove takes away the link itself and does not mind a missing one; create_symlink would throw
  // on a leftover.
  fs::remove(dir + "/dangling");
  fs::create_symlink(dir + "/gone", dir + "/dangling");
  const RunResult locked = runGame("--headless --frames 1 --data-dir " + dir + "/locked");
  EXPECT_EQ(locked.status, 1);
  EXPECT_EQ(locked.firstErrorLine, "zelvo: the lock file " + dir + "/locked/zelvo.lock" +
                                       " is a folder; the game needs it to be a file (remove the folder)");
  const RunResult dangling = runGame("--headless --frames 1 --data-dir " + dir + "/dangling");
  EXPECT_EQ(dangling.status, 1);
  EXPECT_EQ(dangling.firstErrorLine, "zelvo: cannot create the data folder " + dir + "/dangling: it is a link to " +
                                         dir + "/gone, which does not exist");
}

TEST(DataFolderLock, IsExclusiveUntilItsHolderGoes) {
  const std::string dir = ZelvoTest::testOutputDir();
  std::string error;
  ZelvoPlatform::DataFolderLock second;
  {
    ZelvoPlatform::DataFolderLock first;
    ASSERT_TRUE(first.acquire(dir, error)) << error;
    // Both locks are in one process here, so the lock must belong to its holder object: a lock
    // owned by the process would let second in.
    EXPECT_FALSE(second.acquire(dir, error));
    EXPECT_EQ(error, "the game is already running with the data folder " + dir);
    EXPECT_FALSE(second.isHeld());
  }
  error.clear();
  // The inner scope has destroyed first, which frees the folder; a lock object once refused can be
  // tried again.
  EXPECT_TRUE(second.acquire(dir, error)) << error;
  EXPECT_TRUE(second.isHeld());
}

}  // namespace
