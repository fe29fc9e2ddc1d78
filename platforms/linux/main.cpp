#include <cstdio>

#include "shell/CommandLine.h"
#include "shell/Shell.h"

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
  ZelvoPlatform::Shell shell;
  return shell.run(options);
}
