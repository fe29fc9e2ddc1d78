// One pool search on the painted "basins" level after a second of settling: the 400 water
// particles of its upper-left basin, gathered whole (no temperature test) from one particle by
// changePoolTemperature with the neutral change, which leaves water as it is, so every call does
// the same work. Reports calls per second and the pool's size.
// Callgrind: valgrind --tool=callgrind --collect-atstart=no
//   '--toggle-collect=Zelvo::World::changePoolTemperature(*' bench_Pool --benchmark_repetitions=1
#include <benchmark/benchmark.h>

#include <memory>

#include "GameSettings.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "Utilities/Logger.h"
#include "World.h"
#include "gl/HeadlessContext.h"

namespace {

void BM_Pool(benchmark::State& state) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(16, 16)) {
    state.SkipWithError("no headless GL context");
    return;
  }
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_TEST_LEVELS_DIR, 0);
  std::unique_ptr<Zelvo::World> world(new Zelvo::World(0.8f, 90));
  world->loadLevel("/basins.png", "/basins.xml", Orvane::SharedPtr<Orvane::Callback>());
  if (!world->mFluids || !world->isLevelLoaded()) {
    state.SkipWithError("no basins level");
    return;
  }
  for (int i = 0; i < 60; ++i) world->update(Zelvo::GameSettings::PhysicsUpdateRate);
  const Orvane::FluidParticleSet& water = *world->mFluids->getParticlesForFluid(ZC::FT_WATER);
  int touched = 0;
  while (touched < int(water.mParticles.size()) && !water.mParticles[size_t(touched)].mAlive) ++touched;
  const Zelvo::ParticleDescription particle(ZC::FT_WATER, touched);
  int pool = 0;
  for (auto _ : state) {
    pool = world->changePoolTemperature(particle, Zelvo::World::TC_Neutral, ZC::POOL_H_SCALE_STANDARD, false);
    benchmark::DoNotOptimize(pool);
  }
  state.counters["calls/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["pool"] = pool;
  state.counters["water"] = water.mLiveCount;
  world.reset();
  context.release();
}
BENCHMARK(BM_Pool)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
