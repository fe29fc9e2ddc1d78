// The fire ray's costs. BM_FireRayCheckFluids: one fluid check of a 30-unit jet on the painted
// "basins" level holding 2,400 particles (400 of each fluid), none of them in the jet, so every
// step scans them all. BM_FireRayLevelStep: one fixed step of the world on the shipped
// "extras-fireray" level, eight jets at work, with the frame's preUpdate and postUpdate run
// untimed between steps. BM_FireRayBasinsStep: one fixed step of the basins under eight jets.
// All report allocations per step.
// Callgrind, instructions per particle per step:
//   valgrind --tool=callgrind --collect-atstart=no
//     '--toggle-collect=Zelvo::FireRay::_checkFluids()' bench_FireRay --benchmark_filter=CheckFluids
//   valgrind --tool=callgrind --collect-atstart=no
//     '--toggle-collect=Zelvo::World::update(float)' bench_FireRay --benchmark_filter=LevelStep
//   (and --benchmark_filter=BasinsStep); the warm-up steps are inside the toggle too.
// The shipped level's own figure: the world step of an untouched run per particle per step,
// split into the fluid step and the world's own share, and the own share's largest self costs:
//   CALLGRIND_OWN_TOP=5 tools/fluidsim/callgrind.sh --level zelvo/extras-fireray 600 build/opt/tools/level_sim/level_sim
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "BenchLevel.h"
#include "settings/GameSettings.h"
#include "world/objects/FireRay.h"
#include "Utilities/PropertyList.h"
#include "world/World.h"
#include "gl/HeadlessContext.h"

namespace {

int liveParticles(const Zelvo::World& world) {
  int n = 0;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) n += world.mFluids->getParticlesForFluid(f)->mLiveCount;
  return n;
}

// Times the world's fixed step alone; with frames, the frame's preUpdate and postUpdate run
// untimed around each step.
void timeSteps(benchmark::State& state, Zelvo::World& world, bool frames) {
  const float rate = Zelvo::GameSettings::PhysicsUpdateRate;
  long allocations = 0;
  double particles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (frames) world.preUpdate(rate);
    particles += liveParticles(world);
    const long before = ZelvoTools::allocationCount();
    state.ResumeTiming();
    world.update(rate);
    state.PauseTiming();
    allocations += ZelvoTools::allocationCount() - before;
    if (frames) world.postUpdate(rate);
    state.ResumeTiming();
  }
  const double steps = double(state.iterations());
  state.counters["particles/step"] = particles / steps;
  state.counters["allocs/step"] = double(allocations) / steps;
}

// The painted "basins" level with steam and ooze in its upper air, six fluids of 400, and `rays`
// 30-unit jets along its top edge, above every particle, fully grown.
bool loadBasinsUnderRays(ZelvoPlatform::HeadlessContext& context, std::unique_ptr<Zelvo::World>& world,
                         int rays) {
  if (!ZelvoBench::loadTestLevel(context, world, "basins")) return false;
  Zelvo::Fluids& fluids = *world->mFluids;
  for (int fluid : {ZC::FT_STEAM, ZC::FT_BLACKOOZE})
    for (int i = 0; i < 400; ++i)
      fluids.addParticle(fluid, 1.0f, world->mGrid->getCellPos(Zelvo::GridCell(3 + (i % 37) * 2, 4 + i / 37)),
                         0.0f);
  Orvane::PropertyList keys;
  keys["RaySize"] = Orvane::Property(std::string("2 2"));
  keys["RayMaxLength"] = Orvane::Property(std::string("30"));
  for (int k = 0; k < rays; ++k) {
    const Orvane::Vector2 at =
        world->mGrid->getCellPos(Zelvo::GridCell(2 + 5 * k, 0)) + Orvane::Vector2(0, 2);
    auto* ray = new Zelvo::FireRay(at, 0, Orvane::Vector2(1, 1), world->mFluids);
    ray->mWorld = world.get();
    world->mObjects.push_back(ray);
    ray->setProperties(keys);
    ray->mGrowAccumulator = 30;
    ray->_addFireUnit();
  }
  return true;
}

void BM_FireRayCheckFluids(benchmark::State& state) {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  if (!loadBasinsUnderRays(context, world, 1)) {
    state.SkipWithError("no headless GL context or no basins level");
    return;
  }
  auto* ray = static_cast<Zelvo::FireRay*>(world->mObjects.back());
  long allocations = 0;
  const double particles = liveParticles(*world);
  for (auto _ : state) {
    const long before = ZelvoTools::allocationCount();
    ray->_checkFluids();
    allocations += ZelvoTools::allocationCount() - before;
  }
  if (ray->mUnitCount != 30) state.SkipWithError("a particle reached the jet");
  const double steps = double(state.iterations());
  state.counters["particles"] = particles;
  state.counters["allocs/step"] = double(allocations) / steps;
  world.reset();
  context.release();
}
BENCHMARK(BM_FireRayCheckFluids)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FireRayLevelStep(benchmark::State& state) {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  if (!ZelvoBench::loadTestLevel(context, world, "Zelvo/Levels/zelvo/extras-fireray")) {
    state.SkipWithError("no headless GL context or no fire ray level");
    return;
  }
  const float rate = Zelvo::GameSettings::PhysicsUpdateRate;
  // The jets grow to their obstacles first.
  for (int i = 0; i < 120; ++i) {
    world->preUpdate(rate);
    world->update(rate);
    world->postUpdate(rate);
  }
  timeSteps(state, *world, true);
  world.reset();
  context.release();
}
BENCHMARK(BM_FireRayLevelStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One fixed step of the world on the basins with eight jets over them: what the jets add to a
// full level's step. The steam and ooze leave over the run, so particles are counted per step.
void BM_FireRayBasinsStep(benchmark::State& state) {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  if (!loadBasinsUnderRays(context, world, 8)) {
    state.SkipWithError("no headless GL context or no basins level");
    return;
  }
  timeSteps(state, *world, false);
  world.reset();
  context.release();
}
BENCHMARK(BM_FireRayBasinsStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
