/*
 * Tests paths and folder names as text alone, without looking at the disk. Links in the file
 * system are therefore not followed or noticed.
 */
#include "Sound/SoundPaths.h"

namespace Orvane {

bool SoundPaths::staysInside(const std::string& path) {
  if (path.find('\0') != std::string::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Compares the whole component: "a/../b" is refused, while "a/..b" passes.
    if (path.compare(start, end - start, "..") == 0) return false;
    start = end + 1;
  }
  return true;
}

bool SoundPaths::isFolderName(const std::string& folder) {
  return !folder.empty() && folder != "." && folder != ".." && folder.find('/') == std::string::npos &&
         folder.find('\0') == std::string::npos;
}

}  // namespace Orvane
