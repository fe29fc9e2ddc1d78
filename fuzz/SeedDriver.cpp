// Replays every file of the seed folders given on the command line through the named fuzz target,
// so that the seeds run as an ordinary test without libFuzzer:  fuzz_seeds TARGET FOLDER...
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "SeedTargets.h"

namespace {

const SeedTarget* findTarget(const char* name) {
  for (size_t i = 0; i < kSeedTargetCount; ++i)
    if (std::strcmp(kSeedTargets[i].name, name) == 0) return &kSeedTargets[i];
  return nullptr;
}

int usage() {
  std::fprintf(stderr, "usage: fuzz_seeds TARGET FOLDER...\ntargets:");
  for (size_t i = 0; i < kSeedTargetCount; ++i) std::fprintf(stderr, " %s", kSeedTargets[i].name);
  std::fprintf(stderr, "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  const SeedTarget* target = findTarget(argv[1]);
  if (!target) {
    std::fprintf(stderr, "fuzz_seeds: no target %s\n", argv[1]);
    return usage();
  }
  int count = 0;
  for (int i = 2; i < argc; ++i) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i], ec)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      target->testOneInput(bytes.data(), bytes.size());
      ++count;
    }
    if (ec) {
      std::fprintf(stderr, "cannot read seed folder %s: %s\n", argv[i], ec.message().c_str());
      return 1;
    }
  }
  std::printf("%d seeds of %s replayed\n", count, target->name);
  return count > 0 ? 0 : 1;
}
