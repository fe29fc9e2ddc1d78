/*
 * Saves pictures as numbered PNG files in an album folder whose path is settled at construction. A
 * save makes the folder if needed, writes the picture under a temporary name beside its final
 * place, links it to the first free number and drops the temporary name. Each failure leaves a
 * reason in error, and the temporary file is removed on every path once it exists.
 */
#include "services/XdgPhotoAlbum.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace ZelvoPlatform {

namespace {

const int kMaxNames = 100000;

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  return home != nullptr ? home : ".";
}

// XDG_PICTURES_DIR="$HOME/Pictures" as the folder settings file writes it.
bool picturesSetting(const std::string& line, std::string& folder) {
  const std::string key = "XDG_PICTURES_DIR=\"";
  // The extra character in the length test keeps the opening quote from also counting as the
  // closing one. A comment line fails because the key must stand at the very start.
  if (line.compare(0, key.size(), key) != 0 || line.size() < key.size() + 1 || line.back() != '"')
    return false;
  std::string value = line.substr(key.size(), line.size() - key.size() - 1);
  if (value.compare(0, 5, "$HOME") == 0) value = homeFolder() + value.substr(5);
  // With HOME unset, "$HOME/Pictures" becomes "./Pictures" and is refused here, as only absolute
  // folders count.
  if (value.empty() || value[0] != '/') return false;
  folder = value;
  return true;
}

bool makeFolders(const std::string& path) {
  // Starts past the leading slash, so mkdir never gets an empty name. "/a/b" makes "/a", then,
  // with no slash left, the whole path.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // EEXIST is also what mkdir gives for a plain file, so the end result is checked to be a folder.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

XdgPhotoAlbum::XdgPhotoAlbum() : mFolder(picturesFolder() + "/Zelvo") {}

std::string XdgPhotoAlbum::picturesFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string settings =
      (config != nullptr && *config == '/' ? std::string(config) : homeFolder() + "/.config") +
      "/user-dirs.dirs";
  std::ifstream in(settings);
  std::string line, folder;
  while (std::getline(in, line))
    if (picturesSetting(line, folder)) return folder;
  return homeFolder() + "/Pictures";
}

bool XdgPhotoAlbum::saveImage(const Image& image, std::string& error) {
  if (!makeFolders(mFolder)) {
    error = "cannot make the album folder " + mFolder + ": " + std::strerror(errno);
    return false;
  }
  // Must lie in the album folder itself, because link() cannot cross file systems.
  std::string temporary = mFolder + "/.saving-XXXXXX";
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    error = "cannot write into the album folder " + mFolder + ": " + std::strerror(errno);
    return false;
  }
  close(fd);
  if (!writePNG(temporary, image)) {
    unlink(temporary.c_str());
    error = "cannot write the picture into " + mFolder;
    return false;
  }
  // link() fails on an existing name, so a picture already there is never replaced.
  for (int n = 1; n <= kMaxNames; ++n) {
    const std::string name = mFolder + "/Zelvo-" + std::to_string(n) + ".png";
    if (link(temporary.c_str(), name.c_str()) == 0) {
      unlink(temporary.c_str());
      return true;
    }
    // Only a taken name is worth another number; other errors would repeat.
    if (errno != EEXIST) break;
  }
  // Built before unlink, which may change errno.
  error = std::string("cannot name the picture in ") + mFolder + ": " + std::strerror(errno);
  unlink(temporary.c_str());
  return false;
}

}  // namespace ZelvoPlatform
