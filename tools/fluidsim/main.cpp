// fluidsim: runs the fluid step headless on the dam-break presets and prints what it costs.
//
// For each preset it runs --steps steps of Fluids::update(1/60) and applyParticleConstraints in a
// 64 x 96 box, --repeat times, and prints steps per second (median), pairs per step, the share of
// steps whose pair array was full, allocations per step after the first 60 steps, and the
// contacts the counting behaviour on (water, toxic water) heard of. callgrind.sh beside it counts
// instructions per particle per step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "DamFigures.h"
#include "FluidBox.h"
#include "StateHash.h"
#include "ToolOptions.h"
#include "Utilities/Logger.h"
#include "gl/HeadlessContext.h"

namespace {

// DamFigures.cpp holds its own copies of the box size and time step. Change them together, or the
// benchmark and the figures describe different boxes.
const float kBoxWidth = 64.0f;
const float kBoxHeight = 96.0f;
const float kDt = 1.0f / 60.0f;
// Steps 0 to 59 are left out of the allocation figure only; time, pairs and contacts cover the
// whole run.
const int kWarmUpSteps = 60;

// The defaults are repeated in the usage text. steps and repeat have no effect on the figures
// modes, which run DamFigures' own number of steps.
struct Options {
  std::string preset = "all";
  int steps = 600;
  int repeat = 5;
  int maxPairs = Zelvo::Fluids::PAIRS_FOR_FULL_LEVEL;
  // The record line --check-figures compares with: that of maxPairs unless given.
  int recordPairs = 0;
  bool stateHash = false;
  bool figures = false;
  std::string checkFigures;
  std::string content = ZelvoTools::FluidBox::defaultContentFolder();
};

// What one run yields. runPreset combines only the times of several runs and takes the other
// values from the last one.
struct RunFigures {
  double seconds = 0;
  double pairsPerStep = 0;
  unsigned peakPairs = 0;
  double capShare = 0;
  double allocationsPerStep = 0;
  long contacts = 0;
  int particles = 0;
  float excursion = 0;
  bool finite = true;
  std::string hash;
};

void printUsage(FILE* to) {
  // The text is a printf format: a literal percent sign must be doubled, and its single %d takes
  // the default pair count.
  std::fprintf(to,
               "usage: fluidsim [--preset 400|1200|2400|all] [--steps N] [--repeat R] [--max-pairs N]\n"
               "                [--state-hash] [--figures | --check-figures FILE [--record-pairs N]] [--content DIR]\n"
               "\n"
               "Runs a dam break of the named preset (default all) in a 64 x 96 box for N steps\n"
               "(default 600) of Fluids::update(1/60) + applyParticleConstraints, R times (default 5),\n"
               "headless, and prints per preset: particles, steps/s (median of R), pairs/step, the most\n"
               "pairs of a step, the share of\n"
               "steps whose pair array was full, allocations per step after warm-up, contacts counted on\n"
               "(water, toxic water), how far a step carried a particle past a wall, and whether every\n"
               "particle stayed finite.\n"
               "--max-pairs sets the length of the pair array (default %d, the game's, which no preset\n"
               "fills); a shorter one shows the step at the array's end.\n"
               "--state-hash runs each preset once and adds the hash of every particle's state after\n"
               "the last step (tests/data/state_hashes.txt records it): \"state hash=H\".\n"
               "--figures runs each preset for 660 steps, five times from dams a few thousandths of a\n"
               "unit apart, and prints the mean of what its dam break does (tests/data/physics_figures.txt\n"
               "records it): \"figures dambreak PRESET MAX_PAIRS pairs=...\".\n"
               "--check-figures runs each preset once from the dam as laid and compares it with the\n"
               "record in FILE: pairs per step within 3 %%, fill level within 1 unit, rms speed within\n"
               "15 %%, densities within 5 %%, every particle finite, inside the box and never more than a\n"
               "unit past a wall, and the pair array never full where the record's never was; exit status\n"
               "1 when a preset departs from its record or has none. --record-pairs N compares with the\n"
               "record of an array of N pairs instead (the game's array against every pair kept).\n"
               "--content names the content folder holding Zelvo/Textures (default: the build's).\n",
               Zelvo::Fluids::PAIRS_FOR_FULL_LEVEL);
}

bool parseCount(const char* text, int& out) {
  // The lower bound of 1 matters: runOnce divides by steps, runPreset needs at least one rate to
  // pick a median from, and 0 in recordPairs stands for "not given".
  return ZelvoTools::readWhole(text, 1, 1000000, out);
}

// 0 to go on, otherwise the exit code.
int parseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help") {
      printUsage(stdout);
      // Negative so that main can tell help from an error and exit with 0.
      return -1;
    }
    // An option that needs a value but comes last matches no branch below and ends as a bad
    // option.
    const bool hasValue = i + 1 < argc;
    if (arg == "--preset" && hasValue) {
      options.preset = argv[++i];
    } else if (arg == "--steps" && hasValue && parseCount(argv[i + 1], options.steps)) {
      // The value was parsed in the condition and is stepped over only now. When parsing fails,
      // the chain falls through to the error branch, which names the option and not its value.
      ++i;
    } else if (arg == "--repeat" && hasValue && parseCount(argv[i + 1], options.repeat)) {
      ++i;
    } else if (arg == "--max-pairs" && hasValue && parseCount(argv[i + 1], options.maxPairs)) {
      ++i;
    } else if (arg == "--state-hash") {
      options.stateHash = true;
    } else if (arg == "--figures") {
      options.figures = true;
    } else if (arg == "--record-pairs" && hasValue && parseCount(argv[i + 1], options.recordPairs)) {
      ++i;
    } else if (arg == "--check-figures" && hasValue) {
      options.checkFigures = argv[++i];
    } else if (arg == "--content" && hasValue) {
      options.content = argv[++i];
    } else {
      std::fprintf(stderr, "fluidsim: bad option '%s'\n", arg.c_str());
      printUsage(stderr);
      return 2;
    }
  }
  // Checked after the loop, so the last --preset given is the one that counts.
  if (options.preset != "all" && ZelvoTools::FluidBox::findPreset(options.preset) == nullptr) {
    std::fprintf(stderr, "fluidsim: no preset '%s'\n", options.preset.c_str());
    return 2;
  }
  return 0;
}

