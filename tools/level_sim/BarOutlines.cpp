/*
 * Walks the world's objects for temperature rays, once to draw them through a sprite batch and
 * once to print the outlines in their global shapes. Printing reads the shapes as they stand and
 * computes none of them.
 */
#include "BarOutlines.h"

#include <cstdio>

#include "Graphics/SpriteBatch.h"
#include "world/objects/TemperatureRay.h"
#include "world/World.h"

namespace ZelvoTools {

void drawRays(Zelvo::World& world, Orvane::SpriteBatch& batch) {
  // All rays and layers share one start and flush pair.
  batch.start(Orvane::SpriteBatch::BM_OPTIMAL_LAYERED);
  for (Zelvo::InteractiveObject* object : world.mObjects) {
    if (object->mType != Zelvo::IOT_TemperatureRay) continue;
    for (int layer = 0; layer < 3; ++layer)
      object->draw(&batch, Zelvo::InteractiveObject::DrawLayer(layer), false, 0.2f);
  }
  batch.flush();
}

void printBars(const Zelvo::World& world) {
  for (const Zelvo::InteractiveObject* object : world.mObjects) {
    if (object->mType != Zelvo::IOT_TemperatureRay) continue;
    // Shape 0 is the emitter; every later one a bar.
    for (size_t k = 1; k < object->mGlobalShapes.size(); ++k) {
      std::printf("bar %s shape=%zu points=", object->getName(), k);
      const std::vector<Orvane::Vector2>& outline = object->mGlobalShapes[k];
      // An outline without points still gets its line, with nothing after "points=".
      for (size_t i = 0; i < outline.size(); ++i)
        std::printf("%s%.2f,%.2f", i ? " " : "", double(outline[i].x), double(outline[i].y));
      std::printf("\n");
    }
  }
}

}  // namespace ZelvoTools
