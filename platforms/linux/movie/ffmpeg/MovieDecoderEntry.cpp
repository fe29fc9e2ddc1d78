// The module's one export: the table over FFmpegMovieDecoder.
#include <new>

#include "movie/MovieDecoderApi.h"
#include "movie/ffmpeg/FFmpegMovieDecoder.h"

using ZelvoPlatform::FFmpegMovieDecoder;

// The handle behind every table call. It owns the decoder and the samples of the last audio
// decode, so pointers handed out from either are dead after destroy.
struct ZelvoMovieDecoder {
  FFmpegMovieDecoder decoder;
  std::vector<float> sound;
};

namespace {

ZelvoMovieDecoder* create() {
  // A failed allocation comes back as null rather than as an exception crossing the C table.
  return new (std::nothrow) ZelvoMovieDecoder();
}

void destroy(ZelvoMovieDecoder* d) {
  delete d;
}

int open(ZelvoMovieDecoder* d, const char* path) {
  return d->decoder.open(path) ? 1 : 0;
}

const char* error(const ZelvoMovieDecoder* d) {
  // Points into the decoder's own string, so a caller that keeps the text past the next change to
  // it must copy it.
  return d->decoder.error().c_str();
}

int width(const ZelvoMovieDecoder* d) {
  return d->decoder.width();
}

int height(const ZelvoMovieDecoder* d) {
  return d->decoder.height();
}

double duration(const ZelvoMovieDecoder* d) {
  return d->decoder.duration();
}

const int* audioTrackIds(const ZelvoMovieDecoder* d, size_t* count) {
  *count = d->decoder.audioTrackIds().size();
  return d->decoder.audioTrackIds().data();
}

int advanceTo(ZelvoMovieDecoder* d, double seconds) {
  return d->decoder.advanceTo(seconds) ? 1 : 0;
}

int seek(ZelvoMovieDecoder* d, double seconds) {
  return d->decoder.seek(seconds) ? 1 : 0;
}

const uint8_t* rgba(const ZelvoMovieDecoder* d, size_t* size) {
  *size = d->decoder.rgba().size();
  // Lends the decoder's pixels without copying; before the first frame the size is 0 and the
  // pointer must not be read.
  return d->decoder.rgba().data();
}

double frameTime(const ZelvoMovieDecoder* d) {
  return d->decoder.frameTime();
}

int ended(const ZelvoMovieDecoder* d) {
  return d->decoder.ended() ? 1 : 0;
}

int decodeAudio(ZelvoMovieDecoder* d, int sampleRate, const float** samples, size_t* count) {
  // Decodes into the handle's buffer, which the next call reuses. Pointer and count are set even
  // on failure, so only the returned 1 vouches for them.
  const bool ok = d->decoder.decodeAudio(sampleRate, d->sound);
  *samples = d->sound.data();
  *count = d->sound.size();
  return ok ? 1 : 0;
}

// Filled by position: width and height, or advanceTo and seek, share a signature, so a swapped
// pair would still compile.
const ZelvoMovieDecoderApi kApi = {ZELVO_MOVIE_DECODER_API_VERSION,
                                   create,
                                   destroy,
                                   open,
                                   error,
                                   width,
                                   height,
                                   duration,
                                   audioTrackIds,
                                   advanceTo,
                                   seek,
                                   rgba,
                                   frameTime,
                                   ended,
                                   decodeAudio};

}  // namespace

// C linkage and default visibility keep the plain name findable by dlsym; the table is static and
// is not freed.
extern "C" __attribute__((visibility("default"))) const ZelvoMovieDecoderApi* zelvo_movie_decoder_api(void) {
  return &kApi;
}
