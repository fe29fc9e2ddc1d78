/*
 * Checks which view sizes are accepted and how a refusal is worded. The tables exercise the plain
 * size arithmetic without a context. The last test asks a headless context for a huge view and
 * watches the memory of the process, to show that the refusal comes before the surface is made.
 */
#include "gl/ViewLimits.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <climits>
#include <string>

#include "gl/HeadlessContext.h"

namespace {

using ZelvoPlatform::ViewLimits;

TEST(ViewLimits, SizesAreCheckedAgainstSidesAndPixelCount) {
  struct Case {
    int width, height;
    ViewLimits limits;
    bool fits;
    const char* errorPart;
  };
  // A last limit of 0 sets no pixel cap, as 4096x4096 passes with it. With a cap of 20000, 200x100
  // is exactly 20000 and fits, while 200x101 is 20200 and does not, though both sides are within
  // 4096.
  const Case cases[] = {
      {4096, 4096, {"the pbuffer", 4096, 4096, 0}, true, ""},
      {4097,
       10,
       {"the pbuffer", 4096, 4096, 0},
       false,
       "4097x10 pixels is more than the pbuffer can give (at most 4096x4096)"},
      {10, 4097, {"the pbuffer", 4096, 4096, 0}, false, "at most 4096x4096"},
      {1, 1, {"the display", 1, 1, 0}, true, ""},
      {200, 100, {"the pbuffer", 4096, 4096, 20000}, true, ""},
      {200, 101, {"the pbuffer", 4096, 4096, 20000}, false, "at most 20000 pixels"},
      // The product of two large sides must not wrap.
      {400000, 400000, {"the pbuffer", 400000, 400000, 1 << 30}, false, "at most 1073741824 pixels"},
      {1, 1, {"a broken context", 0, 0, 0}, false, "at most 0x0"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ZelvoPlatform::viewFits(c.width, c.height, c.limits, error), c.fits)
        << c.width << "x" << c.height;
    // An empty errorPart is found in any string, so for sizes that fit it is the check below that
    // counts.
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
    if (c.fits) {
      EXPECT_TRUE(error.empty()) << error;
    }
  }
}

TEST(ViewLimits, RenderTargetSideIsTheLargestPowerOfTwoTheTextureSizeAllows) {
  // Zero and negative sizes give 0, and INT_MAX gives 1 << 30, the largest power of two an int can
  // hold.
  const std::pair<int, int> cases[] = {{0, 0},         {-5, 0},           {1, 1}, {3, 2}, {8191, 4096},
                                       {16384, 16384}, {INT_MAX, 1 << 30}};
  for (const auto& [n, expected] : cases) EXPECT_EQ(ZelvoPlatform::largestPowerOfTwoAtMost(n), expected) << n;
}

// On Linux ru_maxrss is in kilobytes and is a high-water mark: it never falls, so memory taken and
// given back still shows.
long peakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Mesa makes any pbuffer asked for and fills it in: an unchecked 199998x199998 view costs
// gigabytes before anything fails.
TEST(HeadlessContextSize, AnOversizedViewIsRefusedBeforeItsSurfaceIsMade) {
  ZelvoPlatform::HeadlessContext context;
  const long before = peakResidentKilobytes();
  EXPECT_FALSE(context.create(199998, 199998));
  // The limit is 256 MB of growth, far below what some 40 billion pixels would take.
  EXPECT_LT(peakResidentKilobytes() - before, 256 * 1024);
  EXPECT_TRUE(context.sizeRefused());
  EXPECT_FALSE(context.isCurrent());
  EXPECT_NE(context.error().find("199998x199998 pixels is more than the headless context can give"),
            std::string::npos)
      << context.error();

  // The same context can be asked again after a refusal, and success clears sizeRefused.
  ASSERT_TRUE(context.create(1, 1)) << context.error();
  EXPECT_FALSE(context.sizeRefused());
  EXPECT_EQ(context.width(), 1);
}

}  // namespace
