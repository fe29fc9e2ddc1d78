/*
 * Turns the command line into options and runs the shell with them, returning its result as the
 * exit code. Bad arguments print the usage to stderr and exit with 2, while help and version print
 * to stdout and exit with 0.
 */
#include <cstdio>

#include "Utilities/Logger.h"
#include "shell/CommandLine.h"
#include "shell/Shell.h"

namespace {
// A release game shows a player or packager only warnings and errors; --verbose opens the rest.
#ifdef NDEBUG
constexpr int kDefaultLogMinimum = Orvane::Logger::WARN;
#else
constexpr int kDefaultLogMinimum = Orvane::Logger::VERBOSE;
#endif
}  // namespace

int main(int argc, char** argv) {
  ZelvoPlatform::Options options;
  std::string error;
  if (!ZelvoPlatform::parseCommandLine(argc, argv, options, error)) {
    std::fprintf(stderr, "zelvo: %s\n%s", error.c_str(), ZelvoPlatform::usageText());
    return 2;
  }
  if (options.help) {
    std::fputs(ZelvoPlatform::usageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("zelvo %s\n", ZELVO_VERSION);
    return 0;
  }
  // Set before the shell is constructed, so its constructor already logs at the chosen level.
  Orvane::Logger::mMinimalSeverityToLog = options.verbose ? Orvane::Logger::VERBOSE : kDefaultLogMinimum;
  ZelvoPlatform::Shell shell;
  return shell.run(options);
}
