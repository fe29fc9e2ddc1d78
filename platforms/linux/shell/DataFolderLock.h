// One game per data folder: an advisory lock (flock) on a file in the folder, held for as long
// as this object lives. The kernel drops it when the holder dies, so a killed game never
// blocks the next start.
#pragma once

#include <string>

namespace ZelvoPlatform {

class DataFolderLock {
public:
  static constexpr const char* kFileName = "zelvo.lock";

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock of an existing folder; false with a one-line reason when another game holds
  // it or the lock file cannot be made.
  bool acquire(const std::string& folder, std::string& error);
  bool isHeld() const { return mFile >= 0; }

private:
  int mFile = -1;
};

}  // namespace ZelvoPlatform
