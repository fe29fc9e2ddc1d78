// The game's largest fluid load, six fluids of 400 particles, through the engine's Verlet step and
// the teardrop vertex writer. Allocations inside the measured loops are counted and must stay at zero.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <cstdlib>
#include <vector>

#include "Graphics/Particles/FluidParticleSet.h"

namespace {

const int kFluids = 6;
const int kParticlesPerFluid = 400;
const int kParticles = kFluids * kParticlesPerFluid;

using Orvane::Color;
using Orvane::FluidParticleSet;
using Orvane::PositionTextureColorVert;
using Orvane::Vector2;

// Six full sets: particles on a grid, drifting, their trails stretched behind them as in a flowing level.
std::vector<FluidParticleSet> makeFluids() {
  // A set owns its particle buffers and is neither copied nor moved: make them all in place.
  std::vector<FluidParticleSet> fluids(kFluids);
  for (int f = 0; f < kFluids; ++f) {
    FluidParticleSet& set = fluids[f];
    set.initParticles(kParticlesPerFluid);
    for (int i = 0; i < kParticlesPerFluid; ++i) {
      const Vector2 pos(float(i % 20) * 1.2f + f * 30.0f, float(i / 20) * 1.2f);
      const Vector2 drift(0.01f * float(i % 7 - 3), -0.02f);
      int index = -1;
      set.addParticle(1.0f + 0.1f * f, pos, pos - drift, Vector2(1.5f, 1.5f), Vector2(), Vector2(), index);
      Orvane::FluidParticle& p = set.mParticles[index];
      for (int k = 0; k < 8; ++k) p.mTrail[k] = pos - drift * float(k * 3);
      p.mDensity = float(i % 5);
      p.mColorBlend = 0.1f * float(i % 3);
    }
  }
  return fluids;
}

void reportPerParticle(benchmark::State& state, long allocations) {
  state.counters["ns/particle"] = benchmark::Counter(
      double(kParticles) * double(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
  state.counters["allocs/iter"] = double(allocations) / double(state.iterations());
}

void BM_FluidVerletStep(benchmark::State& state) {
  std::vector<FluidParticleSet> fluids = makeFluids();
  const long before = ZelvoTools::allocationCount();
  for (auto _ : state) {
    for (FluidParticleSet& set : fluids) set.updateParticles(1.0f / 60.0f);
    benchmark::ClobberMemory();
  }
  reportPerParticle(state, ZelvoTools::allocationCount() - before);
}
BENCHMARK(BM_FluidVerletStep)->Unit(benchmark::kMicrosecond);

void BM_FluidVertexWriter(benchmark::State& state) {
  const std::vector<FluidParticleSet> fluids = makeFluids();
  std::vector<PositionTextureColorVert> verts(kParticles * FluidParticleSet::VERTS_PER_PARTICLE);
  const Color low(40, 90, 200, 200), high(120, 180, 255, 255);
  const long before = ZelvoTools::allocationCount();
  for (auto _ : state) {
    int count = 0;
    for (const FluidParticleSet& set : fluids)
      set.drawIntoVertBuffer(verts.data(), count, low, high, 0.0f, 4.0f, 1, true, 7, 0.0f, Color::White, 0);
    benchmark::DoNotOptimize(count);
    benchmark::ClobberMemory();
  }
  reportPerParticle(state, ZelvoTools::allocationCount() - before);
}
BENCHMARK(BM_FluidVertexWriter)->Unit(benchmark::kMicrosecond);

}  // namespace
