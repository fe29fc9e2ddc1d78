// Loads a level image the way the game does (through the file manager and the texture manager,
// in a headless GL context) and prints the grid the world built from it: one character per cell
// in the level painter's legend (a fluid's character where a particle starts), then the counts
// of every material, of the particles per fluid, the lattice maps, the dots and the blocks; with
// --collision, the collision data of a full rebuild.
#include <stb/stb_image_write.h>
#include <climits>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "BuildPaths.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "LevelLegend.h"
#include "ToolOptions.h"
#include "Utilities/Logger.h"
#include "world/World.h"
#include "gl/HeadlessContext.h"

namespace {

const char* const kUsage =
    "usage: zelvo_griddump [--width N] [--collision] [--png FILE] LEVEL.png\n"
    "Builds the world's grid from a level image, headless, and prints it: one character per cell\n"
    "(the legend of zelvo_levelpaint; a fluid's character where one of its particles starts),\n"
    "then the cells per material, the particles per fluid, the lattice dirt and frozen cells,\n"
    "the algae and coal dots, the wood cells and the visibility blocks.\n"
    "  --width N     the widest grid (default 90; a wider image loses columns on both sides)\n"
    "  --collision   after a full terrain rebuild, the collision status and the smoothing, outline\n"
    "                and collision edge masks as hex grids (one digit per cell), each surface\n"
    "                cell's segment with its tag, and each inner cell's closest edge cell\n"
    "  --png FILE    draws the rebuilt grid: materials, surface cells and their segments\n"
    "Warnings about the image (inexact colours, dropped particles) go to stderr.\n";

// Indexed by the low three bits of a cell's material.
const char* const kMaterialNames[8] = {"empty", "dirt", "wood", "rock", "ice", "algae", "coal", "portal"};
// Indexed by fluid type, in the same order as the codes in codeForParticle().
const char* const kFluidNames[ZC::NUM_FLUID_TYPES] = {"steam",       "water", "black ooze",
                                                      "toxic water", "oil",   "burning oil"};

// The legend code a particle of this fluid and temperature is painted with.
int codeForParticle(int fluid, float temperature) {
  const int codes[ZC::NUM_FLUID_TYPES] = {9, 8, 10, 15, 13, 14};
  // Only black ooze has more than one code: 10 at temperature 0, 11 above it and 12 below. The
  // other fluids ignore the temperature.
  if (fluid != ZC::FT_BLACKOOZE || temperature == 0) return codes[fluid];
  return temperature > 0 ? 11 : 12;
}

// Draws the materials first and the particles over them, so a fluid's character hides the material
// of its cell. Where several particles share a cell, the last one drawn wins, and that is the
// fluid with the higher index.
void printGrid(const Zelvo::World& world) {
  const int width = world.mCells->mWidth, height = world.mCells->mHeight;
  std::vector<std::string> rows(size_t(height), std::string(size_t(width), '.'));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rows[size_t(y)][size_t(x)] = ZelvoTools::charForCode((*world.mCells)[size_t(x + y * width)].material);
  for (int fluid = 0; fluid < ZC::NUM_FLUID_TYPES; ++fluid) {
    for (const auto& p : world.mFluids->getParticlesForFluid(fluid)->mParticles) {
      // Dead particles can still be in the list; they must not mark a cell.
      if (!p.mAlive) continue;
      const Zelvo::GridCell c = world.mGrid->getCellForPos(p.mPosition);
      rows[size_t(c.y)][size_t(c.x)] = ZelvoTools::charForCode(codeForParticle(fluid, p.mTemperature));
    }
  }
  for (const std::string& row : rows) std::printf("%s\n", row.c_str());
}

void printCounts(const Zelvo::World& world) {
  int cells[8] = {};
  // The mask keeps the index within the eight counters, so every cell is counted once and the rows
  // add up to the grid's size.
  for (size_t i = 0; i < world.mCells->size(); ++i) ++cells[(*world.mCells)[i].material & 7];
  std::printf("\ngrid %d x %d, cell %g\n", world.mCells->mWidth, world.mCells->mHeight, world.mCellSize);
  for (int m = 0; m < 8; ++m) std::printf("  %-12s %6d cells\n", kMaterialNames[m], cells[m]);
  for (int f = 0; f < ZC::NUM_FLUID_TYPES; ++f)
    std::printf("  %-12s %6d particles\n", kFluidNames[f],
                world.mFluids->getParticlesForFluid(f)->mLiveCount);
  // The wood figure here is the length of mBurningCells, taken separately from the wood row above,
  // which counts cells by material.
  std::printf("lattice dirt %zu, frozen %zu, algae dots %zu, coal dots %zu, wood cells %zu\n",
              world.mLatticeDirtCells.size(), world.mFrozenParticleCells.size(), world.mAlgaeDots.size(),
              world.mCoalDots.size(), world.mBurningCells.size());
  std::printf("blocks %d x %d\n", world.mVisBlockGrid->mCellCountX, world.mVisBlockGrid->mCellCountY);
}

struct Options {
  int width = 90;
  bool collision = false;
  // Empty means no picture. A name alone is enough to trigger the terrain rebuild, even without
  // --collision.
  std::string png;
};

// The member pointer chooses which byte of the cell is printed, so one loop serves the status and
// the three edge masks.
void printHexGrid(const Zelvo::World& world, const char* title, uint8_t Zelvo::World::MaterialInfo::*field) {
  const int width = world.mCells->mWidth, height = world.mCells->mHeight;
  std::printf("\n%s\n", title);
  for (int y = 0; y < height; ++y) {
    std::string row(size_t(width), '0');
    // One digit holds the low four bits only: 10 prints as a, and a value of 17 would print as 1.
    for (int x = 0; x < width; ++x)
      row[size_t(x)] = "0123456789abcdef"[(*world.mCells)[size_t(x + y * width)].*field & 15];
    std::printf("%s\n", row.c_str());
  }
}

// Expects rebuildPolygonsForGrid() to have run on this world; dump() does that before calling it.
void printCollision(const Zelvo::World& world) {
  printHexGrid(world, "collision status", &Zelvo::World::MaterialInfo::collisionStatus);
  printHexGrid(world, "smoothing edges", &Zelvo::World::MaterialInfo::smoothingEdges);
  printHexGrid(world, "outline edges", &Zelvo::World::MaterialInfo::outlineEdges);
  printHexGrid(world, "collision edges", &Zelvo::World::MaterialInfo::collisionEdges);
  const int width = world.mCells->mWidth;
  std::printf("\nsegments (cell x y, tag, start, end)\n");
  for (size_t i = 0; i < world.mCells->size(); ++i) {
    const Zelvo::World::MaterialInfo& info = (*world.mCells)[i];
    if (info.collisionStatus != Zelvo::World::CS_Surface) continue;
    // The flat index is split back into column and row: at width 90, cell 185 is column 5 of row
    // 2.
    std::printf("  %3d %3d  %d  (%.3f, %.3f) (%.3f, %.3f)\n", int(i) % width, int(i) / width, info.segmentTag,
                info.segmentStart.x, info.segmentStart.y, info.segmentEnd.x, info.segmentEnd.y);
  }
  std::printf("\nclosest edge cells (cell x y, edge cell x y; -1 none within reach)\n");
  for (size_t i = 0; i < world.mCells->size(); ++i) {
    const Zelvo::World::MaterialInfo& info = (*world.mCells)[i];
    if (info.collisionStatus != Zelvo::World::CS_Solid) continue;
    // closestEdgeCell is a flat index like i, split the same way. A negative value means no edge
    // cell and must not be divided into coordinates.
    if (info.closestEdgeCell < 0)
      std::printf("  %3d %3d  -1\n", int(i) % width, int(i) / width);
    else
      std::printf("  %3d %3d  %3d %3d\n", int(i) % width, int(i) / width, info.closestEdgeCell % width,
                  info.closestEdgeCell / width);
  }
}

// Eight pixels per cell: the material in grey levels, surface cells tinted, segments in red.
bool drawCollision(const Zelvo::World& world, const std::string& file) {
  const int scale = 8, width = world.mCells->mWidth, height = world.mCells->mHeight;
  const int pw = width * scale, ph = height * scale;
  // Filling with 255 also sets the alpha, which put() leaves alone, so the picture is opaque
  // throughout.
  std::vector<uint8_t> rgba(size_t(pw) * size_t(ph) * 4, 255);
  const auto put = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
    // Points outside the picture are dropped. This happens in ordinary use: a segment end on the
    // grid's right or lower border maps to pw or ph, one past the last pixel.
    if (x < 0 || y < 0 || x >= pw || y >= ph) return;
    uint8_t* p = &rgba[(size_t(x) + size_t(y) * size_t(pw)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
  };
  for (int y = 0; y < ph; ++y) {
    for (int x = 0; x < pw; ++x) {
      const Zelvo::World::MaterialInfo& info = (*world.mCells)[size_t(x / scale + (y / scale) * width)];
      // Empty cells are white and the materials get darker with their number: dirt, 1, gives 180
      // and portal, 7, gives 60.
      const uint8_t grey = uint8_t(info.material == 0 ? 255 : 200 - 20 * (info.material & 7));
      // Status 1 raises only the green channel, which tints the grey. An empty cell is white
      // already and shows no tint.
      put(x, y, grey, info.collisionStatus == 1 ? 255 : grey, grey);
    }
  }
  const Zelvo::Grid& grid = *world.mGrid;
  // Turns a world position into pixels by way of cells: a point 2.5 cells right of the grid's
  // origin lands at x 20.
  const auto toPixel = [&](const Orvane::Vector2& v, float& px, float& py) {
    px = (v.x - grid.mOrigin.x) / grid.mCellWidth * float(scale);
    py = (v.y - grid.mOrigin.y) / grid.mCellHeight * float(scale);
  };
  for (size_t i = 0; i < world.mCells->size(); ++i) {
    const Zelvo::World::MaterialInfo& info = (*world.mCells)[i];
    if (info.collisionStatus != Zelvo::World::CS_Surface) continue;
    float x0, y0, x1, y1;
    toPixel(info.segmentStart, x0, y0);
    toPixel(info.segmentEnd, x1, y1);
    // One step more than the longer side in pixels, so neighbouring points lie less than a pixel
    // apart and the line has no gaps. From (8, 8) to (16, 12) that is 9 steps. The added one keeps
    // the division below from being by zero for a segment of no length, and the cap bounds the
    // work when an end lies far outside the picture.
    const int steps = std::min(4 * (pw + ph), int(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0))) + 1);
    for (int k = 0; k <= steps; ++k) {
      const float t = float(k) / float(steps);
      put(int(x0 + (x1 - x0) * t), int(y0 + (y1 - y0) * t), 220, 0, 0);
    }
  }
  return stbi_write_png(file.c_str(), pw, ph, 4, rgba.data(), pw * 4) != 0;
}

