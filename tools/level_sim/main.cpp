// Runs a level image headless the way the in-game screen drives a world: per frame preUpdate, then
// fixed steps of 1/60 s while the accumulator (grown by 1.5 times the frame time) allows, then
// postUpdate. Prints, per simulated second, the particles of each fluid, the neighbour pairs, the
// particles that left the level and the cells whose material changed; --png draws the final state.
// --heat and --cool touch the level at a cell on a given step, as a hot or cold ball would, and
// print what changed; every line also counts the mixing contacts per fluid pair and the explosions.
// With --load-only it prints what loading made of the level's files (LoadDump.h) and stops.
// Scripted taps, strokes and bombs (FingerScript.h) act on the level as it runs.
// With --events the objects' reports are printed as they come (ObjectEvents.h), with --bodies
// the soft bodies once a second (SoftBodies.h).
// The run ends with the game state's verdict, polled after every step as the in-game screen
// polls it; --requirements gives the level a requirement text first.
// The level's pipes and motor tracks are listed as the run starts, and their bursts as they come
// (PipeReport.h).
// With --fire the fire rays' jets and the fire walls' flames follow each report (FireReport.h).
// With --rays the temperature rays' beams, switches and crossings follow each report (RaysReport.h).
// --jitter K moves each new fluid particle a trace, as a step that rounds differently would.
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "BarOutlines.h"
#include "BuildPaths.h"
#include "Containers/Callback.h"
#include "EffectCount.h"
#include "ObjectMotion.h"
#include "FingerScript.h"
#include "FlowFigures.h"
#include "FireReport.h"
#include "settings/GameSettings.h"
#include "world/GameState.h"
#include "Graphics/GraphicsGL.h"
#include "Graphics/SpriteBatch.h"
#include "Graphics/Textures/TextureManager.h"
#include "HintPlayer.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "world/objects/Door.h"
#include "world/objects/Portal.h"
#include "world/objects/Spout.h"
#include "LoadDump.h"
#include "ObjectEvents.h"
#include "PipeReport.h"
#include "RaysReport.h"
#include "SoftBodies.h"
#include "StateHash.h"
#include "Utilities/Logger.h"
#include "Utilities/StringHelper.h"
#include "world/World.h"
#include "game/ZC.h"
#include "gl/HeadlessContext.h"

