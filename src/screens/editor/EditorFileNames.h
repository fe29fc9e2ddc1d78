// Checks for the names the editor screens take from messages and property lists before they build
// file paths from them: a folder or file name must be one plain path component, and a content path
// written below a local root must not climb out of it.
#pragma once

#include <string>

namespace Zelvo {

class EditorFileNames {
public:
  // Not empty, not "." or "..", no '/' or '\\' and no control character.
  static bool isPlainName(const std::string& name);
  // A path of plain components separated by single '/' (one leading '/' allowed), so that joined
  // to a root it stays inside that root.
  static bool isContainedPath(const std::string& path);
};

}  // namespace Zelvo
