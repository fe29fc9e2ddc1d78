// The photo album of tests and tools: logs each picture ("saveImage WxH") and keeps it, or
// refuses it when told to.
#pragma once

#include <vector>

#include "services/CallLog.h"
#include "services/PhotoAlbum.h"

namespace ZelvoPlatform {

class RecordingPhotoAlbum : public PhotoAlbum {
public:
  explicit RecordingPhotoAlbum(CallLog& log) : mLog(log) {}

  bool saveImage(const Image& image, std::string& error) override;

  bool mFails = false;
  std::vector<Image> mSaved;

private:
  CallLog& mLog;
};

}  // namespace ZelvoPlatform
