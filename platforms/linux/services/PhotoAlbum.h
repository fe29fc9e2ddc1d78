// The photo album the shell saves downloaded pictures into. XdgPhotoAlbum is the desktop's;
// RecordingPhotoAlbum stands in for it in tests and tools.
#pragma once

#include <string>

#include "gl/Image.h"

namespace ZelvoPlatform {

class PhotoAlbum {
public:
  virtual ~PhotoAlbum() = default;

  // False, with the reason, when the picture could not be saved.
  virtual bool saveImage(const Image& image, std::string& error) = 0;
};

}  // namespace ZelvoPlatform
