// What a dam break does, as figures that a faithful step keeps within a few per cent however it
// orders its work: the reference the physical-equivalence check compares the step against
// (tests/data/physics_figures.txt). A run of the preset in the 64 x 96 box, every pair kept or at
// a given cap, each figure taken over the run's settling tail so that one step's chaos does not
// decide it.
#pragma once

#include <string>
#include <vector>

namespace ZelvoTools {

struct DamFigures {
  static constexpr int kSteps = 660;
  // Every pair a dam break of 2,400 can find.
  static constexpr unsigned kEveryPair = 262144;

  // Each a mean over the last 300 steps: pairs per step, the 99th percentile of the liquids'
  // heights (steam left out), and the mean and 99th percentile of the particles' densities; the
  // rms of their speeds (units per second) over the last 60 steps.
  double pairs = 0;
  double fill = 0;
  double rmsSpeed = 0;
  double density = 0;
  double density99 = 0;
  // The farthest a step carried a particle past a wall, over the whole run.
  double farthest = 0;
  int particles = 0;
  // Steps whose pair array was full, over the whole run.
  int fullSteps = 0;
  // Every live particle finite and inside the box after every step.
  bool finite = true;
  bool inside = true;

  // Runs the preset's dam break (FluidBox, its dam shifted by jitter) for kSteps steps.
  static DamFigures measure(const std::string& preset, unsigned maxPairs, float jitter = 0.0f);
  // The mean of five runs whose dams differ by at most a few thousandths of a unit: the step's
  // figure rather than one trajectory's, which a wave can carry a unit from another's.
  static DamFigures reference(const std::string& preset, unsigned maxPairs);

  // "pairs=... fill=... rms=... density=... density99=... farthest=... particles=N full=N finite=1
  // inside=1"
  std::string text() const;
  // Reads text()'s form; false when a field is missing or is not a number.
  bool read(const std::string& line);

  // How far this run is from the reference: one line per figure outside its tolerance (pairs
  // 3 %, fill 1 unit, rms speed 15 %, densities 5 %), and the run's own faults (a particle not
  // finite, outside the box, or more than a unit past a wall, or the pair array full in a step
  // where the reference's never was). Empty when it matches.
  std::vector<std::string> departuresFrom(const DamFigures& reference) const;
};

}  // namespace ZelvoTools