// The GL context comes first, because building the world loads textures. Then the search folders
// are set, the world is built, and the grid is read from the image and printed. Returns the
// program's exit status.
int dump(const std::string& file, const Options& options) {
  const int width = options.width;
  ZelvoPlatform::HeadlessContext context;
  if (!context.create(16, 16)) {
    std::fprintf(stderr, "zelvo_griddump: no headless GL context: %s\n", context.error().c_str());
    return 1;
  }
  // Made absolute so that a bare file name still has a parent folder to register. The image is
  // then asked for as a slash and its name, relative to that folder.
  const std::filesystem::path path = std::filesystem::absolute(file);
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(path.parent_path().string(), 0);
  // The textures the world asks for by content path ("/Zelvo/...") are in the build's content.
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZelvoBuild::kContentDir, 0);
  // The world asks for its sounds and outline textures as it is built; none matter here.
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  // Stays 1 unless a grid was built and printed.
  int result = 1;
  {
    // The inner block destroys the world before the texture is cleared and the context released,
    // so its GL resources go while the context still exists.
    Zelvo::World world(0.8f, width);
    // Raised again before the image is read, so that the warnings about its colours and particles
    // get through.
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::WARN;
    world.createGridFromFile("/" + path.filename().string());
    if (world.mCells) {
      printGrid(world);
      printCounts(world);
      // Done only after the grid and the counts are printed, so those show the state as loaded
      // from the image. Both the collision listing and the picture need the rebuild.
      if (options.collision || !options.png.empty()) world.rebuildPolygonsForGrid();
      if (options.collision) printCollision(world);
      result = 0;
      // A picture that cannot be written turns the exit status to 1, although the text has already
      // been printed.
      if (!options.png.empty() && !drawCollision(world, options.png)) {
        std::fprintf(stderr, "zelvo_griddump: cannot write %s\n", options.png.c_str());
        result = 1;
      }
    }
  }
  // Has to come before the release, as deleting a texture needs the context.
  Orvane::TextureManager::getManager()->clearTexture("/" + path.filename().string());
  context.release();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string file;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--width") == 0 && i + 1 < argc) {
      // Accepts any whole number that fits an int; zero and negative widths are turned away after
      // the loop.
      if (!ZelvoTools::readWhole(argv[++i], INT_MIN, INT_MAX, options.width)) {
        std::fputs(kUsage, stderr);
        return 2;
      }
    } else if (std::strcmp(argv[i], "--collision") == 0) {
      options.collision = true;
    } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      options.png = argv[++i];
    } else if (file.empty() && argv[i][0] != '-') {
      file = argv[i];
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // Reached with no file when only options were given. Wrong usage exits with 2, while a failure
  // during the dump exits with 1.
  if (file.empty() || options.width < 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  return dump(file, options);
}
