// The fluid step on a dam break in a 64 x 96 box (the harness holds the particles inside the walls
// in place of terrain): one iteration is 600 steps of Fluids::update(1/60) and
// applyParticleConstraints from a fresh dam, for 400 water, 1,200 of water, toxic water and oil,
// and 2,400 of all six fluids, with a counting behaviour on (water, toxic water), on a device that
// keeps the bubbles fast contacts make. The second argument is the length of the pair array: 4,800,
// which the two larger dam breaks fill, or the game's 24,000, which none does. Reports steps per second, pairs per
// step, the share of steps whose pair array was full, and allocations per step after a warm-up
// of 60 steps.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "FluidBox.h"
#include "IO/PlatformManager.h"
#include "Utilities/Logger.h"
#include "gl/HeadlessContext.h"

namespace {

const int kSteps = 600;
const int kWarmUpSteps = 60;
const float kDt = 1.0f / 60.0f;

void BM_FluidStep(benchmark::State& state) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  // The fluids load their bubble textures when they are built.
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(16, 16)) {
    state.SkipWithError("no headless GL context");
    return;
  }
  ZelvoTools::FluidBox::useContentFolder(ZelvoTools::FluidBox::defaultContentFolder());
  // A device that keeps bubbles, so fast contacts make them.
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
  const ZelvoTools::FluidBox::Preset& preset = ZelvoTools::FluidBox::presets()[size_t(state.range(0))];
  long pairs = 0, atCap = 0, allocations = 0, particles = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ZelvoTools::FluidBox box(64.0f, 96.0f, unsigned(state.range(1)));
    box.fill(preset);
    particles = box.liveCount();
    state.ResumeTiming();
    long before = 0;
    for (int s = 0; s < kSteps; ++s) {
      if (s == kWarmUpSteps) before = ZelvoTools::allocationCount();
      box.step(kDt);
      pairs += long(box.lastPairCount());
      atCap += box.lastStepAtCap() ? 1 : 0;
    }
    allocations += ZelvoTools::allocationCount() - before;
  }
  const double steps = double(kSteps) * double(state.iterations());
  state.SetLabel(std::string(preset.name) + " particles, " + std::to_string(state.range(1)) + " pairs");
  state.counters["particles"] = double(particles);
  state.counters["steps/s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
  state.counters["pairs/step"] = double(pairs) / steps;
  state.counters["at cap"] = double(atCap) / steps;
  state.counters["allocs/step"] =
      double(allocations) / (double(kSteps - kWarmUpSteps) * double(state.iterations()));
  context.release();
}
// The game's array, which no dam break fills, and one that the two larger dam breaks fill (the step
// at the array's end).
constexpr int kShortArray = 4800;
BENCHMARK(BM_FluidStep)
    ->ArgsProduct({{0, 1, 2}, {kShortArray, Zelvo::Fluids::PAIRS_FOR_FULL_LEVEL}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
