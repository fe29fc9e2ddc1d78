// Developer program: the maker's libraries' network side run headless, one subcommand per task,
// with every callback printed as it reaches the main thread.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "NetRunCommands.h"
#include "ToolOptions.h"
#include "foundation/MainThread.h"

namespace NetRun {
// The limit in seconds for a single wait, not for the whole run. main replaces it with the
// --timeout value before a command starts.
double gTimeoutSeconds = 30;
}

namespace {

// run receives only the arguments after the command's name, and what it returns becomes the exit
// status.
struct Command {
  const char* name;
  const char* usage;
  int (*run)(const NetRun::Arguments& arguments);
};

// Both the usage text and the lookup in main read this table, so a new command needs one row here
// and its function in NetRunCommands.h.
const Command kCommands[] = {
    // The content library's transport.
    {"copy", "copy URL FILE [--no-cache]   copies URL into FILE (made empty first) with the URL copier",
     NetRun::copy},
    {"fetch",
     "fetch URL [--type data|image|dictionary|array|custom]   downloads URL into memory and decodes it",
     NetRun::fetch},
    {"reach", "reach HOST   the host reachability's statuses for HOST (0 not, 1 transient, 2 reachable)",
     NetRun::reach},
    // The asset-catalog client.
    {"catalog",
     "catalog BASEURL COLLECTION FOLDER [--download NAME]   lists the collection's catalog at the content\n"
     "      service BASEURL with each asset's newest version; --download also fetches and unpacks NAME into "
     "FOLDER",
     NetRun::catalog},
};

// Takes the stream because --help belongs on stdout, while the same text after an error goes to
// stderr.
void printUsage(FILE* to) {
  std::fprintf(to,
               "usage: zelvo_netrun [--data-dir DIR] [--timeout SECONDS] COMMAND ARGUMENTS\n"
               "\n"
               "commands:\n");
  for (const Command& command : kCommands) std::fprintf(to, "  %s\n", command.usage);
  std::fprintf(to,
               "  --help   this text\n"
               "\n"
               "DIR holds the caches and temporary folders (default: below the system's temporary folder).\n"
               "Exit status 0 when done, 1 when the transfer failed or gave nothing, 2 for a usage error.\n");
}

// Returns the exit status for usage errors, so main can report and leave in one statement.
int usageError(const char* what) {
  std::fprintf(stderr, "zelvo_netrun: %s\n", what);
  printUsage(stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Comes first so that the thread is known as the main one before a command waits in
  // MainThread::runUntil for its callbacks.
  ZelvoPlatform::MainThread::markCurrentThreadAsMain();
  // Each callback's line is out as it happens, whatever ends the process.
  setvbuf(stdout, nullptr, _IOLBF, 0);
  ZelvoTools::RunnerOptions options;
  // Seeded with the default, so that without --timeout the value copied back below is still 30.
  options.timeoutSeconds = NetRun::gTimeoutSeconds;
  if (!ZelvoTools::readRunnerOptions(argc, argv, options)) return usageError(options.error.c_str());
  if (options.help) {
    printUsage(stdout);
    return 0;
  }
  NetRun::gTimeoutSeconds = options.timeoutSeconds;
  // The index of the command's name in argv; argc or more means that only options were given.
  const int at = options.command;
  if (at >= argc) return usageError("no command");
  // For "zelvo_netrun catalog B C F" at is 1, so arguments holds B, C and F. When nothing follows
  // the name, both pointers are equal and the list is empty.
  const NetRun::Arguments arguments(argv + at + 1, argv + argc);
  for (const Command& command : kCommands)
    if (std::strcmp(command.name, argv[at]) == 0) return command.run(arguments);
  return usageError("unknown command");
}
