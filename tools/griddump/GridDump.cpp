// Loads a level image the way the game does (through the file manager and the texture manager,
// in a headless GL context) and prints the grid the world built from it: one character per cell
// in the level painter's legend (a fluid's character where a particle starts), then the counts
// of every material, of the particles per fluid, the lattice maps, the dots and the blocks.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Graphics/Textures/TextureManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "LevelLegend.h"
#include "Utilities/Logger.h"
#include "World.h"
#include "gl/HeadlessContext.h"

namespace {

const char* const kUsage =
    "usage: zelvo_griddump [--width N] LEVEL.png\n"
    "Builds the world's grid from a level image, headless, and prints it: one character per cell\n"
    "(the legend of zelvo_levelpaint; a fluid's character where one of its particles starts),\n"
    "then the cells per material, the particles per fluid, the lattice dirt and frozen cells,\n"
    "the algae and coal dots, the wood cells and the visibility blocks.\n"
    "  --width N   the widest grid (default 90; a wider image loses columns on both sides)\n"
    "Warnings about the image (inexact colours, dropped particles) go to stderr.\n";

const char* const kMaterialNames[8] = {"empty", "dirt", "wood", "rock", "ice", "algae", "coal", "portal"};
const char* const kFluidNames[ZC::NUM_FLUID_TYPES] = {"steam",       "water", "black ooze",
                                                      "toxic water", "oil",   "burning oil"};

// The legend code a particle of this fluid and temperature is painted with.
int codeForParticle(int fluid, float temperature) {
  const int codes[ZC::NUM_FLUID_TYPES] = {9, 8, 10, 15, 13, 14};
  if (fluid != ZC::FT_BLACKOOZE || temperature == 0) return codes[fluid];
  return temperature > 0 ? 11 : 12;
}

void printGrid(const Zelvo::World& world) {
  const int width = world.mCells->mWidth, height = world.mCells->mHeight;
  std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rows[size_t(y)][size_t(x)] = ZelvoTools::charForCode((*world.mCells)[size_t(x + y * width)].material);
  for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid) {
    for (const auto& p : world.mFluids->getParticlesForFluid(fluid)->mParticles) {
      if (!p.mAlive) continue;
      const Zelvo::GridCell c = world.mGrid->getCellForPos(p.mPosition);
      rows[size_t(c.y)][size_t(c.x)] = ZelvoTools::charForCode(codeForParticle(fluid, p.mTemperature));
    }
  }
  for (const std::string& row : rows) std::printf("%s\n", row.c_str());
}

void printCounts(const Zelvo::World& world) {
  int cells[8] = {};
  for (size_t i = 0; i < world.mCells->size(); ++i) ++cells[(*world.mCells)[i].material & 7];
  std::printf("\ngrid %d x %d, cell %g\n", world.mCells->mWidth, world.mCells->mHeight, world.mCellSize);
  for (int m = 0; m < 8; ++m) std::printf("  %-12s %6d cells\n", kMaterialNames[m], cells[m]);
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f)
    std::printf("  %-12s %6d particles\n", kFluidNames[f],
                world.mFluids->getParticlesForFluid(f)->mLiveCount);
  std::printf("lattice dirt %zu, frozen %zu, algae dots %zu, coal dots %zu, wood cells %zu\n",
              world.mLatticeDirtCells.size(), world.mFrozenParticleCells.size(), world.mAlgaeDots.size(),
              world.mCoalDots.size(), world.mBurningCells.size());
  std::printf("blocks %d x %d\n", world.mVisBlockGrid->mCellCountX, world.mVisBlockGrid->mCellCountY);
}

int dump(const std::string& file, int width) {
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(16, 16)) {
    std::fprintf(stderr, "zelvo_griddump: no headless GL context: %s\n", context.error().c_str());
    return 1;
  }
  const std::filesystem::path path = std::filesystem::absolute(file);
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(path.parent_path().string(), 0);
  // The world asks for its sounds and outline textures as it is built; none matter here.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  int result = 1;
  {
    Zelvo::World world(0.8f, width);
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
    world.createGridFromFile("/" + path.filename().string());
    if (world.mCells) {
      printGrid(world);
      printCounts(world);
      result = 0;
    }
  }
  Orvane::TextureManager::getManager()->clearTexture("/" + path.filename().string());
  context.release();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  int width = 90;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) {
      width = std::atoi(argv[++i]);
    } else if (file.empty() && argv[i][0] != '-') {
      file = argv[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (file.empty() || width < 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return dump(file, width);
}
