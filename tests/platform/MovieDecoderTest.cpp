// The game's side of the movie decoder module: found beside the executable, opened at the first
// movie, and refused (the movie unplayable, never a crash) when it is missing or of another kind.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameBlocks.h"
#include "TemporaryFolder.h"
#include "TestPaths.h"
#include "movie/MovieDecoder.h"

namespace {

using ZelvoPlatform::MovieDecoder;

const std::string kIntro = std::string(ZELVO_MOVIE_PATTERN_DIR) + "/Zelvo/Movies/Introstory.mp4";

std::string executableFolder() {
  char exe[4096];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  const std::string path(exe, length > 0 ? static_cast<size_t>(length) : 0);
  return path.substr(0, path.rfind('/') + 1);
}

TEST(MovieDecoderTest, RefusedModulesLeaveEveryMovieUnplayable) {
  struct Case {
    const char* named;
    std::string module;
    const char* reason;
  };
  const Case cases[] = {
      {"missing", executableFolder() + "no-such-module.so", "no-such-module.so"},
      {"not a library", std::string(ZELVO_TEST_DATA_DIR) + "/../CMakeLists.txt", "CMakeLists.txt"},
      {"no table", ZELVO_MOVIE_MODULE_NO_ENTRY, "has no zelvo_movie_decoder_api"},
      {"another version", ZELVO_MOVIE_MODULE_WRONG_VERSION, "is of version 2, not 1"},
      {"no folder", "", "folder is unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    MovieDecoder decoder(c.module);
    // Twice: a refused module is not used the second time either.
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_FALSE(decoder.open(kIntro));
      EXPECT_EQ(decoder.error().rfind("no movie decoder: ", 0), 0u) << decoder.error();
      EXPECT_NE(decoder.error().find(c.reason), std::string::npos) << decoder.error();
    }
    EXPECT_EQ(decoder.width(), 0);
    EXPECT_EQ(decoder.height(), 0);
    EXPECT_TRUE(decoder.audioTrackIds().empty());
    EXPECT_FALSE(decoder.advanceTo(1.0));
    EXPECT_FALSE(decoder.seek(1.0));
    EXPECT_EQ(decoder.rgba(), nullptr);
    EXPECT_TRUE(decoder.ended());
    std::vector<float> sound(3, 1.0f);
    EXPECT_FALSE(decoder.decodeAudio(8000, sound));
    EXPECT_TRUE(sound.empty());
  }
}

// Run by ctest in a process of its own, so that no earlier case has opened the module; run among
// the others it can only skip.
TEST(MovieModuleAloneTest, TheModuleBesideTheExecutableOpensAtTheFirstMovieAndDecodesIt) {
  const std::string module = MovieDecoder::modulePath();
  EXPECT_EQ(module, executableFolder() + MovieDecoder::kModuleName);
  if (dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD) != nullptr)
    GTEST_SKIP() << "an earlier test in this process opened the module";
  MovieDecoder decoder;
  EXPECT_EQ(dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "opened before any movie";
  ASSERT_TRUE(decoder.open(kIntro)) << decoder.error();
  void* loaded = dlopen(module.c_str(), RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(loaded, nullptr);
  if (loaded != nullptr) dlclose(loaded);

  EXPECT_NEAR(decoder.duration(), 4.0, 0.05);
  EXPECT_FALSE(decoder.audioTrackIds().empty());
  // Frame n shows n in its blocks, ten frames a second.
  const struct {
    double at;
    int frame;
    bool seek;
  } steps[] = {{0.0, 0, false}, {1.05, 10, false}, {2.55, 25, false}, {0.75, 7, true}, {3.85, 38, false}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.at);
    EXPECT_TRUE(step.seek ? decoder.seek(step.at) : decoder.advanceTo(step.at));
    ASSERT_NE(decoder.rgba(), nullptr);
    EXPECT_EQ(ZelvoMovieGen::readFrameNumber(decoder.rgba(), decoder.width(), decoder.height(), false),
              step.frame);
  }
  EXPECT_FALSE(decoder.advanceTo(5.0));
  EXPECT_TRUE(decoder.ended());
  std::vector<float> sound;
  ASSERT_TRUE(decoder.decodeAudio(8000, sound));
  EXPECT_NEAR(static_cast<double>(sound.size()) / 8000, 4.0, 0.1);

  // A second decoder finds the module already open and plays on its own.
  MovieDecoder second;
  ASSERT_TRUE(second.open(kIntro)) << second.error();
  EXPECT_EQ(second.width(), decoder.width());
  EXPECT_FALSE(second.open(std::string(ZELVO_TEST_DATA_DIR) + "/../CMakeLists.txt"));
  EXPECT_EQ(second.error(), "not a readable MP4 movie");
}

// MP4 headers leave an MPEG-4 picture's size to the picture: opening decodes the first one, which
// then shows at the first advance, and one wider than the largest side is refused.
TEST(MovieDecoderTest, TheFirstPictureGivesTheSizeAndTooLargeAPictureIsRefused) {
  ZelvoTest::TemporaryFolder temporary("movie-sizes");
  ASSERT_TRUE(temporary.made());
  const struct {
    const char* size;
    int width, height;
    const char* error;  // null: plays
  } cases[] = {
      {"2048x16", 2048, 16, nullptr},
      {"16x2048", 16, 2048, nullptr},
      {"2064x16", 0, 0, "picture of 2064x16 pixels"},
      {"16x2064", 0, 0, "picture of 16x2064 pixels"},
      // More pixels than the decoder may allocate: no picture is made at all.
      {"4096x2064", 0, 0, "no picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const std::string path = temporary.path() + "/" + c.size + ".mp4";
    ASSERT_EQ(std::system((std::string(ZELVO_MOVIEGEN) + " --out " + path +
                           " --seconds 0.3 --no-audio --size " + c.size + " >/dev/null")
                              .c_str()),
              0);
    MovieDecoder decoder;
    if (c.error != nullptr) {
      EXPECT_FALSE(decoder.open(path));
      EXPECT_EQ(decoder.error(), c.error);
      continue;
    }
    ASSERT_TRUE(decoder.open(path)) << decoder.error();
    EXPECT_EQ(decoder.width(), c.width);
    EXPECT_EQ(decoder.height(), c.height);
    EXPECT_EQ(decoder.rgba(), nullptr) << "nothing shows before the first advance";
    ASSERT_TRUE(decoder.advanceTo(0));
    ASSERT_NE(decoder.rgba(), nullptr);
    EXPECT_DOUBLE_EQ(decoder.frameTime(), 0.0);
  }
}

// The shipped cut-scenes are scenes, not test pictures: each shows its storyline's character at
// the movie screen's size (the hero's water blue; in the second storyline the villain's purple or
// his ooze's green), and moves, so no two of its moments look alike.
TEST(MovieDecoderTest, TheShippedCutScenesShowTheirCharactersInScenesThatMove) {
  const struct {
    const char* file;
    int r, g, b;
  } kMovies[] = {{"Introstory.mp4", 50, 130, 235},        {"1_pack_intro.mp4", 50, 130, 235},
                 {"1_pack_outro.mp4", 50, 130, 235},      {"vroon_1_pack_intro.mp4", 130, 70, 160},
                 {"vroon_1_pack_outro.mp4", 110, 190, 50}};
  for (const auto& movie : kMovies) {
    const char* file = movie.file;
    SCOPED_TRACE(file);
    MovieDecoder decoder;
    ASSERT_TRUE(decoder.open(std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Movies/" + file)) << decoder.error();
    EXPECT_GT(decoder.duration(), 4.0);
    EXPECT_EQ(decoder.width(), 320);
    EXPECT_EQ(decoder.height(), 480);
    std::vector<std::vector<uint8_t>> frames;
    for (double at : {0.5, 3.0, 5.5}) {
      ASSERT_TRUE(decoder.advanceTo(at));
      ASSERT_NE(decoder.rgba(), nullptr);
      const uint8_t* p = decoder.rgba();
      EXPECT_EQ(ZelvoMovieGen::readFrameNumber(p, decoder.width(), decoder.height(), false), -1);
      frames.emplace_back(p, p + size_t(decoder.width()) * decoder.height() * 4);
    }
    const int pixels = decoder.width() * decoder.height();
    // The character shows at the end, when the scene has come to its point.
    int near = 0;
    for (int i = 0; i < pixels; ++i) {
      const uint8_t* p = &frames[2][size_t(i) * 4];
      if (std::abs(p[0] - movie.r) < 35 && std::abs(p[1] - movie.g) < 35 && std::abs(p[2] - movie.b) < 35) ++near;
    }
    EXPECT_GT(near, pixels / 50) << "the character's colour";
    for (int a = 0; a < 3; ++a)
      for (int b = a + 1; b < 3; ++b) {
        int changed = 0;
        for (int i = 0; i < pixels; ++i)
          for (int c = 0; c < 3; ++c)
            if (std::abs(frames[a][size_t(i) * 4 + c] - frames[b][size_t(i) * 4 + c]) > 40) {
              ++changed;
              break;
            }
        EXPECT_GT(changed, pixels / 20) << "moments " << a << " and " << b;
      }
  }
}

// The sound is read through the file the movie opened, not by its name again: it comes whole
// after the file has gone from its folder, and the picture then goes on from the frame it showed,
// as it does when the sound is read before the first frame.
TEST(MovieDecoderTest, TheSoundIsReadThroughTheOpenedFileAndThePictureGoesOn) {
  std::vector<float> whole;
  {
    MovieDecoder reference;
    ASSERT_TRUE(reference.open(kIntro)) << reference.error();
    ASSERT_TRUE(reference.decodeAudio(8000, whole));
  }
  const struct {
    double before;  // below 0: the sound is read before any frame
    double after;
    int frame;
  } cases[] = {{1.05, 2.55, 25}, {-1, 0.0, 0}, {3.05, 3.55, 35}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    char copy[] = "/tmp/zelvo-movie-once-XXXXXX";
    const int fd = mkstemp(copy);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(std::filesystem::copy_file(kIntro, copy, std::filesystem::copy_options::overwrite_existing));
    MovieDecoder decoder;
    ASSERT_TRUE(decoder.open(copy)) << decoder.error();
    if (c.before >= 0) {
      ASSERT_TRUE(decoder.advanceTo(c.before));
    }
    const int shown = decoder.rgba() != nullptr
                          ? ZelvoMovieGen::readFrameNumber(decoder.rgba(), decoder.width(), decoder.height(), false)
                          : -1;
    unlink(copy);
    std::vector<float> sound;
    ASSERT_TRUE(decoder.decodeAudio(8000, sound));
    EXPECT_EQ(sound, whole);
    if (c.before >= 0) {
      ASSERT_NE(decoder.rgba(), nullptr);
      EXPECT_EQ(ZelvoMovieGen::readFrameNumber(decoder.rgba(), decoder.width(), decoder.height(), false), shown)
          << "the frame shown stays";
    }
    ASSERT_TRUE(decoder.advanceTo(c.after));
    EXPECT_EQ(ZelvoMovieGen::readFrameNumber(decoder.rgba(), decoder.width(), decoder.height(), false), c.frame);
  }
}

}  // namespace
