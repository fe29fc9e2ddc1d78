// A movie decoder module built against a newer table than the game's.
#include "movie/MovieDecoderApi.h"

namespace {

const ZelvoMovieDecoderApi kApi = {ZELVO_MOVIE_DECODER_API_VERSION + 1,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};

}  // namespace

extern "C" __attribute__((visibility("default"))) const ZelvoMovieDecoderApi* zelvo_movie_decoder_api(void) {
  return &kApi;
}
