// The movie screen's start on the shipped intro movie: the asset's probe on its worker, then the
// item's preparation as the player does it (open, the first frame, the whole sound at the player's
// rate). Reports milliseconds per start (wall) and the seconds of sound decoded.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "movie/MovieAsset.h"
#include "movie/MoviePlayer.h"
#include "movie/MoviePlayerItem.h"

namespace {

using namespace ZelvoPlatform;

const std::string kMovie = std::string(ZELVO_BUILD_CONTENT_DIR) + "/Zelvo/Movies/Introstory.mp4";

void BM_MovieStart(benchmark::State& state) {
  double soundSeconds = 0;
  for (auto _ : state) {
    std::shared_ptr<MovieAsset> asset = std::make_shared<MovieAsset>(kMovie);
    bool loaded = false;
    asset->loadValuesAsynchronously({"tracks", "playable"}, [&loaded] { loaded = true; });
    while (!loaded) asset->runTurn();
    if (!asset->playable()) {
      state.SkipWithError(("not playable: " + asset->error()).c_str());
      return;
    }
    MoviePlayerItem item(asset);
    item.prepare(MoviePlayer::kSoundRate);
    if (item.status() != MoviePlayerItem::StatusReadyToPlay || item.soundRate() == 0) {
      state.SkipWithError("the movie did not become ready with its sound");
      return;
    }
    soundSeconds = double(item.sound().size()) / item.soundRate();
  }
  state.counters["sound_s"] = soundSeconds;
}
// The probe runs on the asset's worker: wall time, not the main thread's.
BENCHMARK(BM_MovieStart)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
