// What the world benchmarks share: a painted test level loaded headless as the game loads it
// (collision grid and effect sets built, no meta file, no objects), on a device that has the
// effects, and the count of the visibility blocks flagged for the next rebuild.
#pragma once

#include <memory>
#include <string>

#include "IO/FH_StandardFileSystem.h"
#include "IO/FileManager.h"
#include "IO/PlatformManager.h"
#include "Utilities/Logger.h"
#include "fluids/Fluids.h"
#include "grid/Grid.h"
#include "world/World.h"
#include "game/ZC.h"
#include "gl/HeadlessContext.h"

namespace ZelvoBench {

// "/<name>.png" of the painted test levels with the objects of metaPath ("/<name>.xml", which the
// test levels lack, when empty); false without a GL context or a loaded level.
inline bool loadTestLevel(ZelvoPlatform::HeadlessContext& context, std::unique_ptr<Zelvo::World>& world,
                          const std::string& name, const std::string& metaPath = std::string()) {
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  Orvane::PlatformManager::getInstancePtr()->mMemoryClass = 512;
  if (!context.create(16, 16)) return false;
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_BUILD_CONTENT_DIR, 0);
  Orvane::FileManager::getInstancePtr()->mDefaultHandler->addBasePath(ZELVO_TEST_LEVELS_DIR, 0);
  world.reset(new Zelvo::World(0.8f, 90));
  world->loadLevel("/" + name + ".png", metaPath.empty() ? "/" + name + ".xml" : metaPath,
                   Orvane::SharedPtr<Orvane::Callback>());
  return world->mCells && world->mFluids && world->mLevelLoaded;
}

// The painted "basins" level with 2,400 particles: its four basins of water, oil, toxic water and
// burning oil, and 400 each of steam and ooze in the air above them.
inline bool loadBasinsLevel(ZelvoPlatform::HeadlessContext& context, std::unique_ptr<Zelvo::World>& world) {
  if (!loadTestLevel(context, world, "basins")) return false;
  for (int fluid : {ZC::FT_STEAM, ZC::FT_BLACKOOZE})
    for (int i = 0; i < 400; ++i)
      world->mFluids->addParticle(fluid, 1.0f,
                                  world->mGrid->getCellPos(Zelvo::GridCell(3 + (i % 37) * 2, 4 + i / 37)), 0.0f);
  return true;
}

// A rebuild's cleanup may flag neighbours, which then get every stage too.
inline int flaggedBlocks(const Zelvo::World& world) {
  const Zelvo::IndexGrid<int>& dirty = *world.mVisBlockDirty;
  int n = 0;
  for (size_t i = 0; i < dirty.size(); ++i) n += dirty[i] != 0 ? 1 : 0;
  return n;
}

}  // namespace ZelvoBench
