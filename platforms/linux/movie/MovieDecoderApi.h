// The movie decoder module's plain C table: the game opens libzelvo_movie.so only when the first
// movie is asked for, so the decoding libraries cost nothing at start-up. A decoder is an opaque
// handle; what a function returns by pointer lives until the next call on the same handle.
#pragma once

#include <stddef.h>
#include <stdint.h>

extern "C" {

// Raised whenever a function is added, removed or changes meaning.
#define ZELVO_MOVIE_DECODER_API_VERSION 1
#define ZELVO_MOVIE_DECODER_ENTRY "zelvo_movie_decoder_api"

typedef struct ZelvoMovieDecoder ZelvoMovieDecoder;

typedef struct ZelvoMovieDecoderApi {
  int version;
  ZelvoMovieDecoder* (*create)(void);
  void (*destroy)(ZelvoMovieDecoder* decoder);
  // 1 when the file is a movie the decoder plays; otherwise 0 with the reason in error.
  int (*open)(ZelvoMovieDecoder* decoder, const char* path);
  const char* (*error)(const ZelvoMovieDecoder* decoder);
  int (*width)(const ZelvoMovieDecoder* decoder);
  int (*height)(const ZelvoMovieDecoder* decoder);
  double (*duration)(const ZelvoMovieDecoder* decoder);
  const int* (*audioTrackIds)(const ZelvoMovieDecoder* decoder, size_t* count);
  int (*advanceTo)(ZelvoMovieDecoder* decoder, double seconds);
  int (*seek)(ZelvoMovieDecoder* decoder, double seconds);
  const uint8_t* (*rgba)(const ZelvoMovieDecoder* decoder, size_t* size);
  double (*frameTime)(const ZelvoMovieDecoder* decoder);
  int (*ended)(const ZelvoMovieDecoder* decoder);
  // The first audio track as mono floats at the rate, held by the decoder; 0 when there is none.
  int (*decodeAudio)(ZelvoMovieDecoder* decoder, int sampleRate, const float** samples, size_t* count);
} ZelvoMovieDecoderApi;

typedef const ZelvoMovieDecoderApi* (*ZelvoMovieDecoderEntry)(void);

}  // extern "C"