namespace {

// Printed to stdout for --help, and to stderr when the arguments are refused without a message of
// their own. The options named here are matched one by one in parse and main, so a new one has to
// be added in both places.
const char* const kUsage =
    "usage: level_sim IMAGE --steps N [--fps 60|30] [--seed S] [--grid-width W] [--png OUT] [--tap ...] [--stroke ...]\n"
    "                 [--bomb ...] [--burst ...] [--heat|--cool X,Y,STEP]... [--events] [--fire] [--rays] "
    "[--bodies]\n"
    "                 [--jitter K] [--requirements TEXT] [--hints FILE] [--state-hash] [--until-verdict] [--flow]\n"
    "       level_sim --load-only LEVEL_IMAGE [--content DIR]\n"
    "Loads a level image into a world, headless, and runs it as the in-game screen does: each\n"
    "frame preUpdate, then fixed steps of 1/60 s while the accumulator (grown by 1.5 x the frame\n"
    "time) holds one, then postUpdate. After every 60 steps it prints the live particles per\n"
    "fluid, the neighbour pairs of the last step, the particles that left the level since the\n"
    "last line, the cells whose material changed since then, the mixing contacts per fluid pair\n"
    "(\"mix first+second=N\") and the explosions since then.\n"
    "  --steps N   fixed steps to run (required)\n"
    "  --fps F     frame rate driving the steps: 60 (default) or 30\n"
    "  --seed S    seeds rand() (default 1)\n"
    "  --grid-width W  the widest grid, 80 to 90 cells (default 90, a whole level image): a\n"
    "              320x480 view's game runs 80, its image cropped by 5 columns on each side\n"
    "  --jitter K  before each step, moves each fluid particle that came alive since the last\n"
    "              (at load, from a spout, a balloon, a melt) and its previous positions, so its\n"
    "              speed stays, by an offset of at most 0.001 units drawn from K, its slot and\n"
    "              the step: the same K, the same offsets; 0 (default) moves none. A run of the\n"
    "              same level a rounding apart, for judging figures that chaos would change\n"
    "  --png OUT   draws the final state: four pixels per cell, particles in their fluid's colour\n"
    "  --events    prints each report of a seed, switch, bomb, hot or cold emitter, fan,\n"
    "              collectible, water balloon or temperature ball as it comes: step=N KIND NAME\n"
    "              EVENT, e.g. \"step=70 bomb b lit\"; a fan's wind, reported every step it blows,\n"
    "              is printed when it starts; a balloon prints its reason with the particles the\n"
    "              report carries and those it holds (\"balloon b coal particles=20 held=20\"), a\n"
    "              ball what it did (condense, freeze, boil, melt); each pulse of a flipped\n"
    "              switch (\"step=N switch NAME pulse\"), and before the spouts a count of the\n"
    "              effects objects made: \"effects fuse_smoke=A switch_smoke=B pulses=C rings=D\n"
    "              icicle_drops=E glints=F big_drops=G\"; also the first water in a fan's or\n"
    "              vacuum's wind after none (\"step=N fan NAME push water=K\", \"pull\" for a vacuum)\n"
    "              and each start and stop of an object with a path (\"step=N object NAME moves\",\n"
    "              \"step=N object NAME stops at=X,Y\", in cells) and the first particle a grate\n"
    "              stops (\"step=N grate NAME holds\"); a geared motor's starts and stops\n"
    "              (\"step=N motor NAME runs\", \"halts\"), a touch spout held open and let go\n"
    "              (\"step=N spout NAME pours\", \"closes\") and each change of the fluid a\n"
    "              converter hands its spout (\"step=N converter NAME fluid=F\", F a fluid type)\n"
    "  --requirements TEXT  the level's requirement text, as the level list gives it (for\n"
    "              example \"ducks:2 touches:3\"); both the world and the game state read it\n"
    "  --fire      after each line (and at the end) prints every fire ray and fire wall:\n"
    "              fire ray NAME lit=0|1 units=N max=N impact=D|- a=MATERIAL|- b=MATERIAL|- seed=0|1\n"
    "              (a and b: the cells the jet's two side rays met; seed: a star seed in the jet)\n"
    "              fire wall NAME lit=0|1 flames=N water=N (water: the water particles it boiled)\n"
    "  --rays      after each line (and at the end) prints every temperature ray:\n"
    "              ray NAME kind=K on=0|1 switches=N crossings=N points=X,Y:K ...\n"
    "              (K: 0 cold, 1 hot, 2 matter, 3 sludge, 4 turf; switches: its on/off reports since\n"
    "              loading; crossings: the sludge crossing points in its beam), then each matter\n"
    "              bar: bar NAME shape=K points=X,Y ... (world units; the rays are drawn every frame)\n"
    "  --bodies    after every 60 steps prints each soft body: \"t=Ns body NAME x=X y=Y angle=A\n"
    "              buoyancy=B in_solid=K removed=0\" (the fluid contact its last step was lifted\n"
    "              by, its point masses inside solid terrain), or \"removed=1\" once it is gone\n"
    "  --heat X,Y,STEP  before step STEP heats the live particle nearest to the centre of cell\n"
    "              (X, Y) with its pool (radius scale 1.5, every temperature), or, on ice, the ice\n"
    "              region there; prints the pool and each fluid's change\n"
    "  --cool X,Y,STEP  the same with cold; both may be given more than once, and a malformed\n"
    "              value gives one error line and exit status 2\n"
    "  --tap X,Y[@STEP]                a finger down at cell X,Y (column, row from the top;\n"
    "                                  fractions allowed) and up a frame later\n"
    "  --stroke X0,Y0,X1,Y1,FRAMES[@STEP]  a finger down at X0,Y0, moved evenly to X1,Y1 over\n"
    "                                  FRAMES frames, then lifted\n"
    "  --bomb X,Y,R,P[@STEP]           a bomb explosion at cell X,Y of radius R and power P\n"
    "                                  (world units; a cell is 0.8)\n"
    "  --burst X,Y,R,P[@STEP]          the same blast, but one that bursts the pipes whose ends it\n"
    "                                  reaches, as a particlinator's does\n"
    "              Each starts in the first frame after STEP fixed steps (default 0); each may be\n"
    "              given more than once. With any of them the run ends with the cells dug per\n"
    "              material and the strokes counted:\n"
    "              dug dirt=N wood=N rock=N ice=N algae=N coal=N portal=N strokes=N\n"
    "              A malformed number gives one error line and exit status 2.\n"
    "  --hints FILE  plays the strokes of a level's hint file as fingers: each stroke is a finger\n"
    "              put down at its first sample's previous position in display frame FrameStamp\n"
    "              and moved through its samples one frame after their FrameStamp, then lifted;\n"
    "              the verdict line says whether they win the level. A file that is not a hint\n"
    "              file (root \"Strokes\") gives one error line and exit status 2.\n"
    "  --until-verdict  ends the run at the step the game state reaches its verdict\n"
    "  --flow      before the verdict, where the liquids are at steps 15, 30, 45, 60, 75, 90, 120,\n"
    "              150, 180, 240 and 360 (those the run reaches), in hundredths of a world unit: \"flow step=N x=X\n"
    "              y=Y front=F top=T rms=R\" (mean x and y, 99th percentiles of x and y, rms speed\n"
    "              per second; steam left out)\n"
    "  --state-hash  prints, last, the hash of the run's final state: every particle's motion and\n"
    "              state bit for bit, the material cells and the objects' places: \"state hash=H\"\n"
    "              (tests/data/state_hashes.txt records it; tools/level_sim/record_state_hashes.sh\n"
    "              writes that file)\n"
    "As the run starts it lists the level's pipes and the tracks under objects on motor paths:\n"
    "  pipe NAME [track of=OBJECT] type=segmented|smooth sprites=N markers=N shapes=N length=L\n"
    "and, as they come, each burst and each pipe that goes:\n"
    "  step=N pipe NAME burst from=start|end points=N     step=N pipe NAME gone\n"
    "and at the end, for each pipe with a collision outline, the fluid particles that ran along it\n"
    "(the particle slots seen within 0.6 of the outline): pipe NAME carried=N\n"
    "At the end it prints each spout: what it emitted, what waits in its queue and what it took\n"
    "in (a drain swallowed, a relay drain passed on), and their totals beside the particles\n"
    "still in the level and those that left it.\n"
    "Each frame the first portal's doors are asked whether they are finished, as the in-game\n"
    "screen asks, and once it is full its increments are fired out; at the end each door prints its lit "
    "lights, what it received of what it\n"
    "requires, whether it is full and whether it is finished.\n"
    "The last line is the game state's verdict, asked after every step: won, lost or undecided,\n"
    "the step it was first reached (-1 when undecided), the lose reason (1 no fluid left, 3/4/5\n"
    "a generator killed by heat, cold or a refused fluid, 6 a requirement failed) and the star\n"
    "seeds saved, failed and in all (each at most 3):\n"
    "  result=won step=N reason=R seeds saved=S failed=F total=T\n"
    "IMAGE is a file; its meta file (same name, \".xml\") is read when present; its objects'\n"
    "definition files come from the build's content tree.\n"
    "A missing or undecodable image gives one error line and exit status 1.\n"
    "  --load-only  loads LEVEL_IMAGE (a content path such as /Zelvo/Levels/zelvo/1-1.png) and its\n"
    "               meta file from the build's content tree (or DIR) and prints the objects, links,\n"
    "               doors, regions and the number of loaded callbacks\n";

// Callback that only counts. Its users keep a raw pointer to read mCalls while a SharedPtr owns
// the object, so the pointer is good only as long as some SharedPtr still holds it.
class CountCalls : public Orvane::Callback {
public:
  void invoke(void*) override { ++mCalls; }
  int mCalls = 0;
};

// Stands between a fluid pair's contacts and the world's callback, counting the records.
class CountRecords : public Orvane::Callback {
public:
  // Sharing the receiver keeps it alive after the counter has taken its place in the behaviour.
  explicit CountRecords(const Orvane::SharedPtr<Orvane::Callback>& to) : mTo(to) {}
  void invoke(void* data) override {
    // One call carries a whole batch, so the size of the vector is added: calls with 3 and 5
    // records make 8, not 2. The cast holds only for callbacks that are handed a vector of
    // FluidCollisionRecord.
    mRecords += long(static_cast<std::vector<Zelvo::Fluids::FluidCollisionRecord>*>(data)->size());
    mTo->invoke(data);
  }
  Orvane::SharedPtr<Orvane::Callback> mTo;
  long mRecords = 0;
};

// One --heat or --cool request. step is compared with the number of steps already done, so 0 acts
// before the first step, and a request for a step the run does not reach has no effect.
struct Touch {
  Zelvo::World::TempChange change;
  int x, y;
  long step;
};

// Indexed by fluid type, as are the colours below, so the order has to follow the ZC fluid
// constants. These names also build the pair names in the report lines.
const char* const kFluidNames[ZC::NUM_FLUID_TYPES] = {"steam", "water", "ooze", "toxic", "oil", "burning"};
// Red, green and blue, copied as three bytes into the picture by draw.
const uint8_t kFluidColours[ZC::NUM_FLUID_TYPES][3] = {{230, 230, 230}, {40, 90, 255}, {20, 20, 20},
                                                       {60, 200, 60},   {120, 70, 20}, {255, 110, 0}};

// What parse fills and simulate and run read.
struct Options {
  std::string image;
  // -1 stands for not given, which parse refuses. 0 is accepted: the level is loaded and the
  // closing reports are printed without a step.
  long steps = -1;
  int fps = 60;
  unsigned seed = 1;
  int gridWidth = 90;
  unsigned jitter = 0;
  std::string png;
  std::vector<ZelvoTools::ScriptItem> script;
  // Set when a script option was malformed: one line, no usage.
  std::string error;
  std::vector<Touch> touches;
  bool events = false;
  std::string requirements;
  bool fire = false;
  bool rays = false;
  bool bodies = false;
  bool stateHash = false;
  bool untilVerdict = false;
  bool flow = false;
  ZelvoTools::HintPlayer hints;
};

// Malformed values get the same one-line error as the scripted fingers.
bool parseTouch(const char* option, const char* text, Options& options) {
  Touch t{std::strcmp(option, "--heat") == 0 ? Zelvo::World::TC_Heat : Zelvo::World::TC_Cool, 0, 0, 0};
  char end = 0;
  // The extra %c catches trailing text. "10,20,300" yields 3 fields and passes, "10,20,300x"
  // yields 4 and "10,20" yields 2, so both of those are refused.
  if (std::sscanf(text, "%d,%d,%ld%c", &t.x, &t.y, &t.step, &end) != 3 || t.step < 0) {
    options.error = std::string("bad ") + option + " '" + text + "': expected X,Y,STEP";
    return false;
  }
  options.touches.push_back(t);
  return true;
}

// Returns false in two ways: with options.error set, when a value was malformed and main prints
// that one line, or with it empty, when main prints the usage. An option that lacks its value
// matches no branch, since it starts with '-' and cannot be the image either, and ends in the
// usage. So does a second bare argument, because the image is taken only once.
bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--steps") == 0 && hasValue) {
      options.steps = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--fps") == 0 && hasValue) {
      options.fps = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--seed") == 0 && hasValue) {
      options.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::strcmp(argv[i], "--grid-width") == 0 && hasValue) {
      char* end = nullptr;
      const long width = std::strtol(argv[++i], &end, 10);
      // end equal to the start means no digits were read, and a character left at end means
      // trailing text. "85" passes, while "", "85x" and "79" are refused.
      if (end == argv[i] || *end != 0 || width < 80 || width > 90) {
        options.error = std::string("bad --grid-width '") + argv[i] + "': expected 80 to 90";
        return false;
      }
      options.gridWidth = int(width);
    } else if (std::strcmp(argv[i], "--jitter") == 0 && hasValue) {
      char* end = nullptr;
      const char* text = argv[++i];
      const unsigned long k = std::strtoul(text, &end, 10);
      // strtoul accepts a minus sign and returns the value negated as unsigned, so "-1" has to be
      // caught by its first character. The upper limit keeps the cast to unsigned from cutting off
      // bits where unsigned long is wider.
      if (end == text || *end != 0 || text[0] == '-' || k > 0xffffffffUL) {
        options.error = std::string("bad --jitter '") + text + "': expected a whole number K >= 0";
        return false;
      }
      options.jitter = unsigned(k);
    } else if (std::strcmp(argv[i], "--png") == 0 && hasValue) {
      options.png = argv[++i];
    } else if (std::strcmp(argv[i], "--requirements") == 0 && hasValue) {
      options.requirements = argv[++i];
    } else if (std::strcmp(argv[i], "--events") == 0) {
      options.events = true;
    } else if (std::strcmp(argv[i], "--fire") == 0) {
      options.fire = true;
    } else if (std::strcmp(argv[i], "--rays") == 0) {
      options.rays = true;
    } else if (std::strcmp(argv[i], "--bodies") == 0) {
      options.bodies = true;
    } else if (std::strcmp(argv[i], "--state-hash") == 0) {
      options.stateHash = true;
    } else if (std::strcmp(argv[i], "--until-verdict") == 0) {
      options.untilVerdict = true;
    } else if (std::strcmp(argv[i], "--flow") == 0) {
      options.flow = true;
    } else if (std::strcmp(argv[i], "--hints") == 0 && hasValue) {
      if (!options.hints.load(argv[++i], options.error)) return false;
    } else if (ZelvoTools::isScriptOption(argv[i]) && hasValue) {
      ZelvoTools::ScriptItem item;
      // The item's text is read at i + 1, and i moves past it only after it has been accepted.
      // Script items keep the order in which they were given.
      if (!ZelvoTools::parseScriptItem(argv[i], argv[i + 1], item, options.error)) return false;
      options.script.push_back(item);
      ++i;
    } else if ((std::strcmp(argv[i], "--heat") == 0 || std::strcmp(argv[i], "--cool") == 0) && hasValue) {
      if (!parseTouch(argv[i], argv[i + 1], options)) return false;
      ++i;
    } else if (options.image.empty() && argv[i][0] != '-') {
      options.image = argv[i];
    } else {
      return false;
    }
  }
  // Checked after all arguments are read, so the image and --steps can come in any order.
  return !options.image.empty() && options.steps >= 0 && (options.fps == 60 || options.fps == 30);
}

