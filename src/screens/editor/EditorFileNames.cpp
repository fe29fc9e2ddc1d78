/*
 * Judges names by their characters alone, without asking the file system; a path is cut at each
 * '/' and passes only if every piece is a plain name.
 */
#include "screens/editor/EditorFileNames.h"

namespace Zelvo {

bool EditorFileNames::isPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

bool EditorFileNames::isContainedPath(const std::string& path) {
  size_t start = !path.empty() && path[0] == '/' ? 1 : 0;
  if (start == path.size()) return false;
  // The bound includes size() so that a trailing '/' leaves an empty last piece, which is refused.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (!isPlainName(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace Zelvo
