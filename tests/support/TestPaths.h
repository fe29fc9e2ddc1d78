// Where the build put the tests' data, their output and the programs they run. The paths are
// defined in one source the build writes, not on every test file's command line: a checkout in
// another folder then compiles the test files (and the precompiled header) to the same objects,
// so the compiler cache serves them.
#pragma once

namespace ZelvoTest {

extern const char* const kTestOutputDir;
extern const char* const kTestDataDir;
extern const char* const kBuildContentDir;
extern const char* const kTestLevelsDir;
extern const char* const kMoviePatternDir;
extern const char* const kGameExecutable;
extern const char* const kMsgBridgeExecutable;
extern const char* const kGameDbExecutable;
extern const char* const kMovieGenExecutable;
extern const char* const kMovieModuleWrongVersion;
extern const char* const kMovieModuleNoEntry;

}  // namespace ZelvoTest

#define ZELVO_TEST_OUTPUT_DIR ZelvoTest::kTestOutputDir
#define ZELVO_TEST_DATA_DIR ZelvoTest::kTestDataDir
#define ZELVO_BUILD_CONTENT_DIR ZelvoTest::kBuildContentDir
#define ZELVO_TEST_LEVELS_DIR ZelvoTest::kTestLevelsDir
#define ZELVO_MOVIE_PATTERN_DIR ZelvoTest::kMoviePatternDir
#define ZELVO_EXECUTABLE ZelvoTest::kGameExecutable
#define ZELVO_MSGBRIDGE ZelvoTest::kMsgBridgeExecutable
#define ZELVO_GAMEDB ZelvoTest::kGameDbExecutable
#define ZELVO_MOVIEGEN ZelvoTest::kMovieGenExecutable
#define ZELVO_MOVIE_MODULE_WRONG_VERSION ZelvoTest::kMovieModuleWrongVersion
#define ZELVO_MOVIE_MODULE_NO_ENTRY ZelvoTest::kMovieModuleNoEntry
