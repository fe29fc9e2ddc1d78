// A text table that came with a downloaded pack: read by the shell itself, never through the file
// manager's search, and only as a regular file of bounded size.
#pragma once

#include <cstddef>
#include <string>

namespace ZelvoPlatform {

class DownloadedTextTable {
public:
  static const size_t kMaxTableBytes = 4 * 1024 * 1024;

  // Adds the table's column of the current language to the text tables; false (a missing file
  // silently, an oversized one with an error line) when it was not read.
  static bool load(const std::string& path);
};

}  // namespace ZelvoPlatform
