// What matter bars cost a level. BM_MatterStep runs the painted "basins" level with its 2,400
// particles (the extras-matter level's fluids mix and burn away within a second) and a matter
// beam trapped between two mirrors above the basins so that it is reflected 11 times and has 12
// bars; it times the world's fixed step alone; each frame's preUpdate, postUpdate and the rays' three draw calls (which rebuild the bars) run
// untimed around it, as the in-game screen runs them. BM_MatterFrameDraws draws whole frames of
// the level as the level renderer does and reports GL draw calls per frame. Both report
// allocations.
// Callgrind, instructions per particle per step:
//   valgrind --tool=callgrind --collect-atstart=no '--toggle-collect=Zelvo::World::update(float)'
//     bench_MatterStep --benchmark_filter=MatterStep
//   and divide by updates x particles/update x 5 (the repetitions; warm-up included).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchLevel.h"
#include "BenchObjects.h"
#include "DrawnLevel.h"
#include "settings/GameSettings.h"
#include "Graphics/GLCalls.h"
#include "world/objects/Mirror.h"
#include "world/objects/TemperatureRay.h"
#include "Utilities/PropertyList.h"
#include "world/World.h"
#include "gl/HeadlessContext.h"

namespace {

using ZelvoBench::box;
using ZelvoBench::keys;
using ZelvoBench::place;

Zelvo::Mirror& mirror(Zelvo::World& world, const std::vector<Orvane::Vector2>& shape, const char* face) {
  Zelvo::Mirror& m = place(world, new Zelvo::Mirror(Orvane::Vector2(), 0, Orvane::Vector2(1, 1)));
  m.addShape(shape);
  m._updateGlobalShape(true);
  m.setProperties(keys({{"MirrorStartPoint", face}}));
  return m;
}

// Two mirrors 3 apart facing each other along the top of the level and a matter beam at 60
// degrees between them: 12 legs before the reflection limit.
Zelvo::TemperatureRay& addTrappedMatterBeam(Zelvo::World& world, const Orvane::Vector2& at) {
  mirror(world, box(at.x - 3, at.y - 2.5f, at.x + 40, at.y - 1.5f), "1");
  mirror(world, box(at.x - 3, at.y + 1.5f, at.x + 40, at.y + 2.5f), "3");
  auto& ray = place(world, new Zelvo::TemperatureRay(at, 0, Orvane::Vector2(1, 1), world.mFluids));
  ray.addShape(box(-0.5f, -0.5f, 0.5f, 0.5f));
  ray._updateGlobalShape(true);
  ray.setProperties(keys({{"TemperatureType", "matter"}, {"RayStartOffset", "0 0"}, {"RayAngle", "80"}}));
  ray._initFinished();
  return ray;
}

void drawRays(Zelvo::World& world, Orvane::SpriteBatch& batch) {
  batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  for (Zelvo::InteractiveObject* object : world.mObjects)
    if (object->mType == Zelvo::IOT_TemperatureRay)
      for (int layer = 0; layer < 3; ++layer)
        object->draw(&batch, Zelvo::InteractiveObject::DrawLayer(layer), false, 0.2f);
  batch.flush();
}

int liveParticles(const Zelvo::World& world) {
  int n = 0;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) n += world.mFluids->getParticlesForFluid(f)->mLiveCount;
  return n;
}

// Every fluid up to 400, on the open cells of the level's middle rows, for the frame's drawing.
void topUp(Zelvo::World& world) {
  int cell = 0;
  for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid) {
    Orvane::FluidParticleSet* set = world.mFluids->getParticlesForFluid(fluid);
    while (set->mLiveCount < 400) {
      const Zelvo::GridCell c(3 + (cell % 26) * 2, 18 + (cell / 26) % 18);
      ++cell;
      world.mFluids->addParticle(fluid, 1.0f, world.mGrid->getCellPos(c), 0.0f);
    }
  }
}

void frame(Zelvo::World& world, Orvane::SpriteBatch& batch, float rate) {
  world.preUpdate(rate);
  world.update(rate);
  world.postUpdate(rate);
  drawRays(world, batch);
}

void BM_MatterStep(benchmark::State& state) {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  if (!ZelvoBench::loadBasinsLevel(context, world)) {
    state.SkipWithError("no headless GL context or no basins level");
    return;
  }
  const Zelvo::TemperatureRay& trapped =
      addTrappedMatterBeam(*world, world->mGrid->getCellPos(Zelvo::GridCell(2, 0)) + Orvane::Vector2(0, 10));
  const float rate = Zelvo::GameSettings::PhysicsUpdateRate;
  Orvane::SpriteBatch batch;
  // Callgrind's toggle takes every update, warm-up included: the counters say how many and over
  // how many particles, so that its total divides exactly.
  double allParticles = 0;
  for (int i = 0; i < 60; ++i) {
    allParticles += liveParticles(*world);
    frame(*world, batch, rate);
  }
  long allocations = 0;
  double particles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world->preUpdate(rate);
    particles += liveParticles(*world);
    const long before = ZelvoTools::allocationCount();
    state.ResumeTiming();
    world->update(rate);
    state.PauseTiming();
    allocations += ZelvoTools::allocationCount() - before;
    world->postUpdate(rate);
    drawRays(*world, batch);
    state.ResumeTiming();
  }
  const double steps = double(state.iterations());
  state.counters["particles/step"] = particles / steps;
  state.counters["updates"] = 60 + steps;
  state.counters["particles/update"] = (allParticles + particles) / (60 + steps);
  state.counters["allocs/step"] = double(allocations) / steps;
  state.counters["bars"] = double(trapped.mShapes.size() - 1);
  world.reset();
  context.release();
}
BENCHMARK(BM_MatterStep)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MatterFrameDraws(benchmark::State& state) {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  const char* error = nullptr;
  if (!ZelvoBench::openDrawnLevel(context, world, "zelvo/extras-matter", error)) {
    state.SkipWithError(error);
    return;
  }
  topUp(*world);
  addTrappedMatterBeam(*world, world->mGrid->getCellPos(Zelvo::GridCell(6, 4)) + Orvane::Vector2(0, -1));
  const float rate = Zelvo::GameSettings::PhysicsUpdateRate;
  Orvane::SpriteBatch batch;
  const Orvane::Camera camera = ZelvoTools::wholeLevelCamera(*world, 320.0f / 480.0f);
  for (int i = 0; i < 30; ++i) {
    world->preUpdate(rate);
    world->update(rate);
    world->postUpdate(rate);
    ZelvoTools::drawFrame(*world, batch, camera, 31);
  }
  unsigned long long draws = 0;
  long allocations = 0;
  for (auto _ : state) {
    const long before = ZelvoTools::allocationCount();
    Orvane::GLCalls::beginCounting();
    ZelvoTools::drawFrame(*world, batch, camera, 31);
    draws += Orvane::GLCalls::counts().drawCalls;
    Orvane::GLCalls::endCounting();
    allocations += ZelvoTools::allocationCount() - before;
  }
  state.counters["draws/frame"] = double(draws) / double(state.iterations());
  state.counters["allocs/frame"] = double(allocations) / double(state.iterations());
  world.reset();
  ZelvoTools::forgetScreenTextures();
  context.release();
}
BENCHMARK(BM_MatterFrameDraws)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
