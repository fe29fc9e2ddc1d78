// The one log sink of the engine and the game: lines go to the standard error stream, prefixed with a tag
// and the severity, and only from mMinimalSeverityToLog upwards.
#pragma once

namespace Orvane {

class Logger {
public:
  enum Severity { VERBOSE = 0, DEBUG = 1, INFO = 2, WARN = 3, ERROR = 4, FATAL = 5 };

  // Writes "[tag] SEVERITY:" and the formatted text; no newline is added. FATAL only logs.
  static void printf(const char* tag, Severity severity, const char* format, ...)
      __attribute__((format(printf, 3, 4)));

  static int mMinimalSeverityToLog;
};

}  // namespace Orvane
