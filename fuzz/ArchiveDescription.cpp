// Fuzz target: the archive description reader over arbitrary bytes, then the pack-folder check
// of every path it lists: whatever it accepts lies below the folder and climbs nowhere.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "IO/ZipUtilities.h"

namespace {

// Any real folder serves: the checks below hold whatever it holds.
const std::string& packFolder() {
  static std::string folder;
  if (folder.empty()) {
    char cwd[4096];
    folder = getcwd(cwd, sizeof cwd) != nullptr ? cwd : "/";
  }
  return folder;
}

bool climbs(const std::string& path) {
  return path.find("/../") != std::string::npos ||
         (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Orvane::ZipUtilities;
  std::string text(reinterpret_cast<const char*>(data), size);
  ZipUtilities::ArchiveDescription description;
  if (!ZipUtilities::parseArchiveDescription(&text[0], text.size(), description)) return 0;
  const std::string& folder = packFolder();
  for (const auto* entries : {&description.files, &description.deletes}) {
    for (const ZipUtilities::ArchiveEntry& entry : *entries) {
      std::string resolved;
      if (!ZipUtilities::resolveInsideFolder(folder, entry.path, resolved)) continue;
      if (resolved.compare(0, folder.size() + 1, folder + "/") != 0 || resolved.size() <= folder.size() + 1 ||
          climbs(resolved))
        __builtin_trap();
    }
  }
  return 0;
}