// A copy of the material of each cell, in the order of mCells. The copies are compared entry by
// entry, in report against the last line and in the dig report against the start of the run.
std::vector<uint8_t> materials(const Zelvo::World& world) {
  std::vector<uint8_t> out(world.mCells->size());
  for (size_t i = 0; i < out.size(); ++i) out[i] = (*world.mCells)[i].material;
  return out;
}

// The mixing contacts per registered pair and the explosions, counted since the last report.
struct Chemistry {
  // Not owned: the counters belong to the SharedPtr in each behaviour, so the pairs can be read
  // only while the world keeps those callbacks.
  std::vector<std::pair<std::string, CountRecords*> > pairs;
  CountCalls* explosions = nullptr;

  // Has to run before print, which reads explosions without a test, and once per world, since a
  // second call would wrap the counters again.
  void watch(Zelvo::World& world) {
    Zelvo::Fluids& fluids = *world.mFluids;
    for (Zelvo::Fluids::CollisionBehavior* behaviour : fluids.mBehaviors) {
      std::string name;
      // Finds the pair a behaviour serves by searching the table for its pointer. Only b above a
      // is looked at, so a pair is named in one order: with six fluids, water (1) and oil (4) are
      // entry 1*6+4=10, "water+oil". The test on name ends both loops at the first match.
      for (int a = 0; a < ZC::NUM_FLUID_TYPES && name.empty(); ++a)
        for (int b = a + 1; b < ZC::NUM_FLUID_TYPES && name.empty(); ++b)
          if (fluids.mBehaviorTable[a * ZC::NUM_FLUID_TYPES + b] == behaviour)
            name = std::string(kFluidNames[a]) + "+" + kFluidNames[b];
      // A behaviour with no receiver is left alone, because CountRecords passes each batch on
      // without testing for one.
      if (name.empty() || !behaviour->callback) continue;
      CountRecords* count = new CountRecords(behaviour->callback);
      // The counter has already taken its own share of the old callback in the line above.
      // Assigning the slot first would leave it nothing to pass on to.
      behaviour->callback = Orvane::SharedPtr<Orvane::Callback>(count);
      pairs.push_back(std::make_pair(name, count));
    }
    explosions = new CountCalls();
    // The explosion counter takes this slot itself and passes nothing on, unlike the pair
    // counters.
    world.mExplosionCallback = Orvane::SharedPtr<Orvane::Callback>(explosions);
  }

