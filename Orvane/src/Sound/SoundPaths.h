// Checks on the paths and folder names the sound list and downloads hand the sound manager: the
// content tree and the user store are joined with them, so none may climb out of either.
#pragma once

#include <string>

namespace Orvane {

class SoundPaths {
public:
  // No ".." component and no NUL byte.
  static bool staysInside(const std::string& path);
  // One plain path component.
  static bool isFolderName(const std::string& folder);
};

}  // namespace Orvane
