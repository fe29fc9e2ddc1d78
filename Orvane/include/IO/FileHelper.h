// Plain file-system queries for the few places that work on real paths rather than content names.
#pragma once

#include <string>

namespace Orvane {

class FileHelper {
public:
  static bool fileExists(const std::string& path);
  static bool deleteFile(const std::string& path);
};

}  // namespace Orvane
