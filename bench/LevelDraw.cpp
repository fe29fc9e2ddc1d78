// One frame of a shipped level (zelvo 1-1) drawn at 320 x 480 with the whole level in view, as
// the level renderer draws it, finished with glFinish so that the software rasteriser's work is
// in the time. Reports milliseconds per frame and, from the GL counting layer, the draw calls and
// the bytes of vertex buffer uploads per frame. Run with LP_NUM_THREADS=2 for a 2-core machine.
//
// BM_BasinsFluids: the painted "basins" level (1,600 particles of water, toxic water, oil and
// burning oil, after some fixed steps) at 2 pixels per point, each iteration one whole frame and
// one frame without the fluid stage, both finished with glFinish: reports the whole frame's and
// the fluids' milliseconds and the fluids' microseconds per particle. Instructions, rasterising
// on the main thread: LP_NUM_THREADS=0 valgrind --tool=callgrind --collect-atstart=no
//   '--toggle-collect=*drawFinishedFrame*' bench_LevelDraw --benchmark_filter=Basins
//   --benchmark_min_time=0.000001 (five frames of each kind), then the two functions' inclusive
//   counts from callgrind_annotate --inclusive=yes, divided by five and, for the difference, by the
//   particles.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "DrawnLevel.h"
#include "Graphics/GLCalls.h"
#include "IO/FileManager.h"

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

// Two functions of their own, so that callgrind counts each kind of frame apart.
__attribute__((noinline)) void drawFinishedFrame(Zelvo::World& world, Orvane::SpriteBatch& batch,
                                                 const Orvane::Camera& camera) {
  ZelvoTools::drawFrame(world, batch, camera, 31);
  glFinish();
}

__attribute__((noinline)) void drawFinishedFrameWithoutFluids(Zelvo::World& world, Orvane::SpriteBatch& batch,
                                                              const Orvane::Camera& camera) {
  ZelvoTools::drawFrame(world, batch, camera, 31 & ~2);
  glFinish();
}

double finishedFrameMs(Zelvo::World& world, Orvane::SpriteBatch& batch, const Orvane::Camera& camera,
                       bool fluids) {
  const auto start = std::chrono::steady_clock::now();
  if (fluids)
    drawFinishedFrame(world, batch, camera);
  else
    drawFinishedFrameWithoutFluids(world, batch, camera);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_BasinsFluids(benchmark::State& state) {
  ZelvoPlatform::HeadlessContext context;
  if (!ZelvoBench::openPhoneScreen(context, 2)) {
    state.SkipWithError("no headless GL context");
    return;
  }
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_TEST_LEVELS_DIR, 0);
  std::unique_ptr<Zelvo::World> world(new Zelvo::World(0.8f, 90));
  ZelvoTools::assignScreenTextures(*world);
  world->loadLevel("/basins.png", "/basins.xml", Orvane::SharedPtr<Orvane::Callback>());
  if (!world->mLevelLoaded || !world->mFluids) {
    state.SkipWithError("the basins level did not load");
    return;
  }
  for (int step = 0; step < state.range(0); ++step) {
    world->preUpdate(1.0f / 60);
    world->update(1.0f / 60);
    world->postUpdate(1.0f / 60);
  }
  int particles = 0;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f)
    particles += world->mFluids->getParticlesForFluid(f)->mLiveCount;
  Orvane::SpriteBatch batch;
  const Orvane::Camera camera = ZelvoTools::wholeLevelCamera(*world, 320.0f / 480.0f);
  // The masks and the driver's shaders, outside what is counted.
  for (int flags : {31, 31 & ~2}) {
    ZelvoTools::drawFrame(*world, batch, camera, flags);
    glFinish();
  }
  double whole = 0, without = 0;
  unsigned long long draws = 0;
  for (auto _ : state) {
    Orvane::GLCalls::beginCounting();
    whole += finishedFrameMs(*world, batch, camera, true);
    draws += Orvane::GLCalls::counts().drawCalls;
    Orvane::GLCalls::endCounting();
    without += finishedFrameMs(*world, batch, camera, false);
  }
  const double frames = double(state.iterations());
  state.counters["particles"] = particles;
  state.counters["draws/frame"] = double(draws) / frames;
  state.counters["frame ms"] = whole / frames;
  state.counters["fluids ms"] = (whole - without) / frames;
  state.counters["fluids us/particle"] =
      particles > 0 ? 1000.0 * (whole - without) / frames / particles : 0.0;
  world.reset();
  ZelvoTools::forgetScreenTextures();
  context.release();
}
// Fixed steps first: 8 as the level screen's first frames have played (small fresh drops), 120 for
// pools settled into their dense, large drops.
BENCHMARK(BM_BasinsFluids)
    ->Arg(8)
    ->Arg(120)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
