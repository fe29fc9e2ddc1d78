// The terrain rebuild on a shipped level (zelvo 1-1): collision, the four materials' meshes and
// their upload into the block buffers. One flagged block after a dig disc of radius 3 near its
// lower edge and in its middle, the full rebuild of every block, and one block painted as a
// checkerboard of dirt (the cleanup's worst case). The cells are restored between iterations,
// untimed. Reports microseconds per rebuild, allocations, blocks and uploaded bytes per rebuild.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "BenchLevel.h"
#include "Graphics/GLCalls.h"
#include "Graphics/Textures/TextureManager.h"
#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "Utilities/Logger.h"
#include "world/World.h"
#include "gl/HeadlessContext.h"

namespace {

enum Case { C_DigBlock = 0, C_Full, C_Checkerboard, C_DigMiddle };
const char* const kCaseNames[] = {"dirty block after a dig", "full rebuild", "checkerboard block",
                                  "dirty block after a dig in its middle"};

struct Level {
  ZelvoPlatform::HeadlessContext context;
  std::unique_ptr<Zelvo::World> world;
  std::vector<Zelvo::World::MaterialInfo> saved;

  bool load() {
    Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
    if (!context.create(16, 16)) return false;
    Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
    world.reset(new Zelvo::World(0.8f, 90));
    world->createGridFromFile("/Zelvo/Levels/zelvo/1-1.png");
    if (!world->mCells) return false;
    for (const char* name :
         {"/Zelvo/Textures/materials_dirt.webp", "/Zelvo/Textures/materials_wood_normal.webp",
          "/Zelvo/Textures/materials_stone_small.webp", "/Zelvo/Textures/materials_ice.webp"})
      world->mMaterialTextures.push_back(Orvane::TextureManager::getManager()->getTexture(
          name, Orvane::SharedPtr<Orvane::Callback>(), Orvane::FileManager::PP_TryPlatformTags, false));
    world->_initializeMaterialVBOs();
    world->_setupRenderTextureBuffer();
    world->rebuildPolygonsForGrid();
    return true;
  }
  Zelvo::World::MaterialInfo& cell(int x, int y) {
    return (*world->mCells)[size_t(x) + size_t(y) * size_t(world->mCells->mWidth)];
  }
  void save() { saved.assign(&cell(0, 0), &cell(0, 0) + world->mCells->size()); }
  void restore() { std::copy(saved.begin(), saved.end(), &cell(0, 0)); }
  void flagOnly(int bx, int by) {
    Zelvo::IndexGrid<int>& dirty = *world->mVisBlockDirty;
    for (size_t i = 0; i < dirty.size(); ++i) dirty[i] = 0;
    dirty[size_t(bx) + size_t(by) * size_t(dirty.mWidth)] = 1;
  }
  // Digging clears the dirt of a disc; the block it lies in is rebuilt.
  void dig(int cx, int cy, int r) {
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r && cell(x, y).material == ZC::MT_DIRT)
          world->_clearCell(Zelvo::GridCell(x, y));
    flagOnly(cx >> ZC::VIS_BLOCK_SHIFT_SIZE, cy >> ZC::VIS_BLOCK_SHIFT_SIZE);
  }
  void checkerboard(int bx, int by) {
    for (int y = by * 32; y < by * 32 + 32; ++y)
      for (int x = bx * 32; x < bx * 32 + 32; ++x)
        cell(x, y).material = uint8_t((x + y) % 2 ? ZC::MT_DIRT : 0);
    flagOnly(bx, by);
  }
};

void BM_TerrainRebuild(benchmark::State& state) {
  Level level;
  if (!level.load()) {
    state.SkipWithError("no headless GL context or level");
    return;
  }
  const Case c = Case(state.range(0));
  if (c == C_Checkerboard) level.checkerboard(1, 1);
  level.save();
  long allocations = 0, blocks = 0;
  unsigned long long uploaded = 0;
  for (auto _ : state) {
    state.PauseTiming();
    level.restore();
    if (c == C_DigBlock) level.dig(45, 60, 3);
    // Far from the block's edges, so the cleanup flags no neighbour.
    if (c == C_DigMiddle) level.dig(48, 48, 3);
    if (c == C_Checkerboard) level.flagOnly(1, 1);
    const long before = ZelvoTools::allocationCount();
    Orvane::GLCalls::beginCounting();
    state.ResumeTiming();
    if (c == C_Full)
      level.world->rebuildPolygonsForGrid();
    else
      level.world->createPolygonsForGrid();
    state.PauseTiming();
    uploaded += Orvane::GLCalls::counts().bytesUploaded;
    Orvane::GLCalls::endCounting();
    allocations += ZelvoTools::allocationCount() - before;
    blocks += c == C_Full ? long(level.world->mVisBlockDirty->size())
                          : long(ZelvoBench::flaggedBlocks(*level.world));
    state.ResumeTiming();
  }
  state.SetLabel(kCaseNames[c]);
  state.counters["allocs/rebuild"] = double(allocations) / double(state.iterations());
  state.counters["blocks/rebuild"] = double(blocks) / double(state.iterations());
  state.counters["bytes/rebuild"] = double(uploaded) / double(state.iterations());
  level.world.reset();
  level.context.release();
}
BENCHMARK(BM_TerrainRebuild)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
