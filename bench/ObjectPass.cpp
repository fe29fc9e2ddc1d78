// The level objects' share of a fixed step: a 64 x 96 box of 2,400 particles of all six fluids
// with eight objects standing in the dam (four vacuums, a grate, a vacuum trigger and two
// blocks). One step is World::_updateObjects and a fluid-contact pass shaped as the world's
// (each object's box to fluid cells, the particles of those cells inside a polygon handed to
// particleHasCollided, removals noted and done last first); the fluid step between them is not
// timed. Reports object steps per second and the objects' allocations per step after a warm-up of
// 60 steps.
//
// Instructions per particle per step (the handbook's callgrind count): run the bench binary with
//   valgrind --tool=callgrind --collect-atstart=no '--toggle-collect=*_updateObjects*'
//            '--toggle-collect=*contactPass*' bench_ObjectPass --benchmark_repetitions=1
//            --benchmark_min_time=0.01
// and divide the total by 2,400 x the steps run (the "steps" counter, once per repetition).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "AllocationCounter.h"
#include "FluidBox.h"
#include "world/objects/BloatleVacuum.h"
#include "world/objects/Grate.h"
#include "world/objects/InteractiveObject.h"
#include "fluids/ParticleDescription.h"
#include "Utilities/Logger.h"
#include "world/World.h"
#include "gl/HeadlessContext.h"

namespace {

const int kSteps = 600;
const int kWarmUpSteps = 60;
const float kDt = 1.0f / 60.0f;

typedef std::vector<Orvane::Vector2> Polygon;

Polygon box(float x0, float y0, float x1, float y1) {
  return {Orvane::Vector2(x0, y0), Orvane::Vector2(x0, y1), Orvane::Vector2(x1, y1), Orvane::Vector2(x1, y0)};
}

Orvane::PropertyList list(std::initializer_list<std::pair<const char*, const char*> > pairs) {
  Orvane::PropertyList out;
  for (const auto& pair : pairs) out[pair.first] = Orvane::Property(pair.second);
  return out;
}

template <class T>
T* place(Zelvo::World& world, T* object, const Polygon& shape, const Orvane::PropertyList& properties) {
  object->mWorld = &world;
  object->addShape(shape);
  object->setProperties(properties);
  object->_updateGlobalShape(true);
  object->_buildVaccuum();
  world.mObjects.push_back(object);
  return object;
}

void populate(Zelvo::World& world) {
  const Orvane::Vector2 one(1, 1);
  for (int i = 0; i < 4; ++i) {
    const Orvane::Vector2 at(4.0f + 7.0f * float(i), 6.0f + 3.0f * float(i));
    place(world, new Zelvo::InteractiveObject(at, 0, one, true, false), box(-1, -1, 0, 1),
          list({{"VacuumOn", "1"}, {"VacuumBaseAngle", i % 2 ? "90" : "0"}}));
  }
  place(world, new Zelvo::Grate(Orvane::Vector2(16, 3), 0, one), box(-6, -0.25f, 6, 0.25f),
        list({{"CollideFluids", "water oil"}}));
  place(world, new Zelvo::BloatleVacuum(Orvane::Vector2(26, 14), 0, one), box(-1, -1, 1, 1),
        list({{"TriggerShapeIndex", "0"}}));
  place(world, new Zelvo::InteractiveObject(Orvane::Vector2(10, 12), 0, one, true, false), box(-2, -2, 2, 2),
        Orvane::PropertyList());
  place(world, new Zelvo::InteractiveObject(Orvane::Vector2(22, 8), 0, one, true, false),
        box(-1.5f, -1, 1.5f, 1),
        list({{"PathIsGlobal", "1"},
              {"PathPos0", "18 8"},
              {"PathPos1", "26 8"},
              {"MotorOn", "1"},
              {"MotorPingPong", "1"},
              {"MotorMoveSpeed", "3"}}));
}

// The fluid contacts of one step, as the world's object pass makes them. Kept out of line so that
// callgrind can collect it by name.
__attribute__((noinline)) void contactPass(Zelvo::World& world, Zelvo::Fluids& fluids,
                                           std::vector<Zelvo::ParticleDescription>& noted) {
  noted.clear();
  for (Zelvo::InteractiveObject* object : world.mObjects) {
    if (!object->mFluidsCollide) continue;
    const Orvane::AABB& box = *object->getColliedAABB();
    Zelvo::GridCell first, last;
    fluids.getBoundaryFluidCellsForAABB(box, first, last);
    for (int y = first.y; y <= last.y; ++y)
      for (int x = first.x; x <= last.x; ++x) {
        Zelvo::GridCell cell(x, y);
        for (const Zelvo::ParticleDescription& d : fluids.getParticleListForFluidCell(cell)) {
          const Orvane::Vector2& p =
              fluids.getParticlesForFluid(d.fluid)->mParticles[size_t(d.index)].mPosition;
          int shape = -1;
          if (!box.contains(p) || !object->contains(p, shape)) continue;
          bool remove = false;
          object->particleHasCollided(&fluids, d, shape, remove);
          if (remove) noted.push_back(d);
        }
      }
  }
  for (auto it = noted.rbegin(); it != noted.rend(); ++it)
    if (std::find(noted.rbegin(), it, *it) == it) fluids.removeParticle(*it);
}

void BM_ObjectPass(benchmark::State& state) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(16, 16)) {
    state.SkipWithError("no headless GL context");
    return;
  }
  ZelvoTools::FluidBox::useContentFolder(ZelvoTools::FluidBox::defaultContentFolder());
  const ZelvoTools::FluidBox::Preset* preset = ZelvoTools::FluidBox::findPreset("2400");
  if (!preset) {
    state.SkipWithError("no 2400 preset");
    return;
  }
  long allocations = 0, steps = 0, live = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Zelvo::InteractiveObject::mVacuumOcclusionStagger = 0;
    ZelvoTools::FluidBox fluidBox(64.0f, 96.0f);
    fluidBox.fill(*preset);
    Zelvo::World world(0.8f, 90);
    populate(world);
    std::vector<size_t> flagged;
    std::vector<Zelvo::ParticleDescription> noted;
    flagged.reserve(world.mObjects.size());
    noted.reserve(ZC::NUM_PARTICLES);
    for (int s = 0; s < kSteps; ++s) {
      fluidBox.step(kDt);
      const long before = ZelvoTools::allocationCount();
      state.ResumeTiming();
      world._updateObjects(kDt, flagged);
      contactPass(world, fluidBox.fluids(), noted);
      state.PauseTiming();
      if (s >= kWarmUpSteps) allocations += ZelvoTools::allocationCount() - before;
    }
    steps += kSteps;
    live = fluidBox.liveCount();
    state.ResumeTiming();
  }
  state.counters["steps"] = double(steps);
  state.counters["particles at end"] = double(live);
  state.counters["object steps/s"] = benchmark::Counter(double(steps), benchmark::Counter::kIsRate);
  state.counters["allocs/step"] =
      double(allocations) / (double(kSteps - kWarmUpSteps) * double(state.iterations()));
  context.release();
}
BENCHMARK(BM_ObjectPass)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
