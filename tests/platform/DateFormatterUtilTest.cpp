// Dates by pattern (the response cache reads "Date" headers with them) and the MD5 texts of the
// cache keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "DateFormatterUtil.h"
#include "NSStringMD5.h"

namespace {

// The pattern ends in a zone, so a text without one does not match it.
const char* const kHttpDate = "EEE, dd MMM yyyy HH:mm:ss zzz";

TEST(DateFormatterUtilTest, ReadsDatesWithZones) {
  struct Case {
    const char* text;
    const char* format;
    bool ok;
    double seconds;
  };
  // The accepted rows name one moment, 08:49:37 UTC, in several ways: 09:49:37 at +0100 and
  // 03:49:37 EST, five hours behind, are both that time. In the GMT+01:00 row the clock still
  // reads 08:49:37, so the moment is an hour earlier, hence the 3600 taken off.
  const Case cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", kHttpDate, true, 784111777},
      {"Sun, 06 Nov 1994 08:49:37 UTC", kHttpDate, true, 784111777},
      {"Sun, 06 Nov 1994 09:49:37 +0100", kHttpDate, true, 784111777},
      {"Sun, 06 Nov 1994 03:49:37 EST", kHttpDate, true, 784111777},
      {"Sun, 06 Nov 1994 08:49:37 GMT+01:00", kHttpDate, true, 784111777 - 3600},
      {"Sun, 06 Foo 1994 08:49:37 GMT", kHttpDate, false, 0},
      {"Sun, 06 Nov 1994 25:49:37 GMT", kHttpDate, false, 0},
      {"Sun, 06 Nov 1994 08:49:37", kHttpDate, false, 0},
      {"Sun, 06 Nov 1994 08:49:37 GMT trailing", kHttpDate, false, 0},
      {"1994-11-06T08:49:37Z", "yyyy-MM-dd'T'HH:mm:ssZ", true, 784111777},
      {"", kHttpDate, false, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value no row expects, so a call that returns true without setting the result is
    // caught.
    double seconds = -1;
    EXPECT_EQ(DateFormatterUtil::sharedFormatter()->dateFromString(c.text, c.format, seconds), c.ok)
        << c.text;
    if (c.ok) {
      EXPECT_EQ(seconds, c.seconds) << c.text;
    }
  }
}

TEST(DateFormatterUtilTest, WritesWhatItReads) {
  // The two middle patterns carry no zone, so writing and reading must assume the same one. The
  // third also has a two-digit year, which must come back as 2023, and quoted text that is matched
  // literally.
  const char* formats[] = {kHttpDate, "yyyy-MM-dd HH:mm:ss", "dd MMMM yy 'at' HH.mm",
                           "EEEE d M yyyy HH:mm:ss Z"};
  const double when = 1700000000;
  for (const char* format : formats) {
    const std::string text = DateFormatterUtil::sharedFormatter()->stringFromDate(when, format);
    double back = 0;
    ASSERT_TRUE(DateFormatterUtil::sharedFormatter()->dateFromString(text, format, back))
        << format << ": " << text;
    // Patterns without seconds keep the minute.
    EXPECT_NEAR(back, when, 60) << format << ": " << text;
  }
  // Asking twice for one pattern must give equal formatters.
  EXPECT_EQ(DateFormatterUtil::sharedFormatter()->formatterForFormat(kHttpDate),
            DateFormatterUtil::sharedFormatter()->formatterForFormat(kHttpDate));
}

TEST(DateFormatterUtilTest, SharedFromManyThreads) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so each writes only its own element and the vector never
  // moves. An element left at 0 shows a failed read.
  std::vector<double> results(8, 0);
  for (size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([i, &results] {
      DateFormatterUtil::sharedFormatter()->dateFromString("Sun, 06 Nov 1994 08:49:37 GMT", kHttpDate,
                                                           results[i]);
    });
  // Joining comes before the results are read, and a thread still joinable when destroyed would
  // end the process.
  for (std::thread& thread : threads) thread.join();
  for (double result : results) EXPECT_EQ(result, 784111777);
}

TEST(NSStringMD5Test, DigestsAsUpperCaseHex) {
  struct Case {
    std::string text;
    const char* digest;
  };
  const Case cases[] = {{"", "D41D8CD98F00B204E9800998ECF8427E"},
                        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
                        // The text ends at its first zero byte.
                        {std::string("abc\0def", 7), "900150983CD24FB0D6963F7D28E17F72"}};
  for (const Case& c : cases) EXPECT_EQ(NSStringAsMD5(c.text), c.digest);
  const std::string withZero("abc\0def", 7);
  // The data form hashes all seven bytes, the string form just the three before the zero, so the
  // digests must differ.
  EXPECT_NE(NSDataAsMD5(std::vector<uint8_t>(withZero.begin(), withZero.end())), NSStringAsMD5(withZero));
  EXPECT_EQ(NSDataAsMD5({'a', 'b', 'c'}), "900150983CD24FB0D6963F7D28E17F72");
}

}  // namespace
