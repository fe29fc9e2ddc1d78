// One frame of a shipped level (zelvo 1-1) drawn at 320 x 480 with the whole level in view, as
// the level renderer draws it, finished with glFinish so that the software rasteriser's work is
// in the time. Reports milliseconds per frame and, from the GL counting layer, the draw calls and
// the bytes of vertex buffer uploads per frame. Run with LP_NUM_THREADS=2 for a 2-core machine.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "DrawnLevel.h"
#include "Graphics/GLCalls.h"

namespace {

void BM_LevelDraw(benchmark::State& state) {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  const char* error = nullptr;
  if (!ZelvoBench::openDrawnLevel(context, world, "zelvo/1-1", error)) {
    state.SkipWithError(error);
    return;
  }
  Orvane::SpriteBatch batch;
  const Orvane::Camera camera = ZelvoTools::wholeLevelCamera(*world, 320.0f / 480.0f);
  ZelvoTools::drawFrame(*world, batch, camera, 31);  // the masks, once
  unsigned long long draws = 0, bytes = 0;
  for (auto _ : state) {
    Orvane::GLCalls::beginCounting();
    ZelvoTools::drawFrame(*world, batch, camera, 31);
    glFinish();
    draws += Orvane::GLCalls::counts().drawCalls;
    bytes += Orvane::GLCalls::counts().bytesUploaded;
    Orvane::GLCalls::endCounting();
  }
  state.counters["draws/frame"] = double(draws) / double(state.iterations());
  state.counters["bytes/frame"] = double(bytes) / double(state.iterations());
  world.reset();
  ZelvoTools::forgetScreenTextures();
  context.release();
}
BENCHMARK(BM_LevelDraw)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
