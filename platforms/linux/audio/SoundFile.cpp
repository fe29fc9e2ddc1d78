/*
 * Opens a sound through libsndfile, from bytes or from a path, and decodes it to 16-bit frames.
 * Both ways of opening first close what was open and end in checkOpened(), which closes again
 * whatever it refuses. For bytes, the static callbacks play the part of a file over mMemory, whose
 * address libsndfile keeps until close().
 */
#include "audio/SoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace ZelvoPlatform {

using Orvane::AudioKit;

namespace {
const int kMaxSampleRate = 384000;
}  // namespace

SoundFile::~SoundFile() {
  close();
}

sf_count_t SoundFile::memoryLength(void* user) {
  return static_cast<Memory*>(user)->length;
}

sf_count_t SoundFile::memorySeek(sf_count_t offset, int whence, void* user) {
  Memory* memory = static_cast<Memory*>(user);
  sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? memory->position : memory->length;
  // Compared by subtraction, so a huge offset can't overflow the sum. With length 100 and position
  // 40, SEEK_CUR by 60 lands on the end and is allowed, while 61 fails and leaves the position
  // alone.
  if (offset > memory->length - base || base + offset < 0) return -1;
  memory->position = base + offset;
  return memory->position;
}

sf_count_t SoundFile::memoryRead(void* target, sf_count_t count, void* user) {
  Memory* memory = static_cast<Memory*>(user);
  if (count < 0) return 0;
  const sf_count_t left = memory->length - memory->position;
  if (count > left) count = left;
  std::memcpy(target, memory->data + memory->position, static_cast<size_t>(count));
  memory->position += count;
  return count;
}

sf_count_t SoundFile::memoryTell(void* user) {
  return static_cast<Memory*>(user)->position;
}

AudioKit::Result SoundFile::openMemory(const char* data, unsigned length) {
  close();
  if (data == nullptr || length == 0) return AudioKit::ERR_FILE_BAD;
  mMemory = {data, static_cast<sf_count_t>(length), 0};
  // The null entry is the write callback, not needed when only reading.
  SF_VIRTUAL_IO io = {memoryLength, memorySeek, memoryRead, nullptr, memoryTell};
  mFile = sf_open_virtual(&io, SFM_READ, &mInfo, &mMemory);
  return checkOpened();
}

AudioKit::Result SoundFile::openPath(const std::string& path) {
  close();
  struct stat info;
  // Checked before open(), which would block on a pipe that has no writer.
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return AudioKit::ERR_FILE_NOTFOUND;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return AudioKit::ERR_FILE_NOTFOUND;
  mFile = sf_open_fd(fd, SFM_READ, &mInfo, SF_TRUE);
  if (mFile == nullptr) ::close(fd);
  return checkOpened();
}

AudioKit::Result SoundFile::checkOpened() {
  if (mFile == nullptr) return AudioKit::ERR_FORMAT;
  AudioKit::Result result = AudioKit::OK;
  // OpenALSound knows only mono and stereo formats and divides by the sample rate, so neither may
  // be out of range.
  if (mInfo.channels < 1 || mInfo.channels > 2 || mInfo.samplerate < 1 || mInfo.samplerate > kMaxSampleRate)
    result = AudioKit::ERR_FORMAT;
  else if (mInfo.frames <= 0)
    result = AudioKit::ERR_FILE_BAD;
  if (result != AudioKit::OK) close();
  return result;
}

void SoundFile::close() {
  if (mFile != nullptr) sf_close(mFile);
  mFile = nullptr;
  // libsndfile expects a zeroed format field when opening for reading, so nothing of the last file
  // may stay behind.
  mInfo = SF_INFO();
  mMemory = {nullptr, 0, 0};
}

long SoundFile::readFrames(short* out, long frames) {
  if (mFile == nullptr || frames <= 0) return 0;
  const sf_count_t read = sf_readf_short(mFile, out, frames);
  return read > 0 ? static_cast<long>(read) : 0;
}

bool SoundFile::rewind() {
  return mFile != nullptr && sf_seek(mFile, 0, SEEK_SET) == 0;
}

}  // namespace ZelvoPlatform
