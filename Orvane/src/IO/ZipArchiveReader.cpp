/*
 * Reads zip archives through minizip, from a file or from bytes in memory. Construction walks the
 * directory once into a map from name to position and sizes. After that openFile selects an entry,
 * getCurrentFileSize tells how large a buffer it needs, and readCurrentFile unpacks it whole and
 * closes it. One entry is open at a time, and its declared sizes are checked against the archive
 * before anyone allocates by them.
 */
#include "IO/ZipArchiveReader.h"

#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstring>

#include "Utilities/Logger.h"

namespace Orvane {

namespace {

const unsigned kMaxNameLength = 256;
const unsigned long long kMaxDeflateRatio = 1032;  // deflate cannot expand data further than this
const unsigned long kEncryptedFlag = 1;

// minizip cannot find an end record at offset 0, so it refuses the valid archive that holds
// nothing at all (what packing an empty folder gives); that one is simply empty.
const unsigned char kEmpty[22] = {'P', 'K', 5, 6};

bool isEmptyArchive(const unsigned char* bytes, unsigned long long size) {
  // The four listed values leave the other 18 bytes at zero, and all 22 must match.
  return bytes != nullptr && size == sizeof(kEmpty) && std::memcmp(bytes, kEmpty, sizeof(kEmpty)) == 0;
}

bool isEmptyArchive(const std::string& path, unsigned long long size) {
  // The size is tested first, so an archive of another length is not opened a second time here.
  if (size != sizeof(kEmpty)) return false;
  unsigned char bytes[sizeof(kEmpty)];
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  const bool read = std::fread(bytes, 1, sizeof(bytes), file) == sizeof(bytes);
  std::fclose(file);
  return read && isEmptyArchive(bytes, size);
}

// minizip's file functions over bytes in memory; the stream is the archive itself.
typedef ZipArchiveReader::MemoryArchive MemoryArchive;

voidpf ZCALLBACK memoryOpen(voidpf opaque, const void* /*name*/, int /*mode*/) {
  // The archive itself serves as the stream, so opening is no more than rewinding it.
  static_cast<MemoryArchive*>(opaque)->at = 0;
  return opaque;
}

uLong ZCALLBACK memoryRead(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size) {
  MemoryArchive* memory = static_cast<MemoryArchive*>(stream);
  // Reads stop at the end of the bytes: with size 100 and position 90, a request for 20 copies 10
  // and returns 10, which minizip takes as a short read.
  const unsigned long long left = memory->at < memory->size ? memory->size - memory->at : 0;
  const uLong count = size < left ? size : static_cast<uLong>(left);
  std::memcpy(buffer, memory->bytes + memory->at, count);
  memory->at += count;
  return count;
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf /*opaque*/, voidpf stream) {
  return static_cast<MemoryArchive*>(stream)->at;
}

long ZCALLBACK memorySeek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin) {
  MemoryArchive* memory = static_cast<MemoryArchive*>(stream);
  unsigned long long base = 0;
  if (origin == ZLIB_FILEFUNC_SEEK_CUR)
    base = memory->at;
  else if (origin == ZLIB_FILEFUNC_SEEK_END)
    base = memory->size;
  else if (origin != ZLIB_FILEFUNC_SEEK_SET)
    return -1;
  // Written with a subtraction so that the sum cannot overflow. With size 100, a step of 20 from
  // position 90 is refused because 90 exceeds 80.
  if (offset > memory->size || base > memory->size - offset) return -1;
  memory->at = base + offset;
  return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf) {
  // Nothing to release: the bytes belong to whoever built the reader.
  return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf) {
  return 0;
}

}  // namespace