  void print() {
    for (auto& pair : pairs) {
      std::printf(" mix %s=%ld", pair.first.c_str(), pair.second->mRecords);
      // Set back to 0, so that the next line shows only what came after this one.
      pair.second->mRecords = 0;
    }
    std::printf(" explosions=%d", explosions->mCalls);
    explosions->mCalls = 0;
  }
};

// Taking the array by reference lets the compiler check its length against the number of fluids.
void liveCounts(Zelvo::World& world, int (&counts)[ZC::NUM_FLUID_TYPES]) {
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f)
    counts[f] = world.mFluids->getParticlesForFluid(f)->mLiveCount;
}

// Carries out one --heat or --cool and prints its line in pieces: first the request, then the ice
// region or the pool, then each fluid whose live count changed. The text for the middle part comes
// from the call that makes the change, so the counts in before have to be taken ahead of it and
// those in after behind it.
void touch(Zelvo::World& world, const Touch& t) {
  const char* verb = t.change == Zelvo::World::TC_Heat ? "heat" : "cool";
  std::printf("step=%ld %s %d,%d:", t.step, verb, t.x, t.y);
  // A cell outside the level is moved to the nearest edge: column 200 in a level 90 wide acts on
  // column 89. The printed line keeps the numbers as they were given.
  const Zelvo::GridCell cell(std::min(std::max(t.x, 0), world.mCells->mWidth - 1),
                             std::min(std::max(t.y, 0), world.mCells->mHeight - 1));
  int before[ZC::NUM_FLUID_TYPES], after[ZC::NUM_FLUID_TYPES];
  liveCounts(world, before);
  // Ice is a material of the cells and not a fluid, so it is changed by cell region. On other
  // cells the touch goes through the nearest particle.
  if ((*world.mCells)[size_t(cell.x + cell.y * world.mCells->mWidth)].material == ZC::MT_ICE) {
    std::printf(" ice region of %d cells", world.changeMaterialPoolTemperature(cell, t.change));
  } else {
    const Orvane::Vector2 at = world.mGrid->getCellPos(cell);
    // The search relies on a new ParticleDescription having a negative index, which means that
    // nothing has been found yet.
    Zelvo::ParticleDescription nearest;
    float best = 0;
    for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
      const Orvane::FluidParticleSet& set = *world.mFluids->getParticlesForFluid(f);
      for (size_t i = 0; i < set.mParticles.size(); ++i) {
        // Squared distances put the particles in the same order, so no root is needed. On equal
        // distances the particle found first stays: lower fluid, then lower slot.
        const float d = (set.mParticles[i].mPosition - at).lengthSquared();
        if (set.mParticles[i].mAlive && (nearest.index < 0 || d < best)) {
          nearest = Zelvo::ParticleDescription(f, int(i));
          best = d;
        }
      }
    }
    // The line is ended here, since without a particle there is no pool to change and no counts to
    // compare.
    if (nearest.index < 0) {
      std::printf(" no particle\n");
      return;
    }
    std::printf(" %s #%d pool=%d", kFluidNames[nearest.fluid], nearest.index,
                world.changePoolTemperature(nearest, t.change, ZC::POOL_H_SCALE_STANDARD, false));
  }
  liveCounts(world, after);
  // Signed differences, with unchanged fluids left out: 40 water before and 28 after prints "
  // water-12".
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f)
    if (after[f] != before[f]) std::printf(" %s%+d", kFluidNames[f], after[f] - before[f]);
  std::printf("\n");
}