RunFigures runOnce(const ZelvoTools::FluidBox::Preset& preset, int steps, int maxPairs) {
  // A new box for each run, so every repeat starts from the same dam.
  ZelvoTools::FluidBox box(kBoxWidth, kBoxHeight, unsigned(maxPairs));
  box.fill(preset);
  RunFigures figures;
  figures.particles = box.liveCount();
  long pairs = 0, atCap = 0, allocationsBefore = 0;
  // The clock starts after the dam is laid; building the box is not part of the rate.
  const auto start = std::chrono::steady_clock::now();
  for (int s = 0; s < steps; ++s) {
    // Taken just before step 60 runs, so that step is the first one counted: 600 steps leave 540
    // measured.
    if (s == kWarmUpSteps) allocationsBefore = ZelvoTools::allocationCount();
    box.step(kDt);
    pairs += long(box.lastPairCount());
    figures.peakPairs = std::max(figures.peakPairs, box.lastPairCount());
    atCap += box.lastStepAtCap() ? 1 : 0;
    figures.excursion = std::max(figures.excursion, box.lastExcursion());
  }
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Zero or negative when the run is no longer than the warm-up. The snapshot was then never
  // taken, and the figure is reported as 0.
  const int measured = steps - kWarmUpSteps;
  figures.allocationsPerStep =
      measured > 0 ? double(ZelvoTools::allocationCount() - allocationsBefore) / measured : 0.0;
  figures.pairsPerStep = double(pairs) / steps;
  figures.capShare = double(atCap) / steps;
  // A total over the whole run, unlike the pairs and allocations, which are per step.
  figures.contacts = box.contactCount();
  figures.finite = box.allFinite();
  // Hashed on every run, though printed only with --state-hash. It comes after the clock and the
  // allocation count have been read, so it affects neither.
  ZelvoTools::StateHash hash;
  hash.addFluids(box.fluids());
  figures.hash = hash.hex();
  return figures;
}

// The record's line for the preset at maxPairs, without its head, or "".
std::string recordedFigures(const std::string& file, const std::string& preset, int maxPairs) {
  // A file that cannot be opened yields no lines and ends in the same empty result as a missing
  // record.
  std::ifstream in(file);
  // The trailing space ends the number, so a search for 1000 pairs does not match a record for
  // 10000.
  const std::string head = "figures dambreak " + preset + " " + std::to_string(maxPairs) + " ";
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, head.size(), head) == 0) return line.substr(head.size());
  return "";
}

