// One fixed step of the world (fluid step, particle and object passes, effect and sound stages)
// on the painted "basins" level: 400 particles each of water, toxic water, oil and burning oil in
// their basins, and 400 steam and 400 black ooze put back in the air before every step, untimed,
// as the step removes them. Argument 6 adds six floaters riding the water and the toxic water,
// three to a basin; BM_WorldStepBalloons puts six water balloons of 30 particles there instead. Reports steps
// per second, pairs per step and allocations per step. BM_WorldStepObjects runs the same level with level
// objects from the game's definitions: an open spout, a drain, three star seeds, a switch and a vacuum
// machine. Callgrind: valgrind --tool=callgrind --collect-atstart=no
//   '--toggle-collect=Zelvo::World::update(float)' bench_WorldStep --benchmark_repetitions=1
// (add '--toggle-collect=Zelvo::World::_updateObjects*' with --dump-instr=no to see the object
// pass on its own). A shipped level's world step per particle per step, with the fluid step's
// part and the world's own: tools/fluidsim/callgrind.sh --level zelvo/1-1 (CALLGRIND_OWN_TOP=5
// for the own share's largest self costs).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchLevel.h"
#include "settings/GameSettings.h"
#include "world/objects/Floater.h"
#include "world/objects/WaterBalloon.h"
#include "world/World.h"
#include "gl/HeadlessContext.h"

namespace {

struct LevelObject {
  const char* name;
  const char* cell;
  const char* type;
  const char* file;
};

const LevelObject kObjects[] = {
    {"spout", "20,6", "spout", "open_spout"}, {"drain", "60,20", "spout", "basic_drain"},
    {"seed0", "10,16", "star", "star"},       {"seed1", "30,16", "star", "star"},
    {"seed2", "50,70", "star", "star_steam"}, {"switch", "70,66", "switch", "switch_rotate"},
    {"fan", "20,76", "fan", "vacuum_fan"},
};

// The objects' meta file, written where the file manager finds it as "/basins_objects.xml".
std::string writeObjects() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zelvo_bench_world_step";
  std::filesystem::create_directories(folder);
  std::ofstream meta(folder / "basins_objects.xml");
  meta << "<?xml version=\"1.0\"?><Objects>";
  for (const LevelObject& o : kObjects)
    meta << "<Object name=\"" << o.name << "\"><GridLocation value=\"" << o.cell
         << "\"/><Properties><Property name=\"Type\" value=\"" << o.type
         << "\"/><Property name=\"Filename\" value=\"/Zelvo/Objects/" << o.file
         << ".hs\"/></Properties></Object>";
  meta << "</Objects>";
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(folder.string(), 0);
  return "/basins_objects.xml";
}

struct Basins {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  std::vector<Orvane::Vector2> steamAt, oozeAt;

  bool load(bool objects, int floaters, bool balloons = false) {
    const std::string meta = objects ? writeObjects() : std::string();
    if (!ZelvoBench::loadTestLevel(context, world, "basins", meta)) return false;
    // Just over the surfaces of the two upper basins.
    const int columns[6] = {8, 19, 30, 48, 59, 70};
    for (int i = 0; i < floaters && i < 6; ++i) {
      const Orvane::Vector2 at = world->mGrid->getCellPos(Zelvo::GridCell(columns[i], 21));
      Zelvo::Floater* f = balloons ? new Zelvo::WaterBalloon(at, 0, Orvane::Vector2(0.8f, 0.8f))
                                   : new Zelvo::Floater(at, 0, Orvane::Vector2(0.8f, 0.8f));
      f->mWorld = world.get();
      world->mObjects.push_back(f);
      Orvane::PropertyList list;
      if (balloons) list["InitialParticles"] = Orvane::Property("water 30");
      f->init(balloons ? "/Zelvo/Objects/waterballoon.hs" : "/Zelvo/Objects/floater.hs", list,
              Orvane::SharedPtr<Orvane::Callback>());
      if (!f->hasBody()) return false;
    }
    // The air of the upper basins takes the steam, that of the lower ones the ooze.
    for (int y = 4; y < 24 && steamAt.size() < 400; ++y)
      for (int x = 3; x < 77 && steamAt.size() < 400; x += 2)
        if (x < 37 || x > 42) steamAt.push_back(world->mGrid->getCellPos(Zelvo::GridCell(x, y)));
    for (int y = 63; y < 83 && oozeAt.size() < 400; ++y)
      for (int x = 3; x < 77 && oozeAt.size() < 400; x += 2)
        if (x < 37 || x > 42) oozeAt.push_back(world->mGrid->getCellPos(Zelvo::GridCell(x, y)));
    return true;
  }
  void refill() {
    Zelvo::Fluids& fluids = *world->mFluids;
    for (const Orvane::Vector2& p : steamAt)
      fluids.addParticle(ZC::FT_STEAM, ZC::FluidDescriptions[ZC::FT_STEAM].mass, p, 0.0f);
    for (const Orvane::Vector2& p : oozeAt)
      fluids.addParticle(ZC::FT_BLACKOOZE, ZC::FluidDescriptions[ZC::FT_BLACKOOZE].mass, p, 0.0f);
  }
  int live() const {
    int n = 0;
    for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) n += world->mFluids->getParticlesForFluid(f)->mLiveCount;
    return n;
  }
};

void runSteps(benchmark::State& state, bool objects, bool balloons = false) {
  Basins level;
  if (!level.load(objects, objects ? 0 : int(state.range(0)), balloons) ||
      (objects && level.world->mObjects.size() != sizeof(kObjects) / sizeof(kObjects[0]))) {
    state.SkipWithError("no headless GL context, no basins level or no floater");
    return;
  }
  const float rate = Zelvo::GameSettings::PhysicsUpdateRate;
  // A short settling first; each repetition loads the level again and measures a fixed run, as
  // the packed basins' oil starts to leak out of the level after about three seconds.
  for (int i = 0; i < 20; ++i) {
    level.refill();
    level.world->update(rate);
  }
  long allocations = 0;
  double pairs = 0, particles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    level.refill();
    particles += level.live();
    const long before = ZelvoTools::allocationCount();
    state.ResumeTiming();
    level.world->update(rate);
    state.PauseTiming();
    allocations += ZelvoTools::allocationCount() - before;
    pairs += level.world->mFluids->mPairCount;
    state.ResumeTiming();
  }
  const double steps = double(state.iterations());
  state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
  state.counters["particles/step"] = particles / steps;
  state.counters["pairs/step"] = pairs / steps;
  state.counters["allocs/step"] = double(allocations) / steps;
  level.world.reset();
  level.context.release();
}

void BM_WorldStep(benchmark::State& state) {
  runSteps(state, false);
}
void BM_WorldStepObjects(benchmark::State& state) {
  runSteps(state, true);
}
void BM_WorldStepBalloons(benchmark::State& state) {
  runSteps(state, false, true);
}
BENCHMARK(BM_WorldStep)
    ->Arg(0)
    ->Arg(6)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(150)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WorldStepBalloons)
    ->Arg(6)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(150)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_WorldStepObjects)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(150)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