// Prints one line of figures and moves the baselines on. before and exitedBefore belong to the
// caller and are overwritten at the end, so changed, exits, mixes and explosions cover the time
// since the previous call, while the particle counts are those of this moment.
void report(Zelvo::World& world, long steps, std::vector<uint8_t>& before, int& exitedBefore,
            Chemistry& chemistry) {
  std::printf("t=%lds steps=%ld", steps / 60, steps);
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f)
    std::printf(" %s=%d", kFluidNames[f], world.mFluids->getParticlesForFluid(f)->mLiveCount);
  const std::vector<uint8_t> now = materials(world);
  int changed = 0;
  // Compares only the two end states, so a cell that changed and changed back between two lines is
  // not counted.
  for (size_t i = 0; i < now.size(); ++i) changed += now[i] != before[i] ? 1 : 0;
  // The world's exit count runs on through the whole run: 7 now and 5 at the last line prints
  // exits=2.
  std::printf(" pairs=%u exits=%d changed=%d", world.mFluids->mPairCount,
              world.mParticlesExited - exitedBefore, changed);
  chemistry.print();
  std::printf("\n");
  before = now;
  exitedBefore = world.mParticlesExited;
}

// Draws the cells first and the particles over them, fluid by fluid, so a later fluid covers an
// earlier one where they overlap. A level 90 cells wide gives a picture 360 pixels wide. Returns
// false when the file could not be written.
bool draw(const Zelvo::World& world, const std::string& file) {
  const int scale = 4, width = world.mCells->mWidth, height = world.mCells->mHeight;
  const int pw = width * scale, ph = height * scale;
  // Filled with 255 so that alpha stays opaque: the code below writes only the first three bytes
  // of a pixel.
  std::vector<uint8_t> rgba(size_t(pw) * size_t(ph) * 4, 255);
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) {
      // Integer division maps a pixel to its cell: pixel (13, 6) lies in cell (3, 1), which is
      // entry 3+1*width.
      const int m = (*world.mCells)[size_t(x / scale + (y / scale) * width)].material;
      // The mask keeps the index within the first eight palette entries.
      const Orvane::Color c = ZC::LevelEditorPalette[m & 7];
      uint8_t* p = &rgba[(size_t(x) + size_t(y) * size_t(pw)) * 4];
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  const Zelvo::Grid& grid = *world.mGrid;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) {
    for (const auto& particle : world.mFluids->getParticlesForFluid(f)->mParticles) {
      if (!particle.mAlive) continue;
      // World units to pixels: 8.0 units right of the origin is 8.0/0.8=10 cells, so pixel 40.
      const int px = int((particle.mPosition.x - grid.mOrigin.x) / grid.mCellWidth * float(scale));
      const int py = int((particle.mPosition.y - grid.mOrigin.y) / grid.mCellHeight * float(scale));
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = px + dx, y = py + dy;
          // The 3x3 square of a particle at the edge is clipped, and one outside the level draws
          // only what reaches into it.
          if (x < 0 || y < 0 || x >= pw || y >= ph) continue;
          std::memcpy(&rgba[(size_t(x) + size_t(y) * size_t(pw)) * 4], kFluidColours[f], 3);
        }
      }
    }
  }
  // The stride is given in bytes, four per pixel.
  return stbi_write_png(file.c_str(), pw, ph, 4, rgba.data(), pw * 4) != 0;
}

