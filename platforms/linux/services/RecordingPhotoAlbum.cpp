/*
 * Logs the picture's size before looking at mFails, so a refused picture still appears in the log
 * but not in mSaved.
 */
#include "services/RecordingPhotoAlbum.h"

namespace ZelvoPlatform {

bool RecordingPhotoAlbum::saveImage(const Image& image, std::string& error) {
  mLog.push_back("saveImage " + std::to_string(image.width) + "x" + std::to_string(image.height));
  if (mFails) {
    error = "recorded failure";
    return false;
  }
  mSaved.push_back(image);
  return true;
}

}  // namespace ZelvoPlatform
