// Any bytes as a movie file: open it as the shell's player does, decode its first second of
// pictures, seek back into it and decode its sound.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "movie/ffmpeg/FFmpegMovieDecoder.h"

namespace {

// One file for every input, in memory and reached through its descriptor's name, so that nothing
// waits for a disk or is left behind however the run ends; each input replaces the last one's bytes.
struct InputFile {
  int fd = memfd_create("zelvo-movie-fuzz", 0);
  std::string path = "/proc/self/fd/" + std::to_string(fd);

  bool hold(const uint8_t* data, size_t size) const {
    if (fd < 0 || ftruncate(fd, 0) != 0) return false;
    for (size_t at = 0; at < size;) {
      const ssize_t written = pwrite(fd, data + at, size - at, static_cast<off_t>(at));
      if (written <= 0) return false;
      at += static_cast<size_t>(written);
    }
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const InputFile* file = new InputFile();
  if (!file->hold(data, size)) return 0;
  ZelvoPlatform::FFmpegMovieDecoder decoder;
  if (decoder.open(file->path)) {
    for (double t = 0; t < 1.0 && decoder.advanceTo(t); t += 0.1) {
    }
    decoder.seek(0.25);
    std::vector<float> sound;
    decoder.decodeAudio(8000, sound);
  }
  return 0;
}