// An infinite queue holds one entry that is never used up; it is shown as "inf". What the spouts
// put in and took out differs by the particles still in the level and those that left it.
void reportSpouts(Zelvo::World& world) {
  int emitted = 0, absorbed = 0, live = 0;
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f) live += world.mFluids->getParticlesForFluid(f)->mLiveCount;
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    if (object->mType != Zelvo::IOT_Spout) continue;
    const auto* spout = static_cast<const Zelvo::Spout*>(object);
    std::printf("spout %s type=%d emitted=%d queued=", spout->getName(), spout->mSpoutType,
                spout->mEmittedCount);
    if (spout->mInfinite)
      std::printf("inf");
    else
      std::printf("%zu", spout->mParticleQueue.size());
    std::printf(" absorbed=%d\n", spout->mAbsorbedCount);
    emitted += spout->mEmittedCount;
    absorbed += spout->mAbsorbedCount;
  }
  std::printf("spouts emitted=%d absorbed=%d live=%d exited=%d\n", emitted, absorbed, live,
              world.mParticlesExited);
}

// Covers the doors of all portals, while only the first portal is asked to finish during the run.
// The amounts are summed over a door's inputs: 30 of 50 and 20 of 20 print as received=50/70.
void reportDoors(const Zelvo::World& world) {
  for (const Zelvo::Portal* portal : world.mPortals) {
    for (const Zelvo::Door* door : portal->mDoors) {
      int received = 0, required = 0;
      for (const Zelvo::Door::InputData& input : door->mInputs) {
        received += input.received;
        required += input.required;
      }
      std::printf("door %s lit=%d received=%d/%d full=%d finished=%d\n", door->getName(), door->mLitCount,
                  received, required, door->isWaterFull() ? 1 : 0, door->mIsOn ? 1 : 0);
    }
  }
}

// As the in-game screen does: once the portal is full its increments are fired out through the
// release spout, and each frame the doors are asked whether they are done.
void finishFirstPortal(Zelvo::Portal& portal) {
  // Called once per frame, so a portal that stays full is told to fire in each of those frames.
  // Firing comes before the finish check of the same frame.
  if (portal.isWaterFull()) portal.outFire();
  portal.checkFinish();
}

// The first verdict the game state reaches, and the step after which it was reached.
struct Verdict {
  // Points at string literals only, so nothing has to be freed or copied.
  const char* result = "undecided";
  // Negative until a verdict is reached. poll uses it to keep the first one, and run uses it to
  // end early under --until-verdict.
  long step = -1;

  // Does nothing once a verdict is stored, so a later change of the game state does not replace
  // it. A win is asked for first and therefore counts if both answers were true.
  void poll(Zelvo::World& world, long steps) {
    if (step >= 0 || !world.mGameState) return;
    if (world.mGameState->isGameWon())
      result = "won";
    else if (world.mGameState->isGameOver())
      result = "lost";
    else
      return;
    step = steps;
  }

  void print(Zelvo::World& world) const {
    Zelvo::GameState& state = *world.mGameState;
    std::printf("result=%s step=%ld reason=%d seeds saved=%d failed=%d total=%d\n", result, step,
                state.mLoseReason, state.getNumSecondaryGoalSuccesses(-1),
                state.getNumSecondaryGoalFailures(-1), state.getNumSecondaryGoalsOfType(-1));
  }
};

// One draw of a counter-based generator (splitmix64): the offsets depend on K and the slot only,
// not on rand(), which the level's spouts and bubbles draw from.
uint64_t mix(uint64_t x) {
  // Unsigned arithmetic wraps by definition, so the result is the same on each platform. Every
  // stage can be undone, which means two different inputs cannot give the same output.
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// Moves each fluid particle that came alive since the last call (at load, from a spout, a balloon
// or a melt) by jitter K's offset for its slot and step, each coordinate within +-0.0007 so the
// offset is at most 0.001 units. Particles born later count too: in some levels only they
// reach the goal, and a step's rounding reaches every particle.
class Jitter {
public:
  explicit Jitter(unsigned seed) : mSeed(seed) {}

  // Finds new particles by comparing each slot with the flag stored at the last call. It therefore
  // has to run before each step without a gap, and the first call treats all particles alive at
  // load as new. With seed 0 it returns before touching anything.
  void beforeStep(Zelvo::World& world, long step) {
    if (mSeed == 0) return;
    // Both coordinates at their limit give 0.0007 times the root of 2, about 0.00099.
    const float reach = 0.0007f;
    // Maps the low 24 bits to -1..1: 0 gives -1 and 0xffffff gives 1. A float holds each 24-bit
    // whole number exactly, so no rounding enters before the division.
    const auto unit = [](uint64_t b) { return float(b & 0xffffff) / float(0xffffff) * 2.0f - 1.0f; };
    for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid) {
      std::vector<Orvane::FluidParticle>& slots = world.mFluids->getParticlesForFluid(fluid)->mParticles;
      std::vector<uint8_t>& wasAlive = mWasAlive[fluid];
      // The flags only grow with the list, and added slots start as not alive, so a particle in
      // one of them counts as new.
      if (wasAlive.size() < slots.size()) wasAlive.resize(slots.size(), 0);
      for (size_t slot = 0; slot < slots.size(); ++slot) {
        Orvane::FluidParticle& particle = slots[slot];
        const bool born = particle.mAlive && !wasAlive[slot];
        wasAlive[slot] = particle.mAlive ? 1 : 0;
        if (!born) continue;
        // Seed and step are mixed first, then fluid and slot are put in separate bits: fluid 2,
        // slot 5 is 0x2000005. Slots below 2^24 do not reach into the fluid's bits. No state is
        // carried along, so the offset does not depend on how many particles were moved before.
        const uint64_t bits =
            mix(mix((uint64_t(mSeed) << 32) ^ uint64_t(step)) ^ (uint64_t(fluid) << 24) ^ uint64_t(slot));
        // The second coordinate takes bits from the upper half, which the first does not use.
        const Orvane::Vector2 offset(unit(bits) * reach, unit(bits >> 32) * reach);
        particle.mPosition += offset;
        // Moving both positions alike keeps their difference, and so the speed: 1.0 and 0.9 moved
        // by 0.0005 become 1.0005 and 0.9005, still 0.1 apart. The trail moves along so that it is
        // not stretched.
        particle.mPreviousPosition += offset;
        for (Orvane::Vector2& trailPoint : particle.mTrail) trailPoint += offset;
      }
    }
  }

private:
  unsigned mSeed;  // K; 0 moves nothing
  // Per fluid and slot: whether the particle there was alive at the last call.
  std::vector<uint8_t> mWasAlive[ZC::NUM_FLUID_TYPES];
};

