/*
 * Writes tagged messages to stderr, dropping those below a minimum severity.
 */
#include "Utilities/Logger.h"

#include <cstdarg>
#include <cstdio>

#include "Utilities/Assert.h"

namespace Orvane {

int Logger::mMinimalSeverityToLog = 0;

namespace {
// Indexed by the Severity value, so the order must match that enum.
const char* const kSeverityNames[] = {"VERBOSE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL"};
}

// Adds no line break, so the format has to end with its own. A null tag prints as empty, and a
// null format leaves just the prefix.
void Logger::printf(const char* tag, Severity severity, const char* format, ...) {
  const int level = static_cast<int>(severity);
  ORVANE_ASSERT(level >= VERBOSE && level <= FATAL, "Unknown severity");
  if (level < mMinimalSeverityToLog) return;

  std::fprintf(stderr, "[%s] %s:", tag ? tag : "", kSeverityNames[level]);
  if (!format) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
}

}  // namespace Orvane
