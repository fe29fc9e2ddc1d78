// One queued download of one asset version, fixed when made: where from, where to, whether to
// unpack it (into a folder named after the file when isDirectory), and the caller's user info
// that comes back with every notification (the item is the notification's object).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/PlistValue.h"

class KVXAssetDownloadItem {
public:
  KVXAssetDownloadItem(const std::string& sourceURL, const std::string& destinationURL, bool isArchive,
                       bool isDirectory, const ZelvoPlatform::PlistValue& userInfo);

  const std::string& sourceURL() const { return mSourceURL; }
  // A "file://" URL.
  const std::string& destinationURL() const { return mDestinationURL; }
  // The destination as a plain path.
  std::string destinationPath() const;
  bool isArchive() const { return mIsArchive; }
  bool isDirectory() const { return mIsDirectory; }
  const ZelvoPlatform::PlistValue& userInfo() const { return mUserInfo; }
  std::string description() const;
  // The most the download may write; set before it is queued (0: the copier's own bound).
  uint64_t maxBytes() const { return mMaxBytes; }
  void setMaxBytes(uint64_t bytes) { mMaxBytes = bytes; }

private:
  const std::string mSourceURL;
  const std::string mDestinationURL;
  const bool mIsArchive;
  const bool mIsDirectory;
  const ZelvoPlatform::PlistValue mUserInfo;
  uint64_t mMaxBytes = 0;
};
