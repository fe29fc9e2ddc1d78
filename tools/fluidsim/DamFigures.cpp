/*
 * Runs a dam break in a FluidBox and boils it down to a handful of numbers that can be printed,
 * read back and compared. measure steps one box and takes a StepState after each step: extremes
 * and flags gather over the whole run, averages only over its tail. reference repeats this from
 * slightly shifted dams and merges the runs. text and read share one set of key names, which must
 * change together, and departuresFrom judges a run against recorded figures.
 */
#include "DamFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "FluidBox.h"

namespace ZelvoTools {

namespace {

const float kBoxWidth = 64.0f;
const float kBoxHeight = 96.0f;
// Both the step length and the divisor that turns a step's displacement back into a speed, so the
// two uses must agree.
const float kDt = 1.0f / 60.0f;
// Pairs and densities over the last 300 steps; the fill level and speeds, which follow the last
// waves, over the last 60.
const int kLongWindow = 300;
// Must not exceed kLongWindow: measure reaches this window's sums only in steps that have passed
// the longer window's test.
const int kShortWindow = 60;

// Partly reorders values in place. The index is cut down to a whole number: 400 values give 0.99 x
// 399 = 395.01, so index 395, with four values ranked after it. An empty list gives 0.
double percentile99(std::vector<float>& values) {
  if (values.empty()) return 0.0;
  const size_t at = size_t(0.99 * double(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + long(at), values.end());
  return double(values[at]);
}

struct StepState {
  double fill, rmsSpeed, density, density99;
  bool finite, inside;
};

// The caller owns both buffers so that their capacity carries over from step to step. Their
// contents are left reordered by percentile99.
StepState takeState(FluidBox& box, std::vector<float>& heights, std::vector<float>& densities) {
  heights.clear();
  densities.clear();
  double speedSqr = 0.0, densitySum = 0.0;
  StepState s{0, 0, 0, 0, true, true};
  for (const Zelvo::Fluid& f : box.fluids().mFluids) {
    // Steam is a gas: it has no level, and where its thin top lies is chance.
    const bool liquid = f.description.type != ZC::FT_STEAM;
    for (const Orvane::FluidParticle& p : f.particles->mParticles) {
      if (!p.mAlive) continue;
      // The motion the next step starts from, walls included.
      const Orvane::Vector2 v = (p.mPosition - p.mPreviousPosition) * (1.0f / kDt);
      if (!(std::isfinite(p.mPosition.x) && std::isfinite(p.mPosition.y) && std::isfinite(v.x) &&
            std::isfinite(v.y) && std::isfinite(p.mDensity)))
        s.finite = false;
      // Written as the negation of "inside" so that a NaN position, which fails every comparison,
      // counts as outside too.
      if (!(p.mPosition.x >= 0.0f && p.mPosition.x <= kBoxWidth && p.mPosition.y >= 0.0f &&
            p.mPosition.y <= kBoxHeight))
        s.inside = false;
      // Only the heights leave steam out; its density and speed still count below.
      if (liquid) heights.push_back(p.mPosition.y);
      densities.push_back(p.mDensity);
      speedSqr += double(v.lengthSquared());
      densitySum += double(p.mDensity);
    }
  }
  // With no live particle the means keep the zeros they were initialised with.
  const double n = double(densities.size());
  if (n > 0) {
    s.rmsSpeed = std::sqrt(speedSqr / n);
    s.density = densitySum / n;
  }
  s.fill = percentile99(heights);
  s.density99 = percentile99(densities);
  return s;
}

// The tolerance scales with the reference: 200 at a share of 0.03 accepts about 194 to 206, and a
// reference of 0 accepts only 0. A NaN gives false, so it is reported as a departure.
bool within(double value, double reference, double share) {
  return std::fabs(value - reference) <= share * std::fabs(reference);
}

}  // namespace

// An unknown preset returns zeros with finite false, which departuresFrom reports as a fault
// instead of a match.
DamFigures DamFigures::measure(const std::string& preset, unsigned maxPairs, float jitter) {
  DamFigures figures;
  const FluidBox::Preset* named = FluidBox::findPreset(preset);
  if (named == nullptr) {
    figures.finite = false;
    return figures;
  }
  FluidBox box(kBoxWidth, kBoxHeight, maxPairs);
  // Has to come before fill, since the shift is applied while each particle is placed.
  box.setDamJitter(jitter);
  box.fill(*named);
  figures.particles = box.liveCount();
  std::vector<float> heights, densities;
  heights.reserve(size_t(figures.particles));
  densities.reserve(size_t(figures.particles));
  double pairs = 0.0;
  for (int step = 1; step <= kSteps; ++step) {
    box.step(kDt);
    figures.farthest = std::max(figures.farthest, double(box.lastExcursion()));
    figures.fullSteps += box.lastStepAtCap() ? 1 : 0;
    const StepState s = takeState(box, heights, densities);
    figures.finite = figures.finite && s.finite;
    figures.inside = figures.inside && s.inside;
    // With 660 steps this lets 361 to 660 through, and the test further down 601 to 660. What must
    // cover the whole run is therefore gathered above this line.
    if (step <= kSteps - kLongWindow) continue;
    pairs += double(box.lastPairCount());
    // Each step adds its share of the mean, so these need no division after the loop; pairs is
    // summed whole and divided at the end.
    figures.density += s.density / kLongWindow;
    figures.density99 += s.density99 / kLongWindow;
    if (step <= kSteps - kShortWindow) continue;
    figures.fill += s.fill / kShortWindow;
    figures.rmsSpeed += s.rmsSpeed / kShortWindow;
  }
  figures.pairs = pairs / kLongWindow;
  return figures;
}

DamFigures DamFigures::reference(const std::string& preset, unsigned maxPairs) {
  // The first run, with no jitter, is the dam that a plain measure call uses.
  static const float kJitters[] = {0.0f, 1e-5f, 1e-4f, 1e-3f, 3e-3f};
  const int runs = int(sizeof(kJitters) / sizeof(kJitters[0]));
  DamFigures mean;
  for (float jitter : kJitters) {
    const DamFigures run = measure(preset, maxPairs, jitter);
    mean.pairs += run.pairs / runs;
    mean.fill += run.fill / runs;
    mean.rmsSpeed += run.rmsSpeed / runs;
    mean.density += run.density / runs;
    mean.density99 += run.density99 / runs;
    // The worst run decides here, not the mean: one run with a full pair array is enough for
    // departuresFrom to accept full steps, and one bad run clears finite or inside.
    mean.farthest = std::max(mean.farthest, run.farthest);
    mean.particles = run.particles;
    mean.fullSteps = std::max(mean.fullSteps, run.fullSteps);
    mean.finite = mean.finite && run.finite;
    mean.inside = mean.inside && run.inside;
  }
  return mean;
}

std::string DamFigures::text() const {
  char line[256];
  std::snprintf(line, sizeof(line),
                "pairs=%.1f fill=%.3f rms=%.4f density=%.4f density99=%.4f farthest=%.3f particles=%d "
                "full=%d finite=%d inside=%d",
                pairs, fill, rmsSpeed, density, density99, farthest, particles, fullSteps, finite ? 1 : 0,
                inside ? 1 : 0);
  return line;
}

// Splits the line at white space and each word at its first '='. Words without '=' and unknown
// names are skipped, so an empty line fails only at the final count. After a false return the
// object may be partly overwritten.
bool DamFigures::read(const std::string& line) {
  struct Field {
    const char* name;
    double* value;
  };
  // The counts and flags are parsed as doubles like the rest and converted after the loop.
  // Starting at -1 leaves a flag that is absent from the line false.
  double count = -1, full = -1, isFinite = -1, isInside = -1;
  const Field fields[] = {{"pairs", &pairs},       {"fill", &fill},         {"rms", &rmsSpeed},
                          {"density", &density},   {"density99", &density99}, {"farthest", &farthest},
                          {"particles", &count},   {"full", &full},         {"finite", &isFinite},   {"inside", &isInside}};
  std::istringstream words(line);
  std::string word;
  int found = 0;
  while (words >> word) {
    const size_t equals = word.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = word.substr(0, equals), value = word.substr(equals + 1);
    for (const Field& f : fields) {
      if (name != f.name) continue;
      char* end = nullptr;
      *f.value = std::strtod(value.c_str(), &end);
      // An empty value needs its own test because strtod would stop at its terminator as if all
      // had been read. isfinite turns away "nan" and "inf", which strtod accepts.
      if (value.empty() || *end != '\0' || !std::isfinite(*f.value)) return false;
      ++found;
    }
  }
  particles = int(count);
  fullSteps = int(full);
  finite = isFinite == 1;
  inside = isInside == 1;
  return found == int(sizeof(fields) / sizeof(fields[0]));
}

// The reference's own finite and inside flags are not consulted; those two tests concern this run
// alone.
std::vector<std::string> DamFigures::departuresFrom(const DamFigures& reference) const {
  std::vector<std::string> out;
  auto departs = [&out](const char* name, double value, double recorded, const char* tolerance) {
    char line[160];
    std::snprintf(line, sizeof(line), "%s %.4f, recorded %.4f (within %s)", name, value, recorded, tolerance);
    out.push_back(line);
  };
  if (!finite) out.push_back("a particle's position, speed or density is not finite");
  if (!inside) out.push_back("a particle ended a step outside the box");
  // An absolute limit: the recorded value is only printed, not compared. The negated form also
  // catches a NaN.
  if (!(farthest <= 1.0)) departs("farthest past a wall", farthest, reference.farthest, "1 unit");
  if (fullSteps > 0 && reference.fullSteps == 0) departs("steps with the pair array full", fullSteps, 0, "none");
  if (particles != reference.particles) departs("particles", particles, reference.particles, "none");
  if (!within(pairs, reference.pairs, 0.03)) departs("pairs per step", pairs, reference.pairs, "3 %");
  if (!(std::fabs(fill - reference.fill) <= 1.0)) departs("fill level", fill, reference.fill, "1 unit");
  if (!within(rmsSpeed, reference.rmsSpeed, 0.15)) departs("rms speed", rmsSpeed, reference.rmsSpeed, "15 %");
  if (!within(density, reference.density, 0.05)) departs("mean density", density, reference.density, "5 %");
  if (!within(density99, reference.density99, 0.05))
    departs("99th-percentile density", density99, reference.density99, "5 %");
  return out;
}

}  // namespace ZelvoTools
