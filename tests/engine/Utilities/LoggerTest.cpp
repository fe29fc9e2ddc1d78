/*
 * Checks the text the logger writes to stderr: tag, severity name and message, with a minimum
 * severity below which nothing appears. That minimum is static, so the fixture saves and restores
 * it around each test.
 */
#include "Utilities/Logger.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Orvane::Logger;

class LoggerTest : public testing::Test {
protected:
  void SetUp() override { mSaved = Logger::mMinimalSeverityToLog; }
  void TearDown() override { Logger::mMinimalSeverityToLog = mSaved; }

  static std::string capture(const char* tag, Logger::Severity severity, int value) {
    testing::internal::CaptureStderr();
    Logger::printf(tag, severity, "value %d\n", value);
    return testing::internal::GetCapturedStderr();
  }

  int mSaved = 0;
};

TEST_F(LoggerTest, LineFormatForEverySeverity) {
  // 0 is the lowest severity, so all six pass. The position of each name in the array is its
  // severity number.
  Logger::mMinimalSeverityToLog = 0;
  const char* names[] = {"VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
  for (int s = 0; s <= 5; ++s) {
    EXPECT_EQ(capture("Orvane", static_cast<Logger::Severity>(s), s),
              std::string("[Orvane] ") + names[s] + ":value " + std::to_string(s) + "\n");
  }
}

TEST_F(LoggerTest, BelowMinimumWritesNothing) {
  // 4 is ERROR. WARN, at 3, is dropped, while a severity equal to the minimum is written.
  Logger::mMinimalSeverityToLog = 4;
  EXPECT_EQ(capture("ZC", Logger::WARN, 1), "");
  EXPECT_EQ(capture("ZC", Logger::ERROR, 2), "[ZC] ERROR:value 2\n");
  EXPECT_EQ(capture("ZC", Logger::FATAL, 3), "[ZC] FATAL:value 3\n");
}

// The message has to bring its own line end; without one, two calls run together on a single line.
TEST_F(LoggerTest, NoNewlineIsAdded) {
  testing::internal::CaptureStderr();
  Logger::printf("T", Logger::ERROR, "a");
  Logger::printf("T", Logger::ERROR, "b");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[T] ERROR:a[T] ERROR:b");
}

TEST(LoggerDeathTest, UnknownSeverityStops) {
  // 6 and -1 lie just outside the valid range of 0 to 5. The process ends instead of printing a
  // line without a name.
  EXPECT_DEATH(Logger::printf("T", static_cast<Logger::Severity>(6), "x"), "Unknown severity");
  EXPECT_DEATH(Logger::printf("T", static_cast<Logger::Severity>(-1), "x"), "Unknown severity");
}

}  // namespace
