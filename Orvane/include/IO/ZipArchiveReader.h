// Indexes a zip archive once and reads single entries into memory. Archives come from outside,
// so every entry's sizes and data offset are checked against the archive before it is read.
#pragma once

#include <minizip/unzip.h>

#include <map>
#include <string>
#include <vector>

namespace Orvane {

class ZipArchiveReader {
public:
  struct FileLocation {
    unz64_file_pos position;
    unz_file_info64 info;
  };

  explicit ZipArchiveReader(const std::string& archivePath);
  ~ZipArchiveReader();

  std::vector<std::string> getFilenames() const;
  // Makes the entry current and opens it; false (and no current entry) when it cannot be.
  bool openFile(const std::string& name);
  int getCurrentFileSize() const;
  // Fills the buffer with getCurrentFileSize() bytes; false when the entry is damaged.
  bool readCurrentFile(void* buffer);

private:
  ZipArchiveReader(const ZipArchiveReader&) = delete;
  ZipArchiveReader& operator=(const ZipArchiveReader&) = delete;

  void index();
  bool plausible(const unz_file_info64& info) const;
  void closeCurrent();

  unzFile mArchive;
  unsigned long long mArchiveSize;
  std::map<std::string, FileLocation> mEntries;
  unz_file_info64 mCurrentInfo;
  bool mCurrentOpen;
};

}  // namespace Orvane
