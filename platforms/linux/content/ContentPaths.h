// Paths built from what the content service says (file and asset names): each must name a file
// inside its folder, never the folder itself or anything above it.
#pragma once

#include <string>

namespace ZelvoPlatform {

class ContentPaths {
public:
  // folder/name, normalised; empty for an empty name, and with an error line when it leads outside.
  static std::string fileInside(const std::string& folder, const std::string& name);
  // Deletes the file when it is there; false only when it is there and stays.
  static bool removeFileIfPresent(const std::string& path);
};

}  // namespace ZelvoPlatform
