// One pool search on the painted "basins" level after a second of settling: the 400 water
// particles of its upper-left basin, gathered whole (no temperature test) from one particle by
// changePoolTemperature with the neutral change, which leaves water as it is, so every call does
// the same work. Reports calls per second and the pool's size.
// Callgrind: valgrind --tool=callgrind --collect-atstart=no
//   '--toggle-collect=Zelvo::World::changePoolTemperature(*' bench_Pool --benchmark_repetitions=1
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchLevel.h"
#include "settings/GameSettings.h"
#include "world/World.h"
#include "gl/HeadlessContext.h"

namespace {

void BM_Pool(benchmark::State& state) {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  if (!ZelvoBench::loadTestLevel(context, world, "basins")) {
    state.SkipWithError("no headless GL context or no basins level");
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
