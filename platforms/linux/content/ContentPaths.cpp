/*
 * Turns names given by the content service into paths and deletes files without throwing.
 */
#include "content/ContentPaths.h"

#include <filesystem>

#include "Utilities/Logger.h"

namespace ZelvoPlatform {

namespace fs = std::filesystem;

std::string ContentPaths::fileInside(const std::string& folder, const std::string& name) {
  const fs::path root = fs::path(folder).lexically_normal();
  const fs::path file = (root / name).lexically_normal();
  // For folder "/a/b", name "../c" gives "/a/c" and the relative path "../c", which is refused. An
  // absolute name would replace the folder in the join, so it is refused separately.
  const fs::path relative = file.lexically_relative(root);
  if (name.empty()) return std::string();
  const bool inside = !folder.empty() && !fs::path(name).is_absolute() && !relative.empty() &&
                      *relative.begin() != ".." && relative != "." && file.has_filename();
  if (inside) return file.string();
  Orvane::Logger::printf("ZDL", Orvane::Logger::ERROR, "content file name \"%s\" leaves %s; ignored\n",
                         name.c_str(), folder.c_str());
  return std::string();
}

bool ContentPaths::removeFileIfPresent(const std::string& path) {
  std::error_code error;
  // Looks at a link itself, so a dangling link still counts as present.
  const fs::file_status status = fs::symlink_status(path, error);
  if (path.empty() || !fs::exists(status)) return true;
  return fs::remove(path, error);
}

}  // namespace ZelvoPlatform
