// One open movie file, decoded by the movie decoder module (libzelvo_movie.so beside the
// executable). The module is opened the first time a decoder opens a file; when it cannot be
// opened, or is of another version, no file opens and error() says why.
// Not thread-safe: one thread uses a decoder at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "movie/MovieDecoderApi.h"

namespace ZelvoPlatform {

class MovieDecoder {
public:
  static const char* const kModuleName;

  MovieDecoder() : mModulePath(modulePath()) {}
  // A decoder of the module at the path (tests and tools).
  explicit MovieDecoder(std::string module) : mModulePath(std::move(module)) {}
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // The module's file in the folder of the running executable; empty when that is unknown.
  static std::string modulePath();

  // False with the reason in error() when the file is no movie this decoder plays.
  bool open(const std::string& path);
  const std::string& error() const { return mError; }

  int width() const;
  int height() const;
  double duration() const;
  // The stream ids of the audio tracks.
  const std::vector<int>& audioTrackIds() const { return mAudioTracks; }

  // Decodes forward to the frame that shows at the time; false once the video has no more.
  bool advanceTo(double seconds);
  // Exact: afterwards the frame that shows at the time is the current one.
  bool seek(double seconds);
  // The current frame of width() x height() RGBA pixels, top row first; null before the first.
  const uint8_t* rgba() const;
  double frameTime() const;
  bool ended() const;

  // The first audio track as mono floats at the rate; false when there is none or it fails.
  bool decodeAudio(int sampleRate, std::vector<float>& samples);

private:
  bool loadModule();
  bool unplayable(const std::string& reason);

  std::string mModulePath;
  void* mModule = nullptr;
  const ZelvoMovieDecoderApi* mApi = nullptr;
  ZelvoMovieDecoder* mDecoder = nullptr;
  std::string mError;
  std::vector<int> mAudioTracks;
};

}  // namespace ZelvoPlatform
