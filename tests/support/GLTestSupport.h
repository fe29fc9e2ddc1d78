// Test support for GL code: a headless ES 1.1 context per test, pixel read-back, and image
// comparison with a tolerance that writes the actual image and a diff beside the test output.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gl/HeadlessContext.h"
#include "gl/Image.h"

namespace ZelvoTest {

using ZelvoPlatform::Image;

// The test program's headless context of that size, made current in GL's initial state (as a
// new context starts: every capability, array, matrix, binding and value at its default, the
// surface cleared to zero); null with the reason in error when none can be made. Contexts live as
// long as the program: under the sanitizers making one takes a tenth of a second, since each of
// its large buffers is a fresh mapping.
ZelvoPlatform::HeadlessContext* freshTestContext(int width, int height, std::string& error);

// A test fixture with a current headless context of kWidth x kHeight pixels.
class HeadlessGLTest : public ::testing::Test {
protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 64;
  void SetUp() override;
  void TearDown() override;
  Image readBack() const;

  ZelvoPlatform::HeadlessContext* mContext = nullptr;
};

struct ImageCompareOptions {
  int channelTolerance = 2;          // largest per-channel difference that still counts as equal
  double allowedDifferentShare = 0;  // share of pixels (0..1) allowed beyond the tolerance
};

// Compares actual with expected; on failure writes "<name>-actual.png" and "<name>-diff.png"
// into the test output folder and says where.
::testing::AssertionResult imagesMatch(const Image& actual, const Image& expected,
                                       const ImageCompareOptions& options = ImageCompareOptions(),
                                       const std::string& name = std::string());

// What draw puts on a black frame (colour and depth cleared), read back from the bottom left.
Image drawnFrame(int width, int height, const std::function<void()>& draw);

// An image filled with one colour.
Image solidImage(int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
// A folder of its own for the running test and process, under the test output folder, named
// "<Suite.Test>.<process id>"; created empty.
std::string testOutputDir();

}  // namespace ZelvoTest
