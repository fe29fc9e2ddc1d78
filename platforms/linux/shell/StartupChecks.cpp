#include "shell/StartupChecks.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "shell/StartupFiles.h"

namespace ZelvoPlatform {
namespace {

// The data folder itself (the user store) and the user folders the file manager reads from.
constexpr const char* kUserFolders[] = {"", "/ZEPT", "/ZEPT/Content"};

bool isReadableFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

bool makeFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (!ec && std::filesystem::is_directory(path, ec)) return true;
  error = "cannot create the data folder " + path + ": " + (ec ? ec.message() : "it is not a folder");
  return false;
}

// A file made and removed again: permissions alone do not tell (read-only mounts, root).
bool canWriteTo(const std::string& folder, std::string& error) {
  std::string path = folder + "/.zelvo-write-test-XXXXXX";
  const int file = mkstemp(path.data());
  const bool written = file >= 0 && write(file, "z", 1) == 1;
  const int reason = errno;
  if (file >= 0) {
    close(file);
    unlink(path.c_str());
  }
  if (!written) error = "cannot write to the data folder " + folder + ": " + std::strerror(reason);
  return written;
}

}  // namespace

bool checkContent(const std::string& contentDir, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(contentDir + "/Zelvo", ec)) {
    error = "no content under " + contentDir + ": it has no Zelvo/ folder";
    return false;
  }
  for (const char* file : kRequiredStartupFiles) {
    const std::string path = contentDir + file;
    if (isReadableFile(path)) continue;
    error =
        "the start-up file " + path + (std::filesystem::exists(path, ec) ? " cannot be read" : " is missing");
    return false;
  }
  return true;
}

bool openDataFolder(const std::string& dataDir, DataFolderLock& lock, std::string& error) {
  if (!makeFolder(dataDir, error) || !lock.acquire(dataDir, error)) return false;
  for (const char* folder : kUserFolders)
    if (!makeFolder(dataDir + folder, error) || !canWriteTo(dataDir + folder, error)) return false;
  return true;
}

}  // namespace ZelvoPlatform