ZipArchiveReader::ZipArchiveReader(const std::string& archivePath)
    : mArchive(nullptr), mArchiveSize(0), mMemory(), mCurrentInfo(), mCurrentOpen(false) {
  struct stat info;
  // Only a regular file is opened, and its size is kept because the later entry checks measure
  // against it.
  if (stat(archivePath.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    mArchiveSize = static_cast<unsigned long long>(info.st_size);
    mArchive = unzOpen64(archivePath.c_str());
  }
  // An empty archive leaves mArchive null and the map empty without logging an error; openFile
  // then returns false for any name.
  if (mArchive == nullptr && isEmptyArchive(archivePath, mArchiveSize)) return;
  indexOpened(archivePath);
}

ZipArchiveReader::ZipArchiveReader(const void* bytes, size_t size)
    : mArchive(nullptr), mArchiveSize(size), mMemory(), mCurrentInfo(), mCurrentOpen(false) {
  // The bytes are not copied, so they must outlive the reader.
  mMemory.bytes = static_cast<const unsigned char*>(bytes);
  mMemory.size = size;
  zlib_filefunc64_def functions;
  functions.zopen64_file = memoryOpen;
  functions.zread_file = memoryRead;
  functions.zwrite_file = memoryWrite;
  functions.ztell64_file = memoryTell;
  functions.zseek64_file = memorySeek;
  functions.zclose_file = memoryClose;
  functions.zerror_file = memoryError;
  // minizip keeps this address for later reads, so the reader must stay where it is while the
  // archive is open.
  functions.opaque = &mMemory;
  if (bytes != nullptr) mArchive = unzOpen2_64("memory", &functions);
  if (mArchive == nullptr && isEmptyArchive(mMemory.bytes, mArchiveSize)) return;
  indexOpened("in memory");
}

void ZipArchiveReader::indexOpened(const std::string& source) {
  if (mArchive == nullptr) {
    Logger::printf("Orvane", Logger::ERROR, "ZipArchiveReader: cannot open the archive %s\n", source.c_str());
    return;
  }
  index();
}

ZipArchiveReader::~ZipArchiveReader() {
  closeCurrent();
  if (mArchive != nullptr) unzClose(mArchive);
}

void ZipArchiveReader::index() {
  for (int err = unzGoToFirstFile(mArchive); err == UNZ_OK; err = unzGoToNextFile(mArchive)) {
    char name[kMaxNameLength + 1];
    FileLocation location;
    // A failure partway ends the walk but keeps the entries found so far.
    if (unzGetCurrentFileInfo64(mArchive, &location.info, name, kMaxNameLength, nullptr, 0, nullptr, 0) !=
        UNZ_OK)
      return;
    if (unzGetFilePos64(mArchive, &location.position) != UNZ_OK) return;
    // minizip adds no terminator when a name fills the buffer, so the length is bounded here. A
    // name of 300 characters is indexed by its first 256.
    const size_t length =
        location.info.size_filename < kMaxNameLength ? location.info.size_filename : kMaxNameLength;
    // A later entry with the same name replaces the earlier one.
    mEntries[std::string(name, strnlen(name, length))] = location;
  }
}

std::vector<std::string> ZipArchiveReader::getFilenames() const {
  std::vector<std::string> names;
  names.reserve(mEntries.size());
  for (const auto& entry : mEntries) names.push_back(entry.first);
  return names;
}

// Refuses what this reader cannot unpack and sizes that cannot be true. The INT_MAX limit is what
// lets sizes travel as int later on.
bool ZipArchiveReader::plausible(const unz_file_info64& info) const {
  if ((info.flag & kEncryptedFlag) != 0) return false;
  if (info.uncompressed_size > static_cast<unsigned long long>(INT_MAX)) return false;
  if (info.compressed_size > mArchiveSize) return false;
  // Stored data is not packed, so its two sizes have to agree.
  if (info.compression_method == 0) return info.uncompressed_size == info.compressed_size;
  if (info.compression_method == Z_DEFLATED)
    return info.uncompressed_size <= info.compressed_size * kMaxDeflateRatio + kMaxDeflateRatio;
  return false;
}

// Clearing the info makes getCurrentFileSize return 0 while nothing is selected.
void ZipArchiveReader::closeCurrent() {
  if (mCurrentOpen) unzCloseCurrentFile(mArchive);
  mCurrentOpen = false;
  mCurrentInfo = unz_file_info64();
}

// An unknown name leaves the currently open entry alone; a known one closes it first, even if the
// new entry then turns out to be damaged.
bool ZipArchiveReader::openFile(const std::string& name) {
  if (mArchive == nullptr) return false;
  auto it = mEntries.find(name);
  if (it == mEntries.end()) {
    Logger::printf("Orvane", Logger::ERROR, "openFile(%s) ERROR! File not found in archive!\n", name.c_str());
    return false;
  }
  closeCurrent();
  FileLocation& location = it->second;
  if (!plausible(location.info) || unzGoToFilePos64(mArchive, &location.position) != UNZ_OK ||
      unzOpenCurrentFile(mArchive) != UNZ_OK) {
    Logger::printf("Orvane", Logger::ERROR, "ZipArchiveReader: entry %s is damaged\n", name.c_str());
    return false;
  }
  mCurrentOpen = true;
  // The data position is known only after the entry is open, since minizip has to read the local
  // header to find it.
  const unsigned long long dataStart = unzGetCurrentFileZStreamPos64(mArchive);
  // With an archive of 1000 bytes and data starting at 900, a packed size of 150 is refused
  // because only 100 bytes remain. Testing the start first keeps the subtraction from wrapping.
  if (dataStart > mArchiveSize || location.info.compressed_size > mArchiveSize - dataStart) {
    Logger::printf("Orvane", Logger::ERROR, "ZipArchiveReader: entry %s runs past the archive\n",
                   name.c_str());
    closeCurrent();
    return false;
  }
  mCurrentInfo = location.info;
  return true;
}

int ZipArchiveReader::getCurrentFileSize() const {
  return static_cast<int>(mCurrentInfo.uncompressed_size);
}

// The buffer must hold getCurrentFileSize() bytes. An entry can be read once per openFile, because
// it is closed here whatever the outcome.
bool ZipArchiveReader::readCurrentFile(void* buffer) {
  if (!mCurrentOpen) return false;
  const int size = getCurrentFileSize();
  int total = 0;
  while (total < size) {
    const int got =
        unzReadCurrentFile(mArchive, static_cast<char*>(buffer) + total, static_cast<unsigned>(size - total));
    // Zero means the data ended early and a negative value is an error; the comparison of total
    // with size below catches both.
    if (got <= 0) break;
    total += got;
  }
  Logger::printf("Orvane", Logger::INFO, "ZipArchiveReader::readCurrentFile() read %d bytes", total);
  // Closing checks the CRC of what was read; the entry is done either way.
  const int closed = unzCloseCurrentFile(mArchive);
  mCurrentOpen = false;
  if (total != size || closed != UNZ_OK) {
    Logger::printf("Orvane", Logger::ERROR,
                   "ZipArchiveReader: entry read %d of %d bytes or failed its check\n", total, size);
    return false;
  }
  return true;
}

}  // namespace Orvane
