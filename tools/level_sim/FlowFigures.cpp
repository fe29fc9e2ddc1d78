/*
 * Takes figures of the liquids' place and speed at a fixed list of steps and holds them as
 * finished lines until print writes them. afterStep gathers the live particles of every fluid but
 * steam, then reduces them to means, percentiles and an rms speed.
 */
#include "FlowFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "fluids/Fluids.h"
#include "settings/GameSettings.h"
#include "world/World.h"

namespace ZelvoTools {

namespace {

// Reorders the caller's values, since nth_element only places the wanted one. With 11 values the
// index is 9.9 cut to 9, the second largest.
float percentile99(std::vector<float>& values) {
  if (values.empty()) return 0.0f;
  const size_t at = size_t(0.99 * double(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + long(at), values.end());
  return values[at];
}

long hundredths(double v) {
  return std::lround(v * 100.0);
}

}  // namespace

// Must stay in ascending order, as afterStep looks steps up with binary_search.
const std::vector<long>& FlowFigures::moments() {
  static const std::vector<long> kMoments = {15, 30, 45, 60, 75, 90, 120, 150, 180, 240, 360};
  return kMoments;
}

void FlowFigures::afterStep(Zelvo::World& world, long step) {
  if (!std::binary_search(moments().begin(), moments().end(), step) || !world.mFluids) return;
  // Turns the distance moved in one step into a speed per second.
  const float perSecond = 1.0f / Zelvo::GameSettings::PhysicsUpdateRate;
  double sumX = 0, sumY = 0, speedSqr = 0;
  std::vector<float> xs;
  mScratch.clear();
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    if (f == ZC::FT_STEAM) continue;
    const Orvane::FluidParticleSet* set = world.mFluids->getParticlesForFluid(f);
    if (!set) continue;
    for (const Orvane::FluidParticle& p : set->mParticles) {
      if (!p.mAlive) continue;
      sumX += p.mPosition.x;
      sumY += p.mPosition.y;
      speedSqr += double(((p.mPosition - p.mPreviousPosition) * perSecond).lengthSquared());
      xs.push_back(p.mPosition.x);
      mScratch.push_back(p.mPosition.y);
    }
  }
  // With no live liquid particle, the checks on n avoid dividing by zero and every figure is 0.
  const double n = double(xs.size());
  char line[160];
  std::snprintf(line, sizeof(line), "flow step=%ld x=%ld y=%ld front=%ld top=%ld rms=%ld", step,
                n > 0 ? hundredths(sumX / n) : 0, n > 0 ? hundredths(sumY / n) : 0,
                hundredths(percentile99(xs)), hundredths(percentile99(mScratch)),
                n > 0 ? hundredths(std::sqrt(speedSqr / n)) : 0);
  mLines.push_back(line);
}

void FlowFigures::print() const {
  for (const std::string& line : mLines) std::printf("%s\n", line.c_str());
}

}  // namespace ZelvoTools
