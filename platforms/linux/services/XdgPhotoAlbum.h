// The desktop's photo album: the user's pictures folder (XDG) and "Zelvo" in it. Each picture is
// written whole under a temporary name, then moved in under a fresh name, never over a file.
#pragma once

#include "services/PhotoAlbum.h"

namespace ZelvoPlatform {

class XdgPhotoAlbum : public PhotoAlbum {
public:
  // The album folder: picturesFolder() + "/Zelvo".
  XdgPhotoAlbum();
  explicit XdgPhotoAlbum(std::string folder) : mFolder(std::move(folder)) {}

  bool saveImage(const Image& image, std::string& error) override;

  // XDG_PICTURES_DIR of the user's folder settings, else ~/Pictures.
  static std::string picturesFolder();
  const std::string& folder() const { return mFolder; }

private:
  std::string mFolder;
};

}  // namespace ZelvoPlatform
