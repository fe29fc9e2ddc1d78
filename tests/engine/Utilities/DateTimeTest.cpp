/*
 * Checks the conversion of Unix time to local time, in which the zone's offset is added to the
 * count of seconds. Each test picks its zone through the TZ variable, which the whole process
 * shares, so the fixture saves it first and restores it at the end.
 */
#include "Utilities/DateTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Orvane::DateTime;

// Runs with a POSIX zone rule, so no time-zone database is needed, and restores the process zone.
class DateTimeTest : public testing::Test {
protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    mHadTz = tz != nullptr;
    if (tz) mSavedTz = tz;
  }
  void TearDown() override {
    // A TZ that was unset is removed again, because an empty value is not the same as none.
    if (mHadTz) {
      setenv("TZ", mSavedTz.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  static void useZone(const char* rule) {
    setenv("TZ", rule, 1);
    tzset();
  }

  bool mHadTz = false;
  std::string mSavedTz;
};

// 2021-07-01 12:00:00 UTC (summer) and 2021-01-15 12:00:00 UTC (winter).
const time_t kSummer = 1625140800;
const time_t kWinter = 1610712000;

TEST_F(DateTimeTest, OffsetIncludesDaylightSaving) {
  // POSIX rules count hours west of Greenwich, so CET-1 is one hour ahead of UTC; summer time
  // makes it two, 7200 s.
  useZone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(DateTime::toUnixLocalTime(kSummer) - kSummer, 7200);
  EXPECT_EQ(DateTime::toUnixLocalTime(kWinter) - kWinter, 3600);

  useZone("EST5EDT,M3.2.0,M11.1.0");
  EXPECT_EQ(DateTime::toUnixLocalTime(kSummer) - kSummer, -4 * 3600);
  EXPECT_EQ(DateTime::toUnixLocalTime(kWinter) - kWinter, -5 * 3600);
}

TEST_F(DateTimeTest, LocalTimeReadsAsWallClockInUtc) {
  useZone("CET-1CEST,M3.5.0,M10.5.0/3");
  const time_t local = DateTime::toUnixLocalTime(kSummer);
  struct tm asUtc;
  ASSERT_NE(gmtime_r(&local, &asUtc), nullptr);
  // 12:00 UTC plus two hours of summer offset reads as 14:00.
  EXPECT_EQ(asUtc.tm_hour, 14);

  // With no offset the local time must lie between two readings of the clock.
  useZone("UTC0");
  const time_t before = std::time(nullptr);
  const time_t now = DateTime::getCurrentUnixLocalTime();
  EXPECT_GE(now, before);
  EXPECT_LE(now, std::time(nullptr));
}

}  // namespace
