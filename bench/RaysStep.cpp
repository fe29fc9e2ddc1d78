// What temperature beams cost a level's frame. The painted "basins" level holds 2,400 particles
// (400 of each fluid: four basins, steam and ooze in the air above). BM_RaysFrame runs whole
// frames with two cold beams each caught between a pair of mirrors above the level, so each
// traces twelve legs and scans every particle at eleven mirror hits; BM_NoRaysFrame runs the same
// frames without them. A frame is the world's preUpdate, 1.5 fixed steps on average (one, then
// two) and postUpdate. Both report particles per step and allocations per frame.
// Callgrind, instructions per particle-step:
//   valgrind --tool=callgrind --collect-atstart=no '--toggle-collect=Zelvo::World::preUpdate(float)'
//     '--toggle-collect=Zelvo::World::update(float)' bench_RaysStep --benchmark_filter=RaysFrame
//   (and --benchmark_filter=NoRaysFrame); divide by the particles times the steps run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AllocationCounter.h"
#include "BenchLevel.h"
#include "BenchObjects.h"
#include "settings/GameSettings.h"
#include "world/objects/Mirror.h"
#include "world/objects/TemperatureRay.h"
#include "Utilities/PropertyList.h"
#include "world/World.h"
#include "gl/HeadlessContext.h"

namespace {

using ZelvoBench::box;
using ZelvoBench::keys;
using ZelvoBench::place;

// Two mirrors 4 apart, reflecting towards each other, and a cold beam at 45 degrees between them.
void addTrappedBeam(Zelvo::World& world, const Orvane::Vector2& at) {
  Zelvo::Mirror& low = place(world, new Zelvo::Mirror(Orvane::Vector2(), 0, Orvane::Vector2(1, 1)));
  low.addShape(box(at.x - 5, at.y - 3, at.x + 60, at.y - 2));
  low._updateGlobalShape(true);
  low.setProperties(keys({{"MirrorStartPoint", "1"}}));
  Zelvo::Mirror& high = place(world, new Zelvo::Mirror(Orvane::Vector2(), 0, Orvane::Vector2(1, 1)));
  high.addShape(box(at.x - 5, at.y + 2, at.x + 60, at.y + 3));
  high._updateGlobalShape(true);
  high.setProperties(keys({{"MirrorStartPoint", "3"}}));
  auto& ray = place(world, new Zelvo::TemperatureRay(at, 0, Orvane::Vector2(1, 1), world.mFluids));
  ray.addShape(box(-0.5f, -0.5f, 0.5f, 0.5f));
  ray._updateGlobalShape(true);
  ray.setProperties(keys({{"RayStartOffset", "0 0"}, {"RayAngle", "45"}}));
}

bool loadBasins(ZelvoPlatform::HeadlessContext& context, std::unique_ptr<Zelvo::World>& world, bool rays) {
  if (!ZelvoBench::loadBasinsLevel(context, world)) return false;
  if (!rays) return true;
  const Orvane::Vector2 top = world->mGrid->getCellPos(Zelvo::GridCell(2, 0));
  addTrappedBeam(*world, top + Orvane::Vector2(0, 6));
  addTrappedBeam(*world, top + Orvane::Vector2(0, 14));
  return true;
}

int liveParticles(const Zelvo::World& world) {
  int n = 0;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) n += world.mFluids->getParticlesForFluid(f)->mLiveCount;
  return n;
}

void runFrames(benchmark::State& state, bool rays) {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  if (!loadBasins(context, world, rays)) {
    state.SkipWithError("no headless GL context or no basins level");
    return;
  }
  const float rate = Zelvo::GameSettings::PhysicsUpdateRate;
  long allocations = 0, steps = 0, frames = 0;
  double particleSteps = 0;
  for (auto _ : state) {
    const long before = ZelvoTools::allocationCount();
    world->preUpdate(rate);
    const int n = 1 + int(frames % 2);
    for (int i = 0; i < n; ++i) {
      particleSteps += liveParticles(*world);
      world->update(rate);
    }
    world->postUpdate(rate);
    allocations += ZelvoTools::allocationCount() - before;
    steps += n;
    ++frames;
  }
  if (rays) {
    const auto* ray = static_cast<const Zelvo::TemperatureRay*>(world->mObjects.back());
    state.counters["beam points"] = double(ray->mBeamPoints.size());
  }
  state.counters["particles/step"] = particleSteps / double(steps);
  state.counters["steps/frame"] = double(steps) / double(frames);
  state.counters["allocs/frame"] = double(allocations) / double(frames);
  world.reset();
  context.release();
}

BENCHMARK_CAPTURE(runFrames, BM_RaysFrame, true)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(runFrames, BM_NoRaysFrame, false)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(100)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
