// The terrain rebuild over arbitrary grids: the first two bytes give the grid's width and height
// (1 to 64 each), the next ones one cell each (low three bits the material, bit 3 charred), the
// last sixteen a ray's start and end. Every rebuild must end and leave the collision data in
// bounds.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Graphics/Textures/Texture.h"
#include "Utilities/Logger.h"
#include "world/World.h"

namespace {

// The level image's reading has a target of its own; here the grid of a size is built from an
// image once, and later inputs of that size start from a copy of the cells it gave. Mutations
// change the size bytes often, so a world is kept for each of the most recent sizes: building a
// grid was a tenth of a run, most of it the first writes to its fresh arrays.
struct SizedWorld {
  Zelvo::World* world = nullptr;
  int width = 0, height = 0;
  // Cells as the image left them; empty when the image was refused.
  std::vector<Zelvo::World::MaterialInfo> fresh;
  unsigned long lastUse = 0;
};

bool hasGrid(const Zelvo::World& world, int width, int height) {
  return world.mCells && world.mCells->mWidth == width && world.mCells->mHeight == height;
}

void unflagBlocks(Zelvo::World& world) {
  Zelvo::IndexGrid<int>& dirty = *world.mVisBlockDirty;
  std::fill(dirty.mArray, dirty.mArray + dirty.size(), 0);
}

Zelvo::World* buildGrid(int width, int height) {
  static SizedWorld kept[32];
  static unsigned long uses = 0;
  SizedWorld* slot = nullptr;
  for (SizedWorld& k : kept)
    if (k.world && k.width == width && k.height == height) slot = &k;
  if (slot && !slot->fresh.empty()) {
    slot->lastUse = ++uses;
    Zelvo::World* world = slot->world;
    std::copy(slot->fresh.begin(), slot->fresh.end(), world->mCells->mArray);
    // Blocks the last input left flagged would join this input's per-frame rebuild.
    unflagBlocks(*world);
    return world;
  }
  if (!slot) {
    slot = &kept[0];
    for (SizedWorld& k : kept)
      if (k.lastUse < slot->lastUse) slot = &k;
  }
  slot->lastUse = ++uses;
  if (!slot->world) slot->world = new Zelvo::World(0.8f, 90);
  Zelvo::World* world = slot->world;
  slot->width = width;
  slot->height = height;
  Orvane::Texture texture("fuzz", Orvane::TT_PROGRAMMATIC);
  texture.mSize = Orvane::Vector2(float(width), float(height));
  texture.mTextureSize[0] = width;
  Orvane::SharedPtr<std::vector<Orvane::Color> > pixels(
      new std::vector<Orvane::Color>(size_t(width) * size_t(height), Orvane::Color(255, 255, 255, 0)));
  Orvane::TextureDataCallbackParameters image = {&texture, pixels};
  world->createGridFromFileDataCallback(&image);
  // A refused image leaves the world's last grid, whose cells this input has not set.
  if (!hasGrid(*world, width, height)) {
    slot->fresh.clear();
    return world;
  }
  slot->fresh.assign(world->mCells->mArray, world->mCells->mArray + world->mCells->size());
  return world;
}

void check(const Zelvo::World& world) {
  const int cells = world.mCells->mWidth * world.mCells->mHeight;
  for (size_t i = 0; i < world.mCells->size(); ++i) {
    const Zelvo::World::MaterialInfo& info = (*world.mCells)[i];
    if (info.collisionStatus > 2 || info.closestEdgeCell < -1 || info.closestEdgeCell >= cells) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  Orvane::Logger::mMinimalSeverityToLog = Orvane::Logger::FATAL;
  const int width = data[0] % 64 + 1, height = data[1] % 64 + 1;
  Zelvo::World* world = buildGrid(width, height);
  if (!hasGrid(*world, width, height)) return 0;
  size_t at = 2;
  for (size_t i = 0; i < world->mCells->size(); ++i, ++at) {
    const uint8_t byte = at < size ? data[at] : 0;
    (*world->mCells)[i].material = uint8_t(byte & 7);
    (*world->mCells)[i].charred = uint8_t((byte >> 3) & 1);
  }
  world->rebuildPolygonsForGrid();
  check(*world);
  // A dig in the middle and the per-frame rebuild of the blocks it flags: as in a frame, whose
  // start unflags the blocks, those the level's rebuild flagged do not join it.
  unflagBlocks(*world);
  world->_clearCell(Zelvo::GridCell(width / 2, height / 2));
  world->createPolygonsForGrid();
  check(*world);
  float ray[4] = {};
  if (size >= at + sizeof(ray)) std::memcpy(ray, data + at, sizeof(ray));
  Zelvo::World::RaycastResults results;
  world->raycast(Orvane::Vector2(ray[0], ray[1]), Orvane::Vector2(ray[2], ray[3]), 0,
                 Orvane::SharedPtr<Orvane::Callback>(), {}, results, false);
  return 0;
}
