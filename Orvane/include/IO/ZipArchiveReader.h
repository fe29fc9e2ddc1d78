// Indexes a zip archive once and reads single entries into memory. Archives come from outside,
// so every entry's sizes and data offset are checked against the archive before it is read.
#pragma once

#include <minizip/unzip.h>

#include <cstddef>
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
  // An archive in memory as minizip's file functions read it.
  struct MemoryArchive {
    const unsigned char* bytes;
    unsigned long long size;
    unsigned long long at;
  };

  explicit ZipArchiveReader(const std::string& archivePath);
  // An archive held in memory, read in place: the bytes must outlive the reader.
  ZipArchiveReader(const void* bytes, size_t size);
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

  // Indexes the archive just opened, or says that it could not be.
  void indexOpened(const std::string& source);
  void index();
  bool plausible(const unz_file_info64& info) const;
  void closeCurrent();

  unzFile mArchive;
  unsigned long long mArchiveSize;
  MemoryArchive mMemory;
  std::map<std::string, FileLocation> mEntries;
  unz_file_info64 mCurrentInfo;
  bool mCurrentOpen;
};

}  // namespace Orvane
