/*
 * Finds the decoder module beside the executable, loads it on the first open and passes calls on
 * through its function table. The module handle, the table and the decoder handle are set in that
 * order, and the table is stored only once a decoder exists. The other methods therefore test the
 * decoder handle alone and give a neutral answer without one. Sound samples, track ids and error
 * text are copied out of the module's memory, while pictures are handed on as pointers into it.
 */
#include "movie/MovieDecoder.h"

#include <dlfcn.h>
#include <unistd.h>

namespace ZelvoPlatform {

const char* const MovieDecoder::kModuleName = "libzelvo_movie.so";

std::string MovieDecoder::modulePath() {
  // The executable's own folder: never the working directory or a search path someone else sets.
  char exe[4096];
  // readlink writes no terminating zero, so the string below is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length <= 0) return std::string();
  const std::string path(exe, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1) + kModuleName;
}

MovieDecoder::~MovieDecoder() {
  // The decoder goes before the module handle, because destroy is code inside the module.
  if (mDecoder != nullptr) mApi->destroy(mDecoder);
  // The module stays mapped (RTLD_NODELETE): its libraries are not loaded again for the next movie.
  if (mModule != nullptr) dlclose(mModule);
}

// The player's unplayable-movie line tells the reason: the decoder itself logs nothing.
bool MovieDecoder::unplayable(const std::string& reason) {
  mError = "no movie decoder: " + reason;
  return false;
}

bool MovieDecoder::loadModule() {
  const std::string& path = mModulePath;
  if (path.empty()) return unplayable("the executable's folder is unknown");
  // RTLD_NOW makes an unresolved function fail here rather than in the middle of a movie;
  // RTLD_LOCAL keeps the module's symbols out of later lookups.
  mModule = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (mModule == nullptr) {
    const char* reason = dlerror();
    return unplayable(reason != nullptr ? reason : path);
  }
  const auto entry = reinterpret_cast<ZelvoMovieDecoderEntry>(dlsym(mModule, ZELVO_MOVIE_DECODER_ENTRY));
  const ZelvoMovieDecoderApi* api = entry != nullptr ? entry() : nullptr;
  if (api == nullptr) return unplayable(path + " has no " ZELVO_MOVIE_DECODER_ENTRY);
  // Checked before any function of the table is called, since another version may order or define
  // them differently.
  if (api->version != ZELVO_MOVIE_DECODER_API_VERSION)
    return unplayable(path + " is of version " + std::to_string(api->version) + ", not " +
                      std::to_string(ZELVO_MOVIE_DECODER_API_VERSION));
  mDecoder = api->create();
  if (mDecoder == nullptr) return unplayable("out of memory");
  mApi = api;
  return true;
}

bool MovieDecoder::open(const std::string& path) {
  mAudioTracks.clear();
  // A failed dlopen leaves the module null, so the next open tries again. A module that loaded but
  // gave no decoder is not retried, and the first reason stays in mError.
  if (mDecoder == nullptr && (mModule != nullptr || !loadModule())) return false;
  const bool opened = mApi->open(mDecoder, path.c_str()) != 0;
  mError = mApi->error(mDecoder);
  size_t count = 0;
  const int* ids = mApi->audioTrackIds(mDecoder, &count);
  if (opened && ids != nullptr) mAudioTracks.assign(ids, ids + count);
  return opened;
}

int MovieDecoder::width() const {
  return mDecoder != nullptr ? mApi->width(mDecoder) : 0;
}

int MovieDecoder::height() const {
  return mDecoder != nullptr ? mApi->height(mDecoder) : 0;
}

double MovieDecoder::duration() const {
  return mDecoder != nullptr ? mApi->duration(mDecoder) : 0;
}

bool MovieDecoder::advanceTo(double seconds) {
  return mDecoder != nullptr && mApi->advanceTo(mDecoder, seconds) != 0;
}

bool MovieDecoder::seek(double seconds) {
  return mDecoder != nullptr && mApi->seek(mDecoder, seconds) != 0;
}

const uint8_t* MovieDecoder::rgba() const {
  if (mDecoder == nullptr) return nullptr;
  size_t size = 0;
  const uint8_t* pixels = mApi->rgba(mDecoder, &size);
  // A picture of another size than the movie's is never handed on as one of it.
  const int w = width(), h = height();
  // A 640x360 movie must give exactly 640 * 360 * 4 = 921600 bytes.
  if (pixels == nullptr || w < 1 || h < 1 || size != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
    return nullptr;
  return pixels;
}

double MovieDecoder::frameTime() const {
  return mDecoder != nullptr ? mApi->frameTime(mDecoder) : -1;
}

bool MovieDecoder::ended() const {
  // Without a decoder the movie counts as ended, so a caller waiting for the end does not wait
  // forever.
  return mDecoder == nullptr || mApi->ended(mDecoder) != 0;
}

bool MovieDecoder::decodeAudio(int sampleRate, std::vector<float>& samples) {
  samples.clear();
  if (mDecoder == nullptr) return false;
  const float* data = nullptr;
  size_t count = 0;
  const bool ok = mApi->decodeAudio(mDecoder, sampleRate, &data, &count) != 0;
  if (data != nullptr) samples.assign(data, data + count);
  return ok && !samples.empty();
}

}  // namespace ZelvoPlatform
