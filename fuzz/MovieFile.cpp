// Any bytes as a movie file: open it as the shell's player does, decode its first second of
// pictures, seek back into it and decode its sound.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "movie/ffmpeg/FFmpegMovieDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char path[] = "/tmp/zelvo-movie-fuzz-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 0;
  FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(path);
    return 0;
  }
  fwrite(data, 1, size, file);
  fclose(file);
  ZelvoPlatform::FFmpegMovieDecoder decoder;
  if (decoder.open(path)) {
    for (double t = 0; t < 1.0 && decoder.advanceTo(t); t += 0.1) {
    }
    decoder.seek(0.25);
    std::vector<float> sound;
    decoder.decodeAudio(8000, sound);
  }
  unlink(path);
  return 0;
}
