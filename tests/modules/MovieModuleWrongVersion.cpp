// A movie decoder module built against a newer table than the game's; the game must not call
// into it, so its functions are left empty.
#include "movie/MovieDecoderApi.h"

namespace {

ZelvoMovieDecoderApi newerTable() {
  ZelvoMovieDecoderApi api{};
  api.version = ZELVO_MOVIE_DECODER_API_VERSION + 1;
  return api;
}

const ZelvoMovieDecoderApi kApi = newerTable();

}  // namespace

extern "C" __attribute__((visibility("default"))) const ZelvoMovieDecoderApi* zelvo_movie_decoder_api(void) {
  return &kApi;
}
