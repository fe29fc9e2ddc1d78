// A finger stroke across the painted "dig" level (dirt crossed by a band of every other material),
// frame by frame as the in-game screen drives the world: the finger's move is queued, preUpdate
// digs it, postUpdate rebuilds the visibility blocks it flagged. The level is put back between
// strokes, untimed. Reports the time per frame, the flagged blocks per frame, the time per flagged
// block (against the 0.3 ms per dirty 32 x 32 block target) and allocations per frame.
// Callgrind: valgrind --tool=callgrind --collect-atstart=no
//   '--toggle-collect=Zelvo::World::preUpdate(float)' '--toggle-collect=Zelvo::World::postUpdate(float)'
//   bench_Dig --benchmark_repetitions=1
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchLevel.h"
#include "world/World.h"
#include "gl/HeadlessContext.h"

namespace {

constexpr int kFrames = 30;

struct DigLevel {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  std::vector<Zelvo::World::MaterialInfo> cells;
  std::map<Zelvo::GridCell, int> lattice;
  std::map<Zelvo::GridCell, Zelvo::World::AlgaeDot> algae;
  std::map<Zelvo::GridCell, Zelvo::World::CoalDot> coal;

  bool load() {
    if (!ZelvoBench::loadTestLevel(context, world, "dig")) return false;
    cells.assign(&(*world->mCells)[0], &(*world->mCells)[0] + world->mCells->size());
    lattice = world->mLatticeDirtCells;
    algae = world->mAlgaeDots;
    coal = world->mCoalDots;
    return true;
  }
  void restore() {
    std::copy(cells.begin(), cells.end(), &(*world->mCells)[0]);
    world->mLatticeDirtCells = lattice;
    world->mAlgaeDots = algae;
    world->mCoalDots = coal;
    world->rebuildPolygonsForGrid();
    // The effect particles of the last stroke are gone, as they would be by now in the game.
    Orvane::ParticleSet& effects = *world->mEffectParticles;
    for (size_t i = 0; i < effects.mParticles.size(); ++i)
      if (effects.mParticles[i].mAlive) effects.removeParticle(int(i));
  }
  Orvane::Vector2 at(int x, int y) const { return world->mGrid->getCellPos(Zelvo::GridCell(x, y)); }
};

void BM_Dig(benchmark::State& state) {
  DigLevel level;
  if (!level.load()) {
    state.SkipWithError("no headless GL context or no dig level");
    return;
  }
  const float frame = 1.0f / 60.0f;
  // Across the middle of the level, through every band.
  const Orvane::Vector2 from = level.at(2, 60), to = level.at(87, 60);
  long blocks = 0, allocations = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    level.restore();
    level.world->handleTouchDown(1, from);
    level.world->preUpdate(frame);
    level.world->postUpdate(frame);
    state.ResumeTiming();
    Orvane::Vector2 last = from;
    for (int i = 1; i <= kFrames; ++i) {
      const Orvane::Vector2 p = from + (to - from) * (float(i) / float(kFrames));
      const long before = ZelvoTools::allocationCount();
      level.world->handleTouchMoved(1, p, last);
      level.world->preUpdate(frame);
      state.PauseTiming();
      blocks += ZelvoBench::flaggedBlocks(*level.world);
      state.ResumeTiming();
      level.world->postUpdate(frame);
      allocations += ZelvoTools::allocationCount() - before;
      last = p;
    }
    state.PauseTiming();
    level.world->handleTouchUp(1, to);
    level.world->preUpdate(frame);
    frames += kFrames;
    state.ResumeTiming();
  }
  state.counters["blocks/frame"] = double(blocks) / double(frames);
  state.counters["allocs/frame"] = double(allocations) / double(frames);
  state.counters["frame"] =
      benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["block"] =
      benchmark::Counter(double(blocks), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  level.world.reset();
  level.context.release();
}
BENCHMARK(BM_Dig)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