// Drives the loaded world to the end of the run. The watchers are attached first, then each frame
// feeds the input, runs the fixed steps that are due and finishes the frame, and the closing
// reports come last. The counters and callbacks look on from outside, so a new report belongs
// beside them in the step loop and not in the world.
void run(Zelvo::World& world, const Options& options) {
  const float frame = 1.0f / float(options.fps);
  const float rate = Zelvo::GameSettings::PhysicsUpdateRate;
  // Time owed to the fixed steps. With steps of 1/60 s, a frame at 60 fps adds one and a half of
  // them, so frames run one and two steps in turn; at 30 fps a frame adds three.
  float accumulator = 0;
  long steps = 0;
  int exited = 0;
  std::vector<uint8_t> before = materials(world);
  // before moves on with each report line, while this copy stays as loaded for the dig report at
  // the end.
  const std::vector<uint8_t> initial = before;
  ZelvoTools::FingerScript script(options.script);
  Chemistry chemistry;
  chemistry.watch(world);
  // The events read steps by reference, so a report made inside an update shows the count before
  // that step, while the afterStep calls below are given the count after it.
  if (options.events) ZelvoTools::ObjectEvents::watch(world, steps);
  Verdict verdict;
  ZelvoTools::PipeReport pipes;
  pipes.list(world);
  ZelvoTools::SoftBodies bodies;
  if (options.bodies) bodies.watch(world);
  ZelvoTools::RaysReport rays;
  if (options.rays) rays.watch(world);
  ZelvoTools::EffectCount effects;
  ZelvoTools::ObjectMotion motion;
  if (options.events) motion.watch(world);
  ZelvoTools::FlowFigures flow;
  Orvane::SpriteBatch batch;
  Jitter jitter(options.jitter);
  // Asked by both loops, so the run can end in the middle of a frame at the exact step count or at
  // the step of the verdict.
  const auto going = [&]() { return steps < options.steps && !(options.untilVerdict && verdict.step >= 0); };
  for (long frames = 0; going(); ++frames) {
    // Input is put in before preUpdate. The script is timed by steps done and the hints by frames
    // shown, which differ because a frame can hold more than one step.
    script.beforeFrame(world, steps);
    options.hints.beforeFrame(world, frames);
    world.preUpdate(frame);
    accumulator += frame * 1.5f;
    while (accumulator >= rate && going()) {
      // Several touches can name the same step and then act in the order they were given. They
      // come before the jitter, so particles that a touch brings to life are moved in the same
      // step.
      for (const Touch& t : options.touches)
        if (t.step == steps) touch(world, t);
      jitter.beforeStep(world, steps);
      world.update(rate);
      accumulator -= rate;
      // steps is raised only further down, so steps + 1 is the number of the step just done. The
      // verdict is polled before the reports and before going() is asked again.
      verdict.poll(world, steps + 1);
      pipes.afterStep(world, steps + 1);
      if (options.events) effects.afterStep(world, steps + 1);
      if (options.events) motion.afterStep(world, steps + 1);
      if (options.flow) flow.afterStep(world, steps + 1);
      // Counts the step and leaves the rest of the loop to each 60th one. Work needed after every
      // step has to stand above this line.
      if (++steps % 60 != 0) continue;
      report(world, steps, before, exited, chemistry);
      if (options.fire) ZelvoTools::printFireObjects(world);
      if (options.rays) rays.print(world);
      if (options.rays) ZelvoTools::printBars(world);
      if (options.bodies) bodies.print(world, steps);
    }
    // Also runs for the frame in which the run ended, so the last frame is completed before the
    // closing reports.
    world.postUpdate(frame);
    // Done in each frame with or without --rays, so that option does not decide whether the rays
    // are drawn.
    ZelvoTools::drawRays(world, batch);
    if (!world.mPortals.empty()) finishFirstPortal(*world.mPortals[0]);
  }
  // A run that stops between two full seconds still gets its last line: 130 steps report at 60,
  // 120 and 130. For 120 steps the test avoids printing the same second twice.
  if (steps % 60 != 0) report(world, steps, before, exited, chemistry);
  if (options.fire && steps % 60 != 0) ZelvoTools::printFireObjects(world);
  if (options.rays && steps % 60 != 0) rays.print(world);
  if (options.rays && steps % 60 != 0) ZelvoTools::printBars(world);
  if (options.events) effects.print();
  if (options.flow) flow.print();
  pipes.printCarried();
  reportSpouts(world);
  reportDoors(world);
  // The dig report writes to std::cout and the lines around it use printf. The flushes on both
  // sides keep the output in order.
  if (!options.script.empty() || !options.hints.empty()) {
    std::fflush(stdout);
    ZelvoTools::writeDigReport(world, initial, std::cout);
    std::fflush(stdout);
  }
  verdict.print(world);
  // Taken after the whole run, so it covers the final state.
  if (options.stateHash) {
    ZelvoTools::StateHash hash;
    hash.addWorld(world);
    std::printf("state hash=%s\n", hash.hex().c_str());
  }
}