// 0 when the preset's run matches its record (or none was asked for), else 1.
int runFigures(const ZelvoTools::FluidBox::Preset& preset, const Options& options) {
  const bool checking = !options.checkFigures.empty();
  const unsigned pairs = unsigned(options.maxPairs);
  // A check measures a single run, while a new record is the mean of several, so checking costs a
  // fifth of the steps.
  const ZelvoTools::DamFigures figures = checking ? ZelvoTools::DamFigures::measure(preset.name, pairs)
                                                  : ZelvoTools::DamFigures::reference(preset.name, pairs);
  // Printed with the same head that recordedFigures searches for, so this line can be put into a
  // record file as it stands. A change to one needs the same change in the other.
  std::printf("figures dambreak %s %d %s\n", preset.name, options.maxPairs, figures.text().c_str());
  if (!checking) return 0;
  ZelvoTools::DamFigures reference;
  const int recordPairs = options.recordPairs > 0 ? options.recordPairs : options.maxPairs;
  const std::string recorded = recordedFigures(options.checkFigures, preset.name, recordPairs);
  // A missing file, a missing line and a malformed line all arrive here, since read refuses an
  // empty string as well.
  if (!reference.read(recorded)) {
    std::printf("no record of preset %s at %d pairs in %s\n", preset.name, recordPairs,
                options.checkFigures.c_str());
    return 1;
  }
  const std::vector<std::string> departures = figures.departuresFrom(reference);
  for (const std::string& d : departures) std::printf("departs: %s\n", d.c_str());
  return departures.empty() ? 0 : 1;
}

void runPreset(const ZelvoTools::FluidBox::Preset& preset, const Options& options) {
  std::vector<double> rates;
  RunFigures last;
  // The hash describes the state after the last step, not the speed, so one run is enough.
  const int repeat = options.stateHash ? 1 : options.repeat;
  for (int r = 0; r < repeat; ++r) {
    last = runOnce(preset, options.steps, options.maxPairs);
    rates.push_back(options.steps / last.seconds);
  }
  // Sorted to take the middle rate: index 2 of five. An even number of runs gives the upper of the
  // two middle ones, with no averaging.
  std::sort(rates.begin(), rates.end());
  std::printf(
      "preset %s: particles %d, steps/s %.1f, pairs/step %.1f, most pairs %u, at cap %.1f%%, allocs/step %.3f, "
      "contacts %ld, farthest out %.2f, %s\n",
      preset.name, last.particles, rates[rates.size() / 2], last.pairsPerStep, last.peakPairs, 100.0 * last.capShare,
      last.allocationsPerStep, last.contacts, double(last.excursion),
      last.finite ? "all finite" : "NOT FINITE");
  // A line of its own with the steps and pair limit, because the hash depends on both.
  if (options.stateHash)
    std::printf("state preset=%s steps=%d max-pairs=%d hash=%s\n", preset.name, options.steps,
                options.maxPairs, last.hash.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  const int code = parseOptions(argc, argv, options);
  // Help comes back as -1 and exits with 0; a bad option or preset exits with 2, apart from the 1
  // used for failures further down.
  if (code != 0) return code < 0 ? 0 : code;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  ZelvoPlatform::HeadlessContext context;
  // The context has to outlast every box. Each box lives inside a single call in the loop below
  // and is gone before release.
  if (!context.create(16, 16)) {
    std::fprintf(stderr, "fluidsim: no headless GL context: %s\n", context.error().c_str());
    return 1;
  }
  ZelvoTools::FluidBox::useContentFolder(options.content);
  int status = 0;
  // Either figures option selects this mode, in which --state-hash is ignored. When both are
  // given, runFigures checks against the record.
  const bool figures = options.figures || !options.checkFigures.empty();
  for (const ZelvoTools::FluidBox::Preset& preset : ZelvoTools::FluidBox::presets()) {
    if (options.preset != "all" && options.preset != preset.name) continue;
    // The results are combined, so one departing preset sets the exit status to 1 while the
    // remaining presets still run and print.
    if (figures)
      status |= runFigures(preset, options);
    else
      runPreset(preset, options);
  }
  context.release();
  return status;
}
