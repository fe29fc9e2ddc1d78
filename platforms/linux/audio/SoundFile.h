// A sound file opened for decoding with libsndfile, from bytes in memory or from a local file, read
// as 16-bit frames. Only mono and stereo files are taken; a file whose header promises nothing,
// or whose format libsndfile does not know, does not open.
#pragma once

#include <sndfile.h>

#include <string>

#include "Sound/AudioKit.h"

namespace ZelvoPlatform {

class SoundFile {
public:
  SoundFile() = default;
  ~SoundFile();
  SoundFile(const SoundFile&) = delete;
  SoundFile& operator=(const SoundFile&) = delete;

  // The bytes must stay until close.
  Orvane::AudioKit::Result openMemory(const char* data, unsigned length);
  // Regular files only: no devices, pipes or anything that is not a plain file on disk.
  Orvane::AudioKit::Result openPath(const std::string& path);
  void close();

  // Frames read into out (frames * channels() samples); 0 at the end or on a read error.
  long readFrames(short* out, long frames);
  bool rewind();

  int channels() const { return mInfo.channels; }
  int sampleRate() const { return mInfo.samplerate; }
  // As the file describes itself; reads may give fewer when it is cut short.
  long frames() const { return static_cast<long>(mInfo.frames); }

private:
  struct Memory {
    const char* data;
    sf_count_t length;
    sf_count_t position;
  };
  static sf_count_t memoryLength(void* user);
  static sf_count_t memorySeek(sf_count_t offset, int whence, void* user);
  static sf_count_t memoryRead(void* target, sf_count_t count, void* user);
  static sf_count_t memoryTell(void* user);

  Orvane::AudioKit::Result checkOpened();

  SNDFILE* mFile = nullptr;
  SF_INFO mInfo = {};
  Memory mMemory = {nullptr, 0, 0};
};

}  // namespace ZelvoPlatform