// Sets up what a world needs, loads the image and hands it to run. Returns 0, or 1 when there is
// no GL context, the image cannot be loaded or the picture cannot be written. The context is
// created first and released last, since the world and its textures live within it.
int simulate(const Options& options) {
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(16, 16)) {
    std::fprintf(stderr, "level_sim: no headless GL context: %s\n", context.error().c_str());
    return 1;
  }
  const std::filesystem::path path = std::filesystem::absolute(options.image);
  // The image's folder is added as a base path and the image is named from there: /tmp/a/1-1.png
  // becomes folder /tmp/a and name /1-1.png. The content folder is added as well, for the objects'
  // definition files.
  const std::string name = "/" + path.filename().string();
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(path.parent_path().string(), 0);
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZelvoBuild::kContentDir, 0);
  // The effects run as on a device that has them; the world's own complaints stay quiet.
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  // Seeded before the world is made, so draws from rand() while loading repeat from run to run
  // too.
  std::srand(options.seed);
  int result = 0;
  {
    // The inner block ends the world's life before its texture is cleared and the context is
    // released.
    Zelvo::World world(0.8f, options.gridWidth);
    std::string requirements = options.requirements;
    // Set before loadLevel, so the text is in place when the level is built.
    if (!requirements.empty()) world.setLevelRequirements(requirements);
    auto* count = new CountCalls();
    world.loadLevel(name, Orvane::StringHelper::changeExtension(name, ".xml"),
                    Orvane::SharedPtr<Orvane::Callback>(count));
    // Loading counts as successful only with cells, fluids and exactly one call of the finishing
    // callback.
    if (!world.mCells || !world.mFluids || count->mCalls != 1) {
      std::fprintf(stderr, "level_sim: cannot read level image '%s'\n", options.image.c_str());
      result = 1;
    } else {
      run(world, options);
      // Skipped when no file was asked for. A failed write sets the exit status, though the run's
      // reports are already printed.
      if (!options.png.empty() && !draw(world, options.png)) {
        std::fprintf(stderr, "level_sim: cannot write %s\n", options.png.c_str());
        result = 1;
      }
    }
  }
  Orvane::TextureManager::getManager()->clearTexture(name);
  context.release();
  return result;
}

// Loads a level and prints what came of it, without a step. level is already a content path, so
// only the content folder is added as a base path. Errors are logged here, where simulate lets
// only fatal ones through.
int loadOnly(const std::string& level, const std::string& content) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::ERROR;
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(16, 16)) {
    std::fprintf(stderr, "level_sim: no headless GL context: %s\n", context.error().c_str());
    return 2;
  }
  Orvane::GraphicsGL::resetState();
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(content, 0);
  {
    auto* count = new CountCalls();
    // Held here, so the counter outlives the world and its count can be read for the dump whatever
    // the world does with its own share.
    const Orvane::SharedPtr<Orvane::Callback> done(count);
    Zelvo::World world(0.8f, 90);
    world.loadLevel(level, Orvane::StringHelper::changeExtension(level, ".xml"), done);
    ZelvoTools::writeLoadDump(world, count->mCalls, std::cout);
  }
  context.release();
  return 0;
}

}  // namespace

// Goes over the arguments up to three times: for --help and the mode, then either for the
// load-only options or through parse for a run. Malformed arguments give status 2 before anything
// is loaded.
int main(int argc, char** argv) {
  std::string level, content = ZelvoBuild::kContentDir;
  bool loadOnlyMode = false;
  for (int i = 1; i < argc; ++i) {
    // Help wins wherever it stands, even after arguments that would be refused.
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--load-only") == 0) loadOnlyMode = true;
  }
  if (loadOnlyMode) {
    for (int i = 1; i < argc; ++i) {
      // This mode accepts just these two options, each with its value. Anything else, such as
      // --steps or a missing value, ends in the usage.
      if (std::strcmp(argv[i], "--load-only") == 0 && i + 1 < argc) {
        level = argv[++i];
      } else if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc) {
        content = argv[++i];
      } else {
        std::fputs(kUsage, stderr);
        return 2;
      }
    }
    if (level.empty()) {
      std::fputs(kUsage, stderr);
      return 2;
    }
    return loadOnly(level, content);
  }
  Options options;
  if (!parse(argc, argv, options)) {
    // A malformed value has its own message, and the long usage is kept for arguments that do not
    // fit at all.
    if (!options.error.empty())
      std::fprintf(stderr, "level_sim: %s\n", options.error.c_str());
    else
      std::fputs(kUsage, stderr);
    return 2;
  }
  return simulate(options);
}
